// GL copies and uploads under Xvfb: pictures read from GL_BACK before the swap.
#include <gtest/gtest.h>

#include <GL/gl.h>
#include <GL/glext.h>
#include <GL/glx.h>

#include <cstring>

#include "graphics/lib/copy/qv_model_copy.h"
#include "graphics/lib/gl/qv_library.h"
#include "graphics/lib/mesh/qv_model_draw.h"
#include "graphics/lib/skin/qv_skin_blend.h"
#include "tests/graphics/lib/copy/copy_models.h"
#include "tests/graphics/lib/gl/draw_all_gl_test.h"
#include "tests/graphics/lib/gl/picture_check.h"

namespace {

// Two coloured quads: one of interleaved arrays, one of separate arrays.
ModelDesc ColourQuads() {
    ModelDesc d;
    d.nodes.resize(1);
    d.materials.resize(1);
    for (int i = 0; i < 2; ++i) {
        ModelBufferDesc b;
        b.vertexCount = 4;
        b.interleave = i == 0;
        // The quads leave a gap around x = 0, so the left and right halves of the picture each
        // show one buffer.
        b.attribs.push_back(ModelAttrib(QV_ATTR_POSITION, 3, QV_GL_FLOAT, i == 0 ? QuadPositions(-0.9f, -0.1f) : QuadPositions(0.1f, 0.9f)));
        const uint8_t r = i == 0 ? 255 : 0, g = i == 0 ? 0 : 255;
        // The last two vertices differ from the first two in blue only (128 against 0), which
        // gives the gradient that the test samples.
        b.attribs.push_back(ModelAttrib(QV_ATTR_COLOR, 4, QV_GL_UNSIGNED_BYTE,
                                        {r, g, 0, 255, r, g, 0, 255, r, g, 128, 255, r, g, 128, 255}));
        d.buffers.push_back(b);
    }
    ModelPrimListDesc list;
    // Two triangles share the edge 0-2. The second begins at index 3 of the list, which is byte 6
    // with 2-byte indices.
    list.primitives = {{0, 1, 2}, {0, 2, 3}};
    d.primLists.push_back(list);
    // Both meshes draw from the one primitive list and differ just in the third argument.
    d.groups.push_back(CopyGroup(0x101, {CopyMesh(0, 0, 0, 0), CopyMesh(0, 0, 1, 0)}));
    return d;
}

constexpr PictureRect kWhole = {0, 0, FlatGlTest::kSize, FlatGlTest::kSize};

class ModelCopyGlTest : public DrawAllGlTest {
protected:
    // Clears first, so the picture holds this model alone. Later callers ignore the returned
    // pixels and let PictureMatches do the comparing; the call still has to come first to fill the
    // back buffer.
    std::vector<uint8_t> Draw(const QvObject* model) {
        glClear(GL_COLOR_BUFFER_BIT);
        qvModelDraw(model, matrices_, nullptr, kQvPassAll, 0, 0);
        EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
        return PictureReadBack(kWhole);
    }
    static bool IsBuffer(uint32_t name) {
        // Looked up once and kept. glIsBuffer is false for name 0 and for a name that was never
        // bound, so true means that a buffer object really exists.
        static const auto isBuffer = reinterpret_cast<PFNGLISBUFFERPROC>(
            glXGetProcAddressARB(reinterpret_cast<const GLubyte*>("glIsBuffer")));
        return isBuffer != nullptr && isBuffer(name) == GL_TRUE;
    }
    CopyHeap heap_;
    QvMatrix matrices_[1] = {kQvMtxIdentity};
};

// The model drawn from client memory gives the reference picture. Each GL form, copied or prepared
// in place, has to match it within a tolerance of 2.
TEST_F(ModelCopyGlTest, GlCopiesAndUploadsDrawLikeClientMemory) {
    const std::vector<uint8_t> file = ModelWriteFile(ColourQuads());
    QvObject* model = heap_.Load(file);
    ASSERT_NE(model, nullptr);
    const std::vector<uint8_t> reference = Draw(model);
    // Red on the left, green on the right, blue rising with y.
    auto pixel = [&](int x, int y, int c) { return reference[size_t((y * kSize + x) * 4 + c)]; };
    EXPECT_EQ(pixel(4, 12, 0), 255);
    EXPECT_EQ(pixel(27, 12, 1), 255);
    EXPECT_LT(pixel(4, 10, 2), pixel(4, 22, 2));
    for (uint32_t flags : {0u, uint32_t(QV_COPY_SPLIT_ARRAYS)}) {
        SCOPED_TRACE(flags);
        // A null destination asks for the size only. The real copy has to return the same number
        // for the same flags.
        const uint32_t bytes = qvModelCopyToGL(nullptr, model, flags);
        uint8_t* block = heap_.Block(bytes);
        ASSERT_EQ(qvModelCopyToGL(block, model, flags), bytes);
        EXPECT_TRUE(CopyHeap::GuardIntact(block, bytes));
        auto* copy = reinterpret_cast<QvObject*>(block);
        EXPECT_EQ(copy->flags & 0x1000080u, 0x1000080u);
        for (int32_t i = 0; i < 2; ++i) {
            EXPECT_EQ(qvObjectVertexBuffers(copy)[i].flags, 0x11u);
            EXPECT_TRUE(IsBuffer(qvEntryRecord<QvVertexBuffer>(&qvObjectVertexBuffers(copy)[i])->glBuffer));
        }
        EXPECT_EQ(qvObjectPrimLists(copy)[0].flags, 3u);
        Draw(copy);
        EXPECT_TRUE(PictureMatches(kWhole, reference, 2));
        qvModelReleaseGL(copy);
        // Releasing sets the buffer name to 0 but leaves the entry flags at 0x11, so the flags
        // alone don't tell whether a buffer still exists. The copy must therefore be drawn before
        // this.
        EXPECT_EQ(qvEntryRecord<QvVertexBuffer>(&qvObjectVertexBuffers(copy)[0])->glBuffer, 0u);
        EXPECT_EQ(qvObjectVertexBuffers(copy)[0].flags, 0x11u);
    }
    // In place, then a plain copy of the prepared model gets buffers of its own.
    QvObject* prepared = heap_.Load(file);
    // Preparing changes the model itself, which is why it works on a second load of the file.
    qvModelPrepareGL(prepared, 0);
    EXPECT_TRUE(prepared->flags & QV_OBJECT_GL_BUFFERS);
    Draw(prepared);
    EXPECT_TRUE(PictureMatches(kWhole, reference, 2));
    // The size is asked for after preparing, since it has to fit the model in its present state.
    const uint32_t bytes = qvModelWorkSize(prepared);
    uint8_t* block = heap_.Block(bytes);
    ASSERT_EQ(qvModelCopy(block, prepared), bytes);
    auto* copy = reinterpret_cast<QvObject*>(block);
    const uint32_t own = qvEntryRecord<QvVertexBuffer>(&qvObjectVertexBuffers(copy)[1])->glBuffer;
    EXPECT_NE(own, qvEntryRecord<QvVertexBuffer>(&qvObjectVertexBuffers(prepared)[1])->glBuffer);
    // The source's buffers go before the copy is drawn. If the copy shared a name with it,
    // IsBuffer and the picture below would fail.
    qvModelReleaseGL(prepared);
    EXPECT_TRUE(IsBuffer(own));
    Draw(copy);
    EXPECT_TRUE(PictureMatches(kWhole, reference, 2));
    qvModelReleaseGL(copy);
}

// The client-only flag wins over a request for GL: the copy is as large as a plain one, its
// entries keep flags 1 and no buffer name is set. Preparing in place leaves the entries alone too.
TEST_F(ModelCopyGlTest, ClientOnlyModelMakesNoBuffers) {
    ModelDesc d = ColourQuads();
    d.flags = QV_OBJECT_CLIENT_ONLY;
    QvObject* model = heap_.Load(d);
    ASSERT_NE(model, nullptr);
    const uint32_t bytes = qvModelCopyToGL(nullptr, model, 0);
    EXPECT_EQ(bytes, qvModelWorkSize(model));
    uint8_t* block = heap_.Block(bytes);
    ASSERT_EQ(qvModelCopyToGL(block, model, 0), bytes);
    auto* copy = reinterpret_cast<QvObject*>(block);
    EXPECT_EQ(copy->flags & QV_OBJECT_GL_BUFFERS, 0u);
    for (int32_t i = 0; i < 2; ++i) {
        EXPECT_EQ(qvObjectVertexBuffers(copy)[i].flags, 1u);
        EXPECT_EQ(qvEntryRecord<QvVertexBuffer>(&qvObjectVertexBuffers(copy)[i])->glBuffer, 0u);
    }
    qvModelPrepareGL(model, 0);
    EXPECT_EQ(qvObjectVertexBuffers(model)[0].flags, 1u);
}

TEST_F(ModelCopyGlTest, SecondUploadDoesNothing) {
    QvObject* model = heap_.Load(ColourQuads());
    ASSERT_NE(model, nullptr);
    // Buffer 1 is the one with separate arrays: 4 positions of 12 bytes each, then the colours,
    // hence the offset 48 below.
    auto* vb = qvEntryRecord<QvVertexBuffer>(&qvObjectVertexBuffers(model)[1]);
    auto* list = qvEntryRecord<QvPrimList>(&qvObjectPrimLists(model)[0]);
    qvVertexBufferUpload(vb, 0);
    qvPrimListUpload(list);
    // Taken by value, since the second upload works on the same record.
    const QvVertexBuffer head = *vb;
    const QvVertexAttrib colour = qvVertexBufferAttribs(vb)[1];
    const uint32_t start = qvPrimListStartWord(list, 1)[0];
    // After the upload the data words are offsets into the GL buffer, so the first array reads 0.
    EXPECT_EQ(qvVertexBufferAttribs(vb)[0].data, 0u);
    EXPECT_EQ(colour.data, 48u);  // after four float positions
    EXPECT_EQ(start, 6u);         // the second triangle's first index
    qvVertexBufferUpload(vb, 0);
    qvPrimListUpload(list);
    // Uploading again must not read the offsets 0 and 48 as client addresses, nor replace the
    // buffer name.
    EXPECT_EQ(vb->glBuffer, head.glBuffer);
    EXPECT_EQ(qvVertexBufferAttribs(vb)[1].data, colour.data);
    EXPECT_EQ(qvPrimListStartWord(list, 1)[0], start);
    // The records were uploaded one by one, not through the model calls, so the test deletes the
    // two names itself.
    const uint32_t names[2] = {vb->glBuffer, list->glBuffer};
    qvgl::glDeleteBuffers(2, names);
}

TEST_F(ModelCopyGlTest, KeepSkinnedLeavesSkinnedDataInTheBlockAndUploadsRigidBuffers) {
    QvObject* model = heap_.Load(SkinnedAndRigidModel());
    ASSERT_NE(model, nullptr);
    const uint32_t bytes = qvModelCopyToGL(nullptr, model, QV_COPY_KEEP_SKINNED);
    // Smaller than a plain copy because the rigid vertex data and the indices move to GL and need
    // no room in the block.
    EXPECT_LT(bytes, qvModelWorkSize(model));
    uint8_t* block = heap_.Block(bytes);
    ASSERT_EQ(qvModelCopyToGL(block, model, QV_COPY_KEEP_SKINNED), bytes);
    EXPECT_TRUE(CopyHeap::GuardIntact(block, bytes));
    auto* copy = reinterpret_cast<QvObject*>(block);
    // Entry 0 is the skinned buffer, entry 1 the rigid one.
    const QvListEntry* e = qvObjectVertexBuffers(copy);
    const auto* skinned = qvEntryRecord<QvVertexBuffer>(&e[0]);
    EXPECT_EQ(e[0].flags, 1u);
    EXPECT_EQ(skinned->glBuffer, 0u);
    const uint8_t* data = qvVertexAttribData(&qvVertexBufferAttribs(skinned)[0]);
    // The skinned positions have to lie in the copy's own block, not in the source.
    EXPECT_TRUE(data >= block && data < block + bytes);
    float first[3];
    std::memcpy(first, data, sizeof first);
    // The z of the first skinned position shows that the data came along, not just the address.
    EXPECT_EQ(first[2], 3.0f);
    EXPECT_TRUE(qvVertexBufferPalette(skinned) >= reinterpret_cast<uint16_t*>(block));
    EXPECT_EQ(e[1].flags, 0x11u);
    const auto* rigid = qvEntryRecord<QvVertexBuffer>(&e[1]);
    EXPECT_TRUE(IsBuffer(rigid->glBuffer));
    // The rigid buffer's second array sits behind the first in the GL buffer.
    EXPECT_EQ(qvVertexBufferAttribs(rigid)[1].data, 48u);
    // Both index lists go to GL, the one for the skinned buffer included: the flag holds back
    // vertex data only.
    for (int32_t i = 0; i < 2; ++i) EXPECT_EQ(qvObjectPrimLists(copy)[i].flags, 3u);
    qvModelReleaseGL(copy);
}

}  // namespace
