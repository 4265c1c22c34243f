// Stands in for the library start-up and the current view until they are
// built: the view reset only, no capability probe.
#include "graphics/lib/qv_view_placeholder.h"

#include "graphics/lib/qv_gl_entry.h"

namespace {
QvView g_view{};
}

QvView* qvViewCurrent() { return &g_view; }

void qvLibraryInit(int32_t width, int32_t height) {
    qvGlCheckEntryPoints();
    QvView& v = g_view;
    v.screenWidth = float(width);
    v.screenHeight = float(height);
    v.centerX = 0.5f * v.screenWidth;
    v.centerY = 0.5f * v.screenHeight;
    const float rect[4] = {0.0f, 0.0f, v.screenWidth - 1.0f, v.screenHeight - 1.0f};
    const float centre[4] = {v.centerX, v.centerY, v.centerX, v.centerY};
    for (int i = 0; i < 4; ++i) {
        v.rect[i] = rect[i];
        v.rectOffset[i] = rect[i] - centre[i];
    }
    v.farPrim = v.farTest = 10000.0f;
    v.nearPrim = v.nearTest = 1.0f;
    v.screenFactor = 1.0f;
}
