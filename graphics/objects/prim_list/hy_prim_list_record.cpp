// A primitive list's contents for the frame record.
#include "graphics/objects/draw_context/hy_draw_packet.h"
#include "graphics/objects/draw_context/hy_frame_record.h"
#include "graphics/objects/prim_list/hy_prim_list.h"
#include "graphics/objects/prim_list/hy_prim_list_records.h"

// The settings enter the record whole through one AddValue, so padding would bring in bytes that
// no field sets.
static_assert(sizeof(HyPrimSettings) == 9 * sizeof(void*) + 6 * 4 + sizeof(HyPrimParams),
              "HyPrimSettings has no padding: its bytes are its values");

int HyPrimListRecord(const HyDrawPacket* packet, HyFrameRecord* record) {
    const auto* header = static_cast<const HyPrimHeader*>(packet->userData);
    // A list still open counts as having no contents: nothing is added and the answer is 0.
    if (header == nullptr || header->closed == 0) return 0;
    for (const HyPrimBatch* b = header->first; b != nullptr; b = b->next) {
        record->AddValue(b->count);
        record->AddValue(b->perPrimitive);
        record->AddValue(b->textured);
        record->AddValue(b->matrix);
        record->AddValue(b->settings);
        const bool stored = b->vertices != nullptr && b->count > 0;
        // The flag precedes the vertices, so a batch with none still leaves its mark in the
        // sequence.
        record->AddValue(stored);
        if (stored) {
            // Four textured vertices of 24 bytes add 96 bytes, four coloured ones of 16 add 64.
            const size_t size = b->textured != 0 ? sizeof(HyPrimStoredVertex) : sizeof(HyPrimStoredColorVertex);
            record->Add(b->vertices, size * size_t(b->count));
        }
    }
    record->AddValue(int32_t(-1));  // the list's end
    return 1;
}
