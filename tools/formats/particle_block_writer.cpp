// Writing the particle emitters' parameter blocks.
#include "tools/formats/particle_block_writer.h"

#include <cstring>

namespace {

uint32_t Append(std::vector<uint8_t>* data, uint32_t bytes) {
    const uint32_t at = uint32_t(data->size());
    data->resize(at + bytes, 0);
    return at;
}

template <class T>
void Put(std::vector<uint8_t>* data, uint32_t at, T value) {
    std::memcpy(data->data() + at, &value, 4);
}

}  // namespace

void AppendParticleKeys(EffectModuleDesc* module, uint32_t field,
                        const std::vector<std::vector<float>>& records) {
    std::vector<uint8_t>* data = &module->data;
    const uint32_t list = Append(data, 8);
    module->dataLinks.push_back({field, list});
    Put(data, list, uint32_t(records.size()));
    const uint32_t array = Append(data, 4 * uint32_t(records.size()));
    module->dataLinks.push_back({list + 4, array});
    for (size_t i = 0; i < records.size(); ++i) {
        const uint32_t entry = Append(data, 8);
        module->dataLinks.push_back({array + 4 * uint32_t(i), entry});
        const uint32_t record = Append(data, 4 * uint32_t(records[i].size()));
        module->dataLinks.push_back({entry + 4, record});
        for (size_t j = 0; j < records[i].size(); ++j)
            Put(data, record + 4 * uint32_t(j), records[i][j]);
    }
}

EffectModuleDesc ParticleModule(const ParticleBlockDesc& desc, float start, float end) {
    EffectModuleDesc module;
    module.record.typeId = desc.type;
    module.record.windowStart = start;
    module.record.windowEnd = end;
    const LckParticleLayout* layout = LckParticleLayoutOf(desc.type);
    if (layout == nullptr) return module;
    module.data.assign(layout->bytes, 0);
    uint8_t* bytes = module.data.data();
    const auto copy = [bytes](uint16_t at, const auto* field, int n) {
        std::memcpy(bytes + at, field, 4 * size_t(n));
    };
    LckParticleFields(*layout, desc.settings, copy, copy);
    // Types 103 and 105 keep the velocity angle in a word of its own (type
    // 101 in its rotation mode).
    if (layout->rotationMode == LCK_PARTICLE_NO_FIELD)
        Put(&module.data, layout->velocityAngle, desc.settings.velocityAngle);
    if (!desc.colourKeys.empty()) {
        std::vector<std::vector<float>> keys;
        for (const ParticleColourKey& k : desc.colourKeys) keys.emplace_back(k.begin(), k.end());
        AppendParticleKeys(&module, layout->colourKeys, keys);
    }
    if (!desc.scaleKeys.empty()) {
        std::vector<std::vector<float>> keys;
        for (const ParticleScaleKey& k : desc.scaleKeys) keys.emplace_back(k.begin(), k.end());
        AppendParticleKeys(&module, layout->scaleKeys, keys);
    }
    return module;
}
