/*
 * Assembles effect modules out of a fixed block and the variable data it refers to. Each builder
 * puts its block into a fresh EffectBlockWriter first, then adds the lists or records and ties
 * them to fields of the block, and finally has the writer produce the module with its number and
 * window. The fields are named by their offsetof values, which match positions in the writer only
 * because the block goes in before anything else.
 */
#include "tools/formats/trail_block_writer.h"

#include <cstddef>

#include "tools/formats/effect_block_writer.h"

EffectModuleDesc RibbonTrailModule(const LckRibbonBlock& block, const std::vector<TrailColourKey>& keys,
                                   float windowStart, float windowEnd) {
    EffectBlockWriter w;
    w.Put(block);
    // The key list is tied to the colourKeys field by its byte offset, so the field can move
    // within the struct without a change here.
    w.KeyList(uint32_t(offsetof(LckRibbonBlock, colourKeys)), keys);
    return w.Module(102, windowStart, windowEnd);
}

EffectModuleDesc CornerQuadModule(const LckCornerQuadBlock& block, const std::array<LckCornerRecord, 4>& corners,
                                  float windowStart, float windowEnd) {
    EffectBlockWriter w;
    w.Put(block);
    for (uint32_t i = 0; i < 4; ++i) {
        // Each corner becomes a list of its own with one record, tied to its own four-byte word:
        // corner 2 uses the word 8 bytes into the corners field.
        w.KeyList(uint32_t(offsetof(LckCornerQuadBlock, corners) + 4 * i), std::vector<LckCornerRecord>{corners[i]});
    }
    return w.Module(611, windowStart, windowEnd);
}

namespace {

// An entry {0, pointer to the record} that the word at `field` points to.
template <class R>
void StripEntry(EffectBlockWriter& w, uint32_t field, const R& record) {
    // The record and the entry go in before the links because Link needs the positions that Put
    // returns. The field reaches the record in two steps: field to entry, then the entry's second
    // word, at entry + 4, to the record.
    const uint32_t at = w.Put(record);
    const uint32_t entry = w.Put(nullptr, 8);
    w.Link(entry + 4, at);
    w.Link(field, entry);
}

}  // namespace

// The order of the calls after the block sets the order of the data in the module: width, the
// three styles, period, fade, then points.
EffectModuleDesc JitteredStripModule(const StripDesc& desc, float windowStart, float windowEnd) {
    EffectBlockWriter w;
    w.Put(desc.block);
    StripEntry(w, offsetof(LckStripBlock, width), desc.width);
    // The style field is three consecutive four-byte words, each with its own entry and record.
    for (uint32_t i = 0; i < 3; ++i) StripEntry(w, uint32_t(offsetof(LckStripBlock, style) + 4 * i), desc.style[i]);
    StripEntry(w, offsetof(LckStripBlock, period), desc.period);
    StripEntry(w, offsetof(LckStripBlock, fade), desc.fade);
    // Points are a list of varying length, so they go through KeyList instead of the single-record
    // entry used for the fields above.
    w.KeyList(offsetof(LckStripBlock, points), desc.points);
    return w.Module(600, windowStart, windowEnd);
}
