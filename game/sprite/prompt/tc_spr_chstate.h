// The two state prompts: which 0 says the opponent is exposed (shoot), which
// 1 that the situation calls for aiming or zooming. A prompt runs while its
// condition holds; outside the attract cycle each change also switches the
// cabinet lamps. Prompt 0 blinks during its first 20 frames.
#pragma once

#include <cstdint>

#include "game/sprite/task/tc_spr.h"

// Lamp patterns of prompt 0 and prompt 1 coming on, and of a prompt going off.
constexpr int32_t SPR_CHSTATE_LAMP_EXPOSED = 9;
constexpr int32_t SPR_CHSTATE_LAMP_AIM = 7;
constexpr int32_t SPR_CHSTATE_LAMP_OFF = 10;

class TCSprChstate : public TCSpr {
public:
    TCSprChstate(MlTask* parent, const TCSprInfo* info, const int32_t* which);
    // Lamp pattern 10 outside the attract cycle.
    ~TCSprChstate() override;

    void Main() override;
    void Draw() override;

    int32_t GetWhich() const { return m_which; }
    int32_t GetShownFrames() const { return m_shownFrames; }
    bool IsOn() const { return m_player.IsTimerOn() != 0; }

    // The conditions, both false without player 0's character.
    static bool IsExposed();
    static bool IsAim();

private:
    int32_t m_which;
    int32_t m_shownFrames = 0;
};
