// Screens: the defaults from the graphics system, the rectangles and their
// setters, the orthographic span, and Apply's library view, viewport and
// scissor box.
#include "graphics/objects/screen/hy_screen.h"

#include <GL/gl.h>
#include <gtest/gtest.h>

#include <vector>

#include "graphics/lib/view/qv_view.h"
#include "graphics/objects/resource/hy_object_manager.h"
#include "graphics/objects/system/hy_system.h"
#include "tests/graphics/lib/gl/glx_test_window.h"

namespace {

// A started 640 x 480 graphics system (with its object manager).
class ScreenSystem {
public:
    // The work memory's size is computed from the setup, so the setup must be complete before the
    // buffer is sized. The buffer is a member because the system goes on using it after this
    // constructor.
    ScreenSystem() {
        HyGraphicsSetup s = {};
        s.screenWidth = 640;
        s.screenHeight = 480;
        s.objectHeapSize = 64 * 1024;
        s.textureHeapSize = 64 * 1024;
        s.frameMemorySize = 4096;
        s.systemHeapSize = 16 * 1024;
        s.openPoolSize = 1024;
        m_memory.resize(size_t(HyWorkMemorySize(&s)));
        // Kept for the test to check, because ASSERT macros cannot be used in a constructor.
        m_result = HySystemInit(nullptr, 0, nullptr, &s, m_memory.data());
    }
    // Members are destroyed after this body, so the system ends while its work memory still
    // exists.
    ~ScreenSystem() { HySystemEnd(); }
    int Result() const { return m_result; }

private:
    std::vector<uint8_t> m_memory;
    int m_result = 0;
};

// Rectangles are two corners, x0 y0 x1 y1, not a corner and a size.
void ExpectRect(const float got[4], float x0, float y0, float x1, float y1) {
    EXPECT_FLOAT_EQ(got[0], x0);
    EXPECT_FLOAT_EQ(got[1], y0);
    EXPECT_FLOAT_EQ(got[2], x1);
    EXPECT_FLOAT_EQ(got[3], y1);
}

// A screen has two rectangles. This one is what SetRect changes; Output reads the one that becomes
// the GL viewport.
void Viewport(const HyScreen& s, float r[4]) { s.GetViewport(&r[0], &r[1], &r[2], &r[3]); }
void Output(const HyScreen& s, float r[4]) { s.GetOutputRect(&r[0], &r[1], &r[2], &r[3]); }

class HyScreenTest : public ::testing::Test {
protected:
    ScreenSystem m_system;
};

}  // namespace

TEST_F(HyScreenTest, ANewScreenCoversTheSystemScreen) {
    ASSERT_EQ(m_system.Result(), 1);
    // Made with new because it is released below, and the frame end then deletes it. The screens
    // on the stack in the other tests are never released.
    HyScreen* screen = new HyScreen;
    EXPECT_FALSE(screen->IsFailed());
    EXPECT_EQ(screen->GetTag(), PlMakeTag("HSCR"));
    EXPECT_EQ(screen->GetListState(), HY_LIST_LIVE);
    EXPECT_EQ(screen->GetData(), nullptr);
    float r[4];
    Viewport(*screen, r);
    ExpectRect(r, 0, 0, 640, 480);
    Output(*screen, r);
    ExpectRect(r, 0, 0, 640, 480);
    float cx, cy, sx, sy, w, h;
    screen->GetCenter(&cx, &cy);
    screen->GetScale(&sx, &sy);
    screen->GetSize(&w, &h);
    EXPECT_FLOAT_EQ(cx, 320);
    EXPECT_FLOAT_EQ(cy, 240);
    EXPECT_FLOAT_EQ(sx, 1);
    EXPECT_FLOAT_EQ(sy, 1);
    EXPECT_FLOAT_EQ(w, 640);
    EXPECT_FLOAT_EQ(h, 480);
    float left, bottom, right, top;
    // The values match an edge minus the centre, times the scale: (0 - 320) * 1 = -320 and (480 -
    // 240) * 1 = 240.
    screen->GetOrthoEdges(&left, &bottom, &right, &top);
    EXPECT_FLOAT_EQ(left, -320);
    EXPECT_FLOAT_EQ(right, 320);
    EXPECT_FLOAT_EQ(bottom, -240);
    EXPECT_FLOAT_EQ(top, 240);

    screen->Release();
    EXPECT_EQ(HyObjectManager_CountPending(), 1u);
    HyObjectManager_Frame();
    EXPECT_EQ(HyObjectManager_CountPending(), 0u);
}

// SetRect and SetOutputRectPoints each touch one rectangle, while SetViewportPoints sets both. The
// checks after each call read both where it matters.
TEST_F(HyScreenTest, SettersChangeOnlyTheirRectangle) {
    HyScreen screen;
    float r[4];
    screen.SetRect(10, 20, 110, 70);
    Viewport(screen, r);
    ExpectRect(r, 10, 20, 110, 70);
    Output(screen, r);
    ExpectRect(r, 0, 0, 640, 480);  // the GL viewport stays
    EXPECT_FLOAT_EQ(screen.GetWidth(), 100);
    EXPECT_FLOAT_EQ(screen.GetHeight(), 50);

    // Each corner has its own offset, so the size can change: x goes from 10 to 11 and from 110 to
    // 113, and the width from 100 to 102.
    screen.OffsetRectPoints({1, 2}, {3, 4});
    Viewport(screen, r);
    ExpectRect(r, 11, 22, 113, 74);
    EXPECT_FLOAT_EQ(screen.GetWidth(), 102);

    screen.SetOutputRectPoints({5, 6}, {7, 8});
    Output(screen, r);
    ExpectRect(r, 5, 6, 7, 8);
    Viewport(screen, r);
    ExpectRect(r, 11, 22, 113, 74);

    screen.SetViewportPoints({0, 0}, {320, 240});
    Output(screen, r);
    ExpectRect(r, 0, 0, 320, 240);
    HyScreenPoint p0, p1;
    screen.GetRectPoints(&p0, &p1);
    EXPECT_FLOAT_EQ(p1.x, 320);
    EXPECT_FLOAT_EQ(p1.y, 240);

    // Scale and centre shape the orthographic span.
    screen.SetCenter(0, 0);
    // With the centre at 0 the edges are simply scaled: 320 * 2 = 640 to the right and 240 * 0.5 =
    // 120 at the top.
    screen.SetScale(2, 0.5f);
    float left, bottom, right, top;
    screen.GetOrthoEdges(&left, &bottom, &right, &top);
    EXPECT_FLOAT_EQ(left, 0);
    EXPECT_FLOAT_EQ(right, 640);
    EXPECT_FLOAT_EQ(top, 120);

    HyScreen copy;
    HyScreen::Copy(&copy, &screen);
    // A null source is ignored. The checks below still find the values from the first copy.
    HyScreen::Copy(&copy, nullptr);
    Output(copy, r);
    ExpectRect(r, 0, 0, 320, 240);
    float sx, sy;
    copy.GetScale(&sx, &sy);
    EXPECT_FLOAT_EQ(sx, 2);
    EXPECT_FLOAT_EQ(copy.GetWidth(), 320);

    // The upper limits are the last pixel, not the screen size, so 700 becomes 639 and even 480
    // becomes 479.
    float clamp[4] = {-5, -1, 700, 480};
    HyScreenClampRect(clamp);
    ExpectRect(clamp, 0, 0, 639, 479);
}

TEST_F(HyScreenTest, ApplySetsTheLibraryViewViewportAndScissor) {
    GlxTestWindow window(200, 100);
    REQUIRE_GLX_WINDOW(window);
    HyScreen screen;
    screen.SetRect(20, 10, 120, 60);
    screen.SetCenter(70, 35);
    // Fractions show how Apply rounds. The origin 10.7 is cut to 10, and the width is taken before
    // cutting: 100.2 - 10.7 = 89.5 gives 89, where cutting the corners first would give 90.
    screen.SetOutputRect(10.7f, 0, 100.2f, 50);
    screen.Apply();
    GLint viewport[4], scissor[4];
    glGetIntegerv(GL_VIEWPORT, viewport);
    glGetIntegerv(GL_SCISSOR_BOX, scissor);
    EXPECT_EQ(viewport[0], 10);
    EXPECT_EQ(viewport[1], 0);
    EXPECT_EQ(viewport[2], 89);
    EXPECT_EQ(viewport[3], 50);
    for (int i = 0; i < 4; ++i) EXPECT_EQ(scissor[i], viewport[i]);

    const QvView* view = qvViewCurrent();
    // The library view takes its size from the SetRect rectangle, 120 - 20 = 100, and not from the
    // output rectangle.
    EXPECT_FLOAT_EQ(view->screenWidth, 100);
    EXPECT_FLOAT_EQ(view->screenHeight, 50);
    EXPECT_FLOAT_EQ(view->centerX, 70);
    EXPECT_FLOAT_EQ(view->rect[0], 20);
    // Offsets are the rectangle's edges relative to the centre: 20 - 70 = -50 and 60 - 35 = 25.
    EXPECT_FLOAT_EQ(view->rectOffset[0], -50);
    EXPECT_FLOAT_EQ(view->rectOffset[3], 25);

    // A later SetRect leaves the GL viewport as it was.
    screen.SetRect(0, 0, 10, 10);
    // Setters only store values, and GL sees them at the next Apply. The old width of 89 is
    // therefore still there.
    glGetIntegerv(GL_VIEWPORT, viewport);
    EXPECT_EQ(viewport[2], 89);
}
