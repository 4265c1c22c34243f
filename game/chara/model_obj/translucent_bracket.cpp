/*
 * Sets up the current attributes for one translucent draw in the constructor and puts them back in
 * the destructor, so the object's scope must enclose the draw and its context must outlive it.
 */
#include "game/chara/model_obj/translucent_bracket.h"

#include "graphics/objects/draw_context/hy_draw_context.h"
#include "graphics/objects/render_attr/hy_render_attr.h"

namespace {
constexpr uint32_t kTranslucentBit = 8;  // attribute word 3 holds the opacity
}  // namespace

TranslucentBracket::TranslucentBracket(HyDrawContext* context, float opacity, Restore restore)
    : m_context(context), m_restore(restore) {
    if (m_context == nullptr) return;
    HyRenderAttr* attr = m_context->WritableAttr();
    attr->SetFlags(~0u, kTranslucentBit);
    attr->stageValue = opacity;
    // Bytes 86 to 88: the depth-write switches of the opaque, third and
    // translucent passes.
    m_saved86 = attr->depthWriteOffOpaque;
    m_saved88 = attr->depthWriteOffTranslucent;
    // Any nonzero value is reduced to 1, and the third pass follows the opaque pass's switch.
    const uint8_t on = m_saved86 != 0 ? 1 : 0;
    attr->depthWriteOffOpaque = on;
    attr->depthWriteOffThird = on;
    attr->depthWriteOffTranslucent = 0;
}

TranslucentBracket::~TranslucentBracket() {
    if (m_context == nullptr) return;
    HyRenderAttr* attr = m_context->WritableAttr();
    attr->SetFlags(~kTranslucentBit, 0);
    // A saved 5 comes back as 5 under Exact and as 1 under AsSwitch.
    const uint8_t back86 = m_restore == Restore::Exact ? m_saved86 : (m_saved86 != 0 ? 1 : 0);
    attr->depthWriteOffOpaque = back86;
    attr->depthWriteOffThird = back86;
    attr->depthWriteOffTranslucent = m_saved88;
}
