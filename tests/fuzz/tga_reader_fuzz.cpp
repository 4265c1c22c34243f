// The test menu's TGA reader on arbitrary bytes, read from memory. Run with
// a malloc limit (-malloc_limit_mb=64): a size the bytes cannot hold must be
// refused before anything is allocated.
#include <cstdint>
#include <cstdio>

#include "framework/core/debug.h"
#include "test/draw/tcl_texture.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    PlDebugSetFlags(0);  // the reader's messages
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    FILE* file = fmemopen(const_cast<uint8_t*>(data), size, "rb");
    if (file == nullptr) return 0;
    TCL_TEXTURE texture;
    if (TclReadTgaStream(&texture, file)) {
        // Touch the last pixel: the buffer must hold width x height pixels.
        const size_t bytes = size_t(texture.width) * size_t(texture.height) *
                             size_t(texture.bitsPerPixel / 8);
        volatile uint8_t last = texture.pixels[bytes - 1];
        (void)last;
    }
    TclFreeTexturePixels(&texture);
    std::fclose(file);
    return 0;
}
