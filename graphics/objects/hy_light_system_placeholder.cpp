// Stands in for the object layer's light system until it is built: there are
// no light records to switch, and a set holds no lights.
#include "graphics/objects/hy_light_system_placeholder.h"

#include <cstring>

void HyLightSet::Reset() {
    std::memset(this, 0, sizeof *this);
    enableMask = 0x3FF;
}

void HyLightSet::AssignSlots() {}

void HyLightSet::Load(const QvMatrix*, uint32_t) const {}

void HyLightSet::UpdateEnables(uint32_t) const {}

int HyLightSystemInit() { return 1; }

int HyLightSystemEnd() { return 1; }
