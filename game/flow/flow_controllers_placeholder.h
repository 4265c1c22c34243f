// Stands in for the game flow's own computer players until they are built:
// the special mission's (type 11) and practice (type 16). Each is a computer player that keeps
// the think selector.
#pragma once

#include "game/chara/cpu/cpu_controller.h"

class CSpecialController : public CCpuController {
public:
    using CCpuController::CCpuController;
};

class CPracticeController : public CCpuController {
public:
    using CCpuController::CCpuController;
};
