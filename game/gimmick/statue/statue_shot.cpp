// The statue's shot.
#include "game/gimmick/statue/statue_shot.h"

#include <cmath>

#include "effects/base/heap/lck_heap.h"
#include "effects/base/object/lck_object.h"
#include "engine/effect_scene/avp_scene.h"
#include "engine/effect_scene/obj_cache.h"
#include "engine/effect_scene/scene_effect.h"
#include "engine/render_pass/render_pass_mgr.h"
#include "framework/core/frame_timer.h"
#include "game/collision/angle/game_angle.h"
#include "game/collision/body/body_collider.h"
#include "game/gimmick/damage/gim_hit_effect.h"
#include "game/gimmick/statue/gim_statue.h"
#include "graphics/lib/math/qv_matrix_rotate.h"
#include "sound/manager/sound_manager.h"

namespace {

// Moves one projectile and its three effects from launch to impact. The constructor copies the
// launch pose, works out a distant aim point and starts the flash. Main advances the effects, then
// steps m_state: 0 starts the trail, 1 flies, and 2 waits until the impact slot is empty before
// killing the task. Prepare does the damage test and reports through m_hit, which Main reads to
// end the flight. Put and Drop are the two places that fill and empty an effect slot.
constexpr int32_t kShotFlashItem = 4, kShotImpactItem = 2, kShotTrailItem = 3;
constexpr float kShotAimReach = 100.0f;
constexpr float kShotHurtRadius = 1.0f;
constexpr float kShotMinDirection = 0.1f;

}  // namespace

TStatueShot::TStatueShot(MlTask* statue, const QvMatrix* launch, const QvVector4* target, float damage, float speed)
    : ApTask(statue), m_damage(damage), m_speed(speed) {
    m_shotMatrix = *launch;
    m_launchMatrix = *launch;
    m_start = {launch->m[12], launch->m[13], launch->m[14], 1.0f};
    m_pos = m_start;
    // The offset to the target is stretched a hundredfold so the shot flies on through it: from x
    // = 10 with a target at x = -5, the aim is 10 - 15 * 100 = -1490.
    m_aim = {m_start.x + (target->x - m_start.x) * kShotAimReach, m_start.y + (target->y - m_start.y) * kShotAimReach,
             m_start.z + (target->z - m_start.z) * kShotAimReach, 1.0f};
    Put(kFlash, kShotFlashItem);
    SoundPlaySe(GimCue(9, 30702));
}

TStatueShot::~TStatueShot() {
    for (int32_t slot = 0; slot < 3; ++slot) Drop(slot);
}

// An occupied slot is left alone. With no scene, no data set or a failed Bind the slot stays null,
// which the other methods accept.
void TStatueShot::Put(int32_t slot, int32_t number) {
    if (m_effects[slot] != nullptr) return;
    CAvpDiamante* scene = ObjCache_Find(GIM_STATUE_BANK, -1);
    if (scene == nullptr || scene->GetDataSet() == nullptr) return;
    LckHeapSetCurrent(LckRuntimeHeapGet());
    auto* effect = new CSceneEffect;
    if (effect == nullptr) return;
    if (effect->Bind(scene->GetDataSet(), uint32_t(number), nullptr, nullptr) == 0) {
        delete effect;
        return;
    }
    effect->StartEmitter(-1, 1);
    m_effects[slot] = effect;
}

void TStatueShot::Drop(int32_t slot) {
    delete m_effects[slot];
    m_effects[slot] = nullptr;
}

void TStatueShot::Prepare() {
    // The product is negative when the shot and its start lie on opposite sides of x = 0. From a
    // start at x = 12, x = 0.5 gives 6 and no test, while x = -0.5 gives -6 and the test runs.
    if (m_hit != 0 || m_state != 1 || !(m_pos.x * m_start.x < 0.0f)) return;
    QvVector4 dir{m_pos.x - m_start.x, m_pos.y - m_start.y, m_pos.z - m_start.z, 0.0f};
    const float len = std::sqrt(dir.x * dir.x + dir.y * dir.y + dir.z * dir.z);
    // A very short offset is passed on unscaled, which avoids dividing by a length near zero.
    if (len > kShotMinDirection) dir = {dir.x / len, dir.y / len, dir.z / len, 0.0f};
    BodyHitInfo attack;
    BodyHitInfo::Set(&attack, 0, m_damage, kAttackCode, 0, &dir);
    // Setting m_hit also closes the first test of this method, so one shot deals damage once.
    if (CBodyMgr::TestAll(&m_pos, kShotHurtRadius, &attack)) m_hit = 1;
}

void TStatueShot::Main() {
    RenderPassMgr_SetCurrent(RENDER_PASS_GAME);
    const float step = CFrameTimer::GetScaledStep();
    for (int32_t slot = 0; slot < 3; ++slot) {
        CSceneEffect* effect = m_effects[slot];
        if (effect == nullptr) continue;
        // The flash stays at the launcher while the impact and trail take the shot's matrix.
        effect->SetMatrix(slot == kFlash ? &m_launchMatrix : &m_shotMatrix);
        effect->Advance(step);
        if (effect->IsFinished() != 0) Drop(slot);
    }
    switch (m_state) {
    case 0:
        Put(kTrail, kShotTrailItem);
        m_state = 1;
        break;
    case 1:
        Fly(step);
        // The comparison is strict: with a step of 1 the shot still flies on at 300 and ends at
        // 301.
        if (m_time > kFlightFrames || m_hit != 0) {
            Put(kImpact, kShotImpactItem);
            Drop(kTrail);
            m_state = 2;
        }
        break;
    default:
        // If the impact effect could not be created, its slot is already null and the task ends on
        // the next call.
        if (m_effects[kImpact] == nullptr) Kill();
        break;
    }
    m_time += step;
}

// Aims afresh from the current position, then moves along the local z axis by speed times step, so
// speed 2 and step 0.5 advance 1 unit. m_shotMatrix keeps the position from before the move.
void TStatueShot::Fly(float step) {
    QvAngle pitch = 0, yaw = 0;
    Math::DirToYawPitch(m_aim.x - m_pos.x, m_aim.y - m_pos.y, m_aim.z - m_pos.z, &pitch, &yaw);
    const QvVector at{m_pos.x, m_pos.y, m_pos.z};
    qvMtxTranslate(&m_shotMatrix, &kQvMtxIdentity, &at);
    qvMtxRotateYSelf(&m_shotMatrix, yaw);
    qvMtxRotateXSelf(&m_shotMatrix, pitch);
    const QvVector ahead{0.0f, 0.0f, m_speed * step};
    qvMtxTransformPoint(&m_pos, &m_shotMatrix, &ahead);
}

void TStatueShot::Draw() {
    RenderPassMgr_SetCurrent(RENDER_PASS_GAME);
    for (CSceneEffect* effect : m_effects)
        if (effect != nullptr) effect->Draw();
}

void TStatueShot::Finish() {
    for (CSceneEffect* effect : m_effects)
        if (effect != nullptr) effect->Execute();
}
