// The Hong Kong time bomb: loading, the order of cuts, the countdown and
// the outcome.
#include "game/gimmick/hongkong_bomb/gim_hongkong_bomb.h"

#include <cstring>

#include "engine/data_bank/data_bank.h"
#include "game/collision/gun_hit/coll_query.h"
#include "game/collision/hit_mgr/hit_mgr.h"
#include "game/flow/game_timer/game_timer.h"
#include "game/flow/score/score.h"
#include "game/flow/special_mission/door_spark.h"
#include "game/gimmick/base/gim_placement.h"
#include "game/gimmick/hongkong_bomb/gim_bomb_timer.h"
#include "game/gimmick/hongkong_bomb/hongkong_bomb_effect.h"
#include "game/gimmick/mgr/gimmick_mgr.h"
#include "game/sprite/hud/hud_mgr.h"
#include "game/stage/scene/scene_table.h"
#include "graphics/lib/math/qv_matrix_rotate.h"
#include "graphics/objects/object/hy_object.h"
#include "sound/manager/sound_manager.h"

namespace {

// Runs a bomb whose parts must be shot in a drawn order before time runs out. Main moves
// m_bombState from loading through waiting to counting, and from there to exploded or disarmed,
// where Report hands the outcome to the scene. In a counting frame CheckHits clears part bits in
// m_intactMask, AdvanceOrder compares them with the front step of m_sequence, and CountDown
// refreshes the display; a change of state ends the frame's work early. m_intactMask also serves
// as a checklist while loading and as a report latch after the outcome.
constexpr int32_t kBombTimerItems[GIM_BOMB_TIMER_CELLS] = {67, 68, 69, 70, 71};
constexpr int32_t kBombColliderItems[CGimHongkongBomb::kColliders] = {643, 633, 640, 641, 642, 634,
                                                                      635, 636, 637, 638, 639};
constexpr int32_t kBombStatCuts = 25;
constexpr float kBombReportDelay = 120.0f;
constexpr float kBombFrameMs = 16.666f;

}  // namespace

int32_t CGimHongkongBomb::ModelItem(int32_t slot) {
    if (slot == kModelBody) return 238;
    if (slot >= kModelTimer && slot < kModelTimer + GIM_BOMB_TIMER_CELLS) return kBombTimerItems[slot - kModelTimer];
    if (slot == kModelSecondBody) return 6;
    // Each part owns three slots from 7 on: slot 10 is part 1, look 0, item 28; slot 17 is part 3,
    // look 1, item 8.
    const int32_t part = (slot - 7) / 3, look = (slot - 7) % 3;
    return part < 3 ? 25 + 3 * part + look : 7 + 3 * (part - 3) + look;
}

int32_t CGimHongkongBomb::ColliderItem(int32_t index) { return kBombColliderItems[index]; }

CGimHongkongBomb::CGimHongkongBomb(MlTask* parent, const uint8_t* root, const uint8_t* record)
    : CGimBase(parent, root, record) {
    m_type = GIM_TYPE_HONGKONG_BOMB;
    m_bank = kBank;
    if (TakePlacement() != 0) {
        m_areaPoint = m_pos;
        std::memcpy(m_placement + GIM_PLACEMENT_ANCHOR, &m_pos, sizeof m_pos);
    }
    // Divided by 60 to get seconds: a limit of 3600 becomes 60.
    m_timeLimitSec = SceneGetTimeLimit(GetSceneNo()) / 60;
    m_sequence.Build();
}

CGimHongkongBomb::~CGimHongkongBomb() {
    for (HyObject*& model : m_models) {
        // The models were made with DataBank_NewObject, so the bomb releases each one itself.
        if (model != nullptr) model->Release();
        model = nullptr;
    }
    for (CHitCollider*& c : m_colliders) ReleaseHitCollAt(&c);
}

void CGimHongkongBomb::Main() {
    if (m_placement == nullptr) return;
    switch (m_bombState) {
    case kLoading:
        if (CheckDataReady() == 2) Load();
        break;
    case kWaiting:
        Wait();
        break;
    case kCounting:
        CheckHits();
        // A shot on the detonator may have exploded the bomb just now. Explode zeroes the mask, so
        // on the last step AdvanceOrder would otherwise turn the explosion into a disarming.
        if (m_bombState != kCounting) break;
        AdvanceOrder();
        // In the same way, a bomb disarmed in this frame must not explode because the timer reads
        // zero.
        if (m_bombState != kCounting) break;
        CountDown();
        break;
    case kExploded:
        Report(false);
        break;
    case kDisarmed:
        Report(true);
        break;
    default:
        break;
    }
}

void CGimHongkongBomb::Load() {
    // While loading, bit 0 means that all models exist and bit 1 that all colliders do. An
    // incomplete pass returns, and the next call fills only the slots still null, so nothing is
    // created twice.
    if ((m_intactMask & 1u) == 0) {
        bool all = true;
        for (int32_t slot = 0; slot < kModels; ++slot) {
            if (m_models[slot] == nullptr) m_models[slot] = DataBank_NewObject(m_bank, ModelItem(slot));
            all = all && m_models[slot] != nullptr;
        }
        if (!all) return;
        m_intactMask |= 1u;
    }
    if ((m_intactMask & 2u) == 0) {
        const QvAngleVector angles{m_rotX, m_rotY, m_rotZ};
        bool all = true;
        for (int32_t i = 0; i < kColliders; ++i) {
            if (m_colliders[i] == nullptr) {
                LoadHitCollTo(ColliderItem(i), &m_colliders[i]);
                if (m_colliders[i] != nullptr) CollQuery::SetAngles(m_colliders[i], &angles);
            }
            all = all && m_colliders[i] != nullptr;
        }
        if (!all) return;
        m_intactMask |= 2u;
    }
    m_ready = 1;
    m_intactMask = kAllIntact;
    m_bombState = kWaiting;
}

void CGimHongkongBomb::Wait() {
    m_intactMask = kAllIntact;
    GimBombShowTime(&m_models[kModelTimer], m_timeLimitSec * 1000, false);
    if (GetSceneResultArg() < 1) return;
    // The order asks for eight cuts: the six parts of set B and two of set A.
    THudMgr::SetMissionCountB(8);
    m_bombState = kCounting;
}

void CGimHongkongBomb::CheckHits() {
    int32_t flag = 0;
    if (CollQuery::GetFlag(m_colliders[kDetonator], &flag) != 0 && flag != 0) {
        Explode();
        return;
    }
    // The hit lock holds back the parts only; the detonator above and the casing below are checked
    // regardless.
    if (GimMgrIsHitLocked() == 0) {
        for (int32_t part = 0; part < kParts; ++part) CheckPart(part);
    }
    SparkAll(m_colliders[kCasing], kCueCasingHit, -1);
}

void CGimHongkongBomb::CheckPart(int32_t part) {
    const uint32_t bit = 1u << part;
    CHitCollider*& c = m_colliders[PartCollider(part)];
    if ((m_intactMask & bit) == 0 || c == nullptr) return;
    int32_t count = 0;
    if (CollQuery::GetCount(c, &count) == 0 || count <= 0) return;
    SparkAll(c, kCuePartHit, part);
    // The step is popped later, in AdvanceOrder, so Current still names this part after SparkAll
    // has cut it. A part outside the step keeps its collider and can be hit again.
    if ((m_sequence.Current() & bit) != 0) ReleaseHitCollAt(&c);
}

// Sparks and a cue for every hit of the frame; a hit on a part of the
// current step cuts it, once however many bullets struck it.
void CGimHongkongBomb::SparkAll(CHitCollider* c, uint32_t cue, int32_t part) {
    int32_t count = 0;
    if (c == nullptr || CollQuery::GetCount(c, &count) == 0) return;
    for (int32_t i = 0; i < count; ++i) {
        QvVector4 point{}, normal{0.0f, 0.0f, 1.0f, 0.0f};
        CollQuery::GetHitPoint(c, i, &point);
        CollQuery::GetHitNormal(c, i, &normal);
        new THongkongBombEffect(this, kSparkEffect, TDoorSpark::PlaceAt(point, normal));
        SoundPlaySe(cue);
        if (part < 0) continue;
        const uint32_t bit = 1u << part;
        if ((m_sequence.Current() & bit) == 0 || (m_intactMask & bit) == 0) continue;
        ++m_progress;
        THudMgr::SetMissionCountA(m_progress);
        ScoreAddCount(kBombStatCuts, -1);
        m_intactMask &= ~bit;
    }
}

void CGimHongkongBomb::AdvanceOrder() {
    // A two-part step stays until both bits are gone: with step 0x28 and only part 5 cut, 0x28 &
    // 0x1DF leaves 0x08, so part 3 is still due.
    if ((m_sequence.Current() & m_intactMask) == 0) m_sequence.PopFront();
    if (!m_sequence.IsEmpty()) return;
    m_bombState = kDisarmed;
    m_intactMask = 0;
}

void CGimHongkongBomb::CountDown() {
    float remaining = GameTimerGetRemain() * kBombFrameMs;
    if (remaining < 0.0f) remaining = 0.0f;
    // Whole milliseconds, rounded down: 301 frames give 5016 and 300 give 4999, so the seconds
    // fall from 5 to 4 and the tick sounds.
    const int32_t ms = int32_t(remaining);
    if (ms != m_shownMs) {
        if (ms / 1000 != m_shownMs / 1000) SoundPlaySe(kCueTick);
        GimBombShowTime(&m_models[kModelTimer], ms, true);
        m_shownMs = ms;
    }
    if (m_shownMs == 0) Explode();
}

void CGimHongkongBomb::BombMatrix(QvMatrix* out) const {
    qvMtxTranslateXYZ(out, &kQvMtxIdentity, m_pos.x, m_pos.y, m_pos.z);
    qvMtxRotateZYXSelf(out, QvAngle(m_rotX), QvAngle(m_rotY), QvAngle(m_rotZ));
}

void CGimHongkongBomb::Explode() {
    m_bombState = kExploded;
    m_intactMask = 0;
    QvMatrix place;
    BombMatrix(&place);
    new THongkongBombEffect(this, kExplosionEffect, place);
    SoundPlaySe(kCueExplode);
}

void CGimHongkongBomb::Report(bool cleared) {
    // Explode and AdvanceOrder zero the mask on entering an end state, which frees bit 0 to mark
    // the report as sent. It is set below, so later frames return here.
    if ((m_intactMask & 1u) != 0) return;
    if (cleared)
        SceneCheckClear(kClearCondition, kBombReportDelay);
    else
        SceneCheckFail(kFailCondition, kBombReportDelay);
    m_intactMask |= 1u;
}
