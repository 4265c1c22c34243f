// Stands in for the sprite layer's 2-D scene nodes of the effect runtime until
// that layer is built: the "DBLK" loader factory and the kind-4 node factory
// that the engine's start-up registers, both answering null.
#pragma once

#include <cstdint>

class LckElement;
class LckNode;
struct LckResourceRecord;

// The loader of "SCNE" and "TEXC" data blocks: null here.
LckElement* HySprCreateLoader(const LckResourceRecord* record);

class HySprSceneNode {
public:
    // The node factory of kind 4: null here.
    static LckNode* Create();
    // 4.
    static uint32_t Kind();
};
