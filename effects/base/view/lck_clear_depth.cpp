/*
 * Resets the depth buffer to the far value; a current GL context with depth writes enabled is
 * needed, because glClear obeys the depth mask.
 */
#include "effects/base/view/lck_clear_depth.h"

#include <GL/gl.h>

void LckClearDepth() {
    glClearDepth(1.0);
    glClear(GL_DEPTH_BUFFER_BIT);
}
