/*
 * Owns the two pad clients and the pointer view, and keeps the pass table's address for lookup
 * without owning it. ViewMgr_Create builds the pads and pointer and arms a countdown;
 * ViewMgr_UpdateAll refreshes the pointer and rebuilds the pads when the countdown ends. A rebuild
 * replaces the PlPad objects, so a pad pointer obtained earlier is dead after it and has to be
 * fetched again.
 */
#include "engine/view/view_mgr.h"

#include "engine/view/pointer_view.h"
#include "framework/input/pad_client.h"

namespace {

constexpr int32_t kPadPorts = 2;
constexpr int32_t kMarkedAnalogChannels = 4;
constexpr int16_t kDeadZone = 0x20;  // the high half of (word & 0xFFFF) | 0x200000
constexpr float kRepeatDelay = 30.0f;
constexpr float kRepeatInterval = 4.0f;

constexpr uint32_t Bit(int n) { return uint32_t(1) << n; }

// {first mask, second mask, output bit, 0}, ended by an all-zero row.
constexpr PlPadCombination kCombinations[] = {
    {0x50, 0, Bit(24), 0},      {0x20, 0, Bit(25), 0}, {0x400, 0x500, Bit(26), 0}, {0x800, 0xA00, Bit(27), 0},
    {1, 1, Bit(28), 0},         {2, 2, Bit(29), 0},    {4, 4, Bit(30), 0},         {8, 8, Bit(31), 0},
    {0, 0, 0, 0},
};

struct ViewTable {
    PlPad* pads[kPadPorts] = {nullptr, nullptr};
    PointerView* pointer = nullptr;
    PassViewTable* passes = nullptr;
};

ViewTable g_views;
int32_t g_rebuildCountdown = 0;

}  // namespace

void ViewMgr_RebuildPads() {
    for (int32_t port = 0; port < kPadPorts; ++port) {
        // On the first call the entry is null and the delete does nothing; later the old client is
        // gone before a new one for the same port is made.
        delete g_views.pads[port];
        PlPad* pad = new PlPad(port);
        g_views.pads[port] = pad;
        pad->SetOption(1);
        for (int32_t channel = 0; channel < kMarkedAnalogChannels; ++channel) pad->GetAnalog(channel)->deadZone = kDeadZone;
        pad->SetCombinations(kCombinations);
        pad->SetRepeatDelay(kRepeatDelay);
        pad->SetRepeatInterval(kRepeatInterval);
    }
}

void ViewMgr_Create() {
    ViewMgr_RebuildPads();
    g_rebuildCountdown = VIEW_PAD_REBUILD_FRAMES;
    if (g_views.pointer == nullptr) g_views.pointer = new PointerView{};
    // PointerView_Open overwrites the client pointer, so without this close a second
    // ViewMgr_Create would leak the mouse client.
    PointerView_Close(g_views.pointer);
    PointerView_Open(g_views.pointer);
}

void ViewMgr_Release() {
    for (PlPad*& pad : g_views.pads) {
        delete pad;
        pad = nullptr;
    }
    if (g_views.pointer != nullptr) {
        PointerView_Close(g_views.pointer);
        delete g_views.pointer;
        g_views.pointer = nullptr;
    }
    // Stops a pending countdown, so a later ViewMgr_UpdateAll does not bring the pads back.
    g_rebuildCountdown = 0;
}

void ViewMgr_UpdateAll() {
    if (g_views.pointer != nullptr) ViewMgr_UpdatePointer(g_views.pointer);
    // From 3 the count goes 2, 1, 0: the third update rebuilds, and the test for > 0 then keeps it
    // from happening again.
    if (g_rebuildCountdown > 0 && --g_rebuildCountdown == 0) ViewMgr_RebuildPads();
}

void* ViewMgr_GetPlayerView(int32_t n) {
    switch (n) {
        case VIEW_PAD0:
        case VIEW_PAD1:
            // VIEW_PAD0 and VIEW_PAD1 are 0 and 1, so n serves directly as the port index.
            return g_views.pads[n];
        case VIEW_POINTER:
            return g_views.pointer;
        case VIEW_PASS_TABLE:
            return g_views.passes;
        default:
            return nullptr;
    }
}

PointerView* ViewMgr_GetPointer() { return g_views.pointer; }

void ViewMgr_SetPassTableEntry(PassViewTable* table) { g_views.passes = table; }
