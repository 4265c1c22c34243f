// One-emitter effects for the runtime's tests and benchmarks, made by the
// effect data writer: quad leaves spawned once and living on, emitters made
// at bind, effects without an end.
#pragma once

#include <cstdint>
#include <utility>
#include <vector>

#include "effects/runtime/data/lck_effect_records.h"
#include "effects/runtime/renderer/lck_renderer_registry.h"
#include "tests/effects/runtime/lck_effect_fixture.h"
#include "tools/formats/effect_data_writer.h"

// Module types of the test registry.
enum : uint32_t {
    kPlainModule = 1,    // records its updates and steps
    kHalfTimeModule = 2, // scales its leaf's time by 0.5 from its first update
    kNullModule = 3,     // its factory answers null
    kUnknownModule = 99, // no factory
};

// A leaf record drawn as a quad (kind 8), spawning once at time 0, endless,
// with one group (key 5) of the given module types.
inline EffectLeafDesc PlayLeaf(std::vector<uint32_t> modules = {kPlainModule}) {
    EffectLeafDesc leaf;
    leaf.record.rendererKind = LCK_RENDERER_QUAD;
    leaf.record.lifeMin = -1.0f;
    leaf.record.lifeMax = -1.0f;
    leaf.record.chance = 100.0f;
    leaf.record.batchMin = 1.0f;
    leaf.record.batchMax = -1.0f;
    leaf.record.bandNear = -1.0f;
    leaf.record.bandFar = -1.0f;
    leaf.record.duration = -1.0f;
    leaf.record.kind8Param1 = 2.0f;
    leaf.record.kind8Param2 = 3.0f;
    EffectGroupDesc group;
    group.record.key = 5;
    for (uint32_t type : modules) group.modules.push_back(LckTestModule(type, 0.0f, -1.0f));
    leaf.groups.push_back(group);
    return leaf;
}

// An emitter made at bind, endless, reporting its creations.
inline EffectEmitterDesc PlayEmitter(std::vector<EffectLeafDesc> leaves) {
    EffectEmitterDesc emitter;
    emitter.record.flags = LCK_EMITTER_AT_BIND | LCK_EMITTER_REPORT;
    emitter.record.life = -1.0f;
    emitter.record.attachNode = -1;
    emitter.leaves = std::move(leaves);
    return emitter;
}

inline EffectDesc PlayEffect(std::vector<EffectEmitterDesc> emitters) {
    EffectDesc effect;
    effect.record.life = -1.0f;
    effect.emitters = std::move(emitters);
    return effect;
}
