// Fog settings and their OpenGL state.
#include "graphics/lib/view/qv_fog.h"

#include <GL/gl.h>

#include "graphics/lib/view/qv_view.h"

namespace {
QvFogSettings gFog = {0, 0.0f, 1.0f, 1.0f};
}

const QvFogSettings* qvFogSettings() { return &gFog; }

// Stores the value for qvFogGetMode; fog itself is switched by qvFogEnable, which neither reads
// nor changes it.
void qvFogSetMode(int32_t on) { gFog.on = on; }
int32_t qvFogGetMode() { return gFog.on; }

void qvFogSetColor(float r, float g, float b) {
    const float colour[4] = {r, g, b, 1.0f};
    glFogfv(GL_FOG_COLOR, colour);
}

// The mode reaches OpenGL now, but the distances wait for the next qvFogEnable with a nonzero
// argument.
void qvFogSetLinear(float start, float end) {
    glFogi(GL_FOG_MODE, GL_LINEAR);
    gFog.start = start;
    gFog.end = end;
}

void qvFogSetExp(float density) {
    glFogi(GL_FOG_MODE, GL_EXP);
    gFog.density = density;
}

void qvFogSetExp2(float density) {
    glFogi(GL_FOG_MODE, GL_EXP2);
    gFog.density = density;
}

void qvFogSetDensity(float density) { gFog.density = density; }

void qvFogEnable(int32_t on) {
    if (on != 0) {
        glEnable(GL_FOG);
        glFogf(GL_FOG_START, gFog.start);
        glFogf(GL_FOG_END, gFog.end);
        glFogf(GL_FOG_DENSITY, gFog.density);
    } else {
        // A far distance of 1000 gives start 1000 and end 1001; the gap of 1 keeps the linear fog
        // divisor from being zero.
        const float far = qvViewCurrent()->farPrim;
        glDisable(GL_FOG);
        glFogf(GL_FOG_START, far);
        glFogf(GL_FOG_END, far + 1.0f);
        glFogf(GL_FOG_DENSITY, 0.0f);
    }
}
