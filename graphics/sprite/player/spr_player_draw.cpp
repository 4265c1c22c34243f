// Sprite drawing: image states to quads of a primitive list, one batch per
// run of states with the same texture and blend key.
#include "graphics/sprite/player/spr_colour.h"
#include "graphics/sprite/player/spr_player.h"
#include "graphics/sprite/player/spr_prim_sink.h"
#include "graphics/sprite/player/spr_tex_list.h"
#include "graphics/lib/math/qv_matrix.h"
#include "graphics/lib/math/qv_vector.h"
#include "graphics/objects/draw_context/hy_draw_context.h"
#include "graphics/objects/render_attr/hy_render_attr.h"

namespace {

// Corner colour (bytes R, G, B, A) times the multipliers as 0xAARRGGBB.
uint32_t SprPackColour(const uint8_t c[4], const float m[4]) {
    return SprScaleColourByte(c[3], m[3]) << 24 | SprScaleColourByte(c[0], m[0]) << 16 |
           SprScaleColourByte(c[1], m[1]) << 8 | SprScaleColourByte(c[2], m[2]);
}

void SprApplyBlendKey(const SprPrimSink* sink, uint32_t key) {
    sink->setModeA((key & 1) != 0 ? 4 : 3);
    sink->setModeC(int32_t((key >> 1) & 1));
    sink->setModeB(((key & 8) == 0 ? 1 : 0) + ((key & 4) == 0 ? 2 : 0));
}

void SprSetFlagWord(HyDrawContext* context, uint32_t flags) {
    if (context->CurrentAttr()->flags != flags) context->WritableAttr()->flags = flags;
}

}  // namespace

float SprDrawOrderDepth(int32_t drawOrder) { return -1.01f - float(drawOrder) * 0.0001f; }

uint32_t CSprPlayer::BlendKey(uint32_t d) const {
    uint32_t key = 0;
    if ((m_flags & 1) != 0 ? m_blendType == 4 : (d & 0xFF) == 1) key |= 1;
    if (((d >> 12) & 3) == 1) key |= 2;
    if ((d & 0xC0000) == 0) key |= 4;
    if ((d & 0x30000) == 0) key |= 8;
    return key | ((d >> 8) & 3) << 4;
}

int32_t CSprPlayer::Draw(const QvMatrix* matrix) {
    return m_visible != 0 ? DrawQuads(matrix, true) : 0;
}

int32_t CSprPlayer::DrawAlt(const QvMatrix* matrix) {
    return m_visible != 0 ? DrawQuads(matrix, false) : 0;
}

int32_t CSprPlayer::DrawQuads(const QvMatrix* matrix, bool screen) {
    HyDrawContext* context = HyDrawContextGetCurrent();
    const int32_t count = GetElementCount();
    if (context == nullptr || count <= 0) return 0;
    const uint32_t savedFlags = context->CurrentAttr()->flags;
    const TrackOverride* override = nullptr;
    for (const TrackOverride& o : m_overrides) {
        if (o.texture != nullptr) override = &o;
    }

    const float depth = SprDrawOrderDepth(m_drawOrder);
    QvMatrix savedTop = {};
    if (screen) {
        if (const QvMatrix* top = context->GetMatrix()) savedTop = *top;
        QvMatrix place;
        qvMtxIdentity(&place);
        place.m[14] = depth;
        context->LoadMatrix(place.m);
        SprSetFlagWord(context, savedFlags | HY_ATTR_MV_SCREEN);
    }
    HyTexture* textures = m_texture != nullptr
                              ? m_texture
                              : (m_texList != nullptr ? m_texList->GetTexture() : nullptr);

    const size_t needed = size_t(count) * 4;
    if (m_vertices.size() < needed) m_vertices.resize(needed);
    HyPrimVertex* batch = m_vertices.data();
    int32_t quads = 0;
    const HySprImageState* first = GetImageState(0);
    int32_t currentTexture = first->textureIndex;
    uint32_t currentKey = BlendKey(first->drawMode);

    const SprPrimSink* sink = SprPrimSinkGet();
    auto submit = [&]() {
        if (override != nullptr) {
            sink->setTexture(override->texture, 0);
        } else {
            sink->setTexture(textures, currentTexture);
        }
        SprApplyBlendKey(sink, currentKey);
        sink->addBatch(batch, quads * 4, 4, nullptr);
    };

    if (sink->begin() == 0) {
        if (screen) {
            SprSetFlagWord(context, savedFlags);
            context->LoadMatrix(savedTop.m);
        }
        return 0;
    }
    sink->setType(screen ? 3 : 1, 1);
    for (int32_t i = 0; i < count; ++i) {
        const HySprImageState* s = GetImageState(i);
        if (s->used == 0 || s->drawn == 0 || s->textureIndex < 0) continue;
        const uint32_t key = BlendKey(s->drawMode);
        const bool same = s->textureIndex == currentTexture && key == currentKey;
        if (!same || override != nullptr) {
            if (quads > 0 && (currentTexture >= 0 || override != nullptr)) submit();
            currentTexture = s->textureIndex;
            currentKey = key;
            quads = 0;
        }
        HyPrimVertex* v = batch + quads * 4;
        for (int k = 0; k < 4; ++k) {
            QvVector p;
            if (screen) {
                p = {s->corners[k][0], s->corners[k][1], 0.0f};
            } else {
                p = {s->corners[k][0] * 0.1f, -s->corners[k][1] * 0.1f, float(i) * 0.005f};
            }
            if (m_mirrorX != 0) p.x = -p.x;
            if (m_mirrorY != 0) p.y = -p.y;
            if (matrix != nullptr) {
                QvVector t;
                qvPointTransform(&t, matrix, &p);
                p.x = t.x;
                p.y = t.y;
                if (!screen) p.z = t.z;
            }
            v[k].x = p.x;
            v[k].y = p.y;
            v[k].z = screen ? depth : p.z;
            v[k].colour = SprPackColour(s->cornerColours[k], m_colour);
        }
        bool mirrorU =
            (s->drawMode & 0x400) != 0 || (override != nullptr && override->mirrorU != 0);
        bool mirrorV =
            (s->drawMode & 0x800) != 0 || (override != nullptr && override->mirrorV != 0);
        if (m_flipX != 0) mirrorU = !mirrorU;
        if (m_flipY != 0) mirrorV = !mirrorV;
        const float left = mirrorU ? s->rect[2] : s->rect[0];
        const float right = mirrorU ? s->rect[0] : s->rect[2];
        const float top = mirrorV ? s->rect[3] : s->rect[1];
        const float bottom = mirrorV ? s->rect[1] : s->rect[3];
        v[0].u = left, v[0].v = top;
        v[1].u = right, v[1].v = top;
        v[2].u = left, v[2].v = bottom;
        v[3].u = right, v[3].v = bottom;
        ++quads;
    }
    if (quads > 0 && (currentTexture >= 0 || override != nullptr)) {
        SprSetFlagWord(context, savedFlags);
        submit();
    }
    if (screen) {
        SprSetFlagWord(context, savedFlags);
        context->LoadMatrix(savedTop.m);
    }
    sink->setModeA(3);
    sink->end();
    SprSetFlagWord(context, savedFlags);
    return count * 4;
}
