// The writer's box and quad models carry a bounding sphere around every
// vertex they hold.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>

#include "graphics/lib/model/qv_object.h"
#include "tools/formats/quad_model.h"

namespace {

// The largest distance of a vertex beyond the model's sphere (negative: all
// inside).
float WorstOutside(const ModelDesc& d) {
    // Far below any real result, so the first vertex replaces it; a model without positions
    // returns it unchanged.
    float worst = -1e9f;
    for (const ModelBufferDesc& b : d.buffers) {
        for (const ModelAttribDesc& a : b.attribs) {
            if (a.kind != QV_ATTR_POSITION) continue;
            // A position is three packed floats, 12 bytes; a shorter remainder at the end is not
            // read.
            for (size_t at = 0; at + 12 <= a.data.size(); at += 12) {
                float p[3];
                std::memcpy(p, &a.data[at], sizeof p);
                const float dx = p[0] - d.sphere[0], dy = p[1] - d.sphere[1], dz = p[2] - d.sphere[2];
                // Distance from the centre less the radius: a vertex 5 away from the centre of a
                // sphere of radius 4 gives 1.
                worst = std::fmax(worst, std::sqrt(dx * dx + dy * dy + dz * dz) - d.sphere[3]);
            }
        }
    }
    return worst;
}

TEST(QuadModelBounds, TheSphereHoldsEveryVertex) {
    // The floor's corners lie about 707 from its middle, so half its longest side, 500, would not
    // do as a radius.
    const float floorLo[3] = {-500, -10, -500}, floorHi[3] = {500, 0, 500};
    const float offLo[3] = {-843, 0, -14}, offHi[3] = {-673, 25, 14};
    const struct {
        std::string name;
        ModelDesc model;
    } cases[] = {
        {"floor box", BoxModel(floorLo, floorHi, 0.45f, 0.45f, 0.45f)},
        {"box away from the origin", BoxModel(offLo, offHi, 0.2f, 0.5f, 0.3f)},
        {"box nodes", BoxNodesModel({{{-1, -1, -1}, {1, 1, 1}, {1, 1, 1}}, {{40, 0, 0}, {60, 5, 5}, {1, 1, 1}}})},
        {"large quad", QuadModel(30.0f)},
        {"small quad", QuadModel(0.01f)},
    };
    for (const auto& c : cases) {
        EXPECT_LE(WorstOutside(c.model), 1e-3f) << c.name;
        // fmax drops a NaN, so a NaN radius would get past the check above; this comparison fails
        // on it, as on zero.
        EXPECT_GT(c.model.sphere[3], 0.0f) << c.name;
    }
}

}  // namespace
