// Stands in for the tutorial's scripted controller until the tutorial is
// built: aims at the rival like the base controller, reads no input.
#pragma once

#include "game/chara/controller/controller.h"

class CTutorialCtrl : public CController {
public:
    using CController::CController;
};
