#include "graphics/sprite/node/hy_spr_quad_player.h"

#include <utility>

#include "effects/runtime/prim/lck_prim_state.h"
#include "effects/runtime/resource/lck_texture_resource.h"
#include "graphics/sprite/player/spr_colour.h"

namespace {

// Red in bits 24-31 down to alpha in bits 0-7.
uint32_t QuadColour(const uint8_t c[4], const float* m) {
    return SprScaleColourByte(c[0], m[0]) << 24 | SprScaleColourByte(c[1], m[1]) << 16 |
           SprScaleColourByte(c[2], m[2]) << 8 | SprScaleColourByte(c[3], m[3]);
}

}  // namespace

bool HySprQuadPlayer::BuildQuad(int32_t i, const LckMatrix* matrix, LckStripVertex out[4],
                                int32_t* blendKind) const {
    const HySprImageState* s = GetImageState(i);
    if (s == nullptr || s->used == 0 || s->drawn == 0) return false;
    float p[4][2];
    for (int k = 0; k < 4; ++k) {
        p[k][0] = GetWord(0) != 0 ? -s->corners[k][0] : s->corners[k][0];
        p[k][1] = GetWord(1) != 0 ? -s->corners[k][1] : s->corners[k][1];
    }
    float left = s->rect[0], top = s->rect[1], right = s->rect[2], bottom = s->rect[3];
    if ((s->drawMode & 0x400) != 0) std::swap(left, right);
    if ((s->drawMode & 0x800) != 0) std::swap(top, bottom);
    *blendKind = (s->drawMode & 0xFF) != 0 ? 4 : 3;

    float sx = 1.0f, sy = 1.0f, tx = 0.0f, ty = 0.0f;
    if (matrix != nullptr) {
        const float* m = matrix->m;
        sx = std::sqrt(m[0] * m[0] + m[4] * m[4] + m[8] * m[8]);
        sy = std::sqrt(m[1] * m[1] + m[5] * m[5] + m[9] * m[9]);
        tx = m[12];
        ty = m[13];
    }
    // Corners: 0 top-left, 1 top-right, 2 bottom-left, 3 bottom-right.
    const float hx[2] = {(p[1][0] - p[0][0]) / 2, (p[1][1] - p[0][1]) / 2};
    const float hy[2] = {(p[2][0] - p[0][0]) / 2, (p[2][1] - p[0][1]) / 2};
    const float cx = p[0][0] + hx[0] + hy[0] + tx, cy = p[0][1] + hx[1] + hy[1] + ty;
    const float ax = hx[0] * sx, ay = hx[1] * sy, bx = hy[0] * sx, by = hy[1] * sy;
    const float* mul = GetColour();
    const struct {
        float su, sv;  // signs of the half extents
        int corner;
        float u, v;
    } order[4] = {{-1, -1, 0, left, top},
                  {-1, 1, 2, left, bottom},
                  {1, -1, 1, right, top},
                  {1, 1, 3, right, bottom}};
    for (int k = 0; k < 4; ++k) {
        out[k].x = cx + order[k].su * ax + order[k].sv * bx;
        out[k].y = cy + order[k].su * ay + order[k].sv * by;
        out[k].z = -1.0f;
        out[k].colour = QuadColour(s->cornerColours[order[k].corner], mul);
        out[k].u = order[k].u;
        out[k].v = order[k].v;
    }
    return true;
}

int32_t HySprQuadPlayer::DrawQuads(const LckMatrix* matrix) {
    const int32_t count = GetElementCount();
    const LckSprTexList* list = GetTexList();
    const auto* texture =
        list != nullptr ? dynamic_cast<const LckTextureResource*>(list->GetTexture()) : nullptr;
    for (int32_t i = 0; i < count; ++i) {
        LckStripVertex strip[4];
        int32_t blend = 3;
        if (!BuildQuad(i, matrix, strip, &blend)) continue;
        const int32_t index = GetImageState(i)->textureIndex;
        const bool textured = index >= 0 && texture != nullptr && texture->texList != nullptr;
        LckPrimSetTexture(textured ? texture->texList : nullptr, textured ? index : -1);
        LckPrimSetBlend(blend);
        LckPrimSetMode(textured ? LCK_PRIM_SCREEN : LCK_PRIM_SCREEN_UNTEXTURED);
        LckPrimBegin(LCK_PRIM_NO_DEPTH_WRITE);
        LckPrimDrawScreenPixels(strip, 4);
        LckPrimEnd();
    }
    LckSetDebugDraw();
    return count;
}
