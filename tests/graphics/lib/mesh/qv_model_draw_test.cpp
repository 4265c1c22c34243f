/*
 * Draws small generated models through GL and checks which meshes the material hook saw, which GL
 * calls were made and which pixels changed. A description is written to a file image, loaded, and
 * passed to a draw function with matrices, visibility words and a pass mask. The hook and the
 * counting wrappers keep their results in globals, which the fixture resets and some tests clear
 * between cases. The left square covers pixel column 6 and the right one column 22, so single
 * pixels tell where a square was drawn. The last test checks counting alone and draws nothing.
 */
#include <gtest/gtest.h>

#include <GL/gl.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "graphics/lib/draw/qv_draw_state.h"
#include "graphics/lib/gl/qv_gl_entry.h"
#include "graphics/lib/material/qv_material_pass.h"
#include "graphics/lib/mesh/qv_draw_stats.h"
#include "graphics/lib/mesh/qv_model_draw.h"
#include "graphics/lib/model/qv_model_file.h"
#include "tests/graphics/lib/gl/flat_gl_test.h"
#include "tests/graphics/lib/gl/picture_check.h"
#include "tools/formats/model_writer.h"

namespace {

// What the test hook saw and does.
struct HookLog {
    std::vector<int32_t> meshes;  // group * 100 + mesh per call
    int answer = 1;               // answer of every call
    int repeats = 0;              // calls that set the repeat flag first
};
HookLog g_hook;

// Logs the mesh, then steers the draw through two results: a return of 0 refuses the drawing, and
// s->repeat asks for another pass. The flag is written on every call, so it falls back to 0 once
// the budget is spent and the repetition ends. Group 1, mesh 0 is logged as 100.
int32_t TestHook(QvMeshDrawState* s) {
    g_hook.meshes.push_back(s->group * 100 + s->meshInGroup);
    s->repeat = g_hook.repeats > 0 ? 1 : 0;
    if (g_hook.repeats > 0) --g_hook.repeats;
    return g_hook.answer;
}

int g_locks = 0, g_unlocks = 0, g_multiDraws = 0;
// The real entry points. The wrappers forward to them, so a counted call still has its effect on
// the picture.
PFNGLLOCKARRAYSEXTPROC g_lock = nullptr;
PFNGLUNLOCKARRAYSEXTPROC g_unlock = nullptr;
PFNGLMULTIDRAWELEMENTSPROC g_multi = nullptr;
void APIENTRY CountLock(GLint first, GLsizei n) {
    ++g_locks;
    g_lock(first, n);
}
void APIENTRY CountUnlock() {
    ++g_unlocks;
    g_unlock();
}
void APIENTRY CountMulti(GLenum mode, const GLsizei* c, GLenum t, const void* const* i, GLsizei n) {
    ++g_multiDraws;
    g_multi(mode, c, t, i, n);
}

template <class T>
std::vector<uint8_t> Bytes(const std::vector<T>& v) {
    std::vector<uint8_t> out(v.size() * sizeof(T));
    std::memcpy(out.data(), v.data(), out.size());
    return out;
}

// A square over x in [x0, x0 + 0.5], y in [-0.5, 0.5] as two triangles.
ModelBufferDesc Square(float x0) {
    ModelBufferDesc b;
    b.vertexCount = 4;
    const float x1 = x0 + 0.5f;
    // Corners run bottom left, bottom right, top right, top left; the primitives {0, 1, 2} and {0,
    // 2, 3} split the square along its rising diagonal.
    b.attribs.push_back(ModelAttrib(QV_ATTR_POSITION, 3, QV_GL_FLOAT,
                                    Bytes<float>({x0, -0.5f, 0, x1, -0.5f, 0, x1, 0.5f, 0, x0, 0.5f, 0})));
    return b;
}

// Two groups: group 0 rigid (pass bit 0) with meshes on nodes 1, 2 and 1
// drawing buffers `vbs`, group 1 skinned (pass bit 1) with none.
ModelDesc TwoGroups(std::vector<int32_t> vbs = {0, 1, 1}, std::vector<int32_t> materials = {0, 1, 1}) {
    ModelDesc d;
    d.nodes.resize(3);
    d.nodes[1].parent = 0;
    d.nodes[2].parent = 0;
    d.materials.resize(2);
    d.materials[1].textures.resize(2);
    d.materials[1].textures[0].flags = 1;
    d.materials[1].textures[1].flags = 2;
    d.buffers = {Square(-0.9f), Square(0.1f)};
    ModelPrimListDesc list;
    list.primitives = {{0, 1, 2}, {0, 2, 3}};
    d.primLists.push_back(list);
    ModelGroupDesc rigid;
    // In 0x101 the low 1 is the pass bit and 0x100 the kind bit; the skinned group uses 2 and
    // 0x200.
    rigid.flags = 0x101;
    const int32_t nodes[3] = {1, 2, 1};
    // materials is indexed along with vbs, so it must be at least as long. The nodes repeat as 1,
    // 2, 1.
    for (size_t i = 0; i < vbs.size(); ++i) {
        ModelMeshDesc m;
        m.node = nodes[i % 3];
        m.vertexBuffer = vbs[i];
        m.material = materials[i];
        rigid.meshes.push_back(m);
    }
    d.groups.push_back(rigid);
    ModelGroupDesc skinned;
    skinned.flags = 0x202;
    d.groups.push_back(skinned);
    d.matrixSlotCount = 1;
    return d;
}

// Keeps the file image for as long as the model is used, since the loader is given just a pointer
// to the bytes and their size. The tests check model for null before they draw.
struct LoadedModel {
    explicit LoadedModel(const ModelDesc& d) : image(ModelWriteFile(d)) {
        model = qvModelFileLoad(image.data(), image.size());
    }
    std::vector<uint8_t> image;
    const QvObject* model = nullptr;
};

class ModelDrawTest : public FlatGlTest {
protected:
    void SetUp() override {
        FlatGlTest::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        g_hook = HookLog{};
        qvMaterialPassSetHook(TestHook);
        g_locks = g_unlocks = g_multiDraws = 0;
        // The saved pointers must be the real functions. TearDown puts them back, as otherwise the
        // next SetUp would save CountLock and it would call itself without end.
        g_lock = qvgl::glLockArraysEXT;
        g_unlock = qvgl::glUnlockArraysEXT;
        g_multi = qvgl::glMultiDrawElements;
        if (g_lock != nullptr && g_unlock != nullptr) {
            qvgl::glLockArraysEXT = CountLock;
            qvgl::glUnlockArraysEXT = CountUnlock;
        }
        if (g_multi != nullptr) qvgl::glMultiDrawElements = CountMulti;
        glColor3f(1, 1, 1);
    }
    void TearDown() override {
        qvMaterialPassSetHook(nullptr);
        if (g_lock != nullptr) qvgl::glLockArraysEXT = g_lock;
        if (g_unlock != nullptr) qvgl::glUnlockArraysEXT = g_unlock;
        if (g_multi != nullptr) qvgl::glMultiDrawElements = g_multi;
    }
    QvMatrix list_[1] = {kQvMtxIdentity};
};

TEST_F(ModelDrawTest, NothingToDrawTouchesNoGlState) {
    ModelDesc empty = TwoGroups();
    empty.groups.clear();
    LoadedModel none(empty);
    LoadedModel some(TwoGroups());
    ASSERT_NE(none.model, nullptr);
    ASSERT_NE(some.model, nullptr);
    // Flat shading and point mode act as markers: a draw that set up its state before finding
    // nothing to do would change them.
    glShadeModel(GL_FLAT);
    glPolygonMode(GL_FRONT_AND_BACK, GL_POINT);
    const QvMatrix* lists[1] = {list_};
    // Four ways to have nothing to draw: a model without groups, zero instances in two functions,
    // and a flag.
    qvModelDraw(none.model, list_, nullptr, kQvPassAll, 0, 0);
    qvModelDrawMulti(some.model, lists, nullptr, kQvPassAll, 0, 0, 0);
    qvModelDrawDirect(some.model, list_, nullptr, kQvPassAll, 0, 0, 0);
    qvModelDraw(some.model, list_, nullptr, kQvPassAll, QV_DRAW_NOTHING, 0);
    GLint shade = 0, poly[2] = {0, 0};
    glGetIntegerv(GL_SHADE_MODEL, &shade);
    glGetIntegerv(GL_POLYGON_MODE, poly);
    EXPECT_EQ(shade, GL_FLAT);
    EXPECT_EQ(poly[0], GL_POINT);
    EXPECT_TRUE(g_hook.meshes.empty());
    EXPECT_TRUE(PictureMatchesColour({0, 0, kSize, kSize}, 0, 0, 0, 0));
    glPolygonMode(GL_FRONT_AND_BACK, GL_FILL);
}

TEST_F(ModelDrawTest, PassMaskSelectsGroupsInDrawsAndStats) {
    ModelDesc d = TwoGroups();
    d.groups[1].meshes = d.groups[0].meshes;  // the skinned group draws through the palette
    // The copied mesh uses buffer 0, which therefore gets a palette, one weight and two bone
    // indices per vertex. With four vertices that is 4 and 8 bytes, and every index names palette
    // entry 0.
    d.groups[1].meshes.resize(1);
    d.buffers[0].palette = {0};
    d.buffers[0].attribs.push_back(ModelAttrib(QV_ATTR_WEIGHTS, 1, QV_GL_UNSIGNED_BYTE, {255, 255, 255, 255}));
    d.buffers[0].attribs.push_back(ModelAttrib(QV_ATTR_BONES, 2, QV_GL_UNSIGNED_BYTE, {0, 0, 0, 0, 0, 0, 0, 0}));
    LoadedModel l(d);
    ASSERT_NE(l.model, nullptr);
    struct Case {
        uint32_t mask;
        std::vector<int32_t> drawn;
        uint32_t countedGroups;
        int32_t selected;
    };
    // Apart from kQvPassAll, a group is selected when the mask holds both its pass bit and its
    // kind bit. 0x201 shares 0x001 with group 0 and 0x200 with group 1, so neither match is
    // complete.
    const Case cases[] = {
        {kQvPassAll, {0, 1, 2, 100}, 0, 2},  // all drawn, none counted
        {0x101, {0, 1, 2}, 1, 1},
        {0x202, {100}, 1, 1},
        {0x201, {}, 0, 0},  // pass bit of one group, kind bit of the other
        {0x303, {0, 1, 2, 100}, 2, 2},
    };
    for (const Case& c : cases) {
        g_hook.meshes.clear();
        qvModelDraw(l.model, list_, nullptr, c.mask, 0, 0);
        EXPECT_EQ(g_hook.meshes, c.drawn) << std::hex << c.mask;
        QvDrawStats drawn;
        qvDrawStatsClear(&drawn);
        qvModelGetStats(nullptr, &drawn, l.model, nullptr, c.mask);
        EXPECT_EQ(drawn.meshGroups, c.countedGroups) << std::hex << c.mask;
        EXPECT_EQ(drawn.models, c.countedGroups > 0 ? 1u : 0u);
        EXPECT_EQ(qvMeshGroupCount(l.model, c.mask), c.selected);
    }
    EXPECT_EQ(g_locks, g_unlocks);
}

TEST_F(ModelDrawTest, HiddenNodeIsNeitherDrawnNorCounted) {
    // Meshes: node 1 material 0, node 2 material 1, node 1 material 1.
    LoadedModel l(TwoGroups({0, 1, 0}, {0, 1, 1}));
    ASSERT_NE(l.model, nullptr);
    // One word per node, where non-zero hides the node; this hides meshes 0 and 2 and leaves mesh
    // 1 on the right square.
    const uint32_t hideNode1[3] = {0, 1, 0};
    qvModelDraw(l.model, list_, hideNode1, 0x101, 0, 0);
    EXPECT_EQ(g_hook.meshes, std::vector<int32_t>({1}));
    // Only the right square is drawn.
    EXPECT_EQ(PictureReadBack({6, 12, 2, 2})[0], 0);
    EXPECT_EQ(PictureReadBack({22, 12, 2, 2})[0], 255);

    QvDrawStats totals, drawn;
    qvDrawStatsClear(&totals);
    qvDrawStatsClear(&drawn);
    // totals ignores hideNode1: 3 meshes of 2 triangles give 6 primitives and 6 * 3 = 18 vertices,
    // counted per index and not per distinct corner. drawn is cut down to mesh 1.
    qvModelGetStats(&totals, &drawn, l.model, hideNode1, 0x101);
    EXPECT_EQ(totals.meshes, 3u);
    EXPECT_EQ(totals.primitives, 6u);
    EXPECT_EQ(totals.vertices, 18u);
    EXPECT_EQ(totals.nodes, 3u);
    EXPECT_EQ(totals.materials, 2u);
    EXPECT_EQ(drawn.nodes, 2u);
    EXPECT_EQ(drawn.meshes, 1u);
    EXPECT_EQ(drawn.materials, 1u);  // the hidden first mesh is no switch
    EXPECT_EQ(drawn.textureLayers, 2u);
    EXPECT_EQ(drawn.matrices, 1u);
    EXPECT_EQ(drawn.primitives, 2u);
    EXPECT_EQ(drawn.vertices, 6u);
    EXPECT_EQ(drawn.models, 1u);
}

TEST_F(ModelDrawTest, SharedVertexBufferIsBoundAndLockedOnce) {
    if (g_lock == nullptr) GTEST_SKIP() << "no compiled vertex arrays";
    struct Case {
        std::vector<int32_t> vbs;
        int locks;
    };
    // A lock lasts while neighbouring meshes share a buffer, so runs count and not distinct
    // buffers: 0, 1, 0 has two buffers but three runs, and therefore three locks.
    const Case cases[] = {{{0, 0, 0}, 1}, {{0, 1, 1}, 2}, {{0, 1, 0}, 3}};
    for (const Case& c : cases) {
        LoadedModel l(TwoGroups(c.vbs));
        ASSERT_NE(l.model, nullptr);
        g_locks = g_unlocks = 0;
        qvModelDraw(l.model, list_, nullptr, kQvPassAll, 0, 0);
        EXPECT_EQ(g_locks, c.locks);
        EXPECT_EQ(g_unlocks, c.locks);  // nothing left locked
    }
    EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
}

TEST_F(ModelDrawTest, MultiDrawIssuesEveryPrimitiveOfTheList) {
    LoadedModel l(TwoGroups({0}, {0}));
    ASSERT_NE(l.model, nullptr);
    qvModelDraw(l.model, list_, nullptr, 0x101, 0, 0);
    // Both triangles go out in one call. Where the entry point is absent the count stays 0, and
    // the pixels below still have to be drawn.
    EXPECT_EQ(g_multiDraws, g_multi != nullptr ? 1 : 0);
    // Both triangles of the square: below and above its diagonal.
    EXPECT_EQ(PictureReadBack({8, 9, 1, 1})[0], 255);
    EXPECT_EQ(PictureReadBack({2, 20, 1, 1})[0], 255);
    EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
}

TEST_F(ModelDrawTest, SeededColoursAreStableAcrossFrames) {
    LoadedModel l(TwoGroups());
    ASSERT_NE(l.model, nullptr);
    std::vector<uint8_t> frames[2];
    for (auto& frame : frames) {
        std::rand();  // other users of rand() in between
        glClear(GL_COLOR_BUFFER_BIT);
        // The draw must seed for itself: the extra rand() calls move the generator, and colours
        // taken from wherever it stands would differ between frames.
        qvModelDraw(l.model, list_, nullptr, 0x101, QV_DRAW_DEBUG_RANDOM_COLOURS, 0);
        frame = PictureReadBack({0, 0, kSize, kSize});
    }
    EXPECT_EQ(frames[0], frames[1]);
    // Not the plain white of the current colour.
    const std::vector<uint8_t> px = PictureReadBack({22, 12, 1, 1});
    EXPECT_FALSE(px[0] == 255 && px[1] == 255 && px[2] == 255);
    EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
}

TEST_F(ModelDrawTest, RepeatFlagInSingleAndMultiDraws) {
    LoadedModel l(TwoGroups({0}, {0}));
    ASSERT_NE(l.model, nullptr);
    // The same list twice makes two instances, so one pass of the multi draw issues two draws: 2
    // passes * 2 instances = 4.
    const QvMatrix* lists[2] = {list_, list_};
    struct Case {
        int answer;
        bool multi;
        size_t calls;
        int draws;
    };
    // One repeat asked on the first call.
    const Case cases[] = {
        {1, false, 2, 2},
        {1, true, 2, 4},   // two instances per pass
        {0, false, 1, 0},  // a refusing pass ends the mesh in the single draw
        {0, true, 2, 0},   // but is asked again in the multi draw
    };
    for (const Case& c : cases) {
        g_hook = HookLog{};
        g_hook.answer = c.answer;
        g_hook.repeats = 1;
        g_multiDraws = 0;
        if (c.multi) {
            qvModelDrawMulti(l.model, lists, nullptr, 0x101, 0, 0, 2);
        } else {
            qvModelDraw(l.model, list_, nullptr, 0x101, 0, 0);
        }
        EXPECT_EQ(g_hook.meshes.size(), c.calls) << c.answer << c.multi;
        if (g_multi != nullptr) {
            EXPECT_EQ(g_multiDraws, c.draws) << c.answer << c.multi;
        }
    }
}

TEST_F(ModelDrawTest, ElementBufferStartsAreByteOffsets) {
    if (qvgl::glGenBuffers == nullptr || qvgl::glMapBuffer == nullptr) GTEST_SKIP() << "no buffer objects";
    LoadedModel l(TwoGroups({0}, {0}));
    ASSERT_NE(l.model, nullptr);
    // The constness is cast away to bring the loaded list into the state it has after an upload,
    // without calling an upload function.
    auto* entry = const_cast<QvListEntry*>(&qvObjectPrimLists(l.model)[0]);
    auto* list = qvEntryRecord<QvPrimList>(entry);
    const uint8_t* indices = qvPrimListIndices(list);
    GLuint name = 0;
    qvgl::glGenBuffers(1, &name);
    qvgl::glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, name);
    qvgl::glBufferData(GL_ELEMENT_ARRAY_BUFFER, list->indexBytes, indices, GL_STATIC_DRAW);
    // Unbound again, so that the draw has to bind the list's buffer itself.
    qvgl::glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, 0);
    // After upload the start words hold byte offsets into the element buffer.
    for (int32_t i = 0; i < list->primCount; ++i) {
        // The target is found through the old word, and its distance from the first index becomes
        // the new value. A second run over the same words would treat offsets as addresses.
        auto* word = const_cast<uint32_t*>(qvPrimListStartWord(list, i));
        *word = uint32_t(static_cast<const uint8_t*>(PlAddrWordTarget(word)) - indices);
    }
    list->glBuffer = name;
    entry->flags |= QV_PRIM_ENTRY_IN_GL;
    // The random-colour mode is tried too. Its colours are not known here, so the triangles are
    // compared with a background pixel and not with 255.
    for (uint32_t flags : {0u, uint32_t(QV_DRAW_DEBUG_RANDOM_COLOURS)}) {
        glClear(GL_COLOR_BUFFER_BIT);
        qvModelDraw(l.model, list_, nullptr, 0x101, flags, 0);
        EXPECT_NE(PictureReadBack({2, 20, 1, 1}), PictureReadBack({30, 30, 1, 1})) << flags;
        EXPECT_NE(PictureReadBack({8, 9, 1, 1}), PictureReadBack({30, 30, 1, 1})) << flags;
    }
    EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
    qvgl::glDeleteBuffers(1, &name);
}

TEST_F(ModelDrawTest, InstanceDrawsTakeOnlySkinnedGroups) {
    ModelDesc d = TwoGroups({0}, {0});
    d.buffers[1].palette = {0};
    d.buffers[1].attribs.push_back(ModelAttrib(QV_ATTR_WEIGHTS, 1, QV_GL_UNSIGNED_BYTE, {255, 255, 255, 255}));
    d.buffers[1].attribs.push_back(ModelAttrib(QV_ATTR_BONES, 2, QV_GL_UNSIGNED_BYTE, {0, 0, 0, 0, 0, 0, 0, 0}));
    ModelMeshDesc m;
    m.node = 2;
    m.vertexBuffer = 1;
    d.groups[1].meshes.push_back(m);
    LoadedModel l(d);
    ASSERT_NE(l.model, nullptr);
    // A null block makes the build return the size needed in bytes. Allocating uint64_t elements
    // gives 8-byte alignment, and the extra one covers the remainder of the division.
    std::vector<uint64_t> block(qvSkinInstanceBuild(nullptr, l.model, 0) / 8 + 1);
    qvSkinInstanceBuild(block.data(), l.model, 0);
    auto* instance = reinterpret_cast<QvSkinInstance*>(block.data());
    QvMatrix shift = kQvMtxIdentity;
    shift.m[12] = -1.0f;  // the right square moves to the left one's place
    qvSkinInstanceUpdate(instance, &shift, nullptr);
    qvSkinInstanceDraw(instance, nullptr, nullptr, kQvPassAll, 0, 0);
    // Although the mask is kQvPassAll, the rigid group is left out; 100 is the skinned group's
    // first mesh.
    EXPECT_EQ(g_hook.meshes, std::vector<int32_t>({100}));
    EXPECT_EQ(PictureReadBack({6, 12, 1, 1})[0], 255);
    EXPECT_EQ(PictureReadBack({22, 12, 1, 1})[0], 0);

    // Two instances, the second hidden; then both, the second moved back.
    const QvSkinInstance* both[2] = {instance, instance};
    const uint32_t shown[3] = {0, 0, 0}, hidden[3] = {0, 0, 1};
    const uint32_t* vis[2] = {shown, hidden};
    QvMatrix back = kQvMtxIdentity;
    back.m[12] = 1.0f;
    // The null matrix leaves the first instance at the left place it was updated to; the second
    // adds +1 to the -1 of shift and returns to the right.
    const QvMatrix* mats[2] = {nullptr, &back};
    glClear(GL_COLOR_BUFFER_BIT);
    g_hook.meshes.clear();
    qvSkinInstanceDrawMulti(both, mats, vis, kQvPassAll, 0, 0, 2);
    // One entry for two instances: the hook is asked once per mesh, not once per instance.
    EXPECT_EQ(g_hook.meshes, std::vector<int32_t>({100}));
    EXPECT_EQ(PictureReadBack({22, 12, 1, 1})[0], 0);
    vis[1] = shown;
    qvSkinInstanceDrawMulti(both, mats, vis, kQvPassAll, 0, 0, 2);
    EXPECT_EQ(PictureReadBack({6, 12, 1, 1})[0], 255);
    EXPECT_EQ(PictureReadBack({22, 12, 1, 1})[0], 255);
    EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
}

TEST_F(ModelDrawTest, DirectDrawLoadsEachInstancesMatrix) {
    LoadedModel l(TwoGroups({0}, {0}));
    ASSERT_NE(l.model, nullptr);
    QvMatrix at[2] = {kQvMtxIdentity, kQvMtxIdentity};
    at[1].m[12] = 1.0f;  // the second instance one half-window to the right
    // at holds one matrix per instance, so the count must not exceed its length. The left square
    // ends at x = -0.4 and the shifted one starts at 0.1, so column 14 between them stays dark.
    qvModelDrawDirect(l.model, at, nullptr, 0x101, 0, 0, 2);
    EXPECT_EQ(PictureReadBack({6, 12, 1, 1})[0], 255);
    EXPECT_EQ(PictureReadBack({22, 12, 1, 1})[0], 255);
    EXPECT_EQ(PictureReadBack({14, 12, 1, 1})[0], 0);
}

TEST_F(ModelDrawTest, MultiDrawPlacesRigidMeshesByEachInstancesList) {
    LoadedModel l(TwoGroups({0}, {0}));
    ASSERT_NE(l.model, nullptr);
    QvMatrix right[1] = {kQvMtxIdentity};
    right[0].m[12] = 1.0f;
    const QvMatrix* lists[3] = {list_, nullptr, right};  // a null list is skipped
    qvModelDrawMulti(l.model, lists, nullptr, 0x101, 0, 0, 3);
    EXPECT_EQ(PictureReadBack({6, 12, 1, 1})[0], 255);
    EXPECT_EQ(PictureReadBack({22, 12, 1, 1})[0], 255);
    EXPECT_EQ(PictureReadBack({14, 12, 1, 1})[0], 0);
}

}  // namespace

namespace {

// An entry whose flags are no single tuple kind is neither checked nor
// drawn; counting it reads nothing (its record may be absent).
TEST(PrimListCount, EntriesOfNoSingleKindCountNothing) {
    for (uint32_t flags : {uint32_t(QV_TUPLE_STRIPS_CW | QV_TUPLE_TRIANGLES),
                           uint32_t(QV_TUPLE_STRIPS_CCW | QV_TUPLE_TRIANGLES_QUADS), 0x80000000u}) {
        // The second member is 0, so no record stands behind the entry, and the counters have to
        // stay at their starting 0.
        const QvListEntry entry = {flags, 0};
        uint32_t primitives = 0, vertices = 0;
        qvPrimListCount(&entry, &primitives, &vertices);
        EXPECT_EQ(primitives, 0u) << flags;
        EXPECT_EQ(vertices, 0u) << flags;
    }
}

}  // namespace
