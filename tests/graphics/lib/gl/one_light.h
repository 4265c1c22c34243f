// One white parallel light along a direction with no ambient light, for the
// fixed-function pipeline and the standard shader's light count (one
// parallel light). Answers the library's light state before, for the
// fixture to restore.
#pragma once

#include <GL/gl.h>

#include "graphics/lib/view/qv_light_slots.h"

inline QvLightState SetOneWhiteLight(float x, float y, float z) {
    const float direction[4] = {x, y, z, 0}, white[4] = {1, 1, 1, 1}, black[4] = {0, 0, 0, 1};
    glLightfv(GL_LIGHT0, GL_POSITION, direction);
    glLightfv(GL_LIGHT0, GL_DIFFUSE, white);
    glLightfv(GL_LIGHT0, GL_AMBIENT, black);
    glLightModelfv(GL_LIGHT_MODEL_AMBIENT, black);
    glEnable(GL_LIGHT0);
    const QvLightState before = *qvLightStateCurrent();
    qvLightStateMutable()->parallelCount = 1;
    return before;
}
