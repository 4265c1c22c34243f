// Drawing a queued command when its packet's pass executes.
#include <GL/gl.h>

#include "graphics/lib/draw/qv_prim.h"
#include "graphics/lib/view/qv_tex_list.h"
#include "graphics/objects/draw_command/hy_draw_command.h"
#include "graphics/objects/draw_command/hy_draw_command_table.h"
#include "graphics/objects/draw_command/hy_prim_texture.h"
#include "graphics/objects/draw_context/hy_draw_context.h"
#include "graphics/objects/gl_state/hy_gl_state.h"
#include "graphics/objects/camera/hy_camera.h"
#include "graphics/objects/render_attr/hy_render_attr.h"
#include "graphics/objects/system/hy_error.h"
#include "graphics/objects/texture/hy_tex_unit.h"

namespace {

// Translates the command's blend code: 4 to 0, 5 to 2 and 3 to 1. Another code is reported and
// then drawn as if it were 3.
int32_t PrimBlendMode(uint8_t blend) {
    switch (blend) {
        case 4:
            return 0;
        case 5:
            return 2;
        case 3:
            return 1;
        default:
            HyErrorHook(3, HY_ERR_NOT_IMPLEMENTED);
            return 1;
    }
}

void ColourOf(uint32_t rgba, float out[4]) {
    // The first component sits in the top byte, reached by a shift of 24, the others by 16, 8 and
    // 0: 0xFF800000 gives 1.0, about 0.5, 0 and 0.
    for (int i = 0; i < 4; ++i) out[i] = float((rgba >> (24 - 8 * i)) & 0xFF) / 255.0f;
}

// The depth of the forms at a depth: no nearer than the near plane of the
// executing context's camera (-1.0 without one).
float DrawDepth(float depth, const HyDrawContext* context) {
    const HyCamera* camera = context != nullptr ? context->GetCamera() : nullptr;
    const float nearZ = camera != nullptr ? -camera->GetNear() : -1.0f;
    // Depths are negative in front of the eye, so the smaller value is the farther one. With a
    // near distance of 1, -0.5 becomes -1 and -5 stays.
    return depth < nearZ ? depth : nearZ;
}

}  // namespace

void HyCommandListDraw(HyDrawPacket* packet, HyDrawContext* context, int32_t pass) {
    HyDrawCommand* c = packet != nullptr ? static_cast<HyDrawCommand*>(packet->userData) : nullptr;
    if (c == nullptr) return;
    HyGLStateApply();
    // A command with translucent 0 draws only in pass 1, any other only in pass 2. The state above
    // is applied before this test, so also for a pass that draws nothing.
    if (pass != (c->translucent == 0 ? 1 : 2)) return;
    const HyCmdType* t = HyCmdTypeOf(c->type);
    if (t == nullptr || c->vertices == nullptr) return;

    if (c->texture != nullptr) c->texture->Prepare(nullptr);
    qvDrawSetBlendMode(PrimBlendMode(c->blendMode));
    qvDrawSetViewMatrix(packet->ModelViewMatrix());
    // The current colour outlives a draw in GL; white keeps an earlier one from tinting this
    // command.
    glColor4f(1.0f, 1.0f, 1.0f, 1.0f);
    HyPrimTextureSelect(t->textured ? c->texture : nullptr);
    if (t->lineWidth && c->attr != nullptr) glLineWidth(c->attr->lineWidth);

    float colour[4];
    ColourOf(c->colour, colour);
    const uint8_t* v = static_cast<const uint8_t*>(c->vertices);
    // Vertices left over from an incomplete group are not drawn: 7 vertices in groups of 3 make 2
    // groups. A group of 0 draws nothing and avoids the division.
    const int32_t groups = c->group > 0 ? c->count / c->group : 0;
    const int32_t step = c->group * t->storedSize;
    switch (t->form) {
        case HY_CMD_TRIANGLE_ARRAY:
            qvDrawSetPolyState(t->polyLayout, 1, (t->polyLayout == 1 || t->polyLayout == 3) ? 1 : 0,
                               0);
            for (int32_t g = 0; g < groups; ++g) qvDrawTriangleArray(1, v + g * step, c->group);
            qvPolyEnd();
            break;
        case HY_CMD_SCREEN_TRIANGLES: {
            const float depth = DrawDepth(c->depth, context);
            qvDrawSetState2D(t->textured ? 2 : 1, 1);
            for (int32_t g = 0; g < groups; ++g) qvDrawPrimitives(1, v + g * step, c->group, depth);
            qvDrawEnd2D();
            break;
        }
        case HY_CMD_LINE_ARRAY:
            qvDrawSetColorState(colour, 1);
            for (int32_t g = 0; g < groups; ++g) qvDrawLineArray(1, v + g * step, c->group);
            qvPolyEnd();
            break;
        case HY_CMD_SCREEN_LINES: {
            const float depth = DrawDepth(c->depth, context);
            const bool perVertex = t->layout == HY_CMD_XYC;
            qvDrawSetState2DColor(perVertex ? 1 : 0, perVertex ? nullptr : colour, 1);
            for (int32_t g = 0; g < groups; ++g) qvDrawLines(1, v + g * step, c->group, depth);
            qvDrawEnd2D();
            break;
        }
        default:
            break;
    }
    // Texture selection and line width would carry over into later draws, so both are put back;
    // 1.0 is GL's default width.
    HyPrimTextureSelect(nullptr);
    if (t->lineWidth) glLineWidth(1.0f);
    // Spends the command: a later call for the same one returns at the null test above unless
    // vertices are set again.
    c->vertices = nullptr;
}
