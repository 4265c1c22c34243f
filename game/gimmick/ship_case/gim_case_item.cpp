// The case's targets.
#include "game/gimmick/ship_case/gim_case_item.h"

#include "engine/data_bank/data_bank.h"
#include "framework/core/frame_timer.h"
#include "game/collision/gun_hit/coll_query.h"
#include "game/collision/gun_hit/hit_shape_collider.h"
#include "game/collision/hit_mgr/hit_mgr.h"
#include "game/flow/game_timer/game_timer.h"
#include "game/flow/score/score.h"
#include "game/gimmick/mgr/gimmick_mgr.h"
#include "game/gimmick/ship_case/gim_case.h"
#include "game/sprite/hud/hud_mgr.h"
#include "game/stage/scene/scene_table.h"
#include "graphics/lib/math/qv_random.h"
#include "sound/manager/sound_manager.h"

namespace {

constexpr GimCaseItemRow kTargetRow = {6, -1, 207, -1, -1};
constexpr float kTargetClearDelay = 120.0f;

}  // namespace

CGimCaseItem::CGimCaseItem(CGimCaseBox* owner, const GimCaseRecord& record, float life)
    : CGimCaseBox(owner, record, life) {
    m_type = GIM_TYPE_CASE_PART;
    m_ItemRow = &kTargetRow;
    // Replaces the points copied from the case, which have already fallen below 1 by the time it
    // spills its targets.
    m_hp = m_maxHp = kHitPoints;
    qvRandomFloat(3.0f);
    // The base has already made its own draws. These give each target its own slope at which it
    // begins to slide.
    m_SlideBias = qvRandomFloat(30.0f);
    m_SlideFactor = qvRandomFloat(1.0f);
    GimCaseSetCorners(m_LocalCorners, 0.756482f, 2.523127f, -0.5f, 1.052497f, 2.976771f, 0.5f);
    m_seeThroughAlpha = 1.0f;
}

CGimCaseItem::~CGimCaseItem() { ReleaseHitCollAt(&m_Sphere); }

void CGimCaseItem::Main() {
    switch (m_Phase) {
    case 0:
        if (CheckDataReady() != 2) return;
        m_drawObj = DataBank_NewObject(m_bank, m_ItemRow->model);
        m_ready = 1;
        m_Phase = 1;
        return;
    case 1:
        m_Sphere = CHitSphereCollider::Create(kSphereRadius);
        CHitMgr::Add(m_Sphere);
        m_Phase = 2;
        return;
    default: {
        const float dt = CFrameTimer::GetScaledStep();
        if (!GimMgrIsHitLocked() && m_Sphere != nullptr && CheckHits(m_Sphere)) Shot();
        // Until the scene runs, the target neither moves nor ages, but its matrix and sphere below
        // still follow the deck.
        if (GetSceneResultArg() > 0) {
            Fly(dt);
            if (CountLife(dt)) {
                Kill();
                return;
            }
        }
        BuildWorldMatrix();
        if (m_Sphere != nullptr) CollQuery::SetMatrix(m_Sphere, &m_matrix);
        return;
    }
    }
}

void CGimCaseItem::Shot() {
    m_hp = 0;
    m_state = 1;
    SoundPlaySe(kCueShot);
    // The count is shared by the targets of all cases, so the mission total builds up across them.
    const int32_t count = GimCaseCountTarget();
    THudMgr::SetMissionCountA(count);
    if (GameTimerIsRunning()) ScoreAddCount(kTargetStatistic, -1);
    // Targets shot after the tenth ask for the clear check again.
    if (count >= kClearCount) SceneCheckClear(kClearCondition, kTargetClearDelay);
    m_Effect = GimEffectRequest{};
    // The hit point is read from the sphere, so this has to come before the sphere is released
    // below.
    CollQuery::GetHitPoint(m_Sphere, 0, &m_Effect.position);
    m_Effect.bank = kBank;
    m_Effect.number = 10;
    m_Effect.life = -1.0f;
    GimSpawnEffect(this, &m_Effect);
    ReleaseAll();
    ReleaseHitCollAt(&m_Sphere);
    // The shot target is hidden, not killed. Main goes on counting its life and kills it when the
    // fade has run out.
    m_visible = 0;
    m_state = 2;
}

// The target is drawn opaque until CountLife begins to lower the alpha.
void CGimCaseItem::Draw() { DrawWorld(m_seeThroughAlpha < 1.0f); }
