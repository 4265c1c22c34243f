// Makes the camera state of a numbered kind under a camera task.
#pragma once

#include <cstdint>

class TCamera;
class TCameraState;

// The state of kind 1..21 with the camera task's arguments; null for other
// kinds or when it cannot be made.
TCameraState* CameraStateCreate(TCamera* camera, int32_t kind, int32_t a, int32_t b);
