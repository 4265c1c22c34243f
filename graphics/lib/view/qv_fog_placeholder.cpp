// Stands in for the drawing core's fog settings until they are built: the
// switch with the initial settings (start 0, end 1, density 1).
#include "graphics/lib/view/qv_fog_placeholder.h"

#include <GL/gl.h>

#include "graphics/lib/view/qv_view.h"

namespace {
constexpr float kStart = 0.0f, kEnd = 1.0f, kDensity = 1.0f;
}

void qvFogEnable(int32_t on) {
    if (on != 0) {
        glEnable(GL_FOG);
        glFogf(GL_FOG_START, kStart);
        glFogf(GL_FOG_END, kEnd);
        glFogf(GL_FOG_DENSITY, kDensity);
    } else {
        const float far = qvViewCurrent()->farPrim;
        glDisable(GL_FOG);
        glFogf(GL_FOG_START, far);
        glFogf(GL_FOG_END, far + 1.0f);
        glFogf(GL_FOG_DENSITY, 0.0f);
    }
}
