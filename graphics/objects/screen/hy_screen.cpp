// Screens: rectangles, centre, scale and their application to GL.
#include "graphics/objects/screen/hy_screen.h"

#include <GL/gl.h>

#include <algorithm>

#include "graphics/lib/view/qv_view.h"
#include "graphics/objects/system/hy_system.h"

namespace {

// A null output pointer means the caller does not want that value; the getters built on this
// accept null for each output separately.
void Put(float* out, float value) {
    if (out != nullptr) *out = value;
}

void Get4(const float* src, float* a, float* b, float* c, float* d) {
    Put(a, src[0]);
    Put(b, src[1]);
    Put(c, src[2]);
    Put(d, src[3]);
}

void Set4(float* dst, float a, float b, float c, float d) {
    dst[0] = a;
    dst[1] = b;
    dst[2] = c;
    dst[3] = d;
}

}  // namespace

// The base constructor runs first without data, so a screen is registered but has no data record.
// For a 1280 by 720 system both rectangles become (0, 0, 1280, 720) and the centre (640, 360); the
// scale keeps its initial 1.
HyScreen::HyScreen() {
    m_tag = PlMakeTag("HSCR");
    const float w = HyGetScreenWidth(), h = HyGetScreenHeight();
    Set4(m_viewport, 0.0f, 0.0f, w, h);
    Set4(m_output, 0.0f, 0.0f, w, h);
    m_width = w;
    m_height = h;
    m_center[0] = w / 2;
    m_center[1] = h / 2;
}

HyScreen::~HyScreen() = default;

void HyScreen::Apply() const {
    QvView* view = qvViewCurrent();
    // The library view takes the viewport rectangle with its size and centre, while GL below takes
    // the output rectangle, so the two may differ. Setters only store values; nothing reaches the
    // view or GL until this runs.
    view->screenWidth = m_width;
    view->screenHeight = m_height;
    view->centerX = m_center[0];
    view->centerY = m_center[1];
    qvViewSetRect(m_viewport);
    const GLint x = GLint(m_output[0]), y = GLint(m_output[1]);
    // Origin and size are truncated separately: edges 10.6 and 20.4 give x 10 and width 9, so the
    // box ends at 19, not 20.
    const GLsizei w = GLsizei(m_output[2] - m_output[0]), h = GLsizei(m_output[3] - m_output[1]);
    glViewport(x, y, w, h);
    // The scissor box repeats the viewport because glViewport does not confine clears. It takes
    // effect only while GL_SCISSOR_TEST is enabled, which is not done here.
    glScissor(x, y, w, h);
}

void HyScreen::UpdateSize() {
    // Must follow each change of the viewport rectangle, since the size is stored, not computed on
    // reading. (100, 50, 740, 530) gives 640 by 480; reversed edges give a negative size.
    m_width = m_viewport[2] - m_viewport[0];
    m_height = m_viewport[3] - m_viewport[1];
}

void HyScreen::SetViewport(float x0, float y0, float x1, float y1) {
    // Centre and scale stay as they were, so a caller that wants the centre to follow the new
    // rectangle must set it too.
    SetRect(x0, y0, x1, y1);
    SetOutputRect(x0, y0, x1, y1);
}

void HyScreen::SetViewportPoints(const HyScreenPoint& p0, const HyScreenPoint& p1) {
    SetViewport(p0.x, p0.y, p1.x, p1.y);
}

void HyScreen::SetRect(float x0, float y0, float x1, float y1) {
    Set4(m_viewport, x0, y0, x1, y1);
    UpdateSize();
}

void HyScreen::SetRectPoints(const HyScreenPoint& p0, const HyScreenPoint& p1) {
    SetRect(p0.x, p0.y, p1.x, p1.y);
}

void HyScreen::OffsetRect(float d0, float d1, float d2, float d3) {
    // Each edge has its own offset, so equal pairs move the rectangle and unequal ones resize it:
    // (0, 0, 640, 480) with (10, 10, -10, -10) becomes (10, 10, 630, 470), size 620 by 460. The
    // output rectangle does not follow.
    SetRect(m_viewport[0] + d0, m_viewport[1] + d1, m_viewport[2] + d2, m_viewport[3] + d3);
}

void HyScreen::OffsetRectPoints(const HyScreenPoint& d0, const HyScreenPoint& d1) {
    OffsetRect(d0.x, d0.y, d1.x, d1.y);
}

void HyScreen::SetOutputRect(float x0, float y0, float x1, float y1) {
    Set4(m_output, x0, y0, x1, y1);
}

void HyScreen::SetOutputRectPoints(const HyScreenPoint& p0, const HyScreenPoint& p1) {
    SetOutputRect(p0.x, p0.y, p1.x, p1.y);
}

void HyScreen::GetViewport(float* x0, float* y0, float* x1, float* y1) const {
    Get4(m_viewport, x0, y0, x1, y1);
}

void HyScreen::GetRectPoints(HyScreenPoint* p0, HyScreenPoint* p1) const {
    if (p0 != nullptr) *p0 = {m_viewport[0], m_viewport[1]};
    if (p1 != nullptr) *p1 = {m_viewport[2], m_viewport[3]};
}

void HyScreen::GetOutputRect(float* x0, float* y0, float* x1, float* y1) const {
    Get4(m_output, x0, y0, x1, y1);
}

void HyScreen::GetSize(float* width, float* height) const {
    Put(width, m_width);
    Put(height, m_height);
}

void HyScreen::SetCenter(float x, float y) {
    m_center[0] = x;
    m_center[1] = y;
}

void HyScreen::GetCenter(float* x, float* y) const {
    Put(x, m_center[0]);
    Put(y, m_center[1]);
}

void HyScreen::SetScale(float x, float y) {
    m_scale[0] = x;
    m_scale[1] = y;
}

void HyScreen::GetScale(float* x, float* y) const {
    Put(x, m_scale[0]);
    Put(y, m_scale[1]);
}

void HyScreen::GetOrthoEdges(float* left, float* bottom, float* right, float* top) const {
    // With the constructor's values for 1280 by 720, left and right come out as -640 and 640,
    // bottom and top as -360 and 360. A negative scale swaps the sides of its axis.
    Put(left, (m_viewport[0] - m_center[0]) * m_scale[0]);
    Put(bottom, (m_viewport[1] - m_center[1]) * m_scale[1]);
    Put(right, (m_viewport[2] - m_center[0]) * m_scale[0]);
    Put(top, (m_viewport[3] - m_center[1]) * m_scale[1]);
}

void HyScreen::Copy(HyScreen* destination, const HyScreen* source) {
    if (destination == nullptr || source == nullptr) return;
    // Only the drawing values are copied. List links, manager and countdown belong to each
    // object's own registration and must stay with the destination.
    std::copy(source->m_viewport, source->m_viewport + 4, destination->m_viewport);
    std::copy(source->m_output, source->m_output + 4, destination->m_output);
    std::copy(source->m_center, source->m_center + 2, destination->m_center);
    std::copy(source->m_scale, source->m_scale + 2, destination->m_scale);
    destination->m_width = source->m_width;
    destination->m_height = source->m_height;
}

void HyScreenClampRect(float rect[4]) {
    rect[0] = std::max(rect[0], 0.0f);
    rect[1] = std::max(rect[1], 0.0f);
    // The last pixel is inclusive: at width 1280 an x1 of 1400 becomes 1279. Each edge is limited
    // on one side only, so a rectangle wholly to the right of the screen comes out with x1 below
    // x0.
    rect[2] = std::min(rect[2], HyGetScreenWidth() - 1.0f);
    rect[3] = std::min(rect[3], HyGetScreenHeight() - 1.0f);
}

void HyScreenRelease(HyScreen* screen) {
    if (screen == nullptr) return;
    // A screen on no list cannot go through Release, which would leave it undeleted. One already
    // on the release list is left there, as Unregister acts only on live resources.
    if (screen->GetListState() == HY_LIST_NONE) {
        delete screen;
    } else {
        screen->Release();
    }
}
