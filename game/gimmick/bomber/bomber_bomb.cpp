// A bomb of the Japan stage's thrower.
#include "game/gimmick/bomber/bomber_bomb.h"

#include <cmath>

#include "engine/render_pass/render_pass_mgr.h"
#include "game/collision/gun_hit/coll_query.h"
#include "game/collision/gun_hit/hit_shape_collider.h"
#include "game/collision/hit_mgr/hit_mgr.h"
#include "game/gimmick/base/gim_base.h"
#include "game/gimmick/factory_arm/gim_factory_common.h"
#include "game/gimmick/factory_arm/gim_scene_fx.h"
#include "game/stage/scene/scene_table.h"
#include "graphics/lib/math/qv_angle.h"
#include "graphics/lib/math/qv_matrix_rotate.h"
#include "graphics/lib/math/qv_random.h"
#include "graphics/objects/draw_context/hy_draw_context.h"
#include "graphics/objects/object/hy_object.h"
#include "sound/manager/sound_manager.h"

namespace {

constexpr int32_t kTan30 = 5461;  // 30 degrees in angle units

}  // namespace

// Solves the arc once, and Main then only steps it. The horizontal speed covers the distance in t
// frames, the 30 degree start fixes vy, and gravity follows from start.y + vy * t - g * t * t / 2
// = target.y. For a level throw over 100 units in 100 frames, vy is about 0.577 and g about
// 0.0115.
TBomberBomb::TBomberBomb(MlTask* thrower, const BomberThrow& record) : ApTask(thrower), m_BombOwner(thrower) {
    m_BombObj = record.model;
    m_BombPos = record.start;
    // Whole degrees per frame: a draw of 0 gives 182 units, a draw of 9 gives 1820.
    m_SpinStep = int32_t(((qvRandomInt(10) + 1) * 65536u) / 360u);
    const float t = record.frames > 0 ? float(record.frames) : 1.0f;
    const float vx = (record.target.x - record.start.x) / t, vz = (record.target.z - record.start.z) / t;
    const float vy = std::sqrt(vx * vx + vz * vz) * qvTan(kTan30);
    m_BombVel = {vx, vy, vz, 0.0f};
    m_Gravity = (vy * t - record.target.y + record.start.y) * 2.0f / (t * t);
    CHitCapsuleCollider* c = CHitCapsuleCollider::Create(2.5f, 2.0f);
    // The bomb keeps the collider only if the manager accepted it, otherwise it is deleted at
    // once. A bomb with no collider still flies and lands but cannot be shot.
    if (c != nullptr && CHitMgr::Add(c) != 0) m_BombColl = c;
    else delete c;
    if (m_BombColl != nullptr) CollQuery::SetPosition(m_BombColl, &m_BombPos);
    QvVector4 player;
    m_FloorY = GimFactory::PlayerPosition(&player) ? player.y : 0.0f;
    SoundPlaySe(GimFactory::Cue(3, 30111));
}

TBomberBomb::~TBomberBomb() { CGimBase::ReleaseHitCollAt(&m_BombColl); }

void TBomberBomb::Burst() {
    // The effect hangs on the thrower's task, not on the bomb, because both callers kill the bomb
    // right after the burst.
    new TGimSceneFx(m_BombOwner, kBurstItem, GIM_FACTORY_COMMON_BANK, GimFactory::TranslationTo(m_BombPos));
}

// The shot test comes before the landing test, so a bomb hit in the frame in which it would land
// does not fail the mission.
void TBomberBomb::Main() {
    int32_t shot = 0;
    if (m_BombColl != nullptr && CollQuery::GetFlag(m_BombColl, &shot) != 0 && shot != 0) {
        Burst();
        SoundPlaySe(GimFactory::Cue(4, 30210));
        Kill();
        return;
    }
    // The position moves with the old velocity before gravity lowers it, so the stepped arc runs
    // slightly above the exact one. A bomb that starts at or below m_FloorY lands on its first
    // call.
    if (m_BombPos.y > m_FloorY) {
        const float s = GimFactory::Step();
        m_BombPos.x += m_BombVel.x * s;
        m_BombPos.z += m_BombVel.z * s;
        m_BombPos.y += m_BombVel.y * s;
        m_BombVel.y -= m_Gravity * s;
        m_SpinX += m_SpinStep;
        if (m_BombColl != nullptr) {
            const QvAngleVector spin{m_SpinX, m_SpinY, m_SpinZ};
            CollQuery::SetPosition(m_BombColl, &m_BombPos);
            CollQuery::SetAngles(m_BombColl, &spin);
        }
        return;
    }
    // Landed: a report only while the scene runs.
    if (SceneGetResult() == 2) {
        Burst();
        SoundPlaySe(GimFactory::Cue(3, 30112));
        SceneCheckFail(kFailCondition, kFailDelay);
    }
    Kill();
}

void TBomberBomb::Draw() {
    HyDrawContext* pass = RenderPassMgr_SetCurrent(RENDER_PASS_GAME);
    LightEnv_ApplyToPass(RENDER_PASS_GAME, 3, 0.0f, 0.0f, 0.0f);
    if (pass == nullptr || m_BombObj == nullptr) return;
    QvMatrix* top = pass->PushMatrix();
    if (top == nullptr) return;
    QvMatrix m;
    // The bomb's matrix is built on the current top of the stack and then replaces the pushed
    // copy, so a transform already set for the pass stays in effect.
    qvMtxTranslateXYZ(&m, top, m_BombPos.x, m_BombPos.y, m_BombPos.z);
    qvMtxRotateZYXSelf(&m, m_SpinX, m_SpinY, m_SpinZ);
    pass->LoadMatrix(m.m);
    m_BombObj->Draw();
    pass->PopMatrix();
}
