// The special mission's computer player (controller type 11): the rival of
// the door gallery, whose thinking pattern the doors switch. The newest one
// made is the special controller the mission hands to its doors.
#pragma once

#include <cstdint>

#include "game/chara/cpu/cpu_controller.h"

class CSpecialController : public CCpuController {
public:
    CSpecialController(CZp* owner, const ThinkSelector& selector);
    ~CSpecialController() override;

    // Hands the pattern to the think object; nothing before the first
    // input step (no think object yet) or for a null pattern.
    void SetThink(const ThinkTable* pattern);

    // The registered special controller, null when none lives.
    static CSpecialController* Get();

private:
    // The controller's one word more than a computer player's; nothing reads it.
    [[maybe_unused]] int32_t m_extra = 0;
};

// Hands a thinking pattern to a computer player's think object when it has
// one (the special and practice controllers).
void CpuHandThink(CCpuController* controller, const ThinkTable* pattern);
