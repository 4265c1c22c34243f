// Queuing a draw command: the caller's vertices converted once into the
// type's stored layout in the open pool, the command in per-frame memory, a
// primitive packet of the current draw context to carry it.
#include <cstring>

#include "graphics/objects/draw_command/hy_draw_command.h"
#include "graphics/objects/draw_command/hy_draw_command_table.h"
#include "graphics/objects/draw_context/hy_draw_context.h"
#include "graphics/objects/render_attr/hy_render_attr.h"
#include "graphics/objects/system/hy_error.h"
#include "graphics/objects/system/hy_system.h"

namespace {

// The copy through memcpy lets the word be read from a byte pointer of any alignment.
uint32_t Word(const uint8_t* at) {
    uint32_t v;
    std::memcpy(&v, at, 4);
    return v;
}

// The output pointer is taken by reference and moved past what was written, so successive calls in
// Convert lay the fields end to end without padding.
void Put(uint8_t*& out, const uint8_t* from, size_t bytes) {
    std::memcpy(out, from, bytes);
    out += bytes;
}

// Stores the colour in its rotated form: a caller's 0x80FF4020 is written as 0xFF402080.
void PutColour(uint8_t*& out, const uint8_t* from) {
    const uint32_t c = HyRotateColour(Word(from));
    std::memcpy(out, &c, 4);
    out += 4;
}

// Writes count vertices of the layout; answers the end.
uint8_t* Convert(HyCmdLayout layout, const uint8_t* in, int32_t count, int32_t callerSize, uint8_t* out) {
    for (int32_t i = 0; i < count; ++i, in += callerSize) {
        switch (layout) {
            case HY_CMD_XYZC:
                Put(out, in, 12);
                PutColour(out, in + 12);
                break;
            case HY_CMD_XYZCUV:
                Put(out, in, 12);
                // The caller's colour follows u and v, at byte 20, but is stored ahead of them: x,
                // y, z, u, v, colour becomes x, y, z, colour, u, v.
                PutColour(out, in + 20);
                Put(out, in + 12, 8);
                break;
            case HY_CMD_XYC:
                // Only x and y are kept. The one z that survives is the first vertex's, which
                // HyDrawCmdQueue puts in the command's depth.
                Put(out, in, 8);
                PutColour(out, in + 12);
                break;
            case HY_CMD_XYCUV:
                Put(out, in, 8);
                PutColour(out, in + 20);
                Put(out, in + 12, 8);
                break;
            case HY_CMD_XYZ:
                Put(out, in, 12);
                break;
            case HY_CMD_XY:
                Put(out, in, 8);
                break;
            case HY_CMD_PN:
                // Copies 24 bytes while the input advances by callerSize, 28 for this layout, so
                // the caller's last word is skipped.
                Put(out, in, 24);
                break;
            case HY_CMD_PNUV:
                Put(out, in, 32);
                break;
        }
    }
    return out;
}

// The open pool holds the converted vertices: opened with the bytes they
// take as the limit, so that a command that does not fit is refused.
void* StoreVertices(const HyCmdType& t, const void* vertices, int32_t count) {
    // The product is formed in 64 bits so that a huge count is refused instead of wrapping:
    // 200,000,000 vertices of 24 bytes are 4,800,000,000, above the 32-bit limit, and would wrap
    // to 505,032,704.
    const uint64_t bytes = uint64_t(count) * uint64_t(t.storedSize);
    if (bytes == 0 || bytes > 0xFFFFFFFFu) return nullptr;
    uint8_t* block = static_cast<uint8_t*>(HyFrameAllocOpen(uint32_t(bytes)));
    if (block == nullptr) return nullptr;
    uint8_t* end = Convert(t.layout, static_cast<const uint8_t*>(vertices), count, t.callerSize, block);
    // The pool is closed at the end Convert reached, which is block plus bytes only while
    // storedSize in the table equals what the layout writes. An answer of 0 counts as failure.
    if (HyFrameAllocClose(end) == 0) return nullptr;
    return block;
}

// z lies at byte 8 in both the 16-byte and the 24-byte caller layouts of the screen-space types,
// so one offset serves them all.
float FirstZ(const void* vertices) {
    float z;
    std::memcpy(&z, static_cast<const uint8_t*>(vertices) + 8, 4);
    return z;
}

}  // namespace

int HyDrawCmdQueue(int32_t type, const void* vertices, int32_t count, int32_t group, int32_t translucent) {
    const HyCmdType* t = HyCmdTypeOf(type);
    if (t == nullptr || t->form == HY_CMD_NONE) return 0;
    // The same minimum applies to both numbers: a triangle type refuses group 2 even with count 6.
    // Odd types pass their count as the group.
    if (vertices == nullptr || count < t->minimum || group < t->minimum) return 0;
    HyDrawContext* context = HyDrawContextGetCurrent();
    if (context == nullptr) return 0;
    HyDrawCommand* command = static_cast<HyDrawCommand*>(HyFrameAlloc(sizeof(HyDrawCommand)));
    if (command == nullptr) return 0;

    void* stored = nullptr;
    if (t->form == HY_CMD_NOT_IMPLEMENTED) {
        // Such a type reports the error but still goes on to take a packet, so it can answer 1
        // with null vertices.
        HyErrorHook(3, HY_ERR_NOT_IMPLEMENTED);
    } else {
        stored = StoreVertices(*t, vertices, count);
        if (stored == nullptr) return 0;
    }

    const HyRenderAttr* attr = context->CurrentAttr();
    command->vertices = stored;
    command->colour = 0;
    if (t->colour == HY_CMD_COLOUR_ATTR) command->colour = HyRotateColour(attr->commandColour);
    if (t->colour == HY_CMD_COLOUR_VERTEX) {
        // Byte 12 is the colour only in the 16-byte vertex; the types with this colour source all
        // use that size.
        command->colour = HyRotateColour(Word(static_cast<const uint8_t*>(vertices) + 12));
    }
    command->depth = t->screen ? FirstZ(vertices) : 0.0f;
    command->blendMode = attr->blendMode;
    command->texture = t->textured ? context->GetCommandTexture() : nullptr;
    command->type = type;
    command->group = group;
    command->count = count;
    command->translucent = translucent;

    // Taken last, so that no earlier refusal leaves a packet without its command. NewPrimPacket
    // can move a scratch record to per-frame memory, which is why the record pointers below come
    // from the packet and not from attr.
    HyDrawPacket* packet = context->NewPrimPacket();
    if (packet == nullptr) {
        command->vertices = nullptr;
        return 0;
    }
    // The packet shares the context's records (the context copies them
    // before its next change).
    command->attr = packet->attr;
    const bool lit = type >= 22 && type <= 25;
    command->light = lit ? packet->light : nullptr;
    command->uniforms = lit ? packet->uniforms : nullptr;
    packet->callback = HyCommandListDraw;
    packet->userData = command;
    // This replaces the flags that NewPacket copied from the attribute record; it does not add to
    // them.
    if (t->screen) packet->flags = HY_ATTR_MV_SCREEN;
    return 1;
}
