// The wide-text escape decoder and the number parsers on arbitrary units: the
// first byte picks the base and the counts, the rest is the text (UTF-16
// units, little-endian). Decoding never writes past length + 1 units; numbers
// written back parse to the same value.
#include <cstdint>
#include <cstring>
#include <vector>

#include "framework/text/pl_format.h"
#include "framework/text/pl_string.h"

namespace {

void Require(bool ok) {
    if (!ok) __builtin_trap();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 1) return 0;
    const uint8_t mode = data[0];
    const size_t units = (size - 1) / 2;
    // The text in a buffer of its exact size plus the terminator.
    std::vector<PlWChar> text(units + 1, 0);
    std::memcpy(text.data(), data + 1, units * 2);
    const int32_t length = int32_t(units);

    // Decoding: exact output room, with and without an error position, over
    // a count and up to the terminator.
    std::vector<PlWChar> out(units + 1, 0xAAAA);
    const PlWChar* error = nullptr;
    const int32_t n = PlWcsUnescape(out.data(), text.data(), length, &error);
    Require(n >= 0 && n <= length && out[size_t(n)] == 0);
    Require(error == nullptr || (error >= text.data() && error < text.data() + units + 1));
    Require(PlWcsUnescape(nullptr, text.data(), length, nullptr) <= length);
    const int32_t all = PlWcsUnescape(out.data(), text.data(), nullptr);
    Require(all >= 0 && all <= length);
    const int32_t part = PlWcsUnescape(out.data(), text.data(), mode % 8, &error);
    Require(part >= 0 && part <= 8);

    // Parsing with every kind of base and count, then writing the value back.
    const int32_t base = int32_t(mode % 40);
    const uint32_t count = mode >> 3;
    const int32_t value = PlWcsToInt(text.data(), base);
    PlWcsToInt(text.data(), count, base);
    PlWcsToFloat(text.data());
    const float f = PlWcsToFloat(text.data(), count);
    PlWChar digits[40];
    if (base >= 2 && base <= 36 && PlWcsFromInt(value, digits, 40, base) != nullptr) {
        Require(base != 10 || PlWcsToInt(digits, 10) == value);
    }
    PlWcsFromUInt(uint32_t(value), digits, 1 + mode % 40, base);
    PlWChar fixed[24];
    PlWcsFromFloat(f, 1 + mode % 23, fixed);
    return 0;
}
