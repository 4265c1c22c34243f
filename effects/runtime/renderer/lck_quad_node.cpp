/*
 * Draws a node's own textured quad, then the primitive commands queued on it since the last draw.
 * AddCommand links records into a list that Draw walks in queueing order, handing each to the
 * method for its kind; those methods open a batch through BeginBatch, draw and close it with
 * LckPrimEnd. Records hold bare pointers, so the caller's data must stay alive until Draw has run.
 * The quad's vertices are rewritten from halfSize, texRect and colour by the Write helpers,
 * RebuildQuad and DrawQuad.
 */
#include "effects/runtime/renderer/lck_quad_node.h"

#include <new>

#include "effects/base/heap/lck_heap.h"
#include "effects/base/maths/lck_matrix.h"
#include "effects/base/maths/lck_vector.h"
#include "effects/base/view/lck_camera.h"
#include "effects/runtime/prim/lck_prim_state.h"
#include "effects/runtime/resource/lck_texture_resource.h"

namespace {

// Only these bits of renderFlags reach the primitive layer; the node's other flags are masked off
// in BeginBatch.
constexpr uint32_t kQuadBatchFlags = LCK_PRIM_NO_ALPHA_WRITE | LCK_PRIM_NO_DEPTH_WRITE | LCK_PRIM_NO_DEPTH_TEST;

// Truncated as an int; NaN and channels beyond an int's range stay defined.
uint32_t QuadColourByte(float c) { return uint32_t(LckTruncToInt(c * 255.0f)) & 0xFFu; }

}  // namespace

// Bytes keep the low eight bits and do not clamp: {1.0, 0.5, 0.0, 1.0} gives 255, 127, 0, 255, so
// 0xFF7F00FF, while a channel of 2.0 gives 510 and is stored as 0xFE.
uint32_t LckPackColour(const float colour[4]) {
    return QuadColourByte(colour[0]) << 24 | QuadColourByte(colour[1]) << 16 |
           QuadColourByte(colour[2]) << 8 | QuadColourByte(colour[3]);
}

LckQuadNodeBase::LckQuadNodeBase() {
    textureIndex = 0;
    for (LckStripVertex& v : vertices) v = {0.0f, 0.0f, 0.0f, 0xFFFFFFFFu, 0.0f, 0.0f};
    // Sets x and y only, so the z of 0 from the loop above stays.
    WriteCorners();
    WriteTexCoords();
}

LckQuadNodeBase::~LckQuadNodeBase() { FreeCommands(); }

int32_t LckQuadNodeBase::SetResource(LckElement* resource) {
    texture = resource;
    return 1;
}

float LckQuadNodeBase::GetCameraDistance(const LckCamera* camera) const { return TranslationCameraDistance(camera); }

float LckQuadNodeBase::GetViewDepth(const LckCamera* camera) const { return TranslationViewDepth(camera); }

// Appends at the tail to keep queueing order. An empty list uses the record inside the node, so a
// single command costs no allocation. The returned record is good only until the next Draw, which
// empties the list.
LckQuadCommand* LckQuadNodeBase::AddCommand(int32_t kind, const void* data) {
    if (data == nullptr) return nullptr;
    LckQuadCommand* record = &firstCommand;
    if (commandHead != nullptr) {
        void* block = LckHeapAlloc(sizeof(LckQuadCommand), 0);
        if (block == nullptr) return nullptr;
        record = new (block) LckQuadCommand;
    }
    *record = {kind, data, nullptr};
    if (commandHead == nullptr) {
        commandHead = record;
    } else {
        commandTail->next = record;
    }
    commandTail = record;
    return record;
}

void LckQuadNodeBase::FreeCommands() {
    LckQuadCommand* c = commandHead;
    while (c != nullptr) {
        // The link must be read before its record is released. The inline record is part of the
        // node and must not go to the heap.
        LckQuadCommand* next = c->next;
        if (c != &firstCommand) LckHeapFree(c, 0);
        c = next;
    }
    commandHead = commandTail = nullptr;
}

void LckQuadNodeBase::Draw(int32_t) {
    if ((renderFlags & LCK_NODE_COMMANDS_ONLY) == 0) DrawQuad();
    // Without a texture the loop does not start, not even for the untextured fill, and the queue
    // is dropped undrawn below.
    for (const LckQuadCommand* c = commandHead; c != nullptr && texture != nullptr; c = c->next) {
        if (c->data == nullptr) continue;
        switch (c->kind) {
            // The kind alone picks the cast, so data must be queued under the kind its record type
            // belongs to.
            case LCK_QUAD_STRIPS: DrawStrips(static_cast<const LckStripsCommand*>(c->data)); break;
            case LCK_QUAD_BILLBOARDS: DrawBillboards(static_cast<const LckBillboardsCommand*>(c->data)); break;
            case LCK_QUAD_SCREEN_STRIPS:
                DrawScreenStrips(static_cast<const LckScreenStripsCommand*>(c->data));
                break;
            case LCK_QUAD_SCREEN_FILL: DrawScreenFill(static_cast<const LckScreenFillCommand*>(c->data)); break;
            case LCK_QUAD_LIT_BILLBOARDS:
                DrawLitBillboards(static_cast<const LckLitBillboardsCommand*>(c->data));
                break;
            default: break;
        }
    }
    FreeCommands();
    lastCommandTexture = -1;
}

const QvTexList* LckQuadNodeBase::TexList() const {
    // The tag is tested before the downcast; a resource with another tag gives null, and its batch
    // starts without a texture list.
    if (texture == nullptr || texture->GetTag() != PlMakeTag("TEX ")) return nullptr;
    return static_cast<const LckTextureResource*>(texture)->texList;
}

bool LckQuadNodeBase::BeginBatch(int32_t mode, int32_t texIndex, bool textured) {
    if (textured && texture == nullptr) return false;
    LckPrimSetMode(mode);
    LckPrimSetTexture(textured ? TexList() : nullptr, texIndex);
    LckPrimSetBlend(blendMode);
    LckPrimBegin(renderFlags & kQuadBatchFlags);
    return true;
}

const LckMatrix* LckQuadNodeBase::CommandMatrix() const {
    // With the world flag set, commands are drawn without the node's matrix. DrawQuad does not ask
    // here and passes the matrix in either case.
    return (renderFlags & LCK_NODE_WORLD_COMMANDS) != 0 ? nullptr : &matrix;
}

void LckQuadNodeBase::DrawStrips(const LckStripsCommand* command) {
    if (!BeginBatch(LCK_PRIM_STRIPS, textureIndex, true)) return;
    if (command->perStrip == 0) {
        LckPrimDrawStrip(command->vertices, command->count, CommandMatrix());
    } else {
        LckPrimDrawStrips(command->vertices, command->count, command->perStrip, CommandMatrix());
    }
    LckPrimEnd();
}

void LckQuadNodeBase::DrawScreenStrips(const LckScreenStripsCommand* command) {
    const int32_t index = command->textureIndex != -1 ? command->textureIndex : textureIndex;
    if (!BeginBatch(LCK_PRIM_SCREEN, index, true)) return;
    lastCommandTexture = index;
    LckPrimDrawScreenStrip(command->vertices, command->count,
                           command->useNodeMatrix != 0 ? CommandMatrix() : nullptr);
    LckPrimEnd();
}

void LckQuadNodeBase::DrawBillboards(const LckBillboardsCommand* command) {
    if (!BeginBatch(LCK_PRIM_BILLBOARDS, textureIndex, true)) return;
    LckPrimDrawBillboards(command->records, command->count, CommandMatrix());
    LckPrimEnd();
}

void LckQuadNodeBase::DrawLitBillboards(const LckLitBillboardsCommand* command) {
    if (!BeginBatch(LCK_PRIM_LIT_BILLBOARDS, textureIndex, true)) return;
    LckPrimDrawLitBillboards(command->records, command->count, CommandMatrix());
    LckPrimEnd();
}

void LckQuadNodeBase::DrawScreenFill(const LckScreenFillCommand* command) {
    BeginBatch(LCK_PRIM_SCREEN_UNTEXTURED, -1, false);
    LckPrimDrawScreenFill(command->vertices, command->count, CommandMatrix());
    LckPrimEnd();
}

void LckQuadNodeBase::DrawQuad() {
    if (!BeginBatch(LCK_PRIM_STRIPS, textureIndex, true)) return;
    // Packed again on each draw, so a new colour shows without RebuildQuad; a new halfSize does
    // not.
    const uint32_t packed = LckPackColour(colour);
    for (LckStripVertex& v : vertices) v.colour = packed;
    LckPrimDrawStrip(vertices, 4, &matrix);
    LckPrimEnd();
}

void LckQuadNodeBase::RebuildQuad() {
    const uint32_t packed = LckPackColour(colour);
    for (LckStripVertex& v : vertices) v.colour = packed;
    WriteCorners();
    WriteTexCoords();
}

void LckQuadNodeBase::WriteCorners() {
    const float w = halfSize[0], h = halfSize[1];
    // Zigzag order for a strip: half size 10 x 10 gives (-10, 10), (-10, -10), (10, 10), (10,
    // -10).
    const float corners[4][2] = {{-w, h}, {-w, -h}, {w, h}, {w, -h}};
    for (int32_t i = 0; i < 4; ++i) {
        vertices[i].x = corners[i][0];
        vertices[i].y = corners[i][1];
    }
}

void LckQuadNodeBase::WriteTexCoords() {
    // Same vertex order as WriteCorners: texRect (0, 0, 1, 1) gives (0, 0), (0, 1), (1, 0), (1,
    // 1).
    const float s[4] = {texRect[0], texRect[0], texRect[2], texRect[2]};
    const float t[4] = {texRect[1], texRect[3], texRect[1], texRect[3]};
    for (int32_t i = 0; i < 4; ++i) {
        vertices[i].u = s[i];
        vertices[i].v = t[i];
    }
}

// Puts the rectangle back to one unit each way: (0.25, 0.5) gives (0.25, 0.5, 1.25, 1.5), whatever
// its size was. AddTexOffset moves both corners alike and keeps the size.
void LckQuadNodeBase::SetTexOffset(int32_t layer, float s, float t) { SetTexRect(layer, s, t, s + 1.0f, t + 1.0f); }

void LckQuadNodeBase::SetTexRect(int32_t, float s0, float t0, float s1, float t1) {
    texRect[0] = s0;
    texRect[1] = t0;
    texRect[2] = s1;
    texRect[3] = t1;
    WriteTexCoords();
}

void LckQuadNodeBase::AddTexOffset(int32_t layer, float ds, float dt) { AddTexRect(layer, ds, dt, ds, dt); }

void LckQuadNodeBase::AddTexRect(int32_t layer, float ds0, float dt0, float ds1, float dt1) {
    SetTexRect(layer, texRect[0] + ds0, texRect[1] + dt0, texRect[2] + ds1, texRect[3] + dt1);
}

LckQuadNode::LckQuadNode() = default;

LckQuadNode::~LckQuadNode() = default;
