/*
 * Drives one main sprite player that is bound either to the gauge scene or to a digit scene.
 * Prepare copies the elapsed frames from the game timer, and Main loads the bank, builds the
 * scenes and then calls Count once per frame. Count compares the current whole second with the
 * last one, and NewSecond decides whether a digit takes over the player or RunGauge moves the
 * gauge. While the HUD's life hold is on, the elapsed time stays frozen and ShowRate may place the
 * gauge instead.
 */
#include "game/sprite/timer/tc_spr_timer.h"

#include <cmath>

#include "framework/core/frame_timer.h"
#include "game/flow/game_timer/game_timer.h"
#include "graphics/sprite/data/hy_spr_scene.h"
#include "game/sprite/guide/tc_spr_bullet.h"
#include "engine/helpers/spr_bank_items.h"
#include "game/sprite/hud/hud_mgr.h"
#include "graphics/sprite/player/spr_tex_list.h"
#include "game/stage/scene/scene_table.h"
#include "sound/manager/sound_manager.h"

namespace {

constexpr int32_t kTimerGaugeScene = 83;
constexpr int32_t kTimerDigitScene = 43;  // + digit
constexpr int32_t kTimerTexList = 115;
constexpr int32_t kTimerTexture = 122;
constexpr int32_t kTimerWarningVoiceKind = 5;
// Gauge frames of ten and of eight seconds left.
constexpr float kTimerWarningOn = 89.0f, kTimerWarningOff = 91.0f;

// The limit in whole seconds.
int32_t TimerLimitSeconds() { return int32_t(GameTimerGetLimit() / 60.0f); }

// Floors rather than rounds, so frame 59 is still second 0 and frame 60 begins second 1.
int32_t TimerSecondOf(float frames) { return int32_t(std::floor(frames / 60.0f)); }

}  // namespace

TCSprTimer::TCSprTimer(MlTask* parent, const TCSprInfo* info, const int32_t* record,
                       int32_t timeUpSound)
    : TCSpr(parent, info), m_mode(record[0]), m_timeUpSound(timeUpSound) {
    m_bank = SPR_HUD_BANK;
    // One more than the limit in seconds, so that 100 - m_count is the gauge's start frame. A
    // limit of 30 gives 31 and starts at frame 69; a limit of 99 starts at frame 0.
    m_count = TimerLimitSeconds() + 1;
    m_prevElapsed = float(m_count);
    m_windowStart = m_count >= 8 ? m_count - 7 : 0;
}

TCSprTimer::~TCSprTimer() {
    for (int32_t n = 0; n < SPR_TIMER_DIGITS; ++n) {
        delete m_digitScenes[n];
        delete m_digitTexLists[n];
    }
    ReleaseVoice();
}

// Clearing m_voice makes a second call harmless, which the repeated calls from RunGauge, Count and
// the destructor rely on.
void TCSprTimer::ReleaseVoice() {
    if (m_voice == kSoundNoVoice) return;
    SoundVoiceStop(m_voice);
    SoundVoiceRelease(m_voice);
    m_voice = kSoundNoVoice;
}

void TCSprTimer::ShowGauge() {
    m_player.Setup(m_texList, m_scene, false, 1.0f, GetPriority());
    m_gaugeShown = 1;
}

int32_t TCSprTimer::GetShownDigit() const {
    for (int32_t n = 0; n < SPR_TIMER_DIGITS; ++n) {
        // The digit is recognised by its scene pointer; the null test keeps an unbuilt slot from
        // matching a player without a scene.
        if (m_digitScenes[n] != nullptr && m_player.GetScene() == m_digitScenes[n]) return n;
    }
    return -1;
}

void TCSprTimer::Prepare() {
    if (THudMgr::GetLifeHold() != 0) return;
    m_elapsed = GameTimerGetElapsed();
    const int32_t seconds = TimerLimitSeconds();
    m_count = seconds + 1;
    // The digits begin one second after this value. With a limit of 30 it is 24, so seconds 25 to
    // 30 show 5 to 0.
    m_windowStart = seconds < 7 ? 0 : seconds - 6;
    // Zero elapsed time after the build means a restarted timer: the finished mark is cleared so
    // that Count evaluates the player again, and the gauge replaces the last digit.
    if (m_elapsed == 0.0f && m_step >= 3) {
        SetStatusWord(GetStatusWord() & ~uint32_t(ML_TASK_STATUS_FINISHED));
        ShowGauge();
        m_player.SetFrame(float(100 - m_count));
    }
}

void TCSprTimer::Main() {
    if (m_step < 2) {
        LoadBankStep("void TCSprTimer::Main()", false);
        return;
    }
    if (m_mode != 1) return;
    if (m_step == 2) {
        Build();
        return;
    }
    Count();
}

void TCSprTimer::Build() {
    // A false return leaves m_step at 2, so Main calls Build again next frame. The null tests
    // below keep whatever an earlier attempt already created.
    if (!BuildBase(m_bank, kTimerGaugeScene, kTimerTexList, kTimerTexture)) return;
    for (int32_t n = 0; n < SPR_TIMER_DIGITS; ++n) {
        if (m_digitScenes[n] == nullptr)
            m_digitScenes[n] = SprNewSceneFromBank(m_bank, kTimerDigitScene + n);
        if (m_digitTexLists[n] == nullptr)
            m_digitTexLists[n] = SprTaskNewTexList(m_bank, kTimerTexList, kTimerTexture);
        if (m_digitScenes[n] == nullptr || m_digitTexLists[n] == nullptr)
            return;  // retried next frame
    }
    ShowGauge();
    m_player.SetFrame(float(100 - m_count));
    for (int32_t n = 0; n < SPR_TIMER_DIGITS; ++n) {
        m_digits[n].Setup(m_digitTexLists[n], m_digitScenes[n], false, 1.0f, GetPriority());
        m_digits[n].SetFrame(0.0f);
    }
    m_player.SetTimerOn(1);
    m_step = 3;
}

// Within an unchanged second a running digit goes on playing; otherwise the gauge is updated.
// Under a life hold nothing advances, yet the player is still evaluated so that a frame set by
// ShowRate takes effect.
void TCSprTimer::Count() {
    const bool held = THudMgr::GetLifeHold() != 0;
    if (!held) {
        const int32_t s = TimerSecondOf(m_elapsed);
        const bool toCountdown = TimerSecondOf(m_prevElapsed) != s ? NewSecond(s) : true;
        if (toCountdown && m_counting != 0) {
            // The last digit plays on past the limit before the task is marked finished. With a
            // limit of 30, m_count is 31 and the end comes at frame 31 * 60 + 60 = 1920, which is
            // second 32.
            if (m_elapsed < float(m_count * 60 + 60)) {
                m_player.Advance(CFrameTimer::GetScaledStep());
            } else {
                SetStatusWord(GetStatusWord() | ML_TASK_STATUS_FINISHED);
                ReleaseVoice();
            }
        } else {
            RunGauge(s);
        }
    }
    const bool finished = (GetStatusWord() & ML_TASK_STATUS_FINISHED) != 0;
    if (!(finished && !held)) m_player.Evaluate(false);
    m_prevElapsed = m_elapsed;
}

bool TCSprTimer::NewSecond(int32_t s) {
    if (m_windowStart < s && s < m_count) {
        m_counting = 1;
        // The whole seconds left, used as index of scene, voice and m_said. The window test above
        // keeps it between 0 and 5: with m_count 31, second 27 gives 3.
        const int32_t n = m_count - s - 1;
        m_player.Setup(m_digitTexLists[n], m_digitScenes[n], false, 1.0f, GetPriority());
        m_player.SetFrame(0.0f);
        m_gaugeShown = 0;
        if (GameTimerGetRemain() / 60.0f > 0.0f) {
            // m_said keeps a digit from being spoken twice when its second is entered again, for
            // instance after time was given back.
            if (m_said[n] == 0) {
                SoundPlaySe(SPR_TIMER_DIGIT_CUE);
                SoundVoiceStreamPlay(SPR_TIMER_VOICE_ZERO - n);
                m_said[n] = 1;
            }
        } else {
            if (m_timeUpSound != 0) SoundPlaySe(SPR_TIMER_TIME_UP_CUE);
            if (m_said[0] == 0) {
                SoundVoiceStreamPlay(SPR_TIMER_VOICE_ZERO);
                m_said[0] = 1;
            }
        }
        return true;
    }
    // Outside the window with the timer running, the gauge returns and the spoken marks are
    // cleared. With the timer stopped the result is true, so a digit that is already counting can
    // play to its end.
    if (GameTimerIsRunning() != 0) {
        m_counting = 0;
        for (int32_t n = 0; n < 9; ++n) m_said[n] = 0;
        return false;
    }
    return true;
}

void TCSprTimer::RunGauge(int32_t s) {
    if (GameTimerIsRunning() == 0) {
        ReleaseVoice();
        return;
    }
    const float before = m_player.GetFrame();
    // With a limit of 30, second 20 gives frame 89 and second 22 gives frame 91.
    const float frame = float(s - m_count + 100);
    m_player.SetFrame(frame);
    if (GetSceneResultArg() <= 0) return;
    // Comparing with the previous frame makes this fire on the crossing alone; testing the new
    // frame by itself would allocate another voice every frame.
    if (before < kTimerWarningOn && frame >= kTimerWarningOn) {
        THudMgr::SetIndicator27Visible(1);
        m_voice = SoundVoiceAlloc(kTimerWarningVoiceKind);
        SoundPlayCueOn(m_voice, SPR_TIMER_WARNING_CUE, 1.0f);
    }
    if (frame >= kTimerWarningOff) {
        THudMgr::SetIndicator27Visible(0);
        ReleaseVoice();
    }
}

void TCSprTimer::ShowRate(float rate) {
    if (THudMgr::GetLifeHold() == 0 || m_scene == nullptr || m_texList == nullptr) return;
    if (m_gaugeShown == 0) ShowGauge();
    const float scaled = std::floor(CFrameTimer::GetScaledStep());
    // A rate of 1 shows the time as it stands and a rate of 0 puts the gauge at frame 100. With
    // m_count 31, 600 frames including the step and a rate of 0.5, the frame is 100 - 21 * 0.5 =
    // 89.5.
    m_player.SetFrame(100.0f - (float(m_count) - (m_elapsed + scaled) / 60.0f) * rate);
}

void TCSprTimer::Draw() {
    if (m_mode != 1) return;
    if (THudMgr::IsDrawEnabled() == 0 || IsAllHidden() != 0 || m_scene == nullptr || m_visible == 0)
        return;
    DrawOnSpritePass(&m_player, PlaceMatrix(true));
}
