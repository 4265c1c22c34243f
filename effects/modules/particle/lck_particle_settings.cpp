// Reading the particle emitters' parameter blocks.
#include "effects/modules/particle/lck_particle_settings.h"

#include <cstring>

// Turns a parameter block into LckParticleSettings by walking the type's layout. Fields the layout
// lacks keep the value out already held, so pass freshly constructed settings.
int LckParticleDecode(uint32_t type, const void* block, LckParticleSettings* out) {
    const LckParticleLayout* layout = LckParticleLayoutOf(type);
    if (layout == nullptr || block == nullptr) return 0;
    const auto* bytes = static_cast<const uint8_t*>(block);
    const auto copy = [bytes](uint16_t at, auto* field, int n) {
        std::memcpy(field, bytes + at, 4 * size_t(n));
    };
    LckParticleFields(*layout, *out, copy, copy);
    // These point into the block itself, so the block must outlive the settings.
    out->scaleKeyField = reinterpret_cast<const LckDataPtr*>(bytes + layout->scaleKeys);
    out->colourKeyField = reinterpret_cast<const LckDataPtr*>(bytes + layout->colourKeys);
    uint32_t word;
    std::memcpy(&word, bytes + layout->velocityAngle, 4);
    // Type 101's rotation modes 2 and 3 up; the others' words 1 and 2 up.
    if (type == 101) word = word < 2 ? 0 : word - 1;
    // Type 101's word 3 became 2 above and gives PIECEWISE, as word 2 does for the others.
    out->velocityAngle = word == 0   ? LCK_VELOCITY_ANGLE_NONE
                         : word == 1 ? LCK_VELOCITY_ANGLE_EXACT
                                     : LCK_VELOCITY_ANGLE_PIECEWISE;
    return 1;
}
