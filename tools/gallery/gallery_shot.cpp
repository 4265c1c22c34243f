// gallery_shot <display> <out.png> <width> <height>: writes the top-left
// width x height pixels of the display's root window as an RGB PNG.
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <zlib.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace {

void GalleryPutBe32(uint8_t* at, uint32_t v) {
    at[0] = uint8_t(v >> 24), at[1] = uint8_t(v >> 16), at[2] = uint8_t(v >> 8), at[3] = uint8_t(v);
}

bool GalleryChunk(FILE* f, const char* tag, const uint8_t* data, uint32_t size) {
    uint8_t head[8];
    GalleryPutBe32(head, size);
    std::memcpy(head + 4, tag, 4);
    uLong crc = crc32(0, reinterpret_cast<const Bytef*>(tag), 4);
    if (size > 0) crc = crc32(crc, data, size);
    uint8_t tail[4];
    GalleryPutBe32(tail, uint32_t(crc));
    return std::fwrite(head, 1, 8, f) == 8 && (size == 0 || std::fwrite(data, 1, size, f) == size) &&
           std::fwrite(tail, 1, 4, f) == 4;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 5) {
        std::fprintf(stderr, "usage: gallery_shot <display> <out.png> <width> <height>\n");
        return 2;
    }
    const int width = std::atoi(argv[3]), height = std::atoi(argv[4]);
    Display* display = XOpenDisplay(argv[1]);
    if (display == nullptr || width <= 0 || height <= 0) {
        std::fprintf(stderr, "gallery_shot: cannot open display %s\n", argv[1]);
        return 1;
    }
    XImage* image = XGetImage(display, DefaultRootWindow(display), 0, 0, unsigned(width), unsigned(height), AllPlanes,
                              ZPixmap);
    if (image == nullptr) {
        std::fprintf(stderr, "gallery_shot: no picture of %dx%d on %s\n", width, height, argv[1]);
        XCloseDisplay(display);
        return 1;
    }
    const size_t row = 1 + 3 * size_t(width);
    std::vector<uint8_t> raw(row * size_t(height), 0);
    for (int y = 0; y < height; ++y) {
        uint8_t* out = &raw[row * size_t(y) + 1];  // filter byte 0: none
        for (int x = 0; x < width; ++x, out += 3) {
            const unsigned long p = XGetPixel(image, x, y);
            out[0] = uint8_t(p >> 16), out[1] = uint8_t(p >> 8), out[2] = uint8_t(p);
        }
    }
    XDestroyImage(image);
    XCloseDisplay(display);
    uLongf packedSize = compressBound(uLong(raw.size()));
    std::vector<uint8_t> packed(packedSize);
    if (compress2(packed.data(), &packedSize, raw.data(), uLong(raw.size()), 9) != Z_OK) return 1;
    FILE* f = std::fopen(argv[2], "wb");
    if (f == nullptr) {
        std::fprintf(stderr, "gallery_shot: cannot write %s\n", argv[2]);
        return 1;
    }
    uint8_t header[13];
    GalleryPutBe32(header, uint32_t(width));
    GalleryPutBe32(header + 4, uint32_t(height));
    header[8] = 8, header[9] = 2, header[10] = header[11] = header[12] = 0;  // 8-bit RGB
    const bool ok = std::fwrite("\x89PNG\r\n\x1a\n", 1, 8, f) == 8 && GalleryChunk(f, "IHDR", header, 13) &&
                    GalleryChunk(f, "IDAT", packed.data(), uint32_t(packedSize)) &&
                    GalleryChunk(f, "IEND", nullptr, 0);
    if (std::fclose(f) != 0 || !ok) {
        std::fprintf(stderr, "gallery_shot: cannot write %s\n", argv[2]);
        return 1;
    }
    return 0;
}
