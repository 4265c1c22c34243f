// The players' cameras as the rest of the program reaches them through the
// game-play set-up task; each answers null without the set-up task or the
// camera task.
#pragma once

#include <cstdint>

class HyCamera;
class HyScreen;
class TCamera;

TCamera* GetCameraTask(int32_t n);
HyCamera* GetPlayerCamera(int32_t n);
HyCamera* GetPlayerCamera0();
HyCamera* GetPlayerCamera1();
HyScreen* GetPlayerCameraView(int32_t n);
HyScreen* GetPlayer0CameraView();
