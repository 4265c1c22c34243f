/*
 * Computes the bomb's and hostages' boxes from an index and paints the timer's digit texture. The
 * collider lookup returns the same boxes as the per-piece functions, so moving a piece there moves
 * its collider too.
 */
#include "tools/formats/sample_mission_gimmicks.h"

#include "tools/formats/dds_writer.h"

SampleBox SampleBombBodyBox() { return {{-40.0f, 0.0f, -10.0f}, {40.0f, 60.0f, 0.0f}}; }

SampleBox SampleBombPartBox(int part) {
    // Part 4 is column 1, row 1: x from -8 to 8, y from 18 to 28.
    const float x = -30.0f + 22.0f * float(part % 3), y = 4.0f + 14.0f * float(part / 3);
    return {{x, y, 0.0f}, {x + 16.0f, y + 10.0f, 4.0f}};
}

SampleBox SampleBombDetonatorBox() { return {{-10.0f, 50.0f, 0.0f}, {10.0f, 58.0f, 4.0f}}; }

SampleBox SampleBombTimerBox(int cell) {
    const float x = -30.0f + 12.0f * float(cell);
    return {{x, 62.0f, -4.0f}, {x + 10.0f, 74.0f, 0.0f}};
}

// Items 640..642 are parts 0..2 and 634..639 are parts 3..8, so 636 gives part 5. For another
// item, out is left untouched.
bool SampleBombColliderBox(int32_t item, SampleBox* out) {
    if (item == 643) *out = SampleBombBodyBox();
    else if (item == 633) *out = SampleBombDetonatorBox();
    else if (item >= 640 && item <= 642) *out = SampleBombPartBox(item - 640);
    else if (item >= 634 && item <= 639) *out = SampleBombPartBox(3 + item - 634);
    else return false;
    return true;
}

SampleBox SampleHostageBox(int hostage) {
    const float x = -90.0f + 30.0f * float(hostage);
    return {{x - 8.0f, 0.0f, -8.0f}, {x + 8.0f, 30.0f, 8.0f}};
}

uint32_t SampleBombDigitColour(int digit) {
    // Ten hues apart at any brightness.
    static constexpr uint32_t kColours[10] = {0xFF0000, 0x00FF00, 0x0000FF, 0xFFFF00, 0xFF00FF,
                                              0x00FFFF, 0xFFFFFF, 0xFF8000, 0x0080FF, 0x80FF00};
    // The second modulo keeps a negative digit in range: -1 gives 9.
    return kColours[((digit % 10) + 10) % 10];
}

std::vector<uint8_t> SampleBombDigitSheet() {
    DdsDesc desc;
    desc.width = 256;
    desc.height = 16;
    std::vector<uint8_t> image = DdsHeader(desc);
    for (uint32_t y = 0; y < desc.height; ++y) {
        for (uint32_t x = 0; x < desc.width; ++x) {
            const uint32_t column = x / 45, index = y / 8 * 5 + column;
            // Texel (100, 9) has column 2 and index 7, so digit 8; index 9 asks for 10, which
            // wraps to 0. Columns from x = 225 on stay black.
            const uint32_t c = column < 5 ? SampleBombDigitColour(int(index + 1)) : 0;
            image.insert(image.end(), {uint8_t(c & 0xFF), uint8_t(c >> 8 & 0xFF), uint8_t(c >> 16), 255});
        }
    }
    return image;
}
