// What the primitive drawers read of the runtime's current view.
#pragma once

#include "effects/base/maths/lck_maths_types.h"

struct LckPrimView {
    const LckMatrix* matrix;      // the view's current matrix
    const LckMatrix* projection;  // its projection
    float width, height;          // its screen size
};

// False (draw nothing) without a current view or while either of its
// drawing-suppression words is set.
bool LckPrimGetView(LckPrimView* out);
