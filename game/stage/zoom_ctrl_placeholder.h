// Stands in for the zoom controllers until they are built: player 1's fix
// countdown and fix time, and the mode of player 1's camera, each 0 as
// without a controller; tests set them.
#pragma once

class TZoomCtrl {
public:
    static float GetZoom0();
    static float GetRange0();
    static void SetPlaceholderZoom0(float zoom, float range);
};

int GetPlayer0CameraMode();
void SetPlaceholderPlayer0CameraMode(int mode);
