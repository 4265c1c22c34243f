#include "tools/formats/sample_effect_scenes.h"

#include <algorithm>

#include "tools/formats/bank_writer.h"
#include "tools/formats/dds_writer.h"
#include "tools/formats/effect_data_writer.h"

EffectDesc SampleQuadEffect(float halfSize, float quadLife, float life) {
    EffectLeafDesc leaf;
    leaf.record.rendererKind = 8;  // a textured quad
    leaf.record.kind8Param1 = leaf.record.kind8Param2 = halfSize;
    leaf.record.lifeMin = quadLife;
    leaf.record.lifeMax = -1.0f;
    leaf.record.interval = 10.0f;
    leaf.record.duration = -1.0f;
    leaf.record.chance = 100.0f;
    leaf.record.batchMin = 1.0f;
    leaf.record.batchMax = -1.0f;
    leaf.record.bandNear = leaf.record.bandFar = -1.0f;
    leaf.resourceLists[0] = {0};  // resource entry 0: the texture
    EffectEmitterDesc emitter;
    emitter.record.flags = 0x001;  // started at bind
    emitter.record.life = -1.0f;
    emitter.record.attachNode = -1;
    emitter.leaves.push_back(leaf);
    EffectDesc effect;
    effect.record.life = life;
    effect.emitters.push_back(emitter);
    return effect;
}

std::vector<EffectDesc> SampleSceneEffects(const std::vector<int32_t>& numbers, const std::vector<int32_t>& lasting,
                                           const std::vector<SampleSceneSize>& sizes) {
    const int32_t last = numbers.empty() ? -1 : *std::max_element(numbers.begin(), numbers.end());
    std::vector<EffectDesc> effects(size_t(std::max(last + 1, 0)));
    for (EffectDesc& e : effects) e.present = false;
    for (int32_t n : numbers) {
        if (n < 0) continue;
        const bool lasts = std::find(lasting.begin(), lasting.end(), n) != lasting.end();
        float halfSize = SAMPLE_SCENE_QUAD_HALF_SIZE;
        for (const SampleSceneSize& s : sizes) {
            if (s.number == n) halfSize = s.halfSize;
        }
        effects[size_t(n)] = SampleQuadEffect(halfSize, 20.0f, lasts ? -1.0f : SAMPLE_SCENE_LIFE);
    }
    return effects;
}

std::vector<uint8_t> SampleSceneData(const std::vector<int32_t>& numbers, const std::vector<int32_t>& lasting,
                                     const std::vector<SampleSceneSize>& sizes) {
    return WriteEffectData(SampleSceneEffects(numbers, lasting, sizes));
}

std::vector<uint8_t> SampleSceneResources(const uint8_t colour[3]) {
    DdsDesc desc;
    desc.width = desc.height = 8;
    std::vector<uint8_t> image = DdsHeader(desc);
    for (uint32_t i = 0; i < desc.width * desc.height; ++i) image.insert(image.end(), {colour[2], colour[1], colour[0], 255});
    return WriteEffectResources({{"DDS ", 0, image, 0, true}});
}

int SampleSceneAdd(BankWriter& w, uint32_t list, const std::vector<int32_t>& numbers, const uint8_t colour[3],
                   const std::vector<int32_t>& lasting, const std::vector<SampleSceneSize>& sizes) {
    const int item = w.ItemCount();
    w.AddChunk(list, SampleSceneData(numbers, lasting, sizes));
    w.AddChunk(list, SampleSceneResources(colour));
    return item;
}
