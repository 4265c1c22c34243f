// The sprite animation handle on writer-made scenes: pausing, playing,
// ends, loops, part matrices and colours, element colour overrides, and
// every operation without a player.
#include "game/sprite/handle/spr_anim.h"

#include <gtest/gtest.h>

#include <cstring>

#include "framework/core/frame_timer.h"
#include "graphics/sprite/data/hy_spr_scene.h"
#include "game/sprite/handle/spr_anim_player.h"
#include "graphics/lib/math/qv_matrix.h"
#include "tests/graphics/sprite/player/spr_flat_scene.h"
#include "tests/graphics/sprite/player/spr_prim_recorder.h"
#include "tests/graphics/objects/draw_command/headless_graphics.h"

namespace {

// Part 0: A (x 10) -> first child B (x 5, y 2, next sibling C at x 1000)
// -> first child D (x 1). Part 1: E at (3, 4), rotated 90 degrees, scale
// 2 x 3. Part 2: F with tint and corner 0 keys, its first child G with a
// tint key. Animation 0: 60 frames, A's x 10 -> 70 over 60 frames.
SprSceneDesc HandleScene() {
    SprPartDesc p0;
    p0.elements = {SprTestElement(1, 1, 10.0f, 0.0f), SprTestElement(2, 2, 5.0f, 2.0f),
                   SprTestElement(3, 3, 1000.0f, 0.0f), SprTestElement(4, 4, 1.0f, 0.0f)};
    // Links are zero-based indices within the part, while the tracks further down name elements by
    // id. Here link 1 is B, whose id is 2; in part 2 the same link 1 is G, whose id is 7.
    p0.elements[0].firstChild = 1;
    p0.elements[1].nextSibling = 2;
    p0.elements[1].firstChild = 3;
    for (uint32_t i = 1; i <= 4; ++i) p0.images.push_back(SprTestImage(i, 4, 4, 0, 0));
    SprPartDesc p1;
    p1.elements = {SprTestElement(5, 5, 3.0f, 4.0f)};
    p1.elements[0].rotation = 90.0f;
    p1.elements[0].scaleX = 2.0f;
    p1.elements[0].scaleY = 3.0f;
    p1.images = {SprTestImage(5, 4, 4, 0, 0)};
    SprPartDesc p2;
    p2.elements = {SprTestElement(6, 6, 0.0f, 0.0f), SprTestElement(7, 7, 0.0f, 0.0f)};
    p2.elements[0].firstChild = 1;
    p2.images = {SprTestImage(6, 4, 4, 0, 0), SprTestImage(7, 4, 4, 0, 0)};
    SprSceneDesc s;
    s.parts = {p0, p1, p2};
    SprAnimationDesc a;
    a.frameCount = 60;
    SprElementAnimDesc move;
    move.elementId = 1;
    move.tracks[SPR_TRACK_X].keys = {SprFloatKey(0, 10.0f), SprFloatKey(60, 70.0f)};
    SprElementAnimDesc tinted;
    tinted.elementId = 6;
    tinted.tracks[SPR_TRACK_TINT].keys = {SprColourKey(0, {128, 255, 255, 255})};
    tinted.tracks[SPR_TRACK_CORNER0].keys = {SprColourKey(0, {255, 0, 100, 255})};
    SprElementAnimDesc child;
    child.elementId = 7;
    child.tracks[SPR_TRACK_TINT].keys = {SprColourKey(0, {255, 255, 255, 51})};
    a.elements = {move, tinted, child};
    // Two equal animations let Play(1) be told from animation 0 by its number while all frame
    // values stay comparable.
    s.animations = {a, a};
    return s;
}

class SprAnimTest : public ::testing::Test {
protected:
    void SetUp() override {
        CFrameTimer::Destroy();  // a step of 1.0
        ASSERT_TRUE(m_runtime.Ok());
        // The scene and texture list are built from pointers into these byte vectors. Keeping the
        // vectors as members makes them outlive both objects.
        m_sceneBytes = SprWriteScene(HandleScene());
        m_listBytes = SprWriteTexList(SprTestTextures());
        m_list = new CSprTexList(m_listBytes.data(), uint32_t(m_listBytes.size()));
        m_handle.Init();
        ASSERT_EQ(m_handle.CreateFromScene(NewScene(), m_list, 4000), 1);
    }
    void TearDown() override {
        // The player holds a pointer to the texture list, so the handle is ended before the list
        // is deleted. The scene is handed to the handle and not deleted here.
        m_handle.Term();
        delete m_list;
    }
    HySprScene* NewScene() const {
        return new HySprScene(m_sceneBytes.data(), uint32_t(m_sceneBytes.size()));
    }

    // Declared first, the runtime is constructed before the other members and destroyed after
    // them.
    LckRuntimeScope m_runtime;
    std::vector<uint8_t> m_sceneBytes, m_listBytes;
    CSprTexList* m_list = nullptr;
    CSprAnim m_handle;
};

TEST_F(SprAnimTest, CreatedHandlesPlayOnceFromFrameZeroAtTheirDrawOrder) {
    EXPECT_NE(m_handle.scene, nullptr);
    ASSERT_NE(m_handle.player, nullptr);
    EXPECT_EQ(m_handle.player->GetLayer(), 4000);
    EXPECT_EQ(m_handle.GetAnimation(), 0);
    EXPECT_FALSE(m_handle.player->IsPlaying());
    EXPECT_EQ(m_handle.player->GetTexList(), m_list);
    // The image state is already filled in although no Update has run: creation itself evaluates
    // frame 0.
    EXPECT_TRUE(m_handle.player->GetImageState(0)->drawn) << "evaluated";
    EXPECT_EQ(m_handle.IsPaused(), 0);
    EXPECT_EQ(m_handle.IsVisible(), 1);
}

TEST_F(SprAnimTest, PauseKeepsTheFrameButPlayRewindsAndEndsComeOnceWithoutLooping) {
    // One step of a sequence: the call to make, then the frame and end flag expected after it.
    // Where a lambda joins calls with commas, only the last one's answer is returned and checked.
    struct Op {
        const char* what;
        int32_t (*run)(CSprAnim&);
        float frame;
        int32_t end;
    };
    const Op ops[] = {
        {"update", [](CSprAnim& h) { return h.Update(); }, 1.0f, 0},
        {"set frame 30", [](CSprAnim& h) { return h.SetFrame(30.0f); }, 30.0f, 0},
        {"pause, update", [](CSprAnim& h) { return h.SetPause(1), h.Update(); }, 30.0f, 0},
        {"paused set frame", [](CSprAnim& h) { return h.SetFrame(5.0f); }, 30.0f, 0},
        {"paused play 1 rewinds", [](CSprAnim& h) { return h.Play(1); }, 0.0f, 0},
        {"resume, frame 59", [](CSprAnim& h) { return h.SetPause(0), h.SetFrame(59.0f); }, 59.0f,
         0},
        {"update to 60: the end", [](CSprAnim& h) { return h.Update(); }, 60.0f, 1},
        {"stays at the end", [](CSprAnim& h) { return h.Update(); }, 60.0f, 1},
        {"looping from 59 wraps",
         [](CSprAnim& h) { return h.SetLoop(1), h.SetFrame(59.0f), h.Update(); }, 0.0f, 0},
        {"and never ends", [](CSprAnim& h) { return h.SetFrame(59.5f), h.Update(); }, 0.5f, 0},
    };
    // The rows share one handle and depend on their order, each starting from the state the last
    // one left. Ignored calls still answer 1, such as setting a frame while paused, so the frame
    // check is what shows they had no effect. With looping on, 59 + 1 wraps to 0 and 59.5 + 1
    // wraps to 0.5, keeping the remainder.
    for (const Op& op : ops) {
        EXPECT_EQ(op.run(m_handle), 1) << op.what;
        EXPECT_FLOAT_EQ(m_handle.GetFrame(), op.frame) << op.what;
        EXPECT_EQ(m_handle.IsEnd(), op.end) << op.what;
    }
    // The animation chosen by the paused Play(1) is still current after the resume, the end and
    // the loops.
    EXPECT_EQ(m_handle.GetAnimation(), 1);
}

TEST_F(SprAnimTest, PartMatricesFollowFirstChildrenOnly) {
    m_handle.SetFrame(30.0f);
    QvMatrix m;
    ASSERT_EQ(m_handle.GetPartMatrix(0, &m), 1);
    EXPECT_FLOAT_EQ(m.m[12], 40.0f) << "A's x track at frame 30";
    EXPECT_FLOAT_EQ(m.m[13], 0.0f);
    // The chain adds A's 40, B's 5 and D's 1 to give 46, and B's y of 2. Had the sibling C been
    // followed, its 1000 would show in x.
    ASSERT_EQ(m_handle.GetPartChainMatrix(0, &m), 1);
    EXPECT_FLOAT_EQ(m.m[12], 46.0f) << "A + B + D; C is a sibling";
    EXPECT_FLOAT_EQ(m.m[13], 2.0f);

    ASSERT_EQ(m_handle.GetPartMatrix(1, &m), 1);
    // Worked through for (1, 1): scaling by 2 and 3 gives (2, 3), turning by 90 degrees gives (-3,
    // 2), and moving by (3, 4) gives (0, 6). Another order of the three steps would end elsewhere.
    QvVector p = {1.0f, 1.0f, 0.0f}, out;
    qvPointTransform(&out, &m, &p);
    EXPECT_NEAR(out.x, 3.0f - 3.0f, 1e-4f) << "scale, then 90 degrees, then (3, 4)";
    EXPECT_NEAR(out.y, 4.0f + 2.0f, 1e-4f);

    // The scene has parts 0 to 2, so these are the nearest numbers outside on either side.
    for (int32_t n : {-1, 3}) {
        EXPECT_EQ(m_handle.GetPartMatrix(n, &m), 0) << n;
        EXPECT_EQ(m_handle.GetPartChainMatrix(n, &m), 0) << n;
    }
}

TEST_F(SprAnimTest, PartColoursMultiplyTintCornersAndChains) {
    // Expected colours for one query, with the chain flag choosing between the part's first
    // element alone and its first-child chain. For part 2, corner 0 is F's tint times its corner
    // key: red 128 * 255 / 255 = 128, green 255 * 0 / 255 = 0, blue 255 * 100 / 255 = 100. The
    // chain also multiplies in G's tint, which lowers alpha from 255 to 51.
    struct Case {
        int32_t part;
        bool chain;
        uint8_t corner0[4];
        uint8_t corner1[4];
    };
    const Case cases[] = {
        {0, false, {255, 255, 255, 255}, {255, 255, 255, 255}},
        {0, true, {255, 255, 255, 255}, {255, 255, 255, 255}},
        {2, false, {128, 0, 100, 255}, {128, 255, 255, 255}},
        {2, true, {128, 0, 100, 51}, {128, 255, 255, 51}},
    };
    for (const Case& c : cases) {
        uint8_t out[4][4];
        ASSERT_EQ(c.chain ? m_handle.GetPartChainColors(c.part, out)
                          : m_handle.GetPartColors(c.part, out),
                  1);
        EXPECT_EQ(0, std::memcmp(out[0], c.corner0, 4))
            << c.part << c.chain << " " << int(out[0][0]) << "," << int(out[0][1]) << ","
            << int(out[0][2]) << "," << int(out[0][3]);
        EXPECT_EQ(0, std::memcmp(out[1], c.corner1, 4)) << c.part << c.chain;
        // Corner 3 has no colour track of its own, like corner 1, so both carry the plain tint.
        EXPECT_EQ(0, std::memcmp(out[3], c.corner1, 4)) << c.part << c.chain;
    }
    uint8_t out[4][4];
    EXPECT_EQ(m_handle.GetPartColors(3, out), 0);
    EXPECT_EQ(m_handle.GetPartChainColors(-1, out), 0);
}

TEST_F(SprAnimTest, ElementColoursHoldUntilTheNextEvaluation) {
    // The last corner's alpha differs from the rest, which shows that corners are set one by one
    // and not from a single colour.
    const uint8_t red[4][4] = {
        {255, 0, 0, 255}, {255, 0, 0, 255}, {255, 0, 0, 255}, {255, 0, 0, 128}};
    ASSERT_EQ(m_handle.SetElementColor(red), 1);
    // This points at the player's own state, so the checks below see each later change without
    // fetching it again.
    const HySprImageState* s = m_handle.player->GetImageState(0);
    EXPECT_EQ(s->cornerColours[3][3], 128);
    EXPECT_EQ(s->cornerColours[0][1], 0);
    ASSERT_EQ(m_handle.ClearElementColor(), 1);
    EXPECT_EQ(s->cornerColours[0][1], 255);
    ASSERT_EQ(m_handle.SetElementColor(red), 1);
    // An override is written over the evaluated colours and not remembered. Code that wants it to
    // last has to set it again after each evaluation.
    m_handle.player->Evaluate(true);
    EXPECT_EQ(s->cornerColours[0][1], 255) << "rewritten";
    // Element numbers count over all parts: number 4 is part 1's E.
    ASSERT_EQ(m_handle.player->SetElementColor(red, 4), 1);
    EXPECT_EQ(m_handle.player->GetImageState(4)->cornerColours[0][1], 0);
    // Element 0 stays white, so the override touched the numbered element and did not spread to
    // it.
    EXPECT_EQ(m_handle.player->GetImageState(0)->cornerColours[0][1], 255);
    // The three parts hold 4 + 1 + 2 elements, numbered 0 to 6, so 99 lies past the end.
    EXPECT_EQ(m_handle.player->SetElementColor(red, 99), 0);
    CSprAnimPlayer empty;
    EXPECT_EQ(empty.SetElementColor(red, 0), 0) << "no elements";
}

TEST_F(SprAnimTest, WithoutAPlayerEveryOperationAnswersZero) {
    CSprAnim h;
    h.Init();
    QvMatrix m;
    uint8_t c[4][4] = {};
    // None of these calls depends on another, so the order in which the sum evaluates them does
    // not matter.
    EXPECT_EQ(h.Play(1) + h.SetLoop(1) + h.Update() + h.SetFrame(3.0f) + h.IsEnd() +
                  h.Draw(nullptr) + h.SetLayerWord(3) + h.GetPartMatrix(0, &m) +
                  h.GetPartChainMatrix(0, &m) + h.GetPartColors(0, c) + h.GetPartChainColors(0, c) +
                  h.SetElementColor(c) + h.ClearElementColor(),
              0);
    EXPECT_EQ(h.GetFrame(), 0.0f);
    EXPECT_EQ(h.Create(0, nullptr, 0, 5000), 0) << "no texture list";
    EXPECT_EQ(h.player, nullptr);
    EXPECT_EQ(h.CreateFromScene(nullptr, m_list, 5000), 0) << "no scene";
    // Unlike the calls above, Term answers 1 on an empty handle, so ending a handle twice is
    // allowed.
    EXPECT_EQ(h.Term(), 1);
    // A created handle given no texture list becomes empty again.
    EXPECT_EQ(m_handle.Create(0, nullptr, 0, 5000), 0);
    // The failed Create has also dropped the old scene and player, so a caller can't go on using
    // them after a 0. TearDown then ends a handle that is already empty.
    EXPECT_EQ(m_handle.scene, nullptr);
    EXPECT_EQ(m_handle.player, nullptr);
}

}  // namespace

namespace {

class SprAnimDrawTest : public HeadlessGraphics {};

TEST_F(SprAnimDrawTest, ANullMatrixDrawsAsTheIdentityAndAnInvisibleHandleNothing) {
    // The flat player is here for its texture list, which the handle below uses; it has to live
    // until the Term at the end of the test.
    SprFlatPlayer f(1);
    const std::vector<uint8_t> sceneBytes = SprWriteScene(SprFlatScene(1));
    CSprAnim h;
    h.Init();
    ASSERT_EQ(h.CreateFromScene(new HySprScene(sceneBytes.data(), uint32_t(sceneBytes.size())),
                                &f.list, 5000),
              1);
    QvMatrix moved = kQvMtxIdentity;
    moved.m[12] = 9.0f;
    const struct {
        const char* what;
        int32_t visible;
        const QvMatrix* matrix;
        int32_t result;
        float dx;
    } cases[] = {{"null", 1, nullptr, 1, 0.0f},
                 {"identity", 1, &kQvMtxIdentity, 1, 0.0f},
                 {"moved", 1, &moved, 1, 9.0f},
                 {"invisible", 0, nullptr, 0, 0.0f}};
    for (const auto& c : cases) {
        // A new recorder for each row starts with no lists, so the counts below belong to that
        // row's draw.
        SprPrimRecorder recorder;
        h.SetVisible(c.visible);
        EXPECT_EQ(h.Draw(c.matrix), c.result) << c.what;
        if (c.result == 0) {
            EXPECT_TRUE(recorder.lists.empty()) << c.what;
            // An invisible handle records nothing, so the lookups below would have no list to
            // index.
            continue;
        }
        ASSERT_EQ(recorder.lists.size(), 1u) << c.what;
        ASSERT_EQ(recorder.lists[0].batches.size(), 1u) << c.what;
        // The expected x is the evaluated corner plus the matrix's shift: 0 for null and identity
        // alike, 9 for the moved matrix.
        EXPECT_FLOAT_EQ(recorder.lists[0].batches[0].vertices[0].x,
                        h.player->GetImageState(0)->corners[0][0] + c.dx)
            << c.what;
    }
    h.Term();
}

}  // namespace
