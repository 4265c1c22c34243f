// Stands in for the zoom controllers until they are built: player 1's fix
// countdown and fix time, and the mode of player 1's camera, each 0 as
// without a controller; tests set them. No player's zoom controller is
// active; the camera mode and zoom aim of a slot come from its camera task.
#pragma once

#include <cstdint>

#include "graphics/lib/math/qv_vector.h"

class TZoomCtrl {
public:
    static float GetZoom0();
    static float GetRange0();
    static void SetPlaceholderZoom0(float zoom, float range);
};

int GetPlayer0CameraMode();
void SetPlaceholderPlayer0CameraMode(int mode);

// Whether the zoom controller of the slot's player is active: 0 (tests may
// set a slot).
int IsPlayerZoomActive(int32_t slot);
void SetPlaceholderPlayerZoomActive(int32_t slot, int active);
// The mode of the slot's camera task, 0 without one.
int32_t GetPlayerCameraMode(int32_t slot);
// The zoom aim of the slot's camera task; 0 without one.
int32_t GetPlayerCameraAim(int32_t slot, QvVector4* out);
