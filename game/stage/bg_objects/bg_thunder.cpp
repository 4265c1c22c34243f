/*
 * Runs the ship's random lightning as a task that owns its generator, a countdown and a flash
 * counter. Main first decides whether a lightning period begins, then rolls for a flash on each
 * frame of the period, and Flash sets off the visible and audible parts together. All draws come
 * from the one generator, so their order and number decide every later result, and Reseed restarts
 * that sequence.
 */
#include "game/stage/bg_objects/bg_thunder.h"

#include "framework/core/frame_timer.h"
#include "game/chara/player_sync/player_sync.h"
#include "game/stage/bg_ctrl/bg_cabinet_status.h"
#include "game/stage/bg_ctrl/bg_ctrl.h"
#include "game/stage/bg_objects/bg_obj_effects.h"
#include "game/stage/light/light_task.h"
#include "sound/manager/sound_manager.h"

namespace {

constexpr int32_t kThunderShipBank = 474;
constexpr int32_t kThunderFlashEffect = 1;
constexpr float kThunderFlashLife = 60.0f;
constexpr float kThunderSkyFlash = 4.0f;
constexpr int32_t kThunderLightSets[] = {3, 4, 5, 0, 1, 2};

bool ThunderStormOn() {
    PlayerStatus status;
    return PlayerSync::GetStatus(&status, 0) != 0 && status.byte[TBGObjThunder::kStormByte] != 0;
}

}  // namespace

TBGObjThunder::TBGObjThunder(MlTask* parent) : ApTask(parent) { Reseed(); }

void TBGObjThunder::Reseed() {
    // Clears the whole generator state before seeding, so nothing of the previous sequence carries
    // over. The timer and flash count are left as they are.
    m_random = {};
    Random64::Seed(&m_random, BGCabinetStatusWord(kSeedWord), 0);
}

void TBGObjThunder::Main() {
    const float step = CFrameTimer::GetScaledStep();
    // With no time passing, nothing is drawn either, so a pause does not advance the random
    // sequence.
    if (!(step > 0.0f)) return;
    if (m_timer <= 0.0f) {
        const uint32_t r = Random64::Next(&m_random, 900);
        // Draws run from 0 to 899, so 0, 100 and so on up to 800 start a period: 9 in 900, or one
        // frame in a hundred.
        if (r % 100 == 0) m_timer = kPeriod;
    }
    if (m_timer <= 0.0f) return;
    // The draw is made only while the storm is on, because && stops early. Swapping the two tests
    // would use up extra numbers and change every later draw.
    if (ThunderStormOn() && Random64::Next(&m_random, 5) == 1) Flash();
    // With steps of 1 the starting frame counts as the first of the 30, and drawing for a new
    // period resumes on the frame after the last.
    m_timer -= step;
}

void TBGObjThunder::Flash() {
    ++m_flashes;
    new TBGObjEffectTimed(this, kThunderShipBank, kThunderFlashEffect, TBGObj::kDefaultPass, kThunderFlashLife);
    SoundPlaySe(kThunderCue);
    TBGCtrl::SetTimer(kThunderSkyFlash);
    const float record[4] = {0.0f, 1.0f, 0.0f, 1.0f};
    for (int32_t set : kThunderLightSets) TLight::SetChannel(2, set, record);
}
