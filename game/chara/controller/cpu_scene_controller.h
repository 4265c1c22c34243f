// The computer player of controller type 9: before each frame, while its
// character is not at a gimmick of kind 0, it reports scene condition 4 as a
// clear condition of the scene result.
#pragma once

#include "game/chara/cpu/cpu_controller.h"

class CCpuSceneController : public CCpuController {
public:
    using CCpuController::CCpuController;
    void Update() override;
};
