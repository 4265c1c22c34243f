// Filter modes, their adjustment by level count, the level-size limit.
#include "graphics/objects/texture/hy_tex_filter.h"

#include <GL/gl.h>

#include "graphics/objects/system/hy_system.h"

namespace {

// Turns a filter mode into its GL minification filter and anisotropy, and swaps a mode for the one
// that suits a texture's level count, both by lookup in one constant table. The level-size limit
// is separate process-wide state that is only stored and returned here.
struct FilterRow {
    GLenum minFilter;
    float anisotropy;
    // The three columns hold modes, that is, row numbers of this same table.
    int8_t withoutLevels;
    int8_t withLevelsSwitchOn;
    int8_t withLevelsSwitchOff;
};

constexpr FilterRow kFilterTable[15] = {
    {GL_NEAREST, 1.0f, 0, 2, 2},
    {GL_LINEAR, 1.0f, 1, 5, 4},
    {GL_NEAREST_MIPMAP_NEAREST, 1.0f, 0, 2, 2},
    {GL_NEAREST_MIPMAP_LINEAR, 1.0f, 0, 3, 3},
    {GL_LINEAR_MIPMAP_NEAREST, 1.0f, 1, 4, 4},
    {GL_LINEAR_MIPMAP_LINEAR, 1.0f, 1, 5, 5},
    {GL_LINEAR, 2.0f, 6, 8, 7},
    {GL_LINEAR_MIPMAP_NEAREST, 2.0f, 6, 7, 7},
    {GL_LINEAR_MIPMAP_LINEAR, 2.0f, 6, 8, 8},
    {GL_LINEAR, 4.0f, 9, 11, 10},
    {GL_LINEAR_MIPMAP_NEAREST, 4.0f, 9, 10, 10},
    {GL_LINEAR_MIPMAP_LINEAR, 4.0f, 9, 11, 11},
    {GL_LINEAR, 8.0f, 12, 14, 13},
    {GL_LINEAR_MIPMAP_NEAREST, 8.0f, 9, 13, 13},
    {GL_LINEAR_MIPMAP_LINEAR, 8.0f, 9, 14, 14},
};

uint32_t g_levelSizeLimit = 0;

bool InTable(int32_t mode) { return mode >= 0 && mode < 15; }

}  // namespace

HyTexFilter HyTexFilterOf(int32_t mode) {
    if (!InTable(mode)) return {GL_NEAREST, 1.0f};
    return {kFilterTable[mode].minFilter, kFilterTable[mode].anisotropy};
}

int32_t HyTexAdjustFilter(int32_t mode, int32_t levelCount) {
    if (!InTable(mode)) return mode;
    const FilterRow& row = kFilterTable[mode];
    // Mode 5 on a single level becomes 1. Mode 1 on six levels becomes 5 with the filter switch on
    // and 4 with it off.
    if (levelCount < 2) return row.withoutLevels;
    return HyGetTextureFilterSwitch() != 0 ? row.withLevelsSwitchOn : row.withLevelsSwitchOff;
}

void HyTexSetLevelSizeLimit(uint32_t bytes) { g_levelSizeLimit = bytes; }
uint32_t HyTexGetLevelSizeLimit() { return g_levelSizeLimit; }
