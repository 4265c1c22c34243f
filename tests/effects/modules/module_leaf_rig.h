// One draw leaf running a chain of effect modules made by the catalogue's
// registry from writer-made data: frames of a chosen step and clock, the
// leaf's world matrix after each update.
#pragma once

#include <cstdint>
#include <vector>

#include "effects/base/maths/lck_matrix.h"
#include "effects/modules/catalogue/lck_module_catalogue.h"
#include "effects/runtime/data/lck_data_set.h"
#include "effects/runtime/leaf/lck_leaf.h"
#include "effects/runtime/module/lck_module.h"
#include "game/stage/effect_commands/game_effect_modules.h"
#include "tools/formats/effect_data_writer.h"

// A leaf record without a renderer, endless, keeping its parent's rotation,
// with one group (key 5) of the modules.
inline EffectDesc RigEffect(std::vector<EffectModuleDesc> modules) {
    EffectGroupDesc group;
    group.record.key = 5;
    group.modules = std::move(modules);
    EffectLeafDesc leaf;
    leaf.record.rendererKind = 99;
    leaf.record.lifeMin = -1.0f;
    leaf.record.lifeMax = -1.0f;
    leaf.record.keepRotation = 1;
    leaf.groups.push_back(std::move(group));
    EffectEmitterDesc emitter;
    emitter.record.attachNode = -1;
    emitter.leaves.push_back(std::move(leaf));
    EffectDesc effect;
    effect.record.life = -1.0f;
    effect.emitters.push_back(std::move(emitter));
    return effect;
}

class ModuleLeafRig {
public:
    // The chunk is written from the effect, then `patch` may change its
    // bytes before the data set reads it.
    template <class Patch>
    ModuleLeafRig(const EffectDesc& effect, uint16_t batchIndex, Patch patch) {
        EffectDataLayout layout;
        m_chunk = WriteEffectData({effect}, {}, &layout);
        patch(m_chunk, layout);
        Start(batchIndex);
    }
    explicit ModuleLeafRig(const EffectDesc& effect, uint16_t batchIndex = 0)
        : ModuleLeafRig(effect, batchIndex, [](std::vector<uint8_t>&, const EffectDataLayout&) {}) {}
    explicit ModuleLeafRig(std::vector<EffectModuleDesc> modules, uint16_t batchIndex = 0)
        : ModuleLeafRig(RigEffect(std::move(modules)), batchIndex) {}
    ~ModuleLeafRig() {
        delete m_leaf;
        delete m_set;
        delete m_registry;
    }
    ModuleLeafRig(const ModuleLeafRig&) = delete;
    ModuleLeafRig& operator=(const ModuleLeafRig&) = delete;

    // One frame: the emitter clock, the update with the step, the world
    // matrix it left, then the leaf's step.
    LckMatrix Frame(float step = 1.0f) {
        effect.step = step;
        LckMatrix world;
        LckMtxIdentity(&world);
        if (m_leaf == nullptr) return world;
        m_leaf->Update(&parent);
        world = m_leaf->world;
        m_leaf->Step();
        emitter.time += step;
        return world;
    }
    // The position after one frame.
    LckVec3 Position(float step = 1.0f) {
        const LckMatrix m = Frame(step);
        return {m.m[12], m.m[13], m.m[14], 1.0f};
    }

    LckLeaf* Leaf() const { return m_leaf; }
    LckModule* Module(uint32_t i = 0) const {
        LckModule* m = m_leaf != nullptr ? m_leaf->FirstModule() : nullptr;
        for (; m != nullptr && i > 0; --i) m = m->Next();
        return m;
    }

    LckEffectContext effect;
    LckEmitterContext emitter;
    LckMatrix parent;

private:
    void Start(uint16_t batchIndex) {
        LckMtxIdentity(&parent);
        m_registry = new LckModuleRegistry;
        if (m_registry == nullptr) return;
        GameEffectModules_Register();
        EffectModules_RegisterAll(m_registry);
        m_set = new LckDataSet(m_chunk.data(), m_chunk.size());
        if (m_set == nullptr || m_set->SelectEffect(0) == 0 || m_set->SelectEmitter(0) == 0 ||
            m_set->SelectLeaf(0) == 0) {
            return;
        }
        effect.dataSet = m_set;
        effect.registry = m_registry;
        effect.step = 1.0f;
        effect.baseStep = 1.0f;
        const LckSpawnFacts facts = {1, batchIndex, 0, -1, -1};
        m_leaf = new LckLeaf(&effect, &emitter, facts);
    }

    std::vector<uint8_t> m_chunk;
    LckModuleRegistry* m_registry = nullptr;
    LckDataSet* m_set = nullptr;
    LckLeaf* m_leaf = nullptr;
};
