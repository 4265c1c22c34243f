// Writing the particle emitters' parameter blocks.
#include "tools/formats/particle_block_writer.h"

#include <cstring>

#include "tools/formats/effect_block_writer.h"

EffectModuleDesc ParticleModule(const ParticleBlockDesc& desc, float start, float end) {
    const LckParticleLayout* layout = LckParticleLayoutOf(desc.type);
    if (layout == nullptr) return EffectBlockWriter().Module(desc.type, start, end);
    std::vector<uint8_t> block(layout->bytes, 0);
    uint8_t* bytes = block.data();
    const auto copy = [bytes](uint16_t at, const auto* field, int n) {
        std::memcpy(bytes + at, field, 4 * size_t(n));
    };
    LckParticleFields(*layout, desc.settings, copy, copy);
    // Types 103 and 105 keep the velocity angle in a word of its own (type
    // 101 in its rotation mode).
    if (layout->rotationMode == LCK_PARTICLE_NO_FIELD) {
        std::memcpy(bytes + layout->velocityAngle, &desc.settings.velocityAngle, 4);
    }
    EffectBlockWriter w;
    w.Put(block.data(), block.size());
    if (!desc.colourKeys.empty()) w.KeyList(layout->colourKeys, desc.colourKeys);
    if (!desc.scaleKeys.empty()) w.KeyList(layout->scaleKeys, desc.scaleKeys);
    return w.Module(desc.type, start, end);
}
