// Stands in for the scripted view's zoom value until the camera's zoom
// settles it: 1 while the scripted view (kind 20) runs, else 0.
#include "game/stage/camera/camera_task.h"

int32_t TCamera::GetZoomValue() const { return GetExclusiveKind() == 20 ? 1 : 0; }
