// The library's current view, as far as the debug text and the fog switch
// need it: screen size and centre, viewport rectangle, far and near.
#pragma once

#include <cstdint>

struct QvView {
    float screenWidth;
    float screenHeight;
    float centerX;
    float centerY;
    float rect[4];        // left, top, right, bottom
    float rectOffset[4];  // the same minus the centre
    float farPrim;        // far and near for the primitives
    float nearPrim;
    float farTest;  // far and near for the volume tests
    float nearTest;
    float screenFactor;
};

// The one process-wide view record.
QvView* qvViewCurrent();

// Library start-up for a screen size: resets the view (size, centre,
// rectangle 0, 0, width - 1, height - 1, far 10000, near 1, screen factor 1)
// and drops the loaded OpenGL entry points the current context lacks.
void qvLibraryInit(int32_t width, int32_t height);
