// Backslash-escape decoding of wide texts.
#include <cstdint>

#include "framework/text/pl_string.h"

namespace {

// One escape letter and the unit it decodes to.
struct Escape {
    PlWChar code;
    PlWChar value;
};

// Codes match by exact case, and there are no octal or hex forms, so a backslash before 0, x or N
// counts as an unknown escape.
constexpr Escape kEscapes[] = {
    {'a', 7}, {'b', 8},  {'f', 12}, {'n', 10},  {'r', 13},
    {'t', 9}, {'v', 11}, {'"', 34}, {'\'', 39}, {'\\', 92},
};

// Replacement of an escape unit, or -1 when it has none.
int32_t Lookup(PlWChar code) {
    for (const Escape& e : kEscapes) {
        if (e.code == code) return e.value;
    }
    return -1;
}

}  // namespace

// A null output only counts, so a first call can size the buffer: the returned count plus one unit
// for the terminator.
int32_t PlWcsUnescape(PlWChar* output, const PlWChar* text, int32_t length,
                      const PlWChar** errorPosition) {
    if (errorPosition != nullptr) *errorPosition = nullptr;
    int32_t count = 0;
    int32_t i = 0;
    while (text != nullptr && i < length && text[i] != 0) {
        PlWChar c = text[i];
        if (c != '\\') {
            if (output != nullptr) output[count] = c;
            ++count;
            ++i;
            continue;
        }
        if (i + 1 >= length || text[i + 1] == 0) {
            // Lone backslash at the end of the text.
            if (errorPosition != nullptr) *errorPosition = text + i;
            break;
        }
        int32_t value = Lookup(text[i + 1]);
        // With an errorPosition, an unknown escape stops the decoding and what came before is
        // kept. Without one, both units are dropped: a\qb gives ab, count 2.
        if (value >= 0) {
            if (output != nullptr) output[count] = PlWChar(value);
            ++count;
        } else if (errorPosition != nullptr) {
            *errorPosition = text + i + 1;
            break;
        }
        i += 2;
    }
    if (output != nullptr) output[count] = 0;
    return count;
}

int32_t PlWcsUnescape(PlWChar* output, const PlWChar* text, const PlWChar** errorPosition) {
    uint32_t length = text != nullptr ? PlWcsLen(text) : 0;
    // A larger length would turn negative in the cast, and the loop would then decode nothing.
    if (length > uint32_t(INT32_MAX)) length = INT32_MAX;
    return PlWcsUnescape(output, text, int32_t(length), errorPosition);
}
