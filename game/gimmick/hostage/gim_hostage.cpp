// The hostage group.
#include "game/gimmick/hostage/gim_hostage.h"

#include "engine/data_bank/data_bank.h"
#include "engine/render_pass/render_pass_mgr.h"
#include "framework/core/frame_timer.h"
#include "game/chara/chara_mgr/chara_mgr.h"
#include "game/chara/life_bullet/life_bullet.h"
#include "game/collision/hit_mgr/hit_mgr.h"
#include "game/fighter/zp/zp.h"
#include "game/gimmick/mgr/gimmick_mgr.h"
#include "game/sprite/hud/hud_mgr.h"
#include "game/sprite/life_bar/mini_life_bar.h"
#include "game/stage/scene/scene_table.h"
#include "graphics/lib/math/qv_matrix_rotate.h"
#include "graphics/objects/draw_context/hy_draw_context.h"
#include "graphics/objects/model/hy_model.h"
#include "graphics/objects/object/hy_object.h"

// Runs a group of shootable figures around a watched character: the mission clears when all are
// down and fails when that character's life runs out. Main goes from loading to waiting, fighting
// and over; Fight does the hit tests and calls Die for each figure that falls. HostageAlive and
// the scene's user value outlast the object, so a group created later can come up with its fallen
// already down. A motion set on a model marks it as down, and Load, Fight and Draw all go by that
// mark.
int32_t HostageAlive[GIM_HOSTAGES] = {1, 1, 1, 1, 1, 1, 1};

namespace {

constexpr float kHostageReportDelay = 120.0f;

HyMotion* HostageDeathMotion(int32_t i) {
    return dynamic_cast<HyMotion*>(DataBank_GetItem(CGimHostage::kBank, CGimHostage::ItemsOf(i).deathMotion));
}

}  // namespace

CGimHostage::CGimHostage(MlTask* parent, const uint8_t* root, const uint8_t* record)
    : CGimBase(parent, root, record) {
    m_type = GIM_TYPE_HOSTAGE;
    m_bank = kBank;
    // The hits' own-area rule needs the placement record's area: exactly one node.
    if (GetNode(1) != nullptr) {
        BecomeInert();
        return;
    }
    if (TakePlacement() == 0) return;
    qvMtxTranslateXYZ(&m_matrix, &kQvMtxIdentity, m_pos.x, m_pos.y, m_pos.z);
    qvMtxRotateZYXSelf(&m_matrix, QvAngle(m_rotX), QvAngle(m_rotY), QvAngle(m_rotZ));
    for (int32_t& hp : m_hostageHp) hp = kHp;
    // The scene's user value is used as a plain number here, the count of figures already down,
    // and is clamped to the group's size. A value of 2 leaves GIM_HOSTAGES - 2 standing.
    intptr_t down = SceneGetUserPtr();
    if (down < 0) down = 0;
    if (down > GIM_HOSTAGES) down = GIM_HOSTAGES;
    m_hostagesLeft = GIM_HOSTAGES - int32_t(down);
    // None down means a fresh start, so flags left over from an earlier group are set back to
    // alive.
    if (down == 0)
        for (int32_t& alive : HostageAlive) alive = 1;
}

CGimHostage::~CGimHostage() {
    // Stores the number down for the next group's constructor. A group that never took its
    // placement must not overwrite it.
    if (m_placement != nullptr) SceneSetUserPtr(GIM_HOSTAGES - m_hostagesLeft);
    for (CHitCollider*& c : m_hostageColl) ReleaseHitCollAt(&c);
}

void CGimHostage::Main() {
    if (m_placement == nullptr) return;
    switch (m_hostageState) {
    case kLoading:
        // Load reports false until every piece is there; the state then stays at loading and the
        // next frame tries again.
        if (!AwaitBank(m_bank) || !Load()) return;
        m_ready = 1;
        m_hostageState = kWaiting;
        return;
    case kWaiting:
        // The fight needs the watched character, since StartFight reads its position without a
        // null check.
        if (GetSceneResultArg() >= 0 && CCharaMgr::GetPlayerChara(kWatchedSlot) != nullptr) StartFight();
        return;
    case kFighting:
        Fight();
        return;
    case kOver:
        Blink();
        return;
    default:
        return;
    }
}

bool CGimHostage::Load() {
    bool ok = true;
    for (int32_t i = 0; i < GIM_HOSTAGES; ++i) {
        const Items items = ItemsOf(i);
        if (m_hostageModel[i] == nullptr) m_hostageModel[i] = DataBank_GetObject(m_bank, items.model);
        if (m_hostageAltModel[i] == nullptr) m_hostageAltModel[i] = DataBank_GetObject(m_bank, items.altModel);
        if (m_hostageModel[i] == nullptr || m_hostageAltModel[i] == nullptr) {
            ok = false;
            continue;
        }
        if (HostageAlive[i] == 1) {
            // Clears any motion on the bank's model, because a motion left there would make a
            // living figure count as down.
            m_hostageModel[i]->SetMotion(nullptr);
        } else {
            HyMotion* death = HostageDeathMotion(i);
            if (death == nullptr) {
                ok = false;
                continue;
            }
            m_hostageModel[i]->SetMotion(death);
            // Goes straight to the last frame, so a figure that fell earlier lies there without
            // replaying its fall: an end frame of 40 gives 39.
            m_hostageModel[i]->SetFrame(m_hostageModel[i]->GetEndFrameOfMotion() - 1.0f);
            m_hostageModel[i]->UpdateMotion();
        }
        // Only standing figures get a collider; a null entry is what makes Fight skip the fallen.
        if (m_hostageColl[i] == nullptr && m_hostageModel[i]->GetMotion() == nullptr) {
            LoadHitCollTo(items.collider, &m_hostageColl[i]);
            if (m_hostageColl[i] == nullptr) ok = false;
        }
    }
    return ok;
}

void CGimHostage::StartFight() {
    CZp* chara = CCharaMgr::GetPlayerChara(kWatchedSlot);
    m_lifeBar = new CMiniLifeBar(this);
    QvVector4 at{};
    chara->GetWorldPosition(&at);
    // The bar's target is set once, from where the character stands now and raised by kBarRaise;
    // Fight updates only the bar's rate.
    const float target[4] = {at.x, at.y + kBarRaise, at.z, at.w};
    m_lifeBar->SetTarget(target);
    m_lifeBar->SetScale(kBarScale, kBarScale, 1.0f);
    m_lifeBar->SetRate(1.0f);
    THudMgr::SetMissionCountB(GIM_HOSTAGES);
    // Counts the fallen, not the standing, so a resumed group starts above zero.
    THudMgr::SetMissionCountA(GIM_HOSTAGES - m_hostagesLeft);
    m_hostageState = kFighting;
}

void CGimHostage::Fight() {
    if (SceneGetResult() != 2) {
        // The bar goes with the task system's delete pass.
        if (m_lifeBar != nullptr) m_lifeBar->Kill();
        m_lifeBar = nullptr;
        m_hostageState = kOver;
        return;
    }
    const int32_t life = LifeBullet::GetLife(kWatchedSlot), max = LifeBullet::GetMaxLife(kWatchedSlot);
    // A maximum of 0 would divide by zero, so the bar shows empty instead.
    if (m_lifeBar != nullptr) m_lifeBar->SetRate(max != 0 ? float(life) / float(max) : 0.0f);
    // Checked before the hits, so if the character's life is gone, the frame fails even when a
    // shot would have felled the last figure.
    if (life <= 0) {
        SceneCheckFail(kFailCondition, kHostageReportDelay);
        m_hostageState = kOver;
        return;
    }
    // The lock returns before the motions and Blink below, so falls and blinking pause along with
    // the hit tests.
    if (GimMgrIsHitLocked() != 0) return;
    for (int32_t i = 0; i < GIM_HOSTAGES; ++i) {
        if (m_hostageColl[i] == nullptr) continue;
        // Goes on to Die only when a hit was reported and the figure's own hit points are used up;
        // a figure with points left stays in play.
        if (!CheckHitsAtHp(m_hostageColl[i], &m_matrix, &m_hostageHp[i]) || m_hostageHp[i] > 0) continue;
        Die(i);
        if (m_hostagesLeft <= 0) {
            SceneCheckClear(kClearCondition, kHostageReportDelay);
            m_hostageState = kOver;
            break;
        }
    }
    const float step = CFrameTimer::GetScaledStep();
    for (HyObject* model : m_hostageModel) {
        if (model == nullptr || model->GetMotion() == nullptr) continue;
        float frame = model->GetFrame() + step;
        const float last = model->GetEndFrameOfMotion() - 1.0f;
        // Holds the fall on its last frame: with an end frame of 40, 38.5 plus a step of 1 is cut
        // from 39.5 to 39.
        if (frame > last) frame = last;
        model->SetFrame(frame);
        model->UpdateMotion();
    }
    Blink();
}

void CGimHostage::Die(int32_t i) {
    HostageAlive[i] = 0;
    // Releasing the collider keeps the figure from being hit, and so counted, a second time.
    ReleaseHitCollAt(&m_hostageColl[i]);
    m_hostageAltModel[i] = nullptr;
    HyMotion* death = HostageDeathMotion(i);
    if (death != nullptr && m_hostageModel[i] != nullptr) {
        // Setting the motion is what moves the figure over to the fallen: Fight then advances it
        // and Draw stops blinking it.
        m_hostageModel[i]->SetMotion(death);
        m_hostageModel[i]->SetFrame(0.0f);
        m_hostageModel[i]->UpdateMotion();
    }
    --m_hostagesLeft;
    THudMgr::SetMissionCountA(GIM_HOSTAGES - m_hostagesLeft);
}

void CGimHostage::Blink() {
    m_blinkTimer -= CFrameTimer::GetScaledStep();
    if (m_blinkTimer > 0.0f) return;
    m_blinkPhase ^= 1;
    // Restarts from the full interval; any overshoot below zero is dropped, so long frame steps
    // stretch the blink slightly.
    m_blinkTimer = kBlinkFrames;
}

void CGimHostage::Draw() {
    HyDrawContext* pass = RenderPassMgr_SetCurrent(RENDER_PASS_GAME);
    if (pass == nullptr || m_placement == nullptr) return;
    LightEnv_ApplyToPass(RENDER_PASS_GAME, 3, 0.0f, 0.0f, 0.0f);
    if (pass->PushMatrix() == nullptr) return;
    QvMatrix world;
    qvMtxTranslateXYZ(&world, pass->GetMatrix(), m_pos.x, m_pos.y, m_pos.z);
    qvMtxRotateZYXSelf(&world, QvAngle(m_rotX), QvAngle(m_rotY), QvAngle(m_rotZ));
    pass->LoadMatrix(world.m);
    for (int32_t i = 0; i < GIM_HOSTAGES; ++i) {
        HyObject* model = m_hostageModel[i];
        // A fallen figure shows its main model in both blink phases; the others alternate between
        // the two models.
        if (model != nullptr && model->GetMotion() != nullptr) {
            model->Draw();
            continue;
        }
        HyObject* shown = m_blinkPhase == 0 ? model : m_hostageAltModel[i];
        if (shown != nullptr) shown->Draw();
    }
    pass->PopMatrix();
}
