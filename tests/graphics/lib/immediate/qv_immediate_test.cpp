/*
 * Draws tiny hand-built models through the tuple-list and debug-line paths and checks pixels or
 * line ends. TupleModel and ArrayModel describe a model, ModelWriteFile turns it into a file
 * image, qvModelFileLoad loads that, and the test hands the model's vertex buffers and primitive
 * lists to the draw call. Lines() runs a draw in GL feedback mode, so line ends can be compared as
 * window coordinates without rasterising. The last test is plain matrix arithmetic and needs no
 * window.
 */
#include <gtest/gtest.h>

#include <GL/gl.h>

#include <cmath>
#include <vector>

#include "graphics/lib/draw/qv_draw_state.h"
#include "graphics/lib/gl/qv_gl_entry.h"
#include "graphics/lib/immediate/qv_debug_lines.h"
#include "graphics/lib/immediate/qv_tuple_list.h"
#include "graphics/lib/skin/qv_skin.h"
#include "tests/graphics/lib/gl/flat_gl_test.h"
#include "tests/graphics/lib/skin/qv_skin_fixture.h"

namespace {

constexpr int kSize = FlatGlTest::kSize;

// One line vertex read back through GL feedback: window x, y and colour.
struct FedVertex {
    float x, y, r, g, b;
};

class ImmediateGl : public FlatGlTest {
protected:
    void SetUp() override {
        FlatGlTest::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        // The debug settings and current colour are set afresh for each test. The three lengths
        // differ, so a line's end point shows which vector it stands for.
        glColor4f(0.25f, 0.5f, 0.75f, 1);
        qvDebugSetNormalLength(0.5f);
        qvDebugSetTangentLength(0.25f);
        qvDebugSetBinormalLength(0.125f);
        qvDebugSetNormalColor(1, 1, 1, 1);
        qvDebugSetTangentColor(1, 0, 0, 1);
        qvDebugSetBinormalColor(0, 1, 0, 1);
    }
    // Runs draw in feedback mode; answers the vertices of the lines.
    template <class F>
    std::vector<FedVertex> Lines(F draw) {
        // Must be handed over before feedback mode starts. A line takes 15 values, its token and
        // two vertices of 7, so 4096 hold 273 lines.
        std::vector<float> buf(4096);
        glFeedbackBuffer(GLsizei(buf.size()), GL_3D_COLOR, buf.data());
        glRenderMode(GL_FEEDBACK);
        draw();
        // Leaving feedback mode answers how many values were written, or a negative number if the
        // buffer overflowed; the loop then does not run and the result is empty.
        const int n = glRenderMode(GL_RENDER);
        std::vector<FedVertex> out;
        for (int i = 0; i < n;) {
            const int token = int(buf[size_t(i++)]);
            if (token == GL_LINE_TOKEN || token == GL_LINE_RESET_TOKEN) {
                // A GL_3D_COLOR vertex is x, y, z, r, g, b, a, hence the step of 7. The offsets
                // skip z and alpha.
                for (int k = 0; k < 2; ++k, i += 7) {
                    out.push_back({buf[size_t(i)], buf[size_t(i + 1)], buf[size_t(i + 3)],
                                   buf[size_t(i + 4)], buf[size_t(i + 5)]});
                }
            } else if (token == GL_POLYGON_TOKEN) {
                // Polygons carry their own vertex count and are stepped over, so a mesh drawn
                // along with its lines does not disturb the result.
                const int count = int(buf[size_t(i++)]);
                i += 7 * count;
            } else {
                // The length of an unknown record is not known, so parsing cannot go on after it.
                ADD_FAILURE() << "unexpected feedback token " << token;
                break;
            }
        }
        return out;
    }
};

// Window coordinate of a normalised device coordinate.
float Win(float ndc) { return (ndc + 1.0f) * 0.5f * kSize; }

std::vector<uint8_t> Floats(std::initializer_list<float> v) { return SkinBytes(std::vector<float>(v)); }

// A one-triangle immediate-form model over `columns`, tuples as given.
ModelDesc TupleModel(std::vector<ModelColumnDesc> columns, uint32_t listKind, int32_t tupleSize,
                     std::vector<uint16_t> tuples) {
    ModelDesc d;
    // Enough for the blended test, whose entry names slots 0 and 1.
    d.matrixSlotCount = 2;
    d.nodes.resize(1);
    d.materials.resize(1);
    ModelBufferDesc b;
    b.entryFlags = 0x10000;
    b.columns = std::move(columns);
    d.buffers.push_back(b);
    ModelPrimListDesc l;
    l.entryFlags = listKind;
    // The number of indices per corner, one for each column: {0, 0, 1, 0, 2, 0} with size 2 means
    // positions 0, 1 and 2, all with entry 0 of the second column.
    l.tupleSize = tupleSize;
    if (listKind == QV_TUPLE_STRIPS_CW || listKind == QV_TUPLE_STRIPS_CCW) {
        l.strips.push_back(tuples);
    } else {
        l.triangles = tuples;
    }
    d.primLists.push_back(l);
    d.groups.resize(1);
    d.groups[0].meshes.resize(1);
    return d;
}

ModelColumnDesc Column(uint32_t kind, int32_t size, int32_t count, std::vector<uint8_t> data) {
    ModelColumnDesc c;
    c.kind = kind;
    c.elementSize = size;
    c.count = count;
    c.data = std::move(data);
    return c;
}

TEST_F(ImmediateGl, TupleListsDrawColumnsAndRestoreTheFrontFace) {
    // Column 0 positions, column 1 colours; one clockwise strip.
    ModelDesc d = TupleModel(
        {Column(QV_COLUMN_POSITION, 12, 3, Floats({-1, -1, 0, 1, -1, 0, -1, 1, 0})),
         Column(QV_COLUMN_COLOR, 16, 1, Floats({1, 0, 0, 1}))},
        QV_TUPLE_STRIPS_CW, 2, {0, 0, 1, 0, 2, 0});
    std::vector<uint8_t> image = ModelWriteFile(d);
    const QvObject* model = qvModelFileLoad(image.data(), image.size());
    ASSERT_NE(model, nullptr);
    struct Case {
        uint32_t drawFlags;
        // The first case takes red from the colour column. The second keeps the current colour:
        // 0.25 * 255 is about 64 and 0.75 * 255 about 191.
        uint8_t red, blue;
    } cases[] = {{0, 255, 0}, {QV_DRAW_DEBUG_LINES, 64, 191}};  // mode 1 keeps the colour set
    for (const Case& c : cases) {
        glClearColor(0, 0, 0, 1);
        glClear(GL_COLOR_BUFFER_BIT);
        glColor4f(0.25f, 0.5f, 0.75f, 1);
        qvTupleListDraw(qvObjectVertexBuffers(model), qvObjectPrimLists(model), nullptr,
                        c.drawFlags, 0);
        GLint front = 0;
        glGetIntegerv(GL_FRONT_FACE, &front);
        // The strip is a clockwise kind, so the draw may change the front face, but it has to
        // leave GL's default behind.
        EXPECT_EQ(front, GL_CCW);
        uint8_t px[4];
        // Pixel (4, 4) lies well inside the triangle, which covers the lower left half of the
        // window.
        glReadPixels(4, 4, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, px);
        EXPECT_NEAR(px[0], c.red, 2) << c.drawFlags;
        EXPECT_NEAR(px[2], c.blue, 2) << c.drawFlags;
    }
    EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
}

TEST_F(ImmediateGl, BlendedColumnsMoveThroughTheMatrixList) {
    // Position (0, 0, 0) between slot 0 (no move) and slot 1 (x + 0.8), weight of A 0.25.
    std::vector<uint8_t> e = Floats({0, 0, 0});
    const uint32_t slots[2] = {0, 1};
    const float w = 0.25f;
    // A blend entry is 24 bytes: 12 of position, 8 for two slot numbers and 4 for the weight of
    // the first slot.
    e.insert(e.end(), reinterpret_cast<const uint8_t*>(slots), reinterpret_cast<const uint8_t*>(slots) + 8);
    e.insert(e.end(), reinterpret_cast<const uint8_t*>(&w), reinterpret_cast<const uint8_t*>(&w) + 4);
    ModelDesc d = TupleModel({Column(QV_COLUMN_BLEND2, 24, 1, e), Column(QV_COLUMN_NORMAL, 12, 1, Floats({0, 1, 0}))},
                             QV_TUPLE_TRIANGLES, 2, {0, 0, 0, 0, 0, 0});
    // All three corners use the same entry, so the triangle has no area, yet each corner still
    // gets its normal line.
    std::vector<uint8_t> image = ModelWriteFile(d);
    const QvObject* model = qvModelFileLoad(image.data(), image.size());
    ASSERT_NE(model, nullptr);
    QvMatrix m[2] = {kQvMtxIdentity, kQvMtxIdentity};
    m[1].m[12] = 0.8f;
    // If this translation were kept, x would come out at 0.6 + 0.5 = 1.1, outside the view.
    glTranslatef(0.5f, 0, 0);  // replaced by identity for blended tables
    const std::vector<FedVertex> v = Lines(
        [&] { qvTupleListDrawNormals(qvObjectVertexBuffers(model), qvObjectPrimLists(model), m); });
    ASSERT_EQ(v.size(), 6u);  // one line per corner
    // The end point first (normal (0, 1, 0) times 0.5), then the position x = 0.6.
    EXPECT_NEAR(v[0].x, Win(0.6f), 0.01f);
    EXPECT_NEAR(v[0].y, Win(0.5f), 0.01f);
    EXPECT_NEAR(v[1].x, Win(0.6f), 0.01f);
    EXPECT_NEAR(v[1].y, Win(0.0f), 0.01f);
}

// Two vertices of an array-form mesh drawn as one line primitive.
ModelDesc ArrayModel(bool normals, uint32_t extraFlags) {
    ModelDesc d;
    d.nodes.resize(1);
    d.materials.resize(1);
    ModelBufferDesc b;
    b.vertexCount = 2;
    b.extraFlags = extraFlags;
    b.interleave = true;
    b.attribs.push_back(
        SkinAttrib(QV_ATTR_POSITION, 3, QV_GL_FLOAT, Floats({0, 0, 0, -0.5f, -0.5f, 0})));
    if (normals) {
        // Signed bytes, with 127 standing for full length: vertex 0 points along +y and vertex 1
        // along +x.
        b.attribs.push_back(SkinAttrib(QV_ATTR_NORMAL, 3, QV_GL_BYTE, {0, 127, 0, 127, 0, 0}));
        b.attribs.push_back(SkinAttrib(QV_ATTR_COLOR, 4, QV_GL_UNSIGNED_BYTE, {1, 2, 3, 4, 5, 6, 7, 8}));
    }
    d.buffers.push_back(b);
    ModelPrimListDesc l;
    l.mode = GL_LINES;
    l.primitives.push_back({0, 1});
    d.primLists.push_back(l);
    d.groups.resize(1);
    d.groups[0].meshes.resize(1);
    return d;
}

TEST_F(ImmediateGl, ArrayFormNormalLinesStartAtThePosition) {
    // The lines field counts over both vertices: one each for normals alone, three each when the
    // constant frame also shows tangent and binormal.
    struct Case {
        const char* name;
        bool normals;
        uint32_t extraFlags, drawFlags;
        size_t lines;
    } cases[] = {
        {"normals", true, 0, QV_DRAW_SHOW_NORMALS, 2},
        {"no normal array", false, 0, QV_DRAW_SHOW_NORMALS, 0},
        {"constant frame", false, QV_VB_CONSTANT_FRAME, QV_DRAW_SHOW_NORMALS | QV_DRAW_SHOW_TANGENTS, 6},
    };
    for (const Case& c : cases) {
        std::vector<uint8_t> image = ModelWriteFile(ArrayModel(c.normals, c.extraFlags));
        const QvObject* model = qvModelFileLoad(image.data(), image.size());
        ASSERT_NE(model, nullptr) << c.name;
        // Reset for each case, since glScalef multiplies onto the current matrix and the scale
        // would otherwise grow from case to case.
        glLoadIdentity();
        glScalef(2, 2, 2);  // the modelview scales positions; lines keep their lengths
        const std::vector<FedVertex> v = Lines([&] {
            qvVertexBufferDrawNormals(qvObjectVertexBuffers(model), qvObjectPrimLists(model),
                                      nullptr, c.drawFlags);
        });
        ASSERT_EQ(v.size(), 2 * c.lines) << c.name;
        GLint depth = 0;
        glGetIntegerv(GL_MODELVIEW_STACK_DEPTH, &depth);
        // Depth 1 means that each matrix the draw pushed was popped again.
        EXPECT_EQ(depth, 1) << c.name;
        if (c.lines == 0) continue;
        // Vertex 1: position (-0.5, -0.5) scaled to (-1, -1).
        const FedVertex* second = &v[c.lines];
        EXPECT_NEAR(second[0].x, Win(-1.0f), 0.01f) << c.name;
        EXPECT_NEAR(second[0].y, Win(-1.0f), 0.01f) << c.name;
        if (c.normals) {
            // Normal (1, 0, 0) from bytes: length 0.5 after normalising.
            EXPECT_NEAR(second[1].x, Win(-0.5f), 0.05f) << c.name;
            EXPECT_NEAR(second[1].y, Win(-1.0f), 0.05f) << c.name;
        } else {
            // Constant frame: normal (0, 0, 1) is flat on screen; the tangent
            // line (red, +x) and the binormal line (green, +y) follow.
            EXPECT_EQ(second[2].r, 1.0f);
            EXPECT_NEAR(second[3].x, Win(-0.75f), 0.01f);
            EXPECT_EQ(second[4].g, 1.0f);
            EXPECT_NEAR(second[5].y, Win(-0.875f), 0.01f);
        }
    }
}

TEST(SkinMatrix, CofactorIsTheNormalMatrixTimesTheDeterminant) {
    const QvMatrix m = {{2, 1, 0, 0, 0, 3, 1, 0, 1, 0, 4, 0, 5, 6, 7, 1}};
    // Expanded from the upper 3x3 part: 2 * 12 - 0 + 1 * 1 = 25.
    const float det = 2 * (3 * 4 - 1 * 0) - 0 * (1 * 4 - 0 * 0) + 1 * (1 * 1 - 0 * 3);
    QvMatrix c, n;
    // The fill value marks the elements outside the 3x3 part, which the cofactor routine must
    // leave as they were; the last loop checks for it.
    qvMtxFill(&c, 9.0f);
    qvMtxCofactor3(&c, &m);
    qvMtxNormalMatrix(&n, &m);
    for (int e : {0, 1, 2, 4, 5, 6, 8, 9, 10}) EXPECT_NEAR(c.m[e], det * n.m[e], 1e-4f) << e;
    for (int e : {3, 7, 11, 12, 13, 14, 15}) EXPECT_EQ(c.m[e], 9.0f) << e;
}

}  // namespace
