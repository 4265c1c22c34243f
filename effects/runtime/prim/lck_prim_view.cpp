/*
 * Gives the drawers the current view's matrices and screen size; the projection points into the
 * view itself, and a null view matrix also stops drawing.
 */
#include "effects/runtime/prim/lck_prim_view.h"

#include "effects/base/view/lck_view.h"

bool LckPrimGetView(LckPrimView* out) {
    LckView* view = LckGetCurrentView();
    if (view == nullptr || view->drawSuppress[0] != 0 || view->drawSuppress[1] != 0) return false;
    out->matrix = view->GetMatrix();
    if (out->matrix == nullptr) return false;
    out->projection = &view->projection;
    out->width = float(view->screenWidth);
    out->height = float(view->screenHeight);
    return true;
}
