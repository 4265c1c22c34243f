/*
 * Both functions ignore a null context, so a pass lookup can be handed in unchecked; the end step
 * leaves the other two bytes cleared.
 */
#include "game/stage/bg_objects/bg_draw_bytes.h"

#include "graphics/objects/draw_context/hy_draw_context.h"
#include "graphics/objects/render_attr/hy_render_attr.h"

void BGDrawBytesClear(HyDrawContext* context) {
    if (context == nullptr) return;
    HyRenderAttr* a = context->WritableAttr();
    a->depthWriteOffOpaque = a->depthWriteOffThird = a->depthWriteOffTranslucent = 0;
}

void BGDrawBytesEnd(HyDrawContext* context) {
    if (context != nullptr) context->WritableAttr()->depthWriteOffTranslucent = 1;
}
