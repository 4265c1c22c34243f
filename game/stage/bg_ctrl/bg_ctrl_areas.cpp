// The moving areas: the factory's two platforms along a speed schedule with
// the section counters, and the ship's deck on random waves.
#include <cmath>
#include <initializer_list>

#include "framework/core/frame_timer.h"
#include "game/chara/chara_mgr/chara_mgr.h"
#include "game/collision/random/random64.h"
#include "game/flow/game_timer/game_timer.h"
#include "game/stage/bg_ctrl/bg_ctrl.h"
#include "game/stage/scene/scene_table.h"
#include "graphics/lib/math/qv_matrix_rotate.h"
#include "sound/manager/sound_manager.h"

namespace {

constexpr float kPlatformEnd = -10000.0f;
constexpr float kPi = 3.14159265358979f;

float FrameAdvance() { return CFrameTimer::GetScaledStep(); }

bool SceneOneOf(int32_t scene, std::initializer_list<int32_t> scenes) {
    for (int32_t s : scenes) {
        if (s == scene) return true;
    }
    return false;
}

// Picks the weight row for UpdateShip. Scene 4 gives preset 2, for example, whose weights {0, 100,
// 0, 0} leave one possible wave; outside story play the scene is ignored.
int32_t ShipPreset() {
    if (BGIsStoryPlay() == 0) return 0;
    const int32_t scene = GetSceneNo();
    if (scene == 4 || scene == 92) return 2;
    if (scene == 31 || scene == 50) return 3;
    if (scene == 70 || scene == 114) return 1;
    return 0;
}

}  // namespace

bool BGShortFactory() {
    return BGIsStoryPlay() != 0 && SceneOneOf(GetSceneNo(), {17, 60, 127});
}

// The previous position is saved before platform 0 steps, because CountSections compares the two z
// values to find the section borders passed in this frame. ScheduleCheck runs ahead of each
// platform and takes at most one entry per call, so platform 1 can already move at a newer speed
// than platform 0.
void TBGCtrl::UpdateAreas() {
    if (m_running == 0) return;
    if (m_stage == BG_STAGE_SHIP) {
        UpdateShip();
        return;
    }
    if (m_stage != BG_STAGE_FACTORY) return;
    ScheduleCheck();
    m_area[0].previous = m_area[0].position;
    StepPlatform(0);
    CountSections(m_area[0].previous.z, m_area[0].position.z);
    ScheduleCheck();
    StepPlatform(1);
}

void TBGCtrl::ScheduleCheck() {
    if (m_schedule == nullptr || m_schedulePosition >= m_scheduleLength) return;
    const BGScheduleEntry& entry = m_schedule[m_schedulePosition];
    if (float(entry.seconds) > GameTimerGetRemain() / 60.0f) {
        m_scrollSpeed = entry.speed;
        ++m_schedulePosition;
    }
}

// Mode 1 turns into 2 and moves; at the end of the path the mode falls back to 1, so the next call
// tries and stops again. In any other mode the platform stands still, but its matrix is still
// rebuilt and passed on.
void TBGCtrl::StepPlatform(int32_t i) {
    if (m_areaMode[i] == 1) m_areaMode[i] = 2;
    QvVector4& p = m_area[i].position;
    if (m_areaMode[i] == 2) {
        if (p.z > kPlatformEnd) {
            // A speed of 20 gives 20 / 3600 * 100000 / 10 / 60, about 0.926 units for a scaled
            // step of 1.
            p.z -= m_scrollSpeed / 3600.0f * 100000.0f / 10.0f / 60.0f * FrameAdvance();
            // The platform stops exactly at its end.
            if (p.z < kPlatformEnd) p.z = kPlatformEnd;
        } else {
            m_areaMode[i] = 1;
        }
    }
    m_areaMatrix[i] = kQvMtxIdentity;
    m_areaMatrix[i].m[12] = p.x;
    m_areaMatrix[i].m[13] = p.y;
    m_areaMatrix[i].m[14] = p.z;
    CCharaMgr::SetCharaMatrix(i + 1, m_areaMatrix[i]);
}

// The remainder keeps the sign of z, so a falling z runs from 0 down to -period + 1 and then wraps
// to 0. With a period of 2000, going from -2499.5 to -2500.3 gives -499 and -500, which raises
// counter 0. The last counter catches the wrap: -3999.8 to -4000.2 gives -1999 and 0.
void TBGCtrl::CountSections(float z0f, float z1f) {
    const bool shortFactory = BGShortFactory();
    const int32_t period = shortFactory ? 1500 : 2000;
    const int32_t z0 = int32_t(z0f) % period;
    const int32_t z1 = int32_t(z1f) % period;
    if (!shortFactory) {
        if (z0 >= -499 && z1 <= -500) ++m_section[0];
        if (z0 >= -999 && z1 < -999) ++m_section[1];
        if (z0 > -1500 && z1 <= -1500) ++m_section[2];
        if (z0 <= -1500 && z1 > -500 && z1 <= 0) ++m_section[3];
        return;
    }
    if (z0 >= -499 && z1 <= -500) ++m_section[0];
    if (z0 > -1000 && z1 < -999) ++m_section[1];
    if (z0 <= -1000 && z1 > -500 && z1 <= 0) ++m_section[2];
    if (GetSceneResultArg() > 0 && GameTimerGetRemain() <= 0.0f && m_running != 0) StopRunning();
}

void TBGCtrl::UpdateShip() {
    const int32_t* weights = BGTable::GetPreset(ShipPreset());
    Area& a = m_area[0];
    const QvVector4 last = a.position;
    // The sign change is looked for between the last two stored positions, so a new wave starts
    // one frame after the deck passed z 0.
    const bool crossed = (last.z >= 0.0f) != (a.previous.z >= 0.0f);
    if (m_wave == nullptr || crossed) {
        const float sum = float(weights[0] + weights[1] + weights[2] + weights[3]);
        RandomState random = LoadRandom();
        float r = Random64::NextFloat(&random, sum);
        StoreRandom(random);
        // Weights are subtracted in turn until the draw turns negative. With {70, 0, 30, 0} and a
        // draw of 80 the rest goes 10, 10, -20, used ends at 3 and index 2 picks BG_WAVE_B.
        r -= float(weights[0]);
        int32_t used = 1;
        // A weight of 0 is never drawn: a rest of exactly 0 goes on.
        while (r >= 0.0f && used < 4) r -= float(weights[used++]);
        static const int32_t kWaveOfWeights[4] = {BG_WAVE_A, BG_WAVE_C, BG_WAVE_B, BG_WAVE_A};
        m_wave = BGTable::GetWave(kWaveOfWeights[used - 1]);
        SoundPlaySe(kSoundCueBit | (6u << 16) | 30401u);
    }
    const float t = s_shipBobTime;
    const float z = m_wave->swayAmplitude * std::cos(2.0f * kPi * t / m_wave->period);
    const float y = m_wave->bobAmplitude * std::sin(4.0f * kPi * t / m_wave->period);
    const QvAngle step = QvAngle(float(m_wave->rollSpeed) * FrameAdvance());
    QvAngle& roll = a.angles.x;
    // While the deck rises, roll moves towards a limit on the side set by the z direction; the
    // limit is tested before the step, so roll can pass it by less than one step. While the deck
    // sinks, roll returns to 0 without crossing it.
    if (y >= last.y) {
        if (z >= last.z) {
            if (roll > -m_wave->rollLimit) roll -= step;
        } else if (roll < m_wave->rollLimit) {
            roll += step;
        }
    } else if (roll > 0) {
        roll = roll - step < 0 ? 0 : roll - step;
    } else if (roll < 0) {
        roll = roll + step > 0 ? 0 : roll + step;
    }
    a.previous = last;
    a.position = QvVector4{0.0f, y, z, 1.0f};
    BuildAreaMatrix(0);
    CCharaMgr::SetCharaMatrix(3, m_areaMatrix[0]);
    s_shipBobTime += FrameAdvance();
    // Area 1 mirrors the deck because TBGModel reads the deck matrix from index 1.
    m_areaMatrix[1] = m_areaMatrix[0];
    m_area[1].position = a.position;
    m_area[1].angles = a.angles;
}

void TBGCtrl::BuildAreaMatrix(int32_t i) {
    QvMatrix& m = m_areaMatrix[i];
    m = kQvMtxIdentity;
    m.m[12] = m_area[i].position.x;
    m.m[13] = m_area[i].position.y;
    m.m[14] = m_area[i].position.z;
    qvMtxRotateZYX(&m, &m, m_area[i].angles.x, m_area[i].angles.y, m_area[i].angles.z);
}
