#include "graphics/sprite/player/spr_prim_sink.h"

namespace {

const SprPrimSink kSprPrimLists = {
    HyPrimBegin,    HyPrimEnd,      HyPrimSetType,  HyPrimSetTextureFromList,
    HyPrimSetModeA, HyPrimSetModeB, HyPrimSetModeC, HyPrimAddBatch};
const SprPrimSink* g_sprPrimSink = &kSprPrimLists;

}  // namespace

const SprPrimSink* SprPrimSinkGet() { return g_sprPrimSink; }

void SprPrimSinkSet(const SprPrimSink* sink) {
    g_sprPrimSink = sink != nullptr ? sink : &kSprPrimLists;
}
