// The object layer's debug print.
#include "graphics/objects/system/hy_debug_print.h"

#include "graphics/lib/debug/qv_debug_text.h"
#include "graphics/objects/system/hy_error.h"
#include "graphics/objects/system/hy_system.h"

namespace {

// One saved print state, in per-frame work memory.
struct SavedState {
    SavedState* previous;
    uint32_t color;
    int32_t cellWidth;
    int32_t cellHeight;
};

// The newest saved state, linked through previous to the older ones. The states live in per-frame
// memory, so the pointer must not outlast the frame; HyDebugPrintFrameBegin drops it.
SavedState* g_top = nullptr;
float g_offset[2] = {0.0f, 0.0f};
float g_scale[2] = {1.0f, 1.0f};

}  // namespace

void HyDebugPrintEnable() { qvDebugPrintEnable(); }
void HyDebugPrintDisable() { qvDebugPrintDisable(); }
int32_t HyDebugPrintIsEnabled() { return qvDebugPrintIsEnabled(); }
void HyDebugPrintSetColor(uint32_t argb) { qvDebugPrintSetColor(argb); }
uint32_t HyDebugPrintGetColor() { return qvDebugPrintGetColor(); }
void HyDebugPrintSetCellSize(int32_t n) { qvDebugPrintSetCellSize(n); }
void HyDebugPrintSetCellWidth(int32_t w) { qvDebugPrintSetCellWidth(w); }
void HyDebugPrintSetCellHeight(int32_t h) { qvDebugPrintSetCellHeight(h); }
int32_t HyDebugPrintGetCellWidth() { return qvDebugPrintGetCellWidth(); }
int32_t HyDebugPrintGetCellHeight() { return qvDebugPrintGetCellHeight(); }

void HyDebugPrintSetOffset(float x, float y) {
    g_offset[0] = x;
    g_offset[1] = y;
}

void HyDebugPrintGetOffset(float* x, float* y) {
    // Either pointer may be null when only one value is wanted.
    if (x != nullptr) *x = g_offset[0];
    if (y != nullptr) *y = g_offset[1];
}

void HyDebugPrintSetScale(float x, float y) {
    g_scale[0] = x;
    g_scale[1] = y;
}

void HyDebugPrintGetScale(float* x, float* y) {
    if (x != nullptr) *x = g_scale[0];
    if (y != nullptr) *y = g_scale[1];
}

int HyDebugPrintPush() {
    static_assert(sizeof(SavedState) <= 64, "one granule of per-frame work memory");
    // The request for 16 bytes is rounded up to a 64-byte granule, and the assertion above holds
    // SavedState to that size. A larger state would run into the next block.
    SavedState* s = static_cast<SavedState*>(HyFrameAlloc(16));
    // HyFrameAlloc has already reported its own error by now, so a failed push adds two reports
    // and leaves this one as the last.
    if (s == nullptr) {
        HyErrorHook(3, HY_ERR_DEBUG_PRINT_STACK_FAILED);
        return 0;
    }
    *s = SavedState{g_top, qvDebugPrintGetColor(), qvDebugPrintGetCellWidth(),
                    qvDebugPrintGetCellHeight()};
    g_top = s;
    return 1;
}

int HyDebugPrintPop() {
    if (g_top == nullptr) {
        HyErrorHook(3, HY_ERR_DEBUG_PRINT_UNDERFLOW);
        return 0;
    }
    // The state is unlinked and its values go back to the library. Its block is not given back: it
    // stays taken until the frame end, so pushes use up frame memory even when each is popped.
    // Offset and scale are not part of the state.
    const SavedState s = *g_top;
    g_top = s.previous;
    qvDebugPrintSetColor(s.color);
    qvDebugPrintSetCellWidth(s.cellWidth);
    qvDebugPrintSetCellHeight(s.cellHeight);
    return 1;
}

void HyDebugPrintReset() {
    g_top = nullptr;
    g_offset[0] = g_offset[1] = 0.0f;
    g_scale[0] = g_scale[1] = 1.0f;
}

// Forgetting the states does not apply them: after an unmatched push, colour and cell size stay as
// last set.
void HyDebugPrintFrameBegin() { g_top = nullptr; }

void HyDebugPrintFrameEnd(bool flushText) {
    // A leftover state is only reported; the queued text is flushed all the same.
    if (g_top != nullptr) HyErrorHook(3, HY_ERR_DEBUG_PRINT_STACK_LEFT);
    if (flushText) qvDebugPrintFlush();
}
