// Keeps the OpenGL driver named by $GAME_TEST_GL_DRIVER (tools/run-tests sets
// it) loaded for the whole test process. libGL unloads the driver when the
// process closes its last GL display and loads it again for the next one;
// each load starts the driver's processor probe again, which moves the thread
// onto every processor in turn (seconds on a loaded machine) for every test
// that opens a window.
#include <dlfcn.h>

#include <cstdio>
#include <cstdlib>

namespace {

struct GlDriverHold {
    GlDriverHold() {
        const char* path = std::getenv("GAME_TEST_GL_DRIVER");
        if (path == nullptr || path[0] == '\0') return;
        // Never closed: the reference keeps the driver for the process.
        if (dlopen(path, RTLD_LAZY | RTLD_LOCAL) == nullptr) {
            std::fprintf(stderr, "GAME_TEST_GL_DRIVER: %s (the driver is loaded per display)\n", dlerror());
        }
    }
};

const GlDriverHold g_glDriverHold;

}  // namespace
