// Pieces shared by the wide formatting engine and its float conversions.
#pragma once

#include <cstdint>

#include "framework/text/pl_string.h"

// Converted text built in a bounded buffer: units past the capacity are dropped.
struct PlFormatText {
    PlWChar* units;
    uint32_t capacity;
    uint32_t length;

    void Put(PlWChar unit) {
        if (length < capacity) units[length++] = unit;
    }
};

// Writes the magnitude of a finite value for the conversion f, e, E, g or G
// (precision below 0: none given). Answers true when the value is negative.
bool PlFormatFloat(PlFormatText& text, double value, PlWChar conversion, int32_t precision);
