// A controller that presses the pedals at random: each frame one draw of
// 0..99 from the graphics library's float generator; 80..89 presses and
// holds pedal A, 90..99 pedal B. The gun stays off the screen.
#pragma once

#include "game/chara/controller/controller.h"

class CRandomController : public CController {
public:
    using CController::CController;
    void ReadInput() override;
};
