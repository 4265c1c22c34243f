// Drawing a closed primitive list when its packet's pass executes.
#include <GL/gl.h>

#include <cstring>

#include "graphics/lib/draw/qv_prim.h"
#include "graphics/lib/gl/qv_gl_entry.h"
#include "graphics/objects/draw_command/hy_prim_texture.h"
#include "graphics/objects/draw_context/hy_draw_packet.h"
#include "graphics/objects/gl_state/hy_gl_state.h"
#include "graphics/objects/prim_list/hy_prim_list_records.h"
#include "graphics/objects/render_queue/hy_render_queue.h"
#include "graphics/objects/system/hy_error.h"
#include "graphics/objects/system/hy_system.h"
#include "graphics/objects/texture/hy_tex_unit.h"

namespace {

constexpr uint32_t kTranslucentFlag = 1u << 3;
constexpr uint32_t kOpaqueFlags = 0x0A000000u;  // bits 25 and 27
constexpr uint32_t kScratchBytes = 256;         // primitives of up to 12 textured vertices

// The screen batch drawn last and the queue draw it belonged to: a batch of
// the same settings drawn next, with nothing drawn or applied between, finds
// the GL state as that batch left it and sets only what the batch's end
// undid.
struct LastScreenBatch {
    const HyPrimBatch* batch = nullptr;
    uint32_t drawNumber = 0;
};
LastScreenBatch g_last;

bool IsScreenType(int32_t type) { return type == 3 || type == 4 || type == 8; }

bool SameScreenState(const HyPrimBatch& a, const HyPrimBatch& b) {
    const HyPrimSettings &x = a.settings, &y = b.settings;
    if (x.type != y.type || a.textured != b.textured || x.modeA != y.modeA || x.modeB != y.modeB ||
        x.modeC != y.modeC || x.mainTexture != y.mainTexture || x.slotCount != y.slotCount) {
        return false;
    }
    if ((x.type & 1) == 0) return true;
    for (int32_t k = 0; k < x.slotCount && k < 8; ++k) {
        if (x.slots[k] != y.slots[k]) return false;
    }
    return true;
}

void ColourOf(uint32_t rgba, float out[4]) {
    for (int i = 0; i < 4; ++i) out[i] = float((rgba >> (24 - 8 * i)) & 0xFF) / 255.0f;
}

void ApplyModes(const HyPrimSettings& s) {
    // Bit 1 the first texture axis, bit 0 the second: set repeats.
    qvDrawSetTexEnv(0, 0, (s.modeB & 2) ? 0 : 1, (s.modeB & 1) ? 0 : 1);
    qvDrawSetBlendMode(s.modeA == 4 ? 0 : s.modeA == 5 ? 2 : 1);
    static const int32_t kFilter[5][2] = {{0, 0}, {4, 1}, {3, 0}, {5, 1}, {8, 1}};
    if (s.mainTexture != nullptr && s.modeC >= 0 && s.modeC <= 4) {
        const uint32_t name = HyPrimTextureName(s.mainTexture);
        if (name != 0) glBindTexture(GL_TEXTURE_2D, name);
        s.mainTexture->SetFilter(kFilter[s.modeC][0], kFilter[s.modeC][1]);
    }
}

// Screen primitives: each placed at the depth of its first vertex; quads in
// the vertex order 0, 1, 3, 2. Textured vertices go to the drawer as
// {x, y, colour, u, v}; coloured ones as {x, y, colour}, flat in the first
// vertex's colour. Writes primitive p's records to out; answers its depth.
float ScreenRecords(const HyPrimBatch* b, int32_t p, int lines, uint8_t* out) {
    const int32_t n = b->perPrimitive;
    const bool textured = b->textured != 0;
    const uint32_t stride = textured ? 20 : 12;
    const int32_t base = p * n;
    float depth = 0.0f;
    uint32_t firstColour = 0;
    for (int32_t i = 0; i < n; ++i, out += stride) {
        int32_t from = base + i;
        if (n == 4 && !lines && i >= 2) from = base + 5 - i;
        if (textured) {
            const HyPrimStoredVertex& v = static_cast<const HyPrimStoredVertex*>(b->vertices)[from];
            if (i == 0) depth = v.z;
            const float xy[2] = {v.x, v.y}, uv[2] = {v.u, v.v};
            std::memcpy(out, xy, 8);
            std::memcpy(out + 8, &v.colour, 4);
            std::memcpy(out + 12, uv, 8);
        } else {
            const HyPrimStoredColorVertex& v =
                static_cast<const HyPrimStoredColorVertex*>(b->vertices)[from];
            if (i == 0) depth = v.z, firstColour = v.colour;
            const float xy[2] = {v.x, v.y};
            std::memcpy(out, xy, 8);
            std::memcpy(out + 8, &firstColour, 4);
        }
    }
    return depth;
}

}  // namespace

void HyPrimDrawScreen(const HyPrimBatch* b, int lines) {
    const int32_t n = b->perPrimitive;
    const uint32_t stride = b->textured != 0 ? 20 : 12;
    // Small primitives (quads above all) need no heap block.
    alignas(16) uint8_t local[kScratchBytes];
    const uint64_t bytes = uint64_t(n) * stride;
    uint8_t* scratch =
        bytes <= kScratchBytes ? local : static_cast<uint8_t*>(HySysAlloc(uint32_t(bytes)));
    if (scratch == nullptr) return;
    const int32_t primitives = b->count / n;
    for (int32_t p = 0; p < primitives; ++p) {
        const float depth = ScreenRecords(b, p, lines, scratch);
        if (lines)
            qvDrawLines(1, scratch, n, depth);
        else if (n == 4)
            qvDrawPrimitivesMode(GL_QUADS, scratch, 4, depth);
        else
            qvDrawPrimitives(1, scratch, n, depth);
    }
    if (scratch != local) HySysFree(scratch);
}

namespace {

// 3-D triangle arrays (types 1, 2) under the matrix, each primitive a strip.
void DrawTriangles(const HyPrimBatch* b, const QvMatrix* matrix) {
    static const float kDiffuse[4] = {1.0f, 1.0f, 1.0f, 0.7f};
    static const float kAmbient[3] = {0.2f, 0.2f, 0.2f};
    qvPolySetMaterial(kDiffuse, kAmbient, 0.5f);
    qvDrawSetViewMatrix(matrix);
    const bool textured = b->textured != 0;
    qvDrawSetPolyState(textured ? 4 : 2, 1, 0, 0);
    const int32_t stride =
        textured ? int32_t(sizeof(HyPrimStoredVertex)) : int32_t(sizeof(HyPrimStoredColorVertex));
    const uint8_t* v = static_cast<const uint8_t*>(b->vertices);
    const int32_t primitives = b->count / b->perPrimitive;
    for (int32_t p = 0; p < primitives; ++p) {
        qvDrawTriangleArray(1, v + p * b->perPrimitive * stride, b->perPrimitive);
    }
}

// 3-D line strips (type 6) under the matrix, each in its first vertex's colour.
void DrawLines3D(const HyPrimBatch* b, const QvMatrix* matrix) {
    qvDrawSetViewMatrix(matrix);
    const HyPrimStoredColorVertex* v = static_cast<const HyPrimStoredColorVertex*>(b->vertices);
    const int32_t n = b->perPrimitive;
    const int32_t primitives = b->count / n;
    for (int32_t p = 0; p < primitives; ++p) {
        float colour[4];
        ColourOf(v[p * n].colour, colour);
        qvDrawSetColorState(colour, 1);
        glShadeModel(GL_FLAT);
        glBegin(GL_LINE_STRIP);
        for (int32_t i = 0; i < n; ++i) glVertex3f(v[p * n + i].x, v[p * n + i].y, v[p * n + i].z);
        glEnd();
    }
}

}  // namespace

void HyPrimBindSlots(const HyPrimSettings& s) {
    if (qvgl::glActiveTexture == nullptr) return;
    for (int32_t k = 0; k < s.slotCount && k < 8; ++k) {
        qvgl::glActiveTexture(GL_TEXTURE4 + GLenum(k));
        glBindTexture(GL_TEXTURE_2D, HyPrimTextureName(s.slots[k]));
    }
    qvgl::glActiveTexture(GL_TEXTURE0);
}

namespace {

// The end of every batch's drawing: no texture, smooth shading, the colour
// mask restored.
void EndBatch() {
    HyPrimTextureSelect(nullptr);
    glShadeModel(GL_SMOOTH);
    qvDrawEnd2D();
}

// Before drawing a batch: the cached GL state, the slot textures and main
// texture of odd types, the list modes; the matrix of the 3-D types.
void SetUpBatch(const HyPrimBatch* b, const QvMatrix* view, QvMatrix* matrix) {
    const HyPrimSettings& s = b->settings;
    HyGLStateApply();
    if ((s.type & 1) != 0) {
        HyPrimBindSlots(s);
        HyPrimTextureSelect(s.mainTexture);
    } else {
        HyPrimTextureSelect(nullptr);
    }
    if (s.type == 1 || s.type == 2 || s.type == 6) qvMtxMultiply(matrix, view, &b->matrix);
    if ((s.type >= 1 && s.type <= 4) || s.type == 21) ApplyModes(s);
}

// A screen batch whose settings match the batch drawn just before: the
// slots, the texture modes and the screen preset are in place; the main
// texture and the colour mask that the end of that batch cleared are set
// again.
void ResumeScreen(const HyPrimBatch* b) {
    HyGLStateApply();
    HyPrimTextureSelect((b->settings.type & 1) != 0 ? b->settings.mainTexture : nullptr);
    qvDrawResume2D();
}

// Quads of screen batches drawn one after another with the same settings
// are left pending and drawn as one GL draw when the run ends: when a batch
// of other settings comes, or when the render queue draws or applies
// anything else (it finishes the run). The batch end waits for the run's.
constexpr int32_t kPendingQuads = 512;
struct PendingQuads {
    bool active = false;
    int32_t quads = 0;
    alignas(16) uint8_t records[kPendingQuads * 4 * 20];
    float depths[kPendingQuads];
};
PendingQuads g_pending;

void DrawPending() {
    qvDrawScreenQuads(g_pending.records, g_pending.depths, g_pending.quads);
    g_pending.quads = 0;
}

void FinishRun() {
    DrawPending();
    g_pending.active = false;
    EndBatch();
}

bool IsQuadBatch(const HyPrimBatch& b) {
    return (b.settings.type == 3 || b.settings.type == 4) && b.perPrimitive == 4;
}

// Adds the batch's quads to the run (a full buffer is drawn first).
void AddToRun(const HyPrimBatch* b) {
    const uint32_t stride = b->textured != 0 ? 20 : 12;
    const int32_t primitives = b->count / 4;
    for (int32_t p = 0; p < primitives; ++p) {
        if (g_pending.quads == kPendingQuads) DrawPending();
        uint8_t* out = g_pending.records + uint32_t(g_pending.quads) * 4 * stride;
        g_pending.depths[g_pending.quads++] = ScreenRecords(b, p, 0, out);
    }
    if (!g_pending.active) {
        g_pending.active = true;
        HyRenderQueueSetPending(FinishRun, reinterpret_cast<void*>(&HyPrimListDraw));
    }
}

}  // namespace

void HyPrimDrawBatch(const HyPrimBatch* b, const QvMatrix* view) {
    if (b->vertices == nullptr || b->perPrimitive < 1) return;
    QvMatrix matrix;
    SetUpBatch(b, view, &matrix);
    switch (b->settings.type) {
        case 1:
        case 2:
            DrawTriangles(b, &matrix);
            break;
        case 3:
        case 4:
            qvDrawSetState2D(b->textured ? 2 : 1, 1);
            HyPrimDrawScreen(b, 0);
            break;
        case 6:
            DrawLines3D(b, &matrix);
            break;
        case 8:
            qvDrawSetState2D(b->textured ? 2 : 1, 1);
            HyPrimDrawScreen(b, 1);
            break;
        case 21:
            HyPrimDrawProgram(b);
            break;
        case 23:
            HyPrimDrawCross(b);
            break;
        default:
            HyErrorHook(3, HY_ERR_NOT_IMPLEMENTED);
            break;
    }
    EndBatch();
}

void HyPrimListDraw(HyDrawPacket* packet, HyDrawContext*, int32_t pass) {
    const HyPrimHeader* header =
        packet != nullptr ? static_cast<const HyPrimHeader*>(packet->userData) : nullptr;
    if (header == nullptr || header->closed == 0) return;
    // The last screen batch counts only when its queue draw came right before
    // this one with nothing applied between; runs are left pending only in
    // the queue's passes, which finish them.
    const uint32_t drawNumber = HyRenderQueueDrawNumber();
    const HyPrimBatch* last = g_last.batch != nullptr && drawNumber != 0 &&
                                      HyRenderQueueSameStateAsPrevious() != 0 &&
                                      g_last.drawNumber + 1 == drawNumber
                                  ? g_last.batch
                                  : nullptr;
    if (last == nullptr) HyRenderQueueFinishPending();
    g_last.batch = nullptr;
    const HyTexUnit* previous = nullptr;
    for (const HyPrimBatch* b = header->first; b != nullptr; b = b->next) {
        const bool translucent =
            (b->settings.translucent != 0 || (packet->flags & kTranslucentFlag) != 0) &&
            (packet->flags & kOpaqueFlags) == 0;
        if ((pass == 1 && translucent) || (pass == 2 && !translucent)) continue;
        if (b->settings.mainTexture != previous) {
            if (b->settings.mainTexture != nullptr) b->settings.mainTexture->Prepare(nullptr);
            previous = b->settings.mainTexture;
        }
        if (b->vertices == nullptr || b->perPrimitive < 1) continue;
        const bool again = last != nullptr && IsScreenType(b->settings.type) && SameScreenState(*last, *b);
        const bool run = drawNumber != 0 && IsQuadBatch(*b);
        if (!again) HyRenderQueueFinishPending();
        if (again && g_pending.active) {
            AddToRun(b);  // the screen preset is still set
        } else if (run) {
            QvMatrix unused;
            if (again) {
                ResumeScreen(b);
            } else {
                SetUpBatch(b, packet->ModelViewMatrix(), &unused);
                qvDrawSetState2D(b->textured ? 2 : 1, 1);
            }
            AddToRun(b);
        } else if (again) {
            ResumeScreen(b);
            HyPrimDrawScreen(b, b->settings.type == 8);
            EndBatch();
        } else {
            HyPrimDrawBatch(b, packet->ModelViewMatrix());
        }
        last = IsScreenType(b->settings.type) ? b : nullptr;
    }
    g_last = {drawNumber != 0 ? last : nullptr, drawNumber};
}
