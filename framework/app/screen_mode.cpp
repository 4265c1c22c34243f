/*
 * Answers size queries from one constant table and the index of the current mode. Init and Change
 * are the only writers of g_mode and both test the index first, which lets the queries index the
 * table with it unchecked. A real change also raises a flag that one later test takes and clears.
 */
#include "framework/app/screen_mode.h"

namespace {

struct ScreenModeRow {
    int32_t windowWidth, windowHeight, displayWidth, displayHeight;
};

// The row position is the mode number, so rows must not be reordered. The two sizes differ only in
// modes 0 and 9; mode 9 pairs a 1280 by 768 window with a 1280 by 960 display.
constexpr ScreenModeRow kModes[SCREEN_MODE_COUNT] = {
    {320, 240, 640, 480},     {640, 480, 640, 480},     {1280, 480, 1280, 480},
    {800, 600, 800, 600},     {1024, 768, 1024, 768},   {2048, 768, 2048, 768},
    {1280, 720, 1280, 720},   {1280, 768, 1280, 768},   {2560, 768, 2560, 768},
    {1280, 768, 1280, 960},   {1280, 1024, 1280, 1024}, {1400, 1050, 1400, 1050},
    {1360, 768, 1360, 768},   {1600, 1200, 1600, 1200}, {2048, 1536, 2048, 1536},
    {3072, 2304, 3072, 2304}, {4096, 3072, 4096, 3072},
};

int32_t g_mode = 0;
int32_t g_initialized = 0;
int32_t g_changed = 0;
int32_t g_layoutWidth = 0;

bool IsValid(int32_t mode) { return mode >= 0 && mode < SCREEN_MODE_COUNT; }

// A null output is skipped, so a caller may ask for one dimension alone.
void Store(int32_t* out, int32_t value) {
    if (out != nullptr) *out = value;
}

}  // namespace

void ScreenModeInit(int /*argc*/, char** /*argv*/, int32_t mode, int32_t layoutWidth) {
    if (IsValid(mode)) g_mode = mode;
    g_layoutWidth = layoutWidth;
    g_initialized = 1;
    g_changed = 0;
}

int32_t ScreenModeGet() { return g_mode; }

int32_t ScreenModeGetSize(int32_t* width, int32_t* height) {
    return ScreenModeGetSizeOf(width, height, g_mode);
}

int32_t ScreenModeGetSizeOf(int32_t* width, int32_t* height, int32_t mode) {
    if (!IsValid(mode)) return 0;
    Store(width, kModes[mode].windowWidth);
    Store(height, kModes[mode].windowHeight);
    return kModes[mode].windowHeight;
}

void ScreenModeGetDisplaySize(int32_t* width, int32_t* height) {
    Store(width, kModes[g_mode].displayWidth);
    Store(height, kModes[g_mode].displayHeight);
}

void ScreenModeGetVirtualSize(int32_t* width, int32_t* height) {
    const ScreenModeRow& row = kModes[g_mode];
    Store(width, g_layoutWidth);
    // Multiplying first keeps the ratio in whole numbers: layout width 640 in mode 6 gives 640 x
    // 720 / 1280 = 360.
    Store(height, int32_t(uint32_t(g_layoutWidth) * uint32_t(row.windowHeight) /
                          uint32_t(row.windowWidth)));
}

int32_t ScreenModeChange(int32_t mode) {
    // Asking for the mode already in use leaves the flag as it was.
    if (IsValid(mode) && mode != g_mode) {
        g_changed = 1;
        g_mode = mode;
    }
    return g_mode;
}

int32_t ScreenModeIsInitialized() { return g_initialized; }

int32_t ScreenModeTestAndClearChanged() {
    int32_t changed = g_changed;
    g_changed = 0;
    return changed;
}
