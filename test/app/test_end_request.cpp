#include "test/app/test_end_request.h"

#include <GL/glx.h>

#include <atomic>

#include "framework/app/app_instance.h"
#include "framework/app/window_gone.h"

namespace {

std::atomic<int> g_endRequested{0};
static_assert(std::atomic<int>::is_always_lock_free);

void RequestEnd(int) { g_endRequested.store(1, std::memory_order_relaxed); }

}  // namespace

void TestWatchSignals() { PlInstallQuitSignals(RequestEnd); }

void TestWatchWindow() {
    Display* display = glXGetCurrentDisplay();
    const GLXDrawable window = glXGetCurrentDrawable();
    if (display == nullptr || window == 0) return;
    PlWatchWindowGone(
        display, window, [](void*) { RequestEnd(0); }, nullptr);
}

bool TestEndRequested() {
    // GLUT stops drawing into a window that is unmapped, so no error of a
    // draw would tell that it is gone: the server is asked.
    PlCheckWatchedWindow();
    return g_endRequested.load(std::memory_order_relaxed) != 0;
}
