#include "effects/runtime/prim/lck_prim_view.h"

#include "effects/runtime/lck_render_placeholder.h"

bool LckPrimGetView(LckPrimView* out) {
    LckView* view = LckGetCurrentView();
    if (view == nullptr) return false;
    out->matrix = reinterpret_cast<const LckMatrix*>(view->viewMatrix);
    out->projection = reinterpret_cast<const LckMatrix*>(view->projection);
    out->width = float(view->screenWidth);
    out->height = float(view->screenHeight);
    return true;
}
