// gallery_shot <display> <out.png> <width> <height>: writes the top-left
// width x height pixels of the display's root window as an RGB PNG.
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "tools/formats/png_writer.h"

// Exits with 2 for a wrong argument count, 1 when a later step fails and 0 once the PNG is
// written.
int main(int argc, char** argv) {
    if (argc != 5) {
        std::fprintf(stderr, "usage: gallery_shot <display> <out.png> <width> <height>\n");
        return 2;
    }
    // Text that is not a number becomes 0 here, which the size check below rejects.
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
    std::vector<uint8_t> rgb(3 * size_t(width) * size_t(height));
    uint8_t* out = rgb.data();
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x, out += 3) {
            // Reads red from bits 16 to 23, green from 8 to 15 and blue from 0 to 7: 0xFF8040
            // gives 255, 128, 64.
            const unsigned long p = XGetPixel(image, x, y);
            out[0] = uint8_t(p >> 16), out[1] = uint8_t(p >> 8), out[2] = uint8_t(p);
        }
    }
    // The pixels are already copied into rgb, so the image and the connection can go before the
    // file is written.
    XDestroyImage(image);
    XCloseDisplay(display);
    if (!PngWriteRgb(argv[2], rgb, width, height, 9)) {
        std::fprintf(stderr, "gallery_shot: cannot write %s\n", argv[2]);
        return 1;
    }
    return 0;
}
