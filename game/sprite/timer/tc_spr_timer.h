// The countdown display of the game timer: a gauge that runs down with the
// remaining seconds and, for the last six seconds, a large digit per second
// with its voice and sound. With a positive scene-result word the gauge also
// shows the ten-seconds-left indicator while ten to nine seconds remain.
#pragma once

#include <cstdint>

#include "game/sprite/task/tc_spr.h"

constexpr uint32_t SPR_TIMER_DIGIT_CUE = 0x8000278b;
constexpr uint32_t SPR_TIMER_TIME_UP_CUE = 0x8000278c;
constexpr uint32_t SPR_TIMER_WARNING_CUE = 0x800027e9;
// Voice file of 0 seconds left; n seconds left is this minus n.
constexpr int32_t SPR_TIMER_VOICE_ZERO = 1085;
constexpr int32_t SPR_TIMER_DIGITS = 10;

class TCSprTimer : public TCSpr {
public:
    // record[0] is the mode (1: the only one that builds and draws); a
    // non-zero timeUpSound plays its cue at time up.
    TCSprTimer(MlTask* parent, const TCSprInfo* info, const int32_t* record, int32_t timeUpSound);
    // Frees the digit scenes and texture lists and the voice slot.
    ~TCSprTimer() override;

    void Prepare() override;
    void Main() override;
    void Draw() override;

    // While the HUD's life hold is on: the gauge at the remaining seconds x rate.
    void ShowRate(float rate);

    int32_t GetCount() const { return m_count; }
    int32_t GetWindowStart() const { return m_windowStart; }
    int32_t IsCounting() const { return m_counting; }
    int32_t IsGaugeShown() const { return m_gaugeShown; }
    int32_t GetVoice() const { return m_voice; }
    // The digit the main player shows, or -1 while it shows the gauge.
    int32_t GetShownDigit() const;

private:
    void Build();
    void Count();
    // A new whole second: false when it goes straight to the gauge.
    bool NewSecond(int32_t s);
    void RunGauge(int32_t s);
    void ShowGauge();
    void ReleaseVoice();

    int32_t m_mode;
    int32_t m_voice = -2;
    int32_t m_said[SPR_TIMER_DIGITS] = {};
    CSprPlayer m_digits[SPR_TIMER_DIGITS];
    HySprScene* m_digitScenes[SPR_TIMER_DIGITS] = {};
    CSprTexList* m_digitTexLists[SPR_TIMER_DIGITS] = {};
    float m_elapsed = 0.0f;
    float m_prevElapsed = 0.0f;
    int32_t m_count = 0;
    int32_t m_windowStart = 0;
    int32_t m_counting = 0;
    int32_t m_gaugeShown = 1;
    int32_t m_timeUpSound;
};
