// The flat-view rule of tests/support/flat_view.h on what standard input
// gives, for the outside player's test to compare with its own:
//   "picture W H\n" then W*H*3 bytes (RGB, rows from the top) -> "share r g b flat"
//   "middle W H X Y\n" -> "1" when (X, Y) stands in the window's middle, else "0"
//   "shows W H X Y\n" -> "1" when a target traced at (X, Y) shows, else "0"
#include <cstdio>
#include <cstring>
#include <vector>

#include "tests/support/flat_view.h"

int main() {
    char what[16];
    int width = 0, height = 0;
    while (std::scanf("%15s %d %d", what, &width, &height) == 3) {
        if (std::strcmp(what, "middle") == 0 || std::strcmp(what, "shows") == 0) {
            double x = 0, y = 0;
            if (std::scanf("%lf %lf", &x, &y) != 2) return 1;
            const bool in = what[0] == 'm' ? FlatView::InMiddle(x, y, width, height) : FlatView::Shows(x, y, width, height);
            std::printf("%d\n", in ? 1 : 0);
            continue;
        }
        if (std::strcmp(what, "picture") != 0 || width <= 0 || height <= 0 || width > 8192 || height > 8192 ||
            std::getchar() != '\n')
            return 1;
        std::vector<uint8_t> rgb(size_t(width) * size_t(height) * 3);
        if (std::fread(rgb.data(), 1, rgb.size(), stdin) != rgb.size()) return 1;
        const FlatView::Result r = FlatView::Measure(rgb, width, height);
        std::printf("%.9f %d %d %d %d\n", r.share, r.colour[0], r.colour[1], r.colour[2], FlatView::IsFlat(r) ? 1 : 0);
    }
    return 0;
}
