// The object an emitter is attached to, for the trail modules' tests and
// benchmark: node n sits at (x, n, 0) in the base's space; channel 0
// answers `frame`.
#pragma once

#include <cstdint>

#include "effects/base/maths/lck_matrix.h"
#include "effects/base/node/lck_node.h"

class TrailOwner : public LckNode {
public:
    int32_t SetResource(LckElement*) override { return 0; }
    int32_t GetNodeMatrixMul(LckMatrix* out, const LckMatrix* base, int32_t node) override {
        LckMtxCopy(out, base);
        LckMtxTranslateXyz(out, x, float(node), 0.0f, nullptr);
        return 1;
    }
    float GetChannelFrame(int32_t) override { return frame; }
    float x = 0.0f;
    float frame = 0.0f;
};
