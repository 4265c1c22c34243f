// Effect data for the runtime's tests, made by the effect data writer: one
// effect with one emitter, one leaf record and one module group, and the
// data set over it.
#pragma once

#include <cstdint>
#include <vector>

#include "effects/runtime/data/lck_data_set.h"
#include "tools/formats/effect_data_writer.h"

inline EffectModuleDesc LckTestModule(uint32_t type, float start, float end, uint32_t flags = 0,
                                      uint32_t eventKey = 0) {
    EffectModuleDesc m;
    m.record.flags = flags;
    m.record.typeId = type;
    m.record.eventKey = eventKey;
    m.record.windowStart = start;
    m.record.windowEnd = end;
    m.data = {1, 2, 3, 4};
    return m;
}

inline EffectDesc LckTestEffect(std::vector<EffectModuleDesc> modules, uint32_t groupKey = 5) {
    EffectGroupDesc group;
    group.record.key = groupKey;
    group.modules = std::move(modules);
    EffectLeafDesc leaf;
    leaf.record.spawnStart = 5.0f;
    leaf.groups.push_back(std::move(group));
    EffectEmitterDesc emitter;
    emitter.leaves.push_back(std::move(leaf));
    EffectDesc effect;
    effect.emitters.push_back(std::move(emitter));
    return effect;
}

// The chunk's bytes and a data set over them with emitter 0, leaf 0 and the
// first group's module `module` selected.
class LckTestDataSet {
public:
    explicit LckTestDataSet(const std::vector<EffectDesc>& effects)
        : m_chunk(WriteEffectData(effects)), m_set(m_chunk.data(), m_chunk.size()) {}

    LckDataSet& Select(uint32_t module) {
        m_set.SelectEffect(0);
        m_set.SelectEmitter(0);
        m_set.SelectLeaf(0);
        m_set.SelectModule(-1, module);
        return m_set;
    }
    LckDataSet& Set() { return m_set; }

private:
    std::vector<uint8_t> m_chunk;
    LckDataSet m_set;
};
