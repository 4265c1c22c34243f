// The player of 2-D scene nodes: evaluated image states drawn with
// immediate-mode OpenGL, one screen-space triangle strip per image, placed
// by the node's world matrix.
#pragma once

#include <cstdint>

#include "effects/base/maths/lck_maths_types.h"
#include "effects/runtime/prim/lck_prim_draw.h"
#include "graphics/sprite/effect/lck_spr_player.h"

class HySprQuadPlayer : public LckSprPlayer {
public:
    // Every used and drawn image state as a strip; then the runtime's render
    // state is marked changed. The element count.
    virtual int32_t DrawQuads(const LckMatrix* matrix);

    // The strip of state i in pixels (top-left, bottom-left, top-right,
    // bottom-right) with its blend kind (4 additive, 3 normal); false for a
    // state not drawn.
    bool BuildQuad(int32_t i, const LckMatrix* matrix, LckStripVertex out[4],
                   int32_t* blendKind) const;
};
