// The factory's wall burner.
#include "game/gimmick/factory_burner/gim_factory_burner_arm.h"

#include "engine/render_pass/render_pass_mgr.h"
#include "game/collision/gun_hit/coll_query.h"
#include "game/collision/gun_hit/hit_shape_collider.h"
#include "game/collision/hit_mgr/hit_mgr.h"
#include "game/gimmick/factory_arm/gim_factory_common.h"
#include "game/gimmick/factory_arm/gim_scene_fx.h"
#include "game/gimmick/mgr/gimmick_mgr.h"
#include "game/sprite/hud/hud_mgr.h"
#include "game/stage/scene/scene_table.h"
#include "graphics/lib/math/qv_matrix_rotate.h"
#include "graphics/lib/math/qv_rotation_convert.h"
#include "sound/manager/sound_manager.h"

namespace {

// Runs a wall burner that wakes when the player enters its radius. From then on Main plays the
// motion, starts the flame at its frame and counts down the warning; it also moves the colliders
// and the flame to the current pose. StartFlame fills in the attack, and Prepare tests bodies
// along the flame with it for as long as the flame task lives.
constexpr int32_t kFlameTurn = -0x4000;  // a quarter turn about z
constexpr int32_t kFlameVoiceKind = 5;

// A non-null result is already registered with the hit manager, and the caller has to release it.
// If creation or registration fails, nothing is left behind and the result is null.
CHitCollider* MakeCollider(float length, float radius) {
    CHitCylinderCollider* c = CHitCylinderCollider::Create(length, radius, radius);
    if (c != nullptr && CHitMgr::Add(c) != 0) return c;
    delete c;
    return nullptr;
}

}  // namespace

CGimFactoryBurnerArm::CGimFactoryBurnerArm(MlTask* parent, const GimBurnerRecord& record) : CGimBase(parent) {
    m_type = GIM_TYPE_ARM_TRAP;
    m_alive = 0;
    m_rotX = m_rotY = m_rotZ = 0;
    m_BurnPos = record.pos;
    m_areaPoint = record.pos;
    m_Yaw = record.yaw;
    m_Bank = m_bank = record.bank;
    m_Model = record.model;
    m_Motion = record.motion;
    m_RadiusSq = record.radius * record.radius;
    m_FlameItem = record.flameItem;
    m_FlameStart = record.flameStart;
    m_Damage = record.damage;
    m_WarnDelay = record.warnDelay;
    m_WarnTime = record.warnTime;
    BodyHitInfo::Clear(&m_Attack);
    m_BurnModelObj.SetModel(record.bank, record.model);
    if (record.motion >= 0) {
        m_BurnModelObj.ChangeMotion(record.bank, record.motion);
        m_BurnModelObj.SetSpeed(1.0f);
    }
    m_BurnModelObj.SetLoop(record.loop);
    // Has to come before PlaceColliders, which reads the node matrices of the model.
    m_BurnModelObj.SetMatrix(ModelMatrix());
    if (GimFactory::IsStory()) {
        m_NozzleColl = MakeCollider(kNozzleLength, kNozzleRadius);
        m_ArmBodyColl = MakeCollider(kArmBodyLength, kArmBodyRadius);
        PlaceColliders();
    }
    // State 2 is the end of the warning, so a negative delay skips it altogether. A delay of 0
    // still warns, from the first active frame.
    if (record.warnDelay < 0.0f) m_WarnState = 2;
}

CGimFactoryBurnerArm::~CGimFactoryBurnerArm() {
    ReleaseHitCollAt(&m_NozzleColl);
    ReleaseHitCollAt(&m_ArmBodyColl);
    if (m_FlameVoice >= 0) SoundVoiceRelease(m_FlameVoice);
    m_FlameVoice = kSoundNoVoice;
    // Warn no longer runs after this, so sprites left showing by an unfinished warning have to be
    // hidden here.
    THudMgr::SetPlayerSpritesVisible(0);
}

QvMatrix CGimFactoryBurnerArm::ModelMatrix() const {
    QvMatrix m;
    qvMtxTranslation(&m, m_BurnPos.x, m_BurnPos.y, m_BurnPos.z);
    qvMtxRotateYSelf(&m, m_Yaw);
    return m;
}

QvMatrix CGimFactoryBurnerArm::FlameMatrix() const {
    QvMatrix m;
    m_BurnModelObj.GetNodeMatrix(&m, kFlameNode);
    // This turn is for the effect only; Prepare samples along the y axis of the unturned node.
    qvMtxRotateZSelf(&m, kFlameTurn);
    return m;
}

// Gives null before the flame has started and after its task has ended. Callers look it up again
// at each use, because a kept pointer could outlive the task.
TGimSceneFx* CGimFactoryBurnerArm::Flame() {
    // The flame task ends itself with its effect: held by its id.
    return m_FlameId != 0 ? dynamic_cast<TGimSceneFx*>(FindLiveTask(m_FlameId, this)) : nullptr;
}

void CGimFactoryBurnerArm::PlaceColliders() {
    const struct {
        CHitCollider* c;
        int32_t node;
    } parts[] = {{m_NozzleColl, kNozzleNode}, {m_ArmBodyColl, kArmNode}};
    // The rotation is copied as well as the position, so the cylinders tilt with their nodes while
    // the motion plays.
    for (const auto& p : parts) {
        if (p.c == nullptr) continue;
        QvMatrix node;
        m_BurnModelObj.GetNodeMatrix(&node, p.node);
        const QvVector4 at{node.m[12], node.m[13], node.m[14], 1.0f};
        QvQuaternion turn;
        qvQuatFromMatrix(&turn, &node);
        CollQuery::SetPosition(p.c, &at);
        CollQuery::SetRotation(p.c, &turn);
    }
}

void CGimFactoryBurnerArm::Prepare() {
    m_LastSamples = 0;
    // Without a live flame no point is tested, and m_LastSamples stays 0.
    if (Flame() == nullptr) return;
    QvMatrix node;
    m_BurnModelObj.GetNodeMatrix(&node, kFlameNode);
    // Walks outwards from the flame node in steps of kFlameSampleStep and stops at the first
    // sample that hits, so a frame has at most one successful test. If the third sample hits, at
    // twice the step, m_LastSamples is 3.
    for (int32_t i = 0; i < kFlameSamples; ++i) {
        const QvVector4 local{0.0f, kFlameSampleStep * float(i), 0.0f, 1.0f};
        QvVector4 point;
        qvMtxTransformPoint(&point, &node, &local);
        ++m_LastSamples;
        if (CBodyMgr::TestAll(&point, kFlameSampleRadius, &m_Attack)) break;
    }
}

// Runs once per burner: m_FlameOn stays 1 after the effect has ended, so the flame is not lit
// again. If no voice can be had, the flame still burns and does its damage, only without the
// sound.
void CGimFactoryBurnerArm::StartFlame() {
    TGimSceneFx* flame = new TGimSceneFx(this, m_FlameItem, GIM_FACTORY_BANK, FlameMatrix());
    m_FlameId = flame->GetId();
    m_FlameFx = flame;
    m_FlameVoice = SoundVoiceAlloc(kFlameVoiceKind);
    if (m_FlameVoice >= 0) SoundPlayCueOn(m_FlameVoice, GimFactory::Cue(8, 30604), 1.0f);
    BodyHitInfo::Set(&m_Attack, 0, float(m_Damage), kAttackCode, 0);
    m_FlameOn = 1;
}

// Called only while the burner is active, so the delay counts from activation and not from
// creation. With a step of 1, a delay of 30 and a time of 60, the sprites appear on the 30th call
// and are hidden on the 90th.
void CGimFactoryBurnerArm::Warn() {
    const float s = GimFactory::Step();
    if (m_WarnState == 0) {
        m_WarnDelay -= s;
        if (m_WarnDelay <= 0.0f) {
            THudMgr::SetPlayerSpritesVisible(1);
            m_WarnState = 1;
        }
    } else if (m_WarnState == 1) {
        THudMgr::SetPlayerSpritesVisible(1);
        m_WarnTime -= s;
        if (m_WarnTime <= 0.0f) {
            THudMgr::SetPlayerSpritesVisible(0);
            m_WarnState = 2;
        }
    }
}

void CGimFactoryBurnerArm::Main() {
    GimFactory::StrikeSparks(this, m_NozzleColl);
    GimFactory::StrikeSparks(this, m_ArmBodyColl);
    float d = 0.0f;
    // The state is never set back, so the burner keeps running when the player leaves the radius.
    if (m_BurnState == 0 && GimFactory::PlayerDistanceSq(m_BurnPos, &d) && d < m_RadiusSq) m_BurnState = 1;
    if (m_BurnState == 1) {
        m_BurnModelObj.Update();
        // The frame is compared with >= because a scaled step can jump past the exact start frame.
        // A negative flame item means a burner without a flame.
        if (m_FlameItem >= 0 && m_FlameOn == 0 && m_BurnModelObj.GetFrame() >= m_FlameStart) StartFlame();
        Warn();
    }
    if (GetSceneResultArg() > 0 && GimMgrGetPlayerStatusByte(kStopStatusByte) != 0 && m_FlameVoice > 0) {
        SoundVoiceStop(m_FlameVoice);
        SoundVoiceRelease(m_FlameVoice);
        // Forgetting the voice keeps the destructor from releasing it a second time.
        m_FlameVoice = kSoundNoVoice;
    }
    PlaceColliders();
    // Looked up afresh because the flame may have ended since the last frame. Coming after Update,
    // the new matrix keeps a live flame on the nozzle's current pose.
    m_FlameFx = Flame();
    if (m_FlameFx != nullptr) m_FlameFx->SetFxMatrix(FlameMatrix());
}

void CGimFactoryBurnerArm::Draw() {
    RenderPassMgr_SetCurrent(RENDER_PASS_GAME);
    LightEnv_ApplyToPass(RENDER_PASS_GAME, 3, 0.0f, 0.0f, 0.0f);
    m_BurnModelObj.SetMatrix(ModelMatrix());
    m_BurnModelObj.Draw();
}
