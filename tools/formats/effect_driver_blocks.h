// Module records of the parameter drivers, the keyed colour modules and the
// colour tables for the effect data writer: the block struct put first,
// then the lists its pointer fields refer to (parameter numbers as one u32
// record each, key records).
#pragma once

#include <cstdint>
#include <vector>

#include "tools/formats/effect_block_writer.h"

// A driver whose block starts with the pointer to its parameter numbers
// and, at `keysField` when keys are given, the pointer to its key list.
template <class Block, class Key = uint32_t>
EffectModuleDesc EffectDriverModule(uint32_t typeId, const Block& block, const std::vector<uint32_t>& numbers,
                                    const std::vector<Key>& keys = {}, uint32_t keysField = 4,
                                    float windowStart = 0.0f, float windowEnd = -1.0f, uint32_t flags = 0,
                                    uint32_t eventKey = 0) {
    EffectBlockWriter w;
    w.Put(block);
    w.KeyList(0, numbers);
    if (!keys.empty()) w.KeyList(keysField, keys);
    return w.Module(typeId, windowStart, windowEnd, flags, eventKey);
}

// A block whose key lists start at `firstField`, one pointer word each.
template <class Block, class Key>
EffectModuleDesc EffectListsModule(uint32_t typeId, const Block& block, const std::vector<std::vector<Key>>& lists,
                                   uint32_t firstField = 0, float windowStart = 0.0f, float windowEnd = -1.0f,
                                   uint32_t flags = 0, uint32_t eventKey = 0) {
    EffectBlockWriter w;
    w.Put(block);
    for (size_t i = 0; i < lists.size(); ++i) w.KeyList(firstField + uint32_t(4 * i), lists[i]);
    return w.Module(typeId, windowStart, windowEnd, flags, eventKey);
}
