// Stands in for the sprite layer's 2-D scene nodes of the effect runtime.
#include "game/sprite/spr_scene_node_placeholder.h"

LckElement* HySprCreateLoader(const LckResourceRecord*) { return nullptr; }

LckNode* HySprSceneNode::Create() { return nullptr; }

uint32_t HySprSceneNode::Kind() { return 4; }
