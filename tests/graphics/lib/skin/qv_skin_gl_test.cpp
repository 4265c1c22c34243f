/*
 * Runs skinning against a real GL context and checks it in two ways. One test draws a model
 * through the immediate palette path and reads pixels back, to see both the primitive mode and the
 * movement by a bone. The other builds two instances of one model, with outputs in client memory
 * and in a buffer object, updates both with the same matrices and compares the bytes. The client
 * result serves as the reference, so that test shows agreement between the paths, not correct
 * skinning as such.
 */
#include <gtest/gtest.h>

#include <GL/gl.h>

#include <cstring>

#include "graphics/lib/draw/qv_draw_state.h"
#include "graphics/lib/gl/qv_gl_entry.h"
#include "graphics/lib/skin/qv_skin.h"
#include "tests/graphics/lib/gl/flat_gl_test.h"
#include "tests/graphics/lib/gl/picture_check.h"
#include "tests/graphics/lib/skin/qv_skin_fixture.h"

namespace {

// Draws in white, so that Lit can count covered pixels by their red value.
class SkinGl : public FlatGlTest {
protected:
    void SetUp() override {
        FlatGlTest::SetUp();
        // A skip or fatal failure in the base SetUp only returns from that function, so it has to
        // be checked here before any GL call.
        if (IsSkipped() || HasFatalFailure()) return;
        glColor3f(1, 1, 1);
    }
};

// Three corners of the window, bone 1 moving them by (-0.1, 0, 0).
ModelBufferDesc Corners() {
    ModelBufferDesc b;
    b.vertexCount = 3;
    b.palette = {0, 1};
    b.attribs.push_back(SkinAttrib(QV_ATTR_POSITION, 3, QV_GL_FLOAT,
                                   SkinBytes<float>({-0.7f, -0.8f, 0, 0.9f, -0.8f, 0, 0.9f, 0.8f, 0})));
    // A first weight of 0 leaves everything to the second bone, so all three vertices follow
    // matrix 1.
    b.attribs.push_back(SkinAttrib(QV_ATTR_WEIGHTS, 1, QV_GL_UNSIGNED_BYTE, {0, 0, 0}));
    b.attribs.push_back(SkinAttrib(QV_ATTR_BONES, 2, QV_GL_UNSIGNED_BYTE, {0, 1, 0, 1, 0, 1}));
    return b;
}

// Pixels are RGBA, so every fourth byte is a red value; above 128 counts as lit.
int Lit(const PictureRect& r) {
    int n = 0;
    const std::vector<uint8_t> px = PictureReadBack(r);
    for (size_t i = 0; i < px.size(); i += 4) n += px[i] > 128;
    return n;
}

// A strip of three points draws the bottom and right edges and leaves the inside empty. Drawn as a
// triangle instead, the inside would be filled.
TEST_F(SkinGl, PaletteDrawUsesTheListsOwnMode) {
    SkinFixture f(SkinModel({Corners()}, {1}));  // the list is a line strip
    ASSERT_NE(f.model, nullptr);
    QvMatrix m[2] = {kQvMtxIdentity, kQvMtxIdentity};
    m[1].m[12] = -0.1f;
    // The current draw state is shared and outlives a test, so mesh and group are set here rather
    // than left at earlier values.
    qvMeshDrawStateCurrent()->meshInGroup = 0;
    qvMeshDrawStateCurrent()->group = 0;
    qvMeshDrawPaletteImmediate(qvObjectVertexBuffers(f.model), qvObjectPrimLists(f.model), m, 0, 0);
    EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
    // Inside the triangle a strip would fill: nothing drawn.
    EXPECT_EQ(Lit({18, 8, 6, 6}), 0);
    // The bottom edge, moved by bone 1 from x = -0.7 to -0.8: its left end is lit.
    EXPECT_GT(Lit({2, 0, 4, 6}), 0);
    // Farther along the same edge, so the lit left end is part of a line and not a stray point.
    EXPECT_GT(Lit({14, 0, 4, 6}), 0);
}

TEST_F(SkinGl, GlOutputsMatchClientOutputsAndAreReleased) {
    if (qvgl::glMapBuffer == nullptr) GTEST_SKIP() << "no buffer objects";
    // Interleaved and with tangents and binormals, so every kind of attribute SkinBuffer can make
    // is compared.
    ModelDesc d = SkinModel({SkinBuffer(true, true)}, {1});
    SkinFixture client(d);
    SkinFixture gl(d, QV_SKIN_GL_OUTPUTS);
    ASSERT_NE(client.model, nullptr);
    ASSERT_NE(gl.model, nullptr);
    EXPECT_LT(gl.bytes, client.bytes);  // no data in the block
    EXPECT_EQ(gl.instance->entries[0].flags, QV_VB_ENTRY_ARRAYS | QV_VB_ENTRY_IN_GL);
    const QvVertexBuffer* out = gl.Output(0);
    ASSERT_NE(out->glBuffer, 0u);
    // The two bones differ, one moving along y and the other scaling x by 3. Mixed-up bones or
    // unskinned data would therefore change the result.
    QvMatrix m[2] = {kQvMtxIdentity, kQvMtxIdentity};
    m[0].m[13] = 2.0f;
    m[1].m[0] = 3.0f;
    qvSkinInstanceUpdate(client.instance, m, nullptr);
    qvSkinInstanceUpdate(gl.instance, m, nullptr);
    qvgl::glBindBuffer(GL_ARRAY_BUFFER, out->glBuffer);
    const auto* mapped = static_cast<const uint8_t*>(qvgl::glMapBuffer(GL_ARRAY_BUFFER, GL_READ_ONLY));
    ASSERT_NE(mapped, nullptr);
    const QvVertexAttrib* a = qvVertexBufferAttribs(out);
    for (int32_t k = 0; k < out->attribCount; ++k) {
        // Three vertices: colours stay 4 bytes each, 12 in all, while the other outputs are 3
        // floats each, 36 in all, even where the input was shorts or bytes.
        const size_t bytes = a[k].kind == QV_ATTR_COLOR ? 12 : 36;
        EXPECT_EQ(std::memcmp(mapped + a[k].data, client.Array(0, a[k].kind), bytes), 0)
            << "kind " << a[k].kind;
    }
    // Unmapped and unbound before the release, so the buffer is no longer in use when it goes.
    qvgl::glUnmapBuffer(GL_ARRAY_BUFFER);
    qvgl::glBindBuffer(GL_ARRAY_BUFFER, 0);
    qvSkinInstanceRelease(gl.instance);
    EXPECT_EQ(out->glBuffer, 0u);
}

}  // namespace
