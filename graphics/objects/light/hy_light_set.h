// The light-set record every draw context carries and copies on write, and
// the light system's start, end and switch-off: an ambient light and eight
// lights with an enable mask, numbered into GL light records 3 to 10 and
// loaded into the GL state cache when a packet with the set is drawn.
#pragma once

#include <cstdint>

#include "graphics/lib/math/qv_matrix.h"

class HyLight;

// 19 words, plain data.
struct HyLightSet {
    // Bit 0 enables the ambient light, bits 2 to 9 lights 0 to 7.
    uint32_t enableMask;
    HyLight* ambient;
    uintptr_t reserved;  // written, never loaded
    HyLight* lights[8];
    int32_t slots[8];  // GL light record of each light

    // All zeros with mask 0x3FF.
    void Reset();
    void SetAmbientLight(HyLight* light) { ambient = light; }
    void SetReservedLight(uintptr_t word) { reserved = word; }
    // Stores light n (0 to 7) and prepares its record type by kind; kinds 2,
    // 4 and 6 first get the fixed black specular colour.
    void SetLight(int32_t n, HyLight* light);
    // Numbers the positioned lights (kinds 2 to 7) from 3 up in order; other
    // entries keep their number.
    void AssignSlots();
    // Switches GL light records 1 to 10 off, then loads the enabled lights
    // of (mask AND the set's mask) under the view matrix (null: identity).
    void Load(const QvMatrix* view, uint32_t mask) const;
    // As Load, switching records on and off only.
    void UpdateEnables(uint32_t mask) const;
};

// Switches GL light records 1 to 10 off; 1.
int HyLightSystemInit();
// 1.
int HyLightSystemEnd();
// Switches GL light records 1 to 10 off (record 0 stays).
void HyLightDisableAll();
