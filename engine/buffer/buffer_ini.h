// The reader of "buffer.ini" with its GL side handed in, so that a fuzz
// target can record what the file would make instead of calling GL.
//
// Keywords are tried in table order against the start of each line (at most
// 1023 characters a read); every keyword but "#end" takes the text between
// the line's first two double quotes. The state (kind, id, size 256 x 256,
// shader names) carries over from section to section; "#end" makes the
// section's resource and adds it to the runtime's resource table.
#pragma once

#include <cstdint>

struct BufferIniMakers {
    // Texture sections whose width or height is below 1 or above this fail.
    int32_t maxTextureSize;
    void* (*createTexture)(int32_t width, int32_t height);
    uint32_t (*createShader)(const char* vertexName, const char* fragmentName);
    // Deletes a resource made by the two above (kind 1 to 3 a texture, 4 a
    // program, whose handle the object word holds).
    void (*destroy)(void* object, int32_t kind);
};

// Layout sizes: "&" values scale (w1, h1), "%" values (w2, h2).
struct BufferIniScale {
    int32_t w1, h1, w2, h2;
};

// 1 when the file was read, 0 when it could not be opened.
int32_t BufferIni_Read(const char* fileName, const BufferIniScale& scale,
                       const BufferIniMakers& makers);
