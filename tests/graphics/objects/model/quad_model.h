// The writer-made float quad (tools/formats/quad_model.h) and morph targets
// that move all four of its vertices.
#pragma once

#include <cstdint>
#include <cstring>
#include <vector>

#include "tools/formats/chunk_file_chunks.h"
#include "tools/formats/quad_model.h"

// A target of the quad that moves every vertex by (dx, dy, 0), delta form.
inline MorphTargetDesc QuadShift(float dx, float dy) {
    std::vector<float> delta;
    for (int i = 0; i < 4; ++i) delta.insert(delta.end(), {dx, dy, 0});
    return MorphTarget(0, {MorphAttrib(QV_ATTR_POSITION, true, QuadFloats(delta))});
}
