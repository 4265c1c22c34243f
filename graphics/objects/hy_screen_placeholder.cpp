// Stands in for the object layer's screens until they are built.
#include "graphics/objects/hy_screen_placeholder.h"

namespace {

// Stores a screen's rectangles, size and centre as plain floats and copies them out through Put,
// which skips null pointers so a caller can ask for only some values.
void Put(float* out, float value) {
    if (out != nullptr) *out = value;
}

}  // namespace

void HyScreen::SetViewport(float x0, float y0, float x1, float y1) {
    m_viewport[0] = m_output[0] = x0;
    m_viewport[1] = m_output[1] = y0;
    m_viewport[2] = m_output[2] = x1;
    m_viewport[3] = m_output[3] = y1;
    // The arguments are corners, not a size: x0 10 and x1 650 give width 640. The centre is not
    // moved.
    m_width = x1 - x0;
    m_height = y1 - y0;
}

void HyScreen::GetViewport(float* x0, float* y0, float* x1, float* y1) const {
    Put(x0, m_viewport[0]);
    Put(y0, m_viewport[1]);
    Put(x1, m_viewport[2]);
    Put(y1, m_viewport[3]);
}

void HyScreen::GetOutputRect(float* x0, float* y0, float* x1, float* y1) const {
    Put(x0, m_output[0]);
    Put(y0, m_output[1]);
    Put(x1, m_output[2]);
    Put(y1, m_output[3]);
}

void HyScreen::SetCenter(float x, float y) {
    m_center[0] = x;
    m_center[1] = y;
}

void HyScreen::GetCenter(float* x, float* y) const {
    Put(x, m_center[0]);
    Put(y, m_center[1]);
}
