/*
 * Builds effect descriptions in memory and turns them into the two chunks of a bank's shared
 * scene. SampleQuadEffect is the base: SampleShapedLeaf and SampleShapedEffect start from its
 * records and swap in their own leaves, and the streak, spark and flash effects are made from
 * those. SampleSceneEffects places effects by number, SampleSceneData serialises them, and
 * SampleSceneAdd appends that chunk followed by the textures. Leaves name textures by entry index,
 * so the effect data and the resource list have to agree on their order.
 */
#include "tools/formats/sample_effect_scenes.h"

#include <algorithm>

#include "effects/modules/rotation/lck_rotation_blocks.h"
#include "effects/modules/translation/lck_translation_blocks.h"
#include "tools/formats/bank_writer.h"
#include "tools/formats/dds_writer.h"
#include "tools/formats/effect_block_writer.h"
#include "tools/formats/effect_data_writer.h"

namespace {

constexpr uint32_t kTranslationSpreadModule = 3;  // TRNO
constexpr uint32_t kRotationModule = 20;          // MRNO

}  // namespace

EffectLeafDesc SampleShapedLeaf(float halfWidth, float halfHeight, uint32_t texture, const float offset[3],
                                const float degrees[3]) {
    // Both lives are passed as 0 because only the leaf is kept; lifeMin stays 0 until
    // SampleShapedEffect sets it, so a caller using the leaf directly must give it a life.
    EffectLeafDesc leaf = SampleQuadEffect(halfWidth, 0.0f, 0.0f).emitters[0].leaves[0];
    leaf.record.kind8Param1 = halfWidth;
    leaf.record.kind8Param2 = halfHeight;
    leaf.record.keepRotation = 1;
    leaf.resourceLists[0] = {texture};
    EffectGroupDesc group;
    const LckTrnoBlock move = {{offset[0], offset[1], offset[2]}, {offset[0], offset[1], offset[2]}, 2, 0, 0};
    group.modules.push_back(EffectBlockModule(kTranslationSpreadModule, move, 0.0f, -1.0f, LCK_MODULE_BASE_STEP));
    const LckTripleBlock turn = {{degrees[0], degrees[1], degrees[2]}};
    group.modules.push_back(EffectBlockModule(kRotationModule, turn, 0.0f, -1.0f, LCK_MODULE_BASE_STEP));
    leaf.groups.push_back(group);
    return leaf;
}

namespace {

// The effect of the leaves, each living and the effect lasting `life`.
EffectDesc SampleShapedEffect(std::vector<EffectLeafDesc> leaves, float life) {
    // Only the effect and emitter records survive from this quad: its single leaf is replaced on
    // the next line, so the half size passed here has no influence on the result.
    EffectDesc effect = SampleQuadEffect(SAMPLE_SCENE_QUAD_HALF_SIZE, life, life);
    effect.emitters[0].leaves = std::move(leaves);
    for (EffectLeafDesc& leaf : effect.emitters[0].leaves) leaf.record.lifeMin = life;
    return effect;
}

}  // namespace

EffectDesc SampleQuadEffect(float halfSize, float quadLife, float life) {
    EffectLeafDesc leaf;
    leaf.record.rendererKind = 8;  // a textured quad
    // The two parameters are the half width and half height, as SampleShapedLeaf sets them apart;
    // equal values give a square.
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

EffectDesc SampleStreakEffect() {
    // Each ribbon's long side (its quad's y) turned onto z, centred half the
    // length down -z: one flat across x, one flat across y.
    const float middle[3] = {0.0f, 0.0f, -SAMPLE_STREAK_LENGTH / 2};
    // 90 degrees about x lays the quad's y along z. The further 90 about z swings the width from x
    // to y and leaves the length on z, which relies on the z turn acting after the x turn.
    const float flatAcrossX[3] = {90.0f, 0.0f, 0.0f}, flatAcrossY[3] = {90.0f, 0.0f, 90.0f};
    // With a length of 8, h is 4 and the centre lies at z = -4, so each ribbon spans z = -8 to 0
    // and ends at the origin.
    const float w = SAMPLE_STREAK_HALF_WIDTH, h = SAMPLE_STREAK_LENGTH / 2;
    return SampleShapedEffect({SampleShapedLeaf(w, h, 0, middle, flatAcrossX), SampleShapedLeaf(w, h, 0, middle, flatAcrossY)},
                              SAMPLE_STREAK_LIFE);
}

EffectDesc SampleSparkEffect() {
    const float lift[3] = {0.0f, 0.0f, -SAMPLE_SPARK_LIFT};
    const float unturned[3] = {0.0f, 0.0f, 0.0f};
    // Texture entry 1 exists only when SampleSceneResources is given a second colour, so a scene
    // with sparks or muzzle flashes must pass one.
    return SampleShapedEffect({SampleShapedLeaf(SAMPLE_SPARK_HALF_SIZE, SAMPLE_SPARK_HALF_SIZE, 1, lift, unturned)},
                              SAMPLE_SPARK_LIFE);
}

EffectDesc SampleMuzzleFlashEffect() {
    const float none[3] = {0.0f, 0.0f, 0.0f};
    EffectDesc effect = SampleShapedEffect(
        {SampleShapedLeaf(SAMPLE_FLASH_HALF_SIZE, SAMPLE_FLASH_HALF_SIZE, 1, none, none)}, SAMPLE_FLASH_LIFE);
    // Taken by value, since the clear below destroys the original and a reference would dangle.
    const EffectEmitterDesc flash = effect.emitters[0];
    effect.emitters.clear();
    for (uint32_t id : SAMPLE_FLASH_EMITTERS) {
        effect.emitters.push_back(flash);
        effect.emitters.back().record.id = id;
        effect.emitters.back().record.flags = 0;  // started by the gun
        effect.emitters.back().record.life = SAMPLE_FLASH_LIFE;
    }
    return effect;
}

std::vector<EffectDesc> SampleSceneEffects(const std::vector<int32_t>& numbers, const std::vector<int32_t>& lasting,
                                           const std::vector<SampleSceneShape>& shapes) {
    // An effect's number is its index, so the list reaches up to the highest number: {1, 2, 4}
    // gives five entries with 0 and 3 left absent. Empty or all-negative input gives an empty
    // list.
    const int32_t last = numbers.empty() ? -1 : *std::max_element(numbers.begin(), numbers.end());
    std::vector<EffectDesc> effects(size_t(std::max(last + 1, 0)));
    for (EffectDesc& e : effects) e.present = false;
    for (int32_t n : numbers) {
        // A negative number would turn into a huge index once cast to size_t.
        if (n < 0) continue;
        const bool lasts = std::find(lasting.begin(), lasting.end(), n) != lasting.end();
        SampleSceneLook look = SampleSceneLook::Quad;
        for (const SampleSceneShape& shape : shapes) {
            // There is no break, so the last shape naming a number wins. A shape other than Quad
            // also brings its own life, and being listed as lasting then has no effect.
            if (shape.number == n) look = shape.look;
        }
        switch (look) {
            case SampleSceneLook::Streak: effects[size_t(n)] = SampleStreakEffect(); break;
            case SampleSceneLook::Spark: effects[size_t(n)] = SampleSparkEffect(); break;
            case SampleSceneLook::MuzzleFlash: effects[size_t(n)] = SampleMuzzleFlashEffect(); break;
            case SampleSceneLook::Quad:
                // Quads live 20 frames and spawn every 10, so successive ones overlap and the
                // effect shows no gaps.
                effects[size_t(n)] = SampleQuadEffect(SAMPLE_SCENE_QUAD_HALF_SIZE, 20.0f, lasts ? -1.0f : SAMPLE_SCENE_LIFE);
                break;
        }
    }
    return effects;
}

std::vector<uint8_t> SampleSceneData(const std::vector<int32_t>& numbers, const std::vector<int32_t>& lasting,
                                     const std::vector<SampleSceneShape>& shapes) {
    return WriteEffectData(SampleSceneEffects(numbers, lasting, shapes));
}

EffectResourceDesc SampleColourTexture(const uint8_t colour[3]) {
    DdsDesc desc;
    desc.width = desc.height = 8;
    std::vector<uint8_t> image = DdsHeader(desc);
    // Pixels are stored blue, green, red, alpha: the colour {255, 200, 40} becomes the bytes 40,
    // 200, 255, 255. The 64 pixels add 256 bytes after the header.
    for (uint32_t i = 0; i < desc.width * desc.height; ++i) image.insert(image.end(), {colour[2], colour[1], colour[0], 255});
    return {"DDS ", 0, image, 0, true};
}

std::vector<uint8_t> SampleSceneResources(const uint8_t colour[3], const uint8_t* second) {
    std::vector<EffectResourceDesc> entries;
    for (const uint8_t* c : {colour, second}) {
        // Without a second colour the list ends after entry 0.
        if (c != nullptr) entries.push_back(SampleColourTexture(c));
    }
    return WriteEffectResources(entries);
}

int SampleSceneAdd(BankWriter& w, uint32_t list, const std::vector<int32_t>& numbers, const uint8_t colour[3],
                   const std::vector<int32_t>& lasting, const std::vector<SampleSceneShape>& shapes,
                   const uint8_t* second) {
    // Read before anything is appended, so it is the data's number and the resource list follows
    // at item + 1, as with the boss scene's items 73 and 74.
    const int item = w.ItemCount();
    w.AddChunk(list, SampleSceneData(numbers, lasting, shapes));
    w.AddChunk(list, SampleSceneResources(colour, second));
    return item;
}
