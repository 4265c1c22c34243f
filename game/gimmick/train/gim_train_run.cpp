// The running train: hits on the hull, departures, the run along its path
// or away from its place, near misses, the world matrix and the head-light.
#include "engine/light_fog/light_mgr.h"
#include "engine/scene_fx/scene_fx.h"
#include "framework/core/frame_timer.h"
#include "game/chara/chara_mgr/chara_mgr.h"
#include "game/fighter/zp/zp.h"
#include "game/flow/game_timer/game_timer.h"
#include "game/flow/score/score.h"
#include "game/gimmick/blast/gim_blast_task.h"
#include "game/gimmick/train/gim_train.h"
#include "game/stage/scene/scene_table.h"
#include "graphics/lib/math/qv_matrix_rotate.h"
#include "sound/manager/sound_manager.h"

namespace {

// Moves a train that is set up, tests it for hits and spreads its new pose to whatever depends on
// it. Run first tests hits against the pose of the previous frame, then advances the path frame or
// the offset, and PlaceWorld turns the result into m_matrix. The light matrix, damage zone and
// head-light are derived after that, so they must stay behind PlaceWorld.
constexpr float kTrainRunRate = 0.5f;
constexpr float kTrainAccelRate = 0.005f;
constexpr float kTrainRunLimit = 5000.0f;
constexpr float kTrainLightBack = -160.0f, kTrainLightRise = 10.0f;
constexpr int32_t kTrainHeadLightSet = 3, kTrainLightSlot = 3;
constexpr float kTrainLightColour = 5.0f, kTrainLightNear = 1.0f, kTrainLightFar = 300.0f;
constexpr int32_t kTrainSceneFxSet = 2;

bool TrainIsStruckState(int32_t state) {
    return state == 18 || state == 19 || state == 20 || state == 22;
}

}  // namespace

// Run calls this twice: before the hit test, and again after PlaceWorld so that the damage zone
// does not lag a frame behind the train.
void CGimTrain::MoveParts() {
    UpdateParts();
    if (m_hazardTask != nullptr)
        m_hazardTask->SetCentre(m_matrix.m[12] - kHazardBack, m_matrix.m[13], m_matrix.m[14], 1.0f);
}

void CGimTrain::Run() {
    MoveParts();
    if (CheckHits(m_hitColl)) {
        SoundPlaySe(kCueHit);
        if (m_hp < 1) m_state = 1;
    }
    if (m_hp > 0) m_state = 0;
    // Nothing departs or moves while the remaining time still equals the limit, and a parked train
    // never does.
    if (GameTimerGetRemain() != GameTimerGetLimit() && m_parked == 0) {
        if (m_schedule != nullptr) {
            const float at = m_schedule[m_scheduleIdx];
            // Elapsed time is divided by 60 to compare with seconds. A departure at 3.5 is not yet
            // due at 210 (exactly 3.5) and goes at 211. The closing -1.0 is never passed, so the
            // index stays inside the schedule.
            if (at != -1.0f && at < GameTimerGetElapsed() / 60.0f) Depart();
        } else if (m_accelRun != 0) {
            AccelerateStep();
        }
        RunStep();
    }
    CheckNearMiss();
    PlaceWorld();
    // This shift runs along the train's own x axis and so turns with it, unlike the damage zone's
    // shift, which is along world x.
    qvMtxTranslateXYZ(&m_lightMatrix, &m_matrix, kTrainLightBack, 0.0f, 0.0f);
    MoveParts();
    HeadLight();
    if ((m_trainType == 0 || m_trainType == 2) && GetAreaNo() == 2 && m_rotY == 0)
        CCharaMgr::SetCharaMatrix(1, m_matrix);
    m_model.Update();
}

void CGimTrain::Depart() {
    StartPosition();
    m_moving = 1;
    SoundPlaySe(kCueDepart);
    SoundPlaySe(kCueDepartSecond);
    ++m_scheduleIdx;
}

// Each scaled step is worth half a motion frame, so a motion of 101 frames takes 200 steps of 1.0.
// At either end the frame is clamped and m_moving cleared, and the train waits for the next
// Depart.
void CGimTrain::RunStep() {
    if (m_motionDriven == 0 || m_paused != 0 || m_moving == 0 || GetSceneResultArg() < 1) return;
    if (m_timedRun != 0 && GameTimerIsRunning() == 0) return;
    const float step = CFrameTimer::GetScaledStep() * kTrainRunRate;
    float frame = m_model.GetFrame();
    if (m_timedRun != 0 && GetAreaNo() == 1) {
        if (frame > 0.0f) {
            frame -= step;
            if (frame < 0.0f) {
                frame = 0.0f;
                m_moving = 0;
            }
        }
    } else {
        const float last = m_model.GetFrameCount() - 1.0f;
        if (frame < last) {
            frame += step;
            if (frame >= last) {
                frame = last;
                m_moving = 0;
            }
        }
    }
    m_model.SetFrame(frame);
}

void CGimTrain::AccelerateStep() {
    if (GameTimerIsRunning() == 0 && GetSceneResultArg() <= 0) return;
    // A speed of exactly zero marks the start, so the cue sounds once as soon as a step has raised
    // the speed.
    if (m_speed == 0.0f) SoundPlaySe(kCueAccelerate);
    const float step = CFrameTimer::GetScaledStep();
    // With steps of 1.0 the speed is 0.005 and then 0.010, giving offsets of 0.005 and 0.015. Past
    // 5000 units from the origin in its direction the offset stops growing.
    m_speed += step * kTrainAccelRate;
    const float x = m_pos.x + m_offset.x;
    if (m_runMode == 0) {
        if (x < kTrainRunLimit) m_offset.x += step * m_speed;
    } else if (m_runMode == 1) {
        if (x > -kTrainRunLimit) m_offset.x -= step * m_speed;
    }
}

// Counts a near miss when the player leaves the circle around the zone's centre, not on entering
// it. Height is ignored. Once the player has been struck within reach, m_playerStruck stays set
// and this train counts no more misses.
void CGimTrain::CheckNearMiss() {
    if (m_timedRun == 0 || m_hazardTask == nullptr || GameTimerIsRunning() == 0) return;
    const CZp* player = CCharaMgr::GetPlayerChara(0);
    if (player == nullptr) return;
    QvVector4 at{};
    player->GetWorldPosition(&at);
    const QvVector4* c = m_hazardTask->GetCentre();
    const float dx = at.x - c->x, dz = at.z - c->z;
    if (dx * dx + dz * dz > kNearMissReach2) {
        if (m_nearPlayer != 0 && m_playerStruck == 0) {
            ScoreAddCount(kNearMissStat, -1);
            m_nearPlayer = 0;
        }
    } else {
        m_nearPlayer = 1;
        if (TrainIsStruckState(player->GetActionState())) m_playerStruck = 1;
    }
}

void CGimTrain::PlaceWorld() {
    if (m_motionDriven != 0) {
        // The model is put at the identity so that node 0 yields the path's pose alone, with
        // nothing of an earlier matrix mixed in.
        m_model.SetMatrix(kQvMtxIdentity);
        m_model.GetNodeMatrix(&m_matrix, 0);
        return;
    }
    qvMtxTranslateXYZ(&m_matrix, &kQvMtxIdentity, m_pos.x + m_offset.x, m_pos.y + m_offset.y,
                      m_pos.z + m_offset.z);
    qvMtxRotateZYXSelf(&m_matrix, m_rotX, m_rotY, m_rotZ);
    m_model.SetMatrix(m_matrix);
}

void CGimTrain::HeadLight() {
    // Only Depart sets m_moving, so an accelerating train never lights the way, even with effect A
    // alive.
    if (m_moving == 0 || m_effectA.IsEmitterAlive(-1) == 0) return;
    LightMgr_EnableLight(kTrainHeadLightSet, kTrainLightSlot);
    LightMgr_SetPoint(kTrainHeadLightSet, kTrainLightSlot, kTrainLightColour, kTrainLightColour,
                      kTrainLightColour, m_lightMatrix.m[12], m_lightMatrix.m[13] + kTrainLightRise,
                      m_lightMatrix.m[14], kTrainLightNear, kTrainLightFar);
    SceneFx_SetParam(kTrainSceneFxSet, 1.0f, 0.0f, 0.0f, 1.0f, 0);
}
