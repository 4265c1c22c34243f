// The output part's screen quad and its settings.
#include "graphics/lib/math/qv_matrix.h"
#include "graphics/objects/draw_context/hy_draw_context.h"
#include "graphics/objects/prim_list/hy_prim_list.h"
#include "sound/movie/player/ml_sfd_draw.h"

namespace {

constexpr int32_t kScreenQuads = 3;
constexpr uint32_t kAttrScreen = 0x800;
constexpr uint32_t kAttrFog = 0x40;

}  // namespace

void MlSfdDraw::SetPosition(float x, float y, float z, float w) {
    m_position[0] = x;
    m_position[1] = y;
    m_position[2] = z;
    m_position[3] = w;
}

void MlSfdDraw::SetColors(uint32_t topLeft, uint32_t bottomLeft, uint32_t topRight,
                          uint32_t bottomRight) {
    m_colours[0] = topLeft;
    m_colours[1] = bottomLeft;
    m_colours[2] = topRight;
    m_colours[3] = bottomRight;
}

void MlSfdDraw::SetColor(int32_t index, uint32_t colour) {
    if (index >= 0 && index < 4) m_colours[index] = colour;
}

int64_t MlSfdDraw::GetColor(int32_t index) const {
    // The 64-bit result keeps the failure value apart from the colours: opaque white comes back as
    // 4294967295, not as -1.
    return index >= 0 && index < 4 ? int64_t(m_colours[index]) : -1;
}

void MlSfdDraw::Draw() {
    if (IsError() || (GetFlags() & MLSFD_CONTROL_SHOWN) == 0) return;
    const float x = m_position[0];
    const float y = m_position[1];
    const float z = m_position[2];
    // The corners follow the order of SetColors, so m_colours[i] belongs to vertex i. At position
    // 0, 0 with a size of 640 x 480, the last vertex lies at 640, 480 with texture coordinates 1,
    // 1.
    const HyPrimVertex quad[4] = {
        {x, y, z, 0.0f, 0.0f, m_colours[0]},
        {x, y + m_height, z, 0.0f, 1.0f, m_colours[1]},
        {x + m_width, y, z, 1.0f, 0.0f, m_colours[2]},
        {x + m_width, y + m_height, z, 1.0f, 1.0f, m_colours[3]},
    };
    // The caller's context is remembered here and set again at the end, also when there was no
    // context to draw into.
    HyDrawContext* saved = HyDrawContextGetCurrent();
    if (m_context != nullptr) HyDrawContextSetCurrent(m_context);
    HyDrawContext* context = HyDrawContextGetCurrent();
    if (context != nullptr) {
        context->PushAttr();
        HyRenderAttr* attr = context->WritableAttr();
        attr->SetFlags(~kAttrFog, kAttrScreen);
        attr->blendMode = uint8_t(m_blendMode);
        attr->priority = uint16_t(m_sortGroup);
        // Replaces just the low three bits: a secondMode of 0x2A with filter 1 becomes 0x29.
        attr->secondMode = uint8_t((attr->secondMode & ~7) | (m_filter & 7));
        context->PushMatrix();
        context->LoadMatrix(kQvMtxIdentity.m);
        bool opaque = GetHandleParam()->compositionMode == MLSFD_COMPO_OPAQUE;
        // One corner with an alpha below 0xFF, such as 0x80FFFFFF, is enough to make the whole
        // quad count as not opaque.
        for (uint32_t c : m_colours) opaque = opaque && (c >> 24) == 0xFF;
        if (HyPrimBegin() == 1) {
            HyPrimSetType(kScreenQuads, opaque ? 0 : 1);
            HyPrimSetModeB(3);
            HyPrimSetTexture(m_main);
            HyPrimAddBatch(quad, 4, 4, &kQvMtxIdentity);
            HyPrimEnd();
        }
        // Outside the HyPrimBegin test, so the pushes above are balanced even when no quad was
        // added.
        context->PopMatrix();
        context->PopAttr();
    }
    HyDrawContextSetCurrent(saved);
}
