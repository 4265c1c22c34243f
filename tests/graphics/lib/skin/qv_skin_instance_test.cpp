/*
 * Exercises the skinning of vertex buffers into an instance by running small hand-made models
 * through it and comparing the results with values worked out here. A test builds a SkinFixture,
 * which supplies the model, the instance and the block with the output arrays, then fills bone
 * matrices and calls qvSkinInstanceUpdate. The helpers repeat the effect of the two bones as plain
 * arithmetic, so those expected values do not come from the matrix code under test. The last test
 * leaves instances aside and checks the normal matrix itself.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "graphics/lib/math/qv_matrix_rotate.h"
#include "graphics/lib/skin/qv_skin.h"
#include "tests/graphics/lib/skin/qv_skin_fixture.h"

namespace {

// Bone 0: a right angle about Z, then a move by (1, 0, 0); bone 1: x doubled,
// then a move by (0, 0, 5).
void Palette(QvMatrix m[2]) {
    // A full turn is 0x10000, so 0x4000 is 90 degrees. Matrices are stored by columns, with the
    // translation in elements 12 to 14.
    qvMtxRotationZ(&m[0], 0x4000);
    m[0].m[0] = m[0].m[5] = 0.0f;  // exact cos 90
    m[0].m[12] = 1.0f;
    qvMtxScaling(&m[1], 2.0f, 1.0f, 1.0f);
    m[1].m[14] = 5.0f;
}

// (x, y, z) through bone 0 and bone 1, and their normal matrices.
void Bone0(const float p[3], float out[3], float t) {
    // t is 1 for a position and 0 for a direction, which must not be moved. A pure rotation is its
    // own normal matrix, so normals can use this function too: (1, 2, 3) becomes (-1, 1, 3) as a
    // position, and (1, 0, 0) becomes (0, 1, 0) as a normal.
    out[0] = -p[1] + t;
    out[1] = p[0];
    out[2] = p[2];
}
void Bone1(const float p[3], float out[3], float t) {
    out[0] = 2 * p[0];
    out[1] = p[1];
    out[2] = p[2] + 5 * t;
}
void Normal1(const float n[3], float out[3]) {
    // The inverse transpose of diag(2, 1, 1) is diag(0.5, 1, 1), so bone 1 halves the x of a
    // normal where it doubles the x of a position.
    out[0] = 0.5f * n[0];
    out[1] = n[1];
    out[2] = n[2];
}

void ExpectNear3(const float* got, const float want[3], const char* what, int v) {
    for (int c = 0; c < 3; ++c) EXPECT_NEAR(got[c], want[c], 1e-5f) << what << " vertex " << v;
}

TEST(SkinInstance, SizePassMatchesTheBlockAndTheOutputLayout) {
    ModelBufferDesc rigid;
    rigid.vertexCount = 3;
    // Positions without bone indexes leave nothing to skin, so this second buffer must get an
    // entry with no flags and no record.
    rigid.attribs.push_back(
        SkinAttrib(QV_ATTR_POSITION, 3, QV_GL_FLOAT, SkinBytes<float>(std::vector<float>(9))));
    SkinFixture f(SkinModel({SkinBuffer(false), rigid}, {1}));
    ASSERT_NE(f.model, nullptr);
    EXPECT_EQ(f.bytes, f.written);
    EXPECT_EQ(f.instance->totalBytes, f.bytes);
    EXPECT_EQ(f.instance->model, f.model);
    EXPECT_EQ(f.instance->entries[0].flags, QV_VB_ENTRY_ARRAYS);
    EXPECT_EQ(f.instance->entries[1].flags, 0u);
    EXPECT_EQ(f.instance->entries[1].record, 0u);
    const QvVertexBuffer* out = f.Output(0);
    EXPECT_EQ(out->flags, QV_ATTR_POSITION | QV_ATTR_NORMAL | QV_ATTR_COLOR);
    EXPECT_EQ(out->vertexCount, 3);
    EXPECT_EQ(out->attribCount, 3);
    EXPECT_EQ(out->paletteLength, 0);
    EXPECT_EQ(out->glBuffer, 0u);
    const auto* colour = reinterpret_cast<const uint8_t*>(f.Array(0, QV_ATTR_COLOR));
    ASSERT_NE(colour, nullptr);
    // The test makes no update call, so the colours must be in place beforehand: 3 vertices of 4
    // bytes.
    for (int i = 0; i < 12; ++i) EXPECT_EQ(colour[i], i + 1);
    // Every output array lies inside the block.
    const auto* begin = reinterpret_cast<const uint8_t*>(f.block.data());
    // The normals take 3 vertices x 3 floats x 4 bytes = 36 bytes, which gives the end of their
    // array.
    const uint8_t* last = reinterpret_cast<const uint8_t*>(f.Array(0, QV_ATTR_NORMAL)) + 36;
    EXPECT_LE(last, begin + f.bytes);
}

TEST(SkinInstance, VerticesFollowTheirBonesAndNormalsAreNotRenormalised) {
    SkinFixture f(SkinModel({SkinBuffer(false)}, {1}));
    ASSERT_NE(f.model, nullptr);
    QvMatrix m[2];
    Palette(m);
    qvSkinInstanceUpdate(f.instance, m, nullptr);
    const float* pos = f.Array(0, QV_ATTR_POSITION);
    const float* nrm = f.Array(0, QV_ATTR_NORMAL);
    const float p[3][3] = {{1, 2, 3}, {-1, 0, 4}, {0.5f, -2, 0}};
    const float n[3][3] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
    float want[3], a[3], b[3];
    Bone0(p[0], want, 1);  // weight of bone 0 is 255/255
    ExpectNear3(pos, want, "position", 0);
    Bone0(n[0], want, 0);
    ExpectNear3(nrm, want, "normal", 0);
    Bone1(p[1], want, 1);  // all weight on bone 1
    ExpectNear3(pos + 3, want, "position", 1);
    Normal1(n[1], want);
    ExpectNear3(nrm + 3, want, "normal", 1);
    // Vertex 2: bone 1 with 128/255, bone 0 with the rest.
    const float w = 128.0f / 255.0f;
    Bone1(p[2], a, 1);
    Bone0(p[2], b, 1);
    // With w about 0.502, bone 1 gives (1, -2, 5) and bone 0 gives (3, 0.5, 0), so the blend is
    // about (1.996, -0.755, 2.510).
    for (int c = 0; c < 3; ++c) want[c] = w * a[c] + (1 - w) * b[c];
    ExpectNear3(pos + 6, want, "position", 2);

    // Two bones at right angles: (1, 0, 0) blends to a vector shorter than 1.
    ModelBufferDesc buf = SkinBuffer(false);
    // Index 3 depends on the order in which SkinBuffer adds its attributes; it has to be the
    // normals, which all become (1, 0, 0).
    buf.attribs[3].data = SkinBytes<float>({1, 0, 0, 1, 0, 0, 1, 0, 0});
    SkinFixture g(SkinModel({buf}, {1}));
    ASSERT_NE(g.model, nullptr);
    // Bone 0 leaves the normal at (1, 0, 0) and bone 1 turns it to (0, 1, 0). The translation
    // still held in m[0] must not affect normals.
    QvMatrix rot[2] = {kQvMtxIdentity, m[0]};
    qvSkinInstanceUpdate(g.instance, rot, nullptr);
    const float* v2 = g.Array(0, QV_ATTR_NORMAL) + 6;
    EXPECT_NEAR(v2[0], 1 - w, 1e-5f);
    EXPECT_NEAR(v2[1], w, 1e-5f);
    // The blend (0.498, 0.502, 0) has length about 0.707. A renormalised result would have length
    // 1 and fail here.
    EXPECT_LT(std::sqrt(v2[0] * v2[0] + v2[1] * v2[1] + v2[2] * v2[2]), 0.75f);
}

TEST(SkinInstance, OneBonePerVertexNeedsNoWeights) {
    ModelBufferDesc b;
    b.vertexCount = 2;
    // Vertices store local bone numbers, and this palette maps them to matrix slots. The order is
    // swapped so that using a local number directly as a slot would give wrong positions: the
    // right ones are (2, 2, 8) and (-4, 4, 6).
    b.palette = {1, 0};
    b.attribs.push_back(
        SkinAttrib(QV_ATTR_POSITION, 3, QV_GL_FLOAT, SkinBytes<float>({1, 2, 3, 4, 5, 6})));
    b.attribs.push_back(SkinAttrib(QV_ATTR_BONES, 1, QV_GL_UNSIGNED_BYTE, {0, 1}));
    SkinFixture f(SkinModel({b}, {1}));
    ASSERT_NE(f.model, nullptr);
    QvMatrix m[2];
    Palette(m);
    qvSkinInstanceUpdate(f.instance, m, nullptr);
    const float* pos = f.Array(0, QV_ATTR_POSITION);
    const float p[2][3] = {{1, 2, 3}, {4, 5, 6}};
    float want[3];
    Bone1(p[0], want, 1);  // local bone 0 is slot 1
    for (int c = 0; c < 3; ++c) EXPECT_FLOAT_EQ(pos[c], want[c]);
    Bone0(p[1], want, 1);
    for (int c = 0; c < 3; ++c) EXPECT_FLOAT_EQ(pos[3 + c], want[c]);
}

TEST(SkinInstance, SingularBoneGivesZeroVectors) {
    struct Case {
        const char* name;
        uint32_t extraFlags;
        bool frame;
    } cases[] = {{"full frame", 0, true},
                 {"position and normal", 0, false},
                 {"constant frame", QV_VB_CONSTANT_FRAME | QV_VB_NEGATIVE_TANGENT, false}};
    for (const Case& c : cases) {
        ModelBufferDesc b = SkinBuffer(false, c.frame);
        b.extraFlags = c.extraFlags;
        SkinFixture f(SkinModel({b}, {1}));
        ASSERT_NE(f.model, nullptr) << c.name;
        QvMatrix m[2];
        Palette(m);
        // An x scale of 0 leaves the matrix without an inverse, so no true normal matrix exists
        // for this bone.
        qvMtxScaling(&m[1], 0.0f, 1.0f, 1.0f);  // vertex 1 is bound to it alone
        qvSkinInstanceUpdate(f.instance, m, nullptr);
        for (uint32_t kind : {QV_ATTR_NORMAL, QV_ATTR_TANGENT, QV_ATTR_BINORMAL}) {
            const float* a = f.Array(0, kind);
            // The case without a full frame has no tangent or binormal output.
            if (a == nullptr) continue;
            // Elements 3 to 5 belong to vertex 1. The comparison is exact, so an infinity or NaN
            // from dividing by the zero determinant would fail.
            for (int i = 0; i < 3; ++i) EXPECT_EQ(a[3 + i], 0.0f) << c.name << " kind " << kind;
            // Vertex 0 follows the regular bone 0: not all zero.
            EXPECT_NE(std::fabs(a[0]) + std::fabs(a[1]) + std::fabs(a[2]), 0.0f) << c.name;
        }
    }
}

TEST(SkinInstance, ConstantFrameTakesTheNormalMatrixColumns) {
    ModelBufferDesc b;
    b.vertexCount = 1;
    b.palette = {0};
    // The source has no normals, tangents or binormals; with these flags the output gets all three
    // from the bone, the tangent with its sign turned.
    b.extraFlags = QV_VB_CONSTANT_FRAME | QV_VB_NEGATIVE_TANGENT;
    b.attribs.push_back(SkinAttrib(QV_ATTR_POSITION, 3, QV_GL_FLOAT, SkinBytes<float>({0, 0, 0})));
    b.attribs.push_back(SkinAttrib(QV_ATTR_BONES, 1, QV_GL_UNSIGNED_BYTE, {0}));
    SkinFixture f(SkinModel({b}, {1}));
    ASSERT_NE(f.model, nullptr);
    EXPECT_EQ(f.Output(0)->flags, QV_ATTR_POSITION | QV_ATTR_NORMAL | QV_ATTR_TANGENT |
                                      QV_ATTR_BINORMAL);
    QvMatrix m[2];
    Palette(m);
    qvSkinInstanceUpdate(f.instance, m, nullptr);
    // Rotation by a right angle about Z: columns (0, 1, 0), (-1, 0, 0), (0, 0, 1).
    const float normal[3] = {0, 0, 1}, tangent[3] = {0, -1, 0}, binormal[3] = {-1, 0, 0};
    // The normal is column 2, the tangent is column 0 negated and the binormal is column 1 as it
    // stands.
    ExpectNear3(f.Array(0, QV_ATTR_NORMAL), normal, "normal", 0);
    ExpectNear3(f.Array(0, QV_ATTR_TANGENT), tangent, "tangent (negated)", 0);
    ExpectNear3(f.Array(0, QV_ATTR_BINORMAL), binormal, "binormal", 0);
}

TEST(SkinInstance, VisibilitySkipsBuffersNotDrawn) {
    // Buffer 0 is drawn by node 1; buffer 1 by no mesh.
    struct Case {
        int32_t revision;
        bool withVisibility;
        // A non-zero word hides the node, so buffer 0 is then left alone. Without a visibility
        // array both buffers are skinned, even the one that no mesh draws.
        uint32_t node1;
        bool skin0, skin1;
    } cases[] = {
        {3, false, 0, true, true}, {3, true, 0, true, false}, {3, true, 1, false, false},
        {2, false, 0, true, true}, {2, true, 0, true, false}, {2, true, 1, false, false},
    };
    for (const Case& c : cases) {
        SkinFixture f(SkinModel({SkinBuffer(false), SkinBuffer(false)}, {1}, c.revision));
        ASSERT_NE(f.model, nullptr);
        QvMatrix m[2];
        Palette(m);
        const uint32_t visibility[3] = {0, c.node1, 0};
        qvSkinInstanceUpdate(f.instance, m, c.withVisibility ? visibility : nullptr);
        for (int i = 0; i < 2; ++i) {
            const float* pos = f.Array(i, QV_ATTR_POSITION);
            // Vertex 0 skins to (-1, 1, 3), so three zeros mean that the update left the buffer
            // untouched. This relies on the output positions being zero before the first update.
            const bool skinned = pos[0] != 0.0f || pos[1] != 0.0f || pos[2] != 0.0f;
            EXPECT_EQ(skinned, i == 0 ? c.skin0 : c.skin1)
                << "revision " << c.revision << " visibility " << c.withVisibility << " node "
                << c.node1 << " buffer " << i;
        }
    }
}

TEST(SkinInstance, InterleavedAndSeparateArraysGiveTheSameOutputs) {
    SkinFixture separate(SkinModel({SkinBuffer(false, true)}, {1}));
    SkinFixture interleaved(SkinModel({SkinBuffer(true, true)}, {1}));
    ASSERT_NE(separate.model, nullptr);
    ASSERT_NE(interleaved.model, nullptr);
    const QvVertexAttrib* a = qvVertexBufferAttribs(
        qvEntryRecord<QvVertexBuffer>(qvObjectVertexBuffers(interleaved.model)));
    // Without this check the test could pass by comparing two models of the same layout.
    ASSERT_NE(a[0].stride, 0);  // the writer did interleave
    QvMatrix m[2];
    Palette(m);
    qvSkinInstanceUpdate(separate.instance, m, nullptr);
    qvSkinInstanceUpdate(interleaved.instance, m, nullptr);
    for (uint32_t kind :
         {QV_ATTR_POSITION, QV_ATTR_NORMAL, QV_ATTR_TANGENT, QV_ATTR_BINORMAL, QV_ATTR_COLOR}) {
        const float* x = separate.Array(0, kind);
        const float* y = interleaved.Array(0, kind);
        ASSERT_NE(x, nullptr);
        ASSERT_NE(y, nullptr);
        const size_t bytes = kind == QV_ATTR_COLOR ? 12 : 36;
        EXPECT_EQ(std::memcmp(x, y, bytes), 0) << "kind " << kind;
    }
}

TEST(SkinMatrix, NormalMatrixIsTheInverseTransposeOfTheRotationPart) {
    QvMatrix m;
    qvMtxRotationZYX(&m, 0x1000, 0x2345, -0x0800);
    for (int c = 0; c < 3; ++c) {
        // Unequal column scales make the inverse transpose differ from the matrix itself; with a
        // plain rotation, a mere copy would pass.
        for (int r = 0; r < 3; ++r) m.m[4 * c + r] *= float(c + 1);  // column c scaled by c+1
    }
    m.m[12] = 9.0f;
    QvMatrix n;
    // The fill value shows which elements are written: the nine of the 3x3 part change and the
    // other seven must still be 7.
    qvMtxFill(&n, 7.0f);
    qvMtxNormalMatrix(&n, &m);
    // N^T * M = I on the 3x3 part.
    for (int i = 0; i < 3; ++i) {
        for (int j = 0; j < 3; ++j) {
            float s = 0;
            // This is the dot product of column i of N with column j of M, which is element (i, j)
            // of N^T * M.
            for (int k = 0; k < 3; ++k) s += n.m[4 * i + k] * m.m[4 * j + k];
            EXPECT_NEAR(s, i == j ? 1.0f : 0.0f, 1e-5f) << i << "," << j;
        }
    }
    for (int e : {3, 7, 11, 12, 13, 14, 15}) EXPECT_EQ(n.m[e], 7.0f) << e;
    // With y scaled by 0 there is no inverse, and the result must be nine zeros in place of the
    // values from the first call.
    qvMtxScaling(&m, 1.0f, 0.0f, 1.0f);
    qvMtxNormalMatrix(&n, &m);
    for (int e : {0, 1, 2, 4, 5, 6, 8, 9, 10}) EXPECT_EQ(n.m[e], 0.0f) << e;
}

}  // namespace
