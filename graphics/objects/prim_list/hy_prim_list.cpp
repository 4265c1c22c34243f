// The open-list state, the list set-up calls and the batches.
#include "graphics/objects/prim_list/hy_prim_list.h"

#include <cstring>

#include "graphics/objects/draw_command/hy_draw_command.h"
#include "graphics/objects/draw_context/hy_draw_context.h"
#include "graphics/objects/prim_list/hy_prim_list_records.h"
#include "graphics/objects/render_attr/hy_render_attr.h"
#include "graphics/objects/system/hy_error.h"
#include "graphics/objects/system/hy_system.h"
#include "graphics/objects/texture/hy_texture.h"

namespace {

// Builds a list of vertex batches and hands it to a packet of the current draw context, to be
// drawn later by HyPrimListDraw. HyPrimBegin takes the packet, hangs a fresh header on it and
// records both in g_list, the state that the other calls work on. The set-up calls change the
// header's running settings, and adding a batch copies those settings with the converted vertices,
// so a setting must be made before the batches it is meant for. HyPrimEnd marks the header closed,
// without which the draw passes the list over.
constexpr int32_t kErrReentered = 102;
constexpr int32_t kErrMissing = 104;

// ownAttr stays null until a mode is first written, which is how PacketAttr tells a shared record
// from a private one.
struct OpenList {
    int32_t open = 0;
    HyPrimHeader* header = nullptr;
    HyPrimBatch* batch = nullptr;
    HyDrawPacket* packet = nullptr;
    HyRenderAttr* ownAttr = nullptr;  // the packet's private attribute record
};

OpenList g_list;

// The gate of the set-up calls: they stop with 0 when it answers null, so none of them touches a
// header outside Begin and End.
HyPrimHeader* Open() {
    if (g_list.open == 0) {
        HyErrorHook(3, kErrMissing);
        return nullptr;
    }
    return g_list.header;
}

// Both counts start at 0 and the locations at -1, which GL uniform calls silently ignore.
void DefaultParams(HyPrimParams* p) {
    p->program = -1;
    p->samplerLocation = -1;
    p->intCount = 0;
    for (int i = 0; i < 4; ++i) p->intLocations[i] = -1, p->intValues[i] = -1;
    p->floatCount = 0;
    for (int i = 0; i < 32; ++i) p->floatLocations[i] = -1, p->floatValues[i] = -1.0f;
}

// The packet's attribute record made its own before a mode is written.
HyRenderAttr* PacketAttr() {
    // One copy serves the whole list; a second copy would be made from the first for nothing.
    if (g_list.ownAttr != nullptr) return g_list.ownAttr;
    HyDrawPacket* packet = g_list.packet;
    if (packet == nullptr || packet->attr == nullptr) return nullptr;
    HyRenderAttr* copy = static_cast<HyRenderAttr*>(HyFrameAlloc(sizeof(HyRenderAttr)));
    if (copy == nullptr) return nullptr;
    *copy = *packet->attr;
    // The context still refers to the old record, so mode changes must go to the copy or they
    // would leak into other packets.
    packet->attr = copy;
    g_list.ownAttr = copy;
    return copy;
}

// A batch to fill: the current one while it has no vertices, else a new one
// linked after it.
HyPrimBatch* BatchToFill(HyPrimHeader* header) {
    HyPrimBatch* current = g_list.batch;
    // A null vertices pointer means that an earlier add had no vertices or failed to store them.
    // That batch is already linked, so it is filled again instead of leaving a gap in the chain.
    if (current != nullptr && current->vertices == nullptr) return current;
    HyPrimBatch* batch = static_cast<HyPrimBatch*>(HyFrameAlloc(sizeof(HyPrimBatch)));
    if (batch == nullptr) return nullptr;
    batch->vertices = nullptr;
    batch->count = 0;
    batch->perPrimitive = 0;
    batch->next = nullptr;
    if (current != nullptr) current->next = batch;
    else header->first = batch;
    g_list.batch = batch;
    return batch;
}

// Shared body of both add calls; the stored record type and its converter differ. A count that is
// not a multiple of perPrimitive is accepted, but the draw's integer division drops the rest: 10
// vertices at 4 each give 2 quads.
template <typename Caller, typename Stored>
int AddBatch(const Caller* vertices, int32_t count, int32_t perPrimitive, const QvMatrix* matrix, int32_t textured,
             void (*convert)(Stored*, const Caller&)) {
    HyPrimHeader* header = Open();
    if (header == nullptr) return 0;
    // The draw divides by the vertices per primitive.
    if (vertices == nullptr || count < 0 || perPrimitive < 1) return 0;
    HyPrimBatch* batch = BatchToFill(header);
    if (batch == nullptr) return 0;
    // A snapshot: later set-up calls leave this batch as it is.
    batch->settings = header->settings;
    batch->count = count;
    batch->perPrimitive = perPrimitive;
    batch->textured = textured;
    batch->matrix = matrix != nullptr ? *matrix : QvMatrix(kQvMtxIdentity);
    if (count == 0) return 1;  // nothing to store: the batch stays reusable
    // Computed in 64 bits because the allocator takes 32: 268435456 records of 16 bytes are
    // 4294967296 bytes, which would wrap to 0.
    const uint64_t bytes = uint64_t(count) * sizeof(Stored);
    Stored* out = bytes <= 0xFFFFFFFFu ? static_cast<Stored*>(HyFrameAllocOpen(uint32_t(bytes))) : nullptr;
    if (out == nullptr) {
        batch->count = 0;
        batch->perPrimitive = 0;
        return 0;
    }
    for (int32_t i = 0; i < count; ++i) convert(&out[i], vertices[i]);
    // The block is closed at the end of the written records; if that fails, the pointer is not
    // published and the batch stays reusable.
    if (HyFrameAllocClose(out + count) == 0) {
        batch->count = 0;
        batch->perPrimitive = 0;
        return 0;
    }
    // Set last, since a non-null pointer is what makes the batch count as filled, both here and in
    // the draw.
    batch->vertices = out;
    return 1;
}

// Moves the colour ahead of u and v, so that both stored records begin with x, y, z, colour, and
// turns 0xAARRGGBB into the red-first order the draw reads: 0x80FF0000 becomes 0xFF000080.
void ConvertTextured(HyPrimStoredVertex* out, const HyPrimVertex& in) {
    *out = {in.x, in.y, in.z, HyRotateColour(in.colour), in.u, in.v};
}

void ConvertColoured(HyPrimStoredColorVertex* out, const HyPrimColorVertex& in) {
    *out = {in.x, in.y, in.z, HyRotateColour(in.colour)};
}

}  // namespace

int HyPrimBegin() {
    if (g_list.open != 0) {
        HyErrorHook(3, kErrReentered);
        return 0;
    }
    HyDrawContext* context = HyDrawContextGetCurrent();
    HyDrawPacket* packet = context != nullptr ? context->NewPrimPacket() : nullptr;
    if (packet == nullptr) return 0;
    HyPrimHeader* header = static_cast<HyPrimHeader*>(HyFrameAlloc(sizeof(HyPrimHeader)));
    if (header == nullptr) {
        // Without a header there is nothing to draw, so the packet is left with no callback.
        packet->callback = nullptr;
        packet->userData = nullptr;
        return 0;
    }
    packet->callback = HyPrimListDraw;
    packet->userData = header;
    // The packet shares the context's record: the context copies it before
    // its next change.
    const HyRenderAttr* attr = packet->attr;
    header->closed = 0;
    header->first = nullptr;
    HyPrimSettings& s = header->settings;
    s.mainTexture = nullptr;
    for (HyTexUnit*& slot : s.slots) slot = nullptr;
    // With -1 the slot loops of the draw run zero times.
    s.slotCount = -1;
    // No case of the draw's switch handles 25, so a batch added before HyPrimSetType reports an
    // error when drawn.
    s.type = 25;
    s.translucent = 0;
    s.modeA = attr != nullptr ? attr->blendMode : 3;
    // secondMode packs modeB in bits 3 to 5 and modeC in bits 0 to 2: 0x2A gives modeB 5 and modeC
    // 2.
    s.modeB = attr != nullptr ? (attr->secondMode >> 3) & 7 : 0;
    s.modeC = attr != nullptr ? attr->secondMode & 7 : 0;
    DefaultParams(&s.params);
    // Reached after both allocations succeeded, so a failed begin leaves no list open.
    g_list = {1, header, nullptr, packet, nullptr};
    return 1;
}

int HyPrimEnd() {
    HyPrimHeader* header = Open();
    if (header == nullptr) return 0;
    header->closed = 1;
    // The header stays reachable through the packet's userData.
    g_list = {};
    return 1;
}

int HyPrimSetType(int32_t type, int32_t translucent) {
    HyPrimHeader* header = Open();
    if (header == nullptr) return 0;
    header->settings.type = type;
    header->settings.translucent = translucent;
    return 1;
}

int HyPrimSetTexture(HyTexSurface* texture) {
    HyPrimHeader* header = Open();
    if (header == nullptr) return 0;
    header->settings.mainTexture = texture != nullptr ? texture->GetUnit() : nullptr;
    return 1;
}

int HyPrimSetTextureFromList(HyTexture* texture, int32_t n) {
    HyPrimHeader* header = Open();
    if (header == nullptr) return 0;
    // A bad index keeps the texture set before.
    if (texture == nullptr || n < 0 || n >= texture->GetCount()) return 0;
    header->settings.mainTexture = texture->GetUnit(n);
    return 1;
}

int HyPrimSetTextureN(HyTexSurface* texture, int32_t n) {
    HyPrimHeader* header = Open();
    if (header == nullptr) return 0;
    if (n >= 0 && n < 8) header->settings.slots[n] = texture != nullptr ? texture->GetUnit() : nullptr;
    return 1;
}

int HyPrimSetTexStage(int32_t n) {
    HyPrimHeader* header = Open();
    if (header == nullptr) return 0;
    // The count is an upper bound for binding: 2 binds slots 0 and 1, and does so for odd types.
    header->settings.slotCount = (n >= 0 && n <= 7) ? n : 0;
    return 1;
}

int HyPrimSetModeA(int32_t mode) {
    HyPrimHeader* header = Open();
    if (header == nullptr) return 0;
    HyRenderAttr* attr = PacketAttr();
    // Checked before the settings are written, so that a failed copy leaves header and packet in
    // agreement.
    if (attr == nullptr) return 0;
    header->settings.modeA = mode;
    attr->blendMode = uint8_t(mode);
    return 1;
}

int HyPrimSetModeB(int32_t bits) {
    HyPrimHeader* header = Open();
    if (header == nullptr) return 0;
    HyRenderAttr* attr = PacketAttr();
    if (attr == nullptr) return 0;
    header->settings.modeB = bits;
    // Replaces bits 3 to 5 and keeps the rest: 0x2A with bits 2 becomes 0x12.
    attr->secondMode = uint8_t((attr->secondMode & ~0x38) | ((bits & 7) << 3));
    return 1;
}

int HyPrimSetModeC(int32_t choice) {
    HyPrimHeader* header = Open();
    if (header == nullptr) return 0;
    HyRenderAttr* attr = PacketAttr();
    if (attr == nullptr) return 0;
    header->settings.modeC = choice;
    attr->secondMode = uint8_t((attr->secondMode & ~0x07) | (choice & 7));
    return 1;
}

int HyPrimSetParams(const HyPrimParams* block) {
    HyPrimHeader* header = Open();
    if (header == nullptr || block == nullptr) return 0;
    // Copied whole, so the caller may reuse its block at once.
    header->settings.params = *block;
    return 1;
}

int HyPrimAddBatch(const HyPrimVertex* vertices, int32_t count, int32_t perPrimitive, const QvMatrix* matrix) {
    return AddBatch<HyPrimVertex, HyPrimStoredVertex>(vertices, count, perPrimitive, matrix, 1, ConvertTextured);
}

int HyPrimAddBatchColor(const HyPrimColorVertex* vertices, int32_t count, int32_t perPrimitive,
                        const QvMatrix* matrix) {
    return AddBatch<HyPrimColorVertex, HyPrimStoredColorVertex>(vertices, count, perPrimitive, matrix, 0,
                                                                ConvertColoured);
}

// A list still open here keeps closed at 0 and is therefore not drawn.
void HyPrimSystemReset() { g_list = {}; }

int HyPrimIsOpen() { return g_list.open; }
