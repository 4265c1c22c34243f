// Names of the movie layer's coded values as its diagnostics print them.
#pragma once

#include <cstdint>

struct MlSfdCodeName {
    int32_t value;
    const char* name;
};

// Room for "unknown(-2147483648)".
struct MlSfdNameText {
    char text[24];
};

// The value's name in the table, else "unknown(<value>)" in out.
template <int32_t N>
const char* MlSfdNameOf(const MlSfdCodeName (&names)[N], int32_t value, MlSfdNameText* out);
const char* MlSfdNameOfCode(const MlSfdCodeName* names, int32_t count, int32_t value, MlSfdNameText* out);

template <int32_t N>
const char* MlSfdNameOf(const MlSfdCodeName (&names)[N], int32_t value, MlSfdNameText* out) {
    return MlSfdNameOfCode(names, N, value, out);
}

// The tables the dumps and displays share.
extern const MlSfdCodeName kMlSfdFileTypeNames[4];
