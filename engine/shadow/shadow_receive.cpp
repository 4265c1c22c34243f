/*
 * Decides which receiver classes cast into and receive the shadow maps. Fixed tables, indexed by
 * slot and then class, are combined with each slot's active flag, and the receiving table is
 * picked by the player code from a registered callback. The outcome is written into the flags of a
 * draw context.
 */
#include "engine/shadow/shadow_mgr.h"
#include "graphics/objects/draw_context/hy_draw_context.h"
#include "graphics/objects/render_attr/hy_render_attr.h"

namespace {

using ClassTable = int8_t[SHADOW_SLOTS][SHADOW_RECEIVER_CLASSES];

constexpr ClassTable kCasting = {{0, 0, 0, 0, 1, 1}, {0, 0, 0, 0, 0, 0}};
// First player code 0 or 8.
constexpr ClassTable kReceivingNear = {{1, 0, 1, 0, 1, 1}, {0, 0, 1, 0, 0, 0}};
// Other codes or no synchronisation block.
constexpr ClassTable kReceivingOther = {{1, 0, 0, 0, 1, 1}, {0, 0, 0, 0, 0, 0}};

ShadowPlayerCodeSource g_playerCodeSource = nullptr;

// Asked anew on each call, so a changed code counts from the next ShadowMgr_SetReceive; without a
// callback the code is -1.
const ClassTable& ReceivingTable() {
    const int32_t code = g_playerCodeSource != nullptr ? g_playerCodeSource() : -1;
    return (code == 0 || code == 8) ? kReceivingNear : kReceivingOther;
}

bool ValidClass(int32_t c) { return c >= 0 && c < SHADOW_RECEIVER_CLASSES; }

}  // namespace

void ShadowMgr_SetPlayerCodeSource(ShadowPlayerCodeSource source) { g_playerCodeSource = source; }

int ShadowMgr_IsCaster(int32_t receiverClass, int32_t slot) {
    // ShadowMgr_IsActive also answers 0 for a bad slot, which keeps the table index below in
    // range.
    if (!ValidClass(receiverClass) || ShadowMgr_IsActive(slot) == 0) return 0;
    return kCasting[slot][receiverClass];
}

void ShadowMgr_SetReceive(HyDrawContext* context, int32_t receiverClass) {
    if (context == nullptr) return;
    int32_t n = 0;
    if (ValidClass(receiverClass)) {
        const ClassTable& table = ReceivingTable();
        for (int32_t s = 0; s < SHADOW_SLOTS; ++s) {
            if (ShadowMgr_IsActive(s) != 0 && table[s][receiverClass] != 0) ++n;
        }
    }
    // Chosen by the number of receiving slots: class 2 with code 0 and both slots active gives n =
    // 2 and 0x60000. An invalid class leaves n at 0 and so gets no bits.
    const uint32_t bits = n == 1 ? SHADOW_RECEIVE_BIT : n == 2 ? SHADOW_RECEIVE_BIT * 3 : 0;
    context->WritableAttr()->SetFlags(~SHADOW_RECEIVE_FIELD, bits);
}

void ShadowMgr_ClearReceive(HyDrawContext* context) {
    if (context == nullptr) return;
    context->WritableAttr()->SetFlags(~SHADOW_RECEIVE_FIELD, 0);
}
