/*
 * Morphs buffer 0 of the fixture's model and compares the instance's working arrays with values
 * worked out from the base and the target. Each call of qvMorphVertices reads the base from the
 * model and writes its result to the instance, so repeated calls do not build on each other. The
 * tests cover zero weights, the blend rule of each attribute, the optional renormalising of
 * normals, and an instance that owns only its positions.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

#include "graphics/lib/model/qv_vertex_decode.h"
#include "tests/graphics/lib/morph/morph_fixture.h"

namespace {

std::vector<uint8_t> MorphFloatBytes(std::vector<float> v) { return CopyBytesOf<float>(v); }

// Positions, normals, colours and texture coordinates of buffer 0.
MorphTargetDesc FullTarget(bool delta) {
    // Delta changes only how the numbers are read, as offsets from the base or as values to reach;
    // the numbers are the same in both forms.
    return MorphTarget(0, {MorphAttrib(QV_ATTR_POSITION, delta, MorphFloatBytes({1, 1, 1, 2, 2, 2, 3, 3, 3})),
                           MorphAttrib(QV_ATTR_NORMAL, delta, MorphFloatBytes({1, 0, 0, 0, 1, 0, 0, 0, 1})),
                           MorphAttrib(QV_ATTR_COLOR, delta, {255, 0, 0, 255, 0, 0, 0, 255, 100, 100, 100, 255}),
                           MorphAttrib(QV_ATTR_TEXCOORD0, delta, {100, 0, 156, 0, 0, 0})});
}

TEST(MorphVertices, AllWeightsZeroGiveTheDecodedBase) {
    MorphFixture f({FullTarget(false)}, QV_INSTANCE_KINDS);
    ASSERT_NE(f.work, nullptr);
    const float weights[1] = {0};
    qvMorphVertices(f.work, f.model, f.set, weights, QV_MORPH_ALL);
    // These are the model's shorts divided by their fourth component, for example 2/2, 4/2, 6/2
    // for vertex 0.
    const float positions[9] = {1, 2, 3, -1, 0, 1, 0, 0, 2};
    for (int i = 0; i < 9; ++i) EXPECT_FLOAT_EQ(f.Floats(0, QV_ATTR_POSITION)[i], positions[i]) << i;
    // The expected normals come from the decoder because a zero byte decodes to 1/255, so plain
    // zeros would not match.
    float normals[9];
    const int8_t bytes[9] = {0, 0, 127, 127, 0, 0, 0, 127, 0};
    qvDecodeNormalsByte(normals, bytes, 3);
    for (int i = 0; i < 9; ++i) EXPECT_FLOAT_EQ(f.Floats(0, QV_ATTR_NORMAL)[i], normals[i]) << i;
    const uint8_t colours[12] = {200, 100, 0, 255, 10, 20, 30, 255, 250, 5, 128, 255};
    EXPECT_EQ(std::memcmp(f.Array(0, QV_ATTR_COLOR), colours, 12), 0);
    // The model stores the third value as 156, the same bits as -100.
    const int8_t tex[6] = {100, 0, -100, 1, 0, 2};
    EXPECT_EQ(std::memcmp(f.Array(0, QV_ATTR_TEXCOORD0), tex, 6), 0);
}

TEST(MorphVertices, WeightsBlendEachAttributeByItsRule) {
    struct Case {
        const char* what;
        bool delta;
        float weight;
        uint32_t kind;
        int index;      // value checked
        float expected;
    };
    // The index counts single values across all vertices, so colour 8 is the red of vertex 2: 250
    // + 0.5 * (100 - 250) = 175, where an offset would have given 250 + 50, clamped to 255. Signed
    // bytes wrap by 256 instead: 200 becomes -56 and -200 becomes 56. In the last case -0.25 is
    // cut to 0 and leaves 1, where rounding down would leave 0.
    const Case cases[] = {
        // Absolute positions move by w * (t - base): 1 + 0.5 * (1 - 1), 2 + 0.5 * (1 - 2).
        {"absolute position halfway", false, 0.5f, QV_ATTR_POSITION, 1, 1.5f},
        {"absolute position at 1", false, 1.0f, QV_ATTR_POSITION, 4, 2.0f},
        {"delta position", true, 2.0f, QV_ATTR_POSITION, 3, 3.0f},  // -1 + 2 * 2
        {"unsigned colour clamps at 255", false, 2.0f, QV_ATTR_COLOR, 0, 255},  // 200 + 2 * 55
        {"unsigned colour clamps at 0", false, 2.0f, QV_ATTR_COLOR, 1, 0},      // 100 - 2 * 100
        {"unsigned colour absolute even in delta form", true, 0.5f, QV_ATTR_COLOR, 8, 175},
        {"signed byte wraps past 127", true, 1.0f, QV_ATTR_TEXCOORD0, 0, -56},  // 100 + 100
        {"signed byte wraps below -128", true, 1.0f, QV_ATTR_TEXCOORD0, 2, 56},  // -100 - 100
        {"signed byte truncates toward zero", false, 0.25f, QV_ATTR_TEXCOORD0, 3, 1},  // 1 + trunc(-0.25)
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The target's form is part of the set, so each case needs a fixture of its own.
        MorphFixture f({FullTarget(c.delta)}, QV_INSTANCE_KINDS);
        ASSERT_NE(f.work, nullptr);
        qvMorphVertices(f.work, f.model, f.set, &c.weight, QV_MORPH_ALL);
        float got;
        if (c.kind == QV_ATTR_POSITION) {
            got = f.Floats(0, c.kind)[c.index];
        } else if (c.kind == QV_ATTR_COLOR) {
            got = f.Array(0, c.kind)[c.index];
        } else {
            // The cast to int8_t has to come before the conversion to float; without it a stored
            // -56 would be read as 200.
            got = float(int8_t(f.Array(0, c.kind)[c.index]));
        }
        EXPECT_FLOAT_EQ(got, c.expected);
    }
}

TEST(MorphVertices, NormalsAreRenormalisedOnlyWhenTheMaskAsks) {
    for (uint32_t mask : {uint32_t(QV_MORPH_ALL), QV_MORPH_ALL | QV_MORPH_RENORMALIZE_NORMALS}) {
        MorphFixture f({FullTarget(true)}, QV_INSTANCE_KINDS);
        ASSERT_NE(f.work, nullptr);
        const float weight = 1.0f;
        qvMorphVertices(f.work, f.model, f.set, &weight, mask);
        const float* n = f.Floats(0, QV_ATTR_NORMAL);
        // Vertex 0 has the base normal (1/255, 1/255, 1) and the offset (1, 0, 0), which add up to
        // a length of about 1.417. That is why the case without renormalising allows 1e-2 around
        // the square root of 2.
        const float length = std::sqrt(n[0] * n[0] + n[1] * n[1] + n[2] * n[2]);
        if (mask & QV_MORPH_RENORMALIZE_NORMALS) {
            EXPECT_NEAR(length, 1.0f, 1e-5f);
        } else {
            EXPECT_NEAR(length, std::sqrt(2.0f), 1e-2f);  // (1, 0, 0) + about (0, 0, 1)
        }
    }
}

// The instance asked for positions only: the target's normals would land in
// the model's own normals, which stay as they are.
TEST(MorphVertices, PositionsOnlyInstanceLeavesTheModelAlone) {
    MorphFixture f({FullTarget(true)}, 0x1);
    ASSERT_NE(f.work, nullptr);
    const QvVertexBuffer* model = f.Buffer(f.model, 0);
    // A copy of the model's whole data block, taken before morphing, so that a write to any of its
    // attributes shows up in the comparison.
    std::vector<uint8_t> before(qvVertexBufferData(model), qvVertexBufferData(model) + model->dataSize);
    const float weight = 1.0f;
    // Three frames with the same weight would reach 1 + 3 = 4 if each call started from the
    // previous result.
    for (int frame = 0; frame < 3; ++frame) qvMorphVertices(f.work, f.model, f.set, &weight, QV_MORPH_ALL);
    EXPECT_EQ(std::memcmp(before.data(), qvVertexBufferData(model), before.size()), 0);
    EXPECT_FLOAT_EQ(f.Floats(0, QV_ATTR_POSITION)[0], 2.0f);  // 1 + 1, not accumulated
}

}  // namespace
