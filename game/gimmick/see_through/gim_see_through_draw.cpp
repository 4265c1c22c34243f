// The translucent draw of a gimmick object.
#include "game/gimmick/see_through/gim_see_through_draw.h"

#include "engine/shadow/shadow_mgr.h"
#include "graphics/objects/draw_context/hy_draw_context.h"
#include "graphics/objects/object/hy_object.h"
#include "graphics/objects/render_attr/hy_render_attr.h"

namespace {
// Draws an object translucent by setting a flag and an alpha value on the context before the draw
// and clearing them after it.
constexpr uint32_t kSeeThroughBit = 8;
}  // namespace

void GimDrawSeeThrough(HyDrawContext* context, HyObject* object, float alpha, bool receiveShadow) {
    HyRenderAttr* attr = context->WritableAttr();
    attr->SetFlags(~0u, kSeeThroughBit);
    attr->stageValue = alpha;
    if (receiveShadow) ShadowMgr_SetReceive(context, 2);
    object->Draw();
    if (receiveShadow) ShadowMgr_ClearReceive(context);
    attr = context->WritableAttr();
    // Reset to fixed values, not to those found on entry, so a caller's own alpha or see-through
    // flag is lost.
    attr->stageValue = 0.0f;
    attr->SetFlags(~kSeeThroughBit, 0);
}
