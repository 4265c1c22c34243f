// Morphed instances under Xvfb: pictures read from GL_BACK before the swap.
#include <gtest/gtest.h>

#include <GL/gl.h>

#include "graphics/lib/copy/qv_model_copy.h"
#include "graphics/lib/mesh/qv_model_draw.h"
#include "tests/graphics/lib/gl/draw_all_gl_test.h"
#include "tests/graphics/lib/gl/picture_check.h"
#include "tests/graphics/lib/morph/morph_fixture.h"

namespace {

// The quad's right edge moves from x = 0.5 to x = 0.9 in the target.
MorphTargetDesc RightEdge() {
    return MorphTarget(1, {MorphAttrib(QV_ATTR_POSITION, false, QuadPositions(-0.5f, 0.9f))});
}

class MorphGlTest : public DrawAllGlTest {
protected:
    // The first pixel column left uncovered on the quad's middle row.
    int RightEdgeColumn(const QvObject* model) {
        glClear(GL_COLOR_BUFFER_BIT);
        qvModelDraw(model, matrices_, nullptr, kQvPassAll, 0, 0);
        EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
        const std::vector<uint8_t> row = PictureReadBack({0, kSize / 2, kSize, 1});
        int x = kSize / 2;
        while (x < kSize && row[size_t(x) * 4] != 0) ++x;
        return x;
    }
    QvMatrix matrices_[1] = {kQvMtxIdentity};
};

TEST_F(MorphGlTest, MorphedOutlineMovesAsTheWeightsSay) {
    for (uint32_t flags : {uint32_t(QV_INSTANCE_KINDS), QV_INSTANCE_KINDS | QV_INSTANCE_GL}) {
        SCOPED_TRACE(flags);
        MorphFixture f({RightEdge()}, flags);
        ASSERT_NE(f.work, nullptr);
        ASSERT_EQ(f.written, f.bytes);
        // x = 0.5, 0.7 and 0.9 cover pixel columns up to 24, 27.2 and 30.4.
        const struct {
            float weight;
            int column;
        } steps[] = {{0.0f, 24}, {0.5f, 28}, {1.0f, 31}, {0.0f, 24}};
        for (const auto& s : steps) {
            qvMorphVertices(f.work, f.model, f.set, &s.weight, QV_MORPH_ALL);
            EXPECT_NEAR(RightEdgeColumn(f.work), s.column, 1) << "weight " << s.weight;
        }
        qvModelReleaseGL(f.work);
    }
}

TEST_F(MorphGlTest, BufferObjectInstancesLayTheirArraysOutInOneBuffer) {
    MorphFixture f({RightEdge()}, QV_INSTANCE_KINDS | QV_INSTANCE_GL);
    ASSERT_NE(f.work, nullptr);
    EXPECT_EQ(f.work->flags & QV_OBJECT_GL_BUFFERS, QV_OBJECT_GL_BUFFERS);
    EXPECT_EQ(qvObjectVertexBuffers(f.work)[1].flags, 0x11u);
    EXPECT_EQ(qvObjectPrimLists(f.work)[0].flags, 3u);
    const QvVertexBuffer* vb = f.Buffer(f.work, 1);
    EXPECT_NE(vb->glBuffer, 0u);
    const QvVertexAttrib* a = qvVertexBufferAttribs(vb);
    EXPECT_EQ(a[0].data, 0u);   // float positions, 4 x 12 bytes
    EXPECT_EQ(a[1].data, 48u);  // then the colours, 4 x 4 bytes
    EXPECT_EQ(vb->dataSize, 64u);
    EXPECT_EQ(a[0].stride, 12);
    // The unmorphed buffer stays the model's.
    EXPECT_EQ(f.Buffer(f.work, 0), f.Buffer(f.model, 0));
    qvModelReleaseGL(f.work);
}

}  // namespace
