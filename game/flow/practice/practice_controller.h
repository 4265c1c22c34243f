// The practice dummy's computer player (controller type 16); the practice
// target hands it a thinking pattern per lesson. The newest one made is the
// practice controller.
#pragma once

#include <cstdint>

#include "game/chara/cpu/cpu_controller.h"

class CPracticeController : public CCpuController {
public:
    CPracticeController(CZp* owner, const ThinkSelector& selector);
    ~CPracticeController() override;

    // Hands the pattern to the think object (none before the first input
    // step).
    void SetThink(const ThinkTable* pattern);

    // The registered practice controller, null when none lives.
    static CPracticeController* Get();

private:
    [[maybe_unused]] int32_t m_extra = 0;
};
