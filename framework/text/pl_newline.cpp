// Line-ending statistics and conversion for narrow and wide texts.
//
// The text is read up to its given length or a zero unit, whichever comes
// first, so the converted size and the conversion always agree and neither
// reads past the length the caller gave.
#include <cstdint>

#include "framework/text/pl_string.h"

namespace {

constexpr int kCR = 13;
constexpr int kLF = 10;

struct RawCounts {
    int32_t cr = 0;     // every carriage return
    int32_t lf = 0;     // every line feed
    int32_t pairs = 0;  // carriage return directly followed by a line feed
};

template <typename Unit>
RawCounts CountRaw(const Unit* text, int32_t length) {
    RawCounts n;
    for (int32_t i = 0; i < length && text[i] != 0; ++i) {
        if (text[i] == kCR) {
            ++n.cr;
            if (i + 1 < length && text[i + 1] == kLF) ++n.pairs;
        } else if (text[i] == kLF) {
            ++n.lf;
        }
    }
    return n;
}

template <typename Unit>
void CountNewlines(int32_t counts[PL_NEWLINE_COUNTS], const Unit* text, int32_t length) {
    for (int i = 0; i < PL_NEWLINE_COUNTS; ++i) counts[i] = 0;
    if (text == nullptr || length <= 0) return;
    RawCounts n = CountRaw(text, length);
    counts[PL_NEWLINE_COUNT_CR] = n.cr - n.pairs;
    counts[PL_NEWLINE_COUNT_LF] = n.lf - n.pairs;
    counts[PL_NEWLINE_COUNT_CRLF] = n.pairs;
    counts[PL_NEWLINE_COUNT_TOTAL] = (n.cr - n.pairs) + (n.lf - n.pairs) + n.pairs;
}

// Units, terminator included; 0 for bad arguments or a size beyond 32 bits.
template <typename Unit>
int64_t NewlineUnits(int32_t style, const Unit* text, int32_t length) {
    if (text == nullptr || length <= 0 || style > PL_NEWLINE_CRLF) return 0;
    int32_t counts[PL_NEWLINE_COUNTS];
    CountNewlines(counts, text, length);
    int64_t size = int64_t(length) + 1;
    if (counts[PL_NEWLINE_COUNT_TOTAL] == 0 || style < 0) return size;
    if (style == PL_NEWLINE_CRLF) {
        size += counts[PL_NEWLINE_COUNT_CR] + counts[PL_NEWLINE_COUNT_LF];
    } else {
        size -= counts[PL_NEWLINE_COUNT_CRLF];
    }
    return size;
}

template <typename Unit>
int32_t ConvertNewlines(Unit* output, int32_t style, const Unit* text, int32_t length) {
    if (output == nullptr || text == nullptr || length <= 0 || style > PL_NEWLINE_CRLF) return 0;
    int32_t written = 0;
    for (int32_t i = 0; i < length && text[i] != 0; ++i) {
        Unit c = text[i];
        if (style < 0 || (c != kCR && c != kLF)) {
            output[written++] = c;
            continue;
        }
        if (c == kCR && i + 1 < length && text[i + 1] == kLF) ++i;
        if (style != PL_NEWLINE_LF) output[written++] = Unit(kCR);
        if (style != PL_NEWLINE_CR) output[written++] = Unit(kLF);
    }
    output[written++] = 0;
    return written;
}

int32_t Fit32(int64_t value) { return value > INT32_MAX ? 0 : int32_t(value); }

}  // namespace

void PlStrCountNewlines(int32_t counts[PL_NEWLINE_COUNTS], const char* text, int32_t length) {
    CountNewlines(counts, reinterpret_cast<const unsigned char*>(text), length);
}

void PlWcsCountNewlines(int32_t counts[PL_NEWLINE_COUNTS], const PlWChar* text, int32_t length) {
    CountNewlines(counts, text, length);
}

int32_t PlStrNewlineSize(int32_t style, const char* text, int32_t length) {
    return Fit32(NewlineUnits(style, text, length));
}

int32_t PlWcsNewlineSize(int32_t style, const PlWChar* text, int32_t length) {
    return Fit32(NewlineUnits(style, text, length) * 2);
}

int32_t PlStrConvertNewlines(char* output, int32_t style, const char* text, int32_t length) {
    return ConvertNewlines(output, style, text, length);
}

int32_t PlWcsConvertNewlines(PlWChar* output, int32_t style, const PlWChar* text, int32_t length) {
    return Fit32(int64_t(ConvertNewlines(output, style, text, length)) * 2);
}
