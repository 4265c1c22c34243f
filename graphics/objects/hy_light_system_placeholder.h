// Stands in for the object layer's light system until it is built: the
// light-set record that draw contexts carry (no lights can be made yet, so
// sets hold none and loading them switches nothing on).
#pragma once

#include <cstdint>

#include "graphics/lib/math/qv_matrix.h"

class HyLight;

// The light-set record, 19 words: enable mask (bit 0 ambient, bits 2 to 9
// lights 0 to 7), ambient light, reserved word, lights 0 to 7 and the GL
// light record numbers they occupy.
struct HyLightSet {
    uint32_t enableMask;
    HyLight* ambient;
    uintptr_t reserved;
    HyLight* lights[8];
    int32_t slots[8];

    // Clears the record with mask 0x3FF.
    void Reset();
    // Numbers the positioned lights from 3 up.
    void AssignSlots();
    // Loads the set into the GL state cache's light records under the view
    // matrix (null: identity) with the mask.
    void Load(const QvMatrix* view, uint32_t mask) const;
    // Only switches GL light records on and off by the mask.
    void UpdateEnables(uint32_t mask) const;
};

// 1.
int HyLightSystemInit();
// 1.
int HyLightSystemEnd();
