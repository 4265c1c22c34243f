// The runtime's directory texture loader: DDS files named by descriptors,
// read from the texture directory into GL textures with the descriptor's
// filtering.
#pragma once

#include <cstdint>

#include "graphics/lib/view/qv_tex_list.h"

constexpr uint32_t LCK_TEX_PRELOADED = 0x100;       // nothing is read: the words are taken
constexpr uint32_t LCK_TEX_DEFAULT_FILTER = 0x200;  // filter and magnification 0
constexpr uint32_t LCK_TEX_TAKE_WORD1 = 0x400;
constexpr uint32_t LCK_TEX_TAKE_WORD2 = 0x800;

struct LckTexDesc {
    uint32_t flags;
    const char* fileName;
    // 0 nearest; 1, 6, 9, 12 linear; 2 nearest-mipmap-nearest; 3
    // nearest-mipmap-linear; 4, 7, 10, 13 linear-mipmap-nearest; 5, 8, 11, 14
    // linear-mipmap-linear; above 14 nearest. Anisotropy 2 for 6-8, 4 for
    // 9-11, 8 for 12-14, else 1.
    uint16_t filter;
    uint16_t magnification;  // 1 linear, else nearest
    uint32_t word1, word2;   // passed through to the entry
};

// {GL texture name, word 1, word 2, word 3}: a texture-list entry.
using LckTexEntry = QvTexListEntry;

struct LckTexDescList {
    int32_t count;
    const LckTexDesc* descs;
};

// Sets the texture directory (at most 287 characters): 1, or 0 with the old
// one kept.
int LckSetTextureDir(const char* path);
const char* LckGetTextureDir();

// Preloaded: the entry's words 1 and 2 from the descriptor, word 3 0, the
// name untouched. Otherwise texture directory + file name (at most 256
// characters) is read whole and uploaded (LckDdsUpload) into a new texture;
// words 1 and 2 = the descriptor's under flags 0x400 and 0x800, else 0, word
// 3 0. 1, or -1 with every file closed and block freed (and no texture left
// for a refused image).
int32_t LckLoadTexture(LckTexEntry* out, const LckTexDesc* desc);
// Every descriptor into the list's entries in order: 1, or -1 at the first
// failure or when the list has fewer entries than descriptors.
int32_t LckLoadTextures(QvTexList* list, const LckTexDescList* descs);
