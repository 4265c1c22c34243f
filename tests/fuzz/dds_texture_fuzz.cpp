// DDS headers, texture containers and "BTTH" tables on arbitrary bytes (parse
// and size only, no GL). Every level the parser accepts is touched end to
// end, so that a level reaching past the input shows as an overflow.
#include <cstddef>
#include <cstdint>

#include "graphics/objects/texture/hy_dds.h"
#include "graphics/objects/texture/hy_tex_container.h"

namespace {

volatile uint8_t g_sink;

void TouchImage(const uint8_t* image, uint32_t size) {
    HyDdsInfo info;
    if (HyDdsParseHeader(image, size, &info) == 0) return;
    if (HyDdsImageSize(image, size) != info.imageSize) __builtin_trap();
    HyDdsLevelWalk walk(info);
    HyDdsLevel level;
    while (walk.Next(&level)) {
        if (level.bytes == 0) continue;
        g_sink = image[level.offset];
        g_sink = image[level.offset + level.bytes - 1];
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size > 0xFFFFFFFFu) return 0;
    const uint32_t n = uint32_t(size);
    TouchImage(data, n);

    // A container: its images one after another, as a texture reads them.
    int32_t count = 1;
    const uint8_t* chunk = data;
    uint32_t rest = n;
    if (HyTexTagIs(data, n, "PVMH") || HyTexTagIs(data, n, "DDM ") || HyTexTagIs(data, n, "GBIX")) {
        if (!HyTexTagIs(data, n, "GBIX")) count = HyTexMultiImageCount(data, n);
        uint32_t extent = 0;
        chunk = HyTexFindImageChunk(data, n, &extent);
        if (chunk != nullptr && (extent > n - uint32_t(chunk - data))) __builtin_trap();
        rest = chunk != nullptr ? n - uint32_t(chunk - data) : 0;
    }
    for (int32_t i = 0; i < count && chunk != nullptr && i < 4096; ++i) {
        uint32_t available = 0;
        const uint8_t* image = HyTexFindDds(chunk, rest, &available);
        if (image != nullptr) TouchImage(image, available);
        chunk = HyTexNextChunk(chunk, rest, &rest);
    }

    uint32_t entries = 0;
    const uint8_t* table = nullptr;
    if (HyTexListTable(data, n, &entries, &table)) {
        for (uint32_t i = 0; i < entries; ++i) g_sink = uint8_t(HyTexListEntry(table, i));
    }
    return 0;
}
