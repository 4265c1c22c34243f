// Images of the test menu (font, logo, cursor) and their TGA reader.
//
// Accepted TGA files: uncompressed (type 2) or run-length-encoded (type 10)
// true-colour, no identifier, no colour map, 24 or 32 bits per pixel; the
// image descriptor is not interpreted and rows are kept in file order. The
// reader swaps blue and red, so the pixels come out red, green, blue (alpha).
// Messages go to the framework's print, as the board's boot tools word them.
#pragma once

#include <cstdint>
#include <cstdio>

struct TCL_TEXTURE {
    uint8_t* pixels = nullptr;  // malloc'ed; freed after the upload
    int32_t bitsPerPixel = 0;   // 24 or 32
    int32_t width = 0;
    int32_t height = 0;
    uint32_t name = 0;    // OpenGL texture name, 0 while not uploaded
    uint32_t format = 0;  // GL_RGB or GL_RGBA
};

// Frees the pixel buffer (null afterwards).
void TclFreeTexturePixels(TCL_TEXTURE* texture);

// Reads the file into the record: true, or false with a message and nothing
// allocated. Sizes the file cannot hold are refused before any allocation.
bool ReadTga(TCL_TEXTURE* texture, const char* path);
// The same on an open stream (not closed here).
bool TclReadTgaStream(TCL_TEXTURE* texture, FILE* file);
