// The runtime's directory texture loader.
#include "effects/runtime/reader/lck_texture_load.h"

#include <GL/gl.h>
#include <GL/glext.h>

#include <cstdio>
#include <cstdlib>

#include "effects/runtime/reader/lck_dds_upload.h"
#include "effects/runtime/reader/lck_file_read.h"

namespace {

// Loads textures named by descriptors from a settable directory into texture-list entries. Each
// file is read whole, uploaded into a new GL texture and then given the descriptor's filters while
// still bound. A preloaded descriptor skips all of that and only passes its words on. The
// directory is shared by all loads, so it must be set before the first one that reads a file.
char g_textureDir[LCK_DIR_MAX + 1] = "";

// From 6 up, the values repeat in threes (linear, linear with nearest mipmap, linear with linear
// mipmap), and AnisotropyOf gives each group its own level. Filter 10 is GL_LINEAR_MIPMAP_NEAREST
// with anisotropy 4.
GLint MinFilterOf(uint32_t filter) {
    switch (filter) {
        case 1: case 6: case 9: case 12: return GL_LINEAR;
        case 2: return GL_NEAREST_MIPMAP_NEAREST;
        case 3: return GL_NEAREST_MIPMAP_LINEAR;
        case 4: case 7: case 10: case 13: return GL_LINEAR_MIPMAP_NEAREST;
        case 5: case 8: case 11: case 14: return GL_LINEAR_MIPMAP_LINEAR;
        default: return GL_NEAREST;
    }
}

float AnisotropyOf(uint32_t filter) {
    if (filter >= 6 && filter <= 8) return 2.0f;
    if (filter >= 9 && filter <= 11) return 4.0f;
    if (filter >= 12 && filter <= 14) return 8.0f;
    return 1.0f;
}

// The file read whole; null with the file closed on any failure.
void* ReadTextureFile(const char* name, uint32_t* size) {
    char path[LCK_PATH_MAX + 1];
    if (!LckJoinPath(path, g_textureDir, name)) return nullptr;
    FILE* file = std::fopen(path, "rb");
    if (file == nullptr) return nullptr;
    void* block = LckReadOpenFile(file, size);
    std::fclose(file);
    return block;
}

}  // namespace

int LckSetTextureDir(const char* path) { return LckCopyDir(g_textureDir, path); }

const char* LckGetTextureDir() { return g_textureDir; }

int32_t LckLoadTexture(LckTexEntry* out, const LckTexDesc* desc) {
    if (out == nullptr || desc == nullptr) return -1;
    // Returns before any GL call, so the entry keeps the texture name it already holds.
    if ((desc->flags & LCK_TEX_PRELOADED) != 0) {
        out->words[0] = desc->word1;
        out->words[1] = desc->word2;
        out->words[2] = 0;
        return 1;
    }
    uint32_t size = 0;
    void* block = ReadTextureFile(desc->fileName, &size);
    if (block == nullptr) return -1;
    GLuint name = 0;
    glGenTextures(1, &name);
    glBindTexture(GL_TEXTURE_2D, name);
    const int32_t levels = LckDdsUpload(block, size, nullptr, nullptr);
    // GL has copied the pixels by the time the upload returns, so the block can go on either
    // outcome.
    std::free(block);
    // The entry has not been written yet, so a refused image leaves it as it was.
    if (levels == -1) {
        glDeleteTextures(1, &name);
        return -1;
    }
    out->name = name;
    const bool defaults = (desc->flags & LCK_TEX_DEFAULT_FILTER) != 0;
    // Zero for both selects nearest filtering and anisotropy 1, whatever the descriptor holds.
    const uint32_t filter = defaults ? 0 : desc->filter;
    const uint32_t magnification = defaults ? 0 : desc->magnification;
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, MinFilterOf(filter));
    glTexParameterf(GL_TEXTURE_2D, GL_TEXTURE_MAX_ANISOTROPY_EXT, AnisotropyOf(filter));
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, magnification == 1 ? GL_LINEAR : GL_NEAREST);
    out->words[1] = (desc->flags & LCK_TEX_TAKE_WORD2) != 0 ? desc->word2 : 0;
    out->words[0] = (desc->flags & LCK_TEX_TAKE_WORD1) != 0 ? desc->word1 : 0;
    out->words[2] = 0;
    return 1;
}

int32_t LckLoadTextures(QvTexList* list, const LckTexDescList* descs) {
    if (list == nullptr || descs == nullptr || descs->count < 0 || list->count < descs->count) {
        return -1;
    }
    LckTexEntry* entries = qvTexListEntries(list);
    for (int32_t i = 0; i < descs->count; ++i) {
        // Entries before the failing one stay filled and keep their textures; later ones are not
        // touched.
        if (LckLoadTexture(&entries[i], &descs->descs[i]) != 1) return -1;
    }
    return 1;
}
