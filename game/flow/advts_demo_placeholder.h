// Stands in for the attract cycle's game explanation computer player (type
// 15) until it is built: a computer player that keeps the think selector.
#pragma once

#include "game/chara/cpu/cpu_controller.h"

class CAdvtsDemoController : public CCpuController {
public:
    using CCpuController::CCpuController;
};
