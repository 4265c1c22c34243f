/*
 * Finds the text for a coded value by a linear search through a table.
 */
#include "sound/movie/debug/ml_sfd_code_names.h"

#include <cstdio>

const MlSfdCodeName kMlSfdFileTypeNames[4] = {
    {1, "Sofdec data (video+sound)"},
    {2, "Sofdec video (video only)"},
    {3, "Sofdec data (video only)"},
    {5, "MPEG-2 Transport Stream"},
};

// The result may point into out, so it lasts no longer than that buffer's contents.
const char* MlSfdNameOfCode(const MlSfdCodeName* names, int32_t count, int32_t value, MlSfdNameText* out) {
    for (int32_t i = 0; i < count; ++i)
        if (names[i].value == value) return names[i].name;
    std::snprintf(out->text, sizeof(out->text), "unknown(%d)", value);
    return out->text;
}
