// The library's one mesh draw state.
#include "graphics/lib/draw/qv_draw_state.h"

namespace {
QvMeshDrawState gState = {0, -1, 0, -1, 0, 0, 0, nullptr, nullptr, nullptr,
                          nullptr, nullptr, 0, 0, 0, 0, 0};
}

QvMeshDrawState* qvMeshDrawStateCurrent() { return &gState; }
