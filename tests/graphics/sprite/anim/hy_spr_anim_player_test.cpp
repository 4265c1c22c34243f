// The 2-D animation player: frames advanced with speed and loop counts, and
// the evaluation walk over element trees (placement, pivots, colours,
// visibility, forced drawing) including trees whose references do not
// resolve.
#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "graphics/sprite/anim/hy_spr_anim_player.h"
#include "graphics/sprite/data/hy_spr_scene.h"
#include "graphics/sprite/data/hy_spr_tex_list.h"
#include "tests/game/sprite/spr_test_scene.h"

namespace {

// The runtime scope is a member, so it exists before SetUp and outlives the rigs, which are locals
// of the test bodies. If it did not start, the assertion in SetUp keeps the body from running.
class HySprAnimPlayerTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(m_runtime.Ok()); }
    LckRuntimeScope m_runtime;
};

// A scene and texture list read from the writer's blocks, bound and prepared.
struct PlayerRig {
    // Members are initialised in the order they are declared, not the order written here. The byte
    // vectors must stay declared ahead of the scene, which reads them while it is being
    // constructed.
    explicit PlayerRig(const SprSceneDesc& desc)
        : sceneBytes(SprWriteScene(desc)),
          texBytes(SprWriteTexList(SprTestTextures())),
          scene(sceneBytes.data(), uint32_t(sceneBytes.size())) {
        list.Load(texBytes.data(), uint32_t(texBytes.size()));
        // Both the list and the scene are bound before Prepare, which resolves texture indices and
        // cell rectangles from the two together.
        player.SetTexList(&list);
        player.SetScene(&scene);
        prepared = player.Prepare();
    }
    // Dereferences without a check, so the index must be that of an existing element.
    // GetImageState returns null for one outside the range.
    const HySprImageState& State(int i) const { return *player.GetImageState(i); }

    std::vector<uint8_t> sceneBytes, texBytes;
    // The scene and list are declared before the player that is given their addresses, so the
    // player is destroyed first.
    HySprScene scene;
    HySprTexList list;
    HySprAnimPlayer player;
    // Keeps the result of Prepare for the test to assert on, since a constructor cannot return it
    // and fatal assertions cannot be used in one.
    bool prepared = false;
};

// One part of n elements, element i (id i + 1) showing image i (a 4 x 4
// quad); one animation with an (empty) element animation for each.
SprSceneDesc FlatScene(int n, uint32_t frames = 0) {
    // The elements are not linked to each other, so a walk reaches element 0 alone until a case
    // sets firstChild or nextSibling. Ids are index + 1, which keeps ids and indices from being
    // mixed up unnoticed.
    SprSceneDesc s;
    SprPartDesc part;
    SprAnimationDesc anim;
    // A stored 0 plays as 300 frames, which the cases of the advance test count on.
    anim.frameCount = frames;
    for (int i = 0; i < n; ++i) {
        part.elements.push_back(SprTestElement(uint32_t(i + 1), uint32_t(i + 1), 0.0f, 0.0f));
        part.images.push_back(SprTestImage(uint32_t(i + 1), 4, 4, 0, 0));
        SprElementAnimDesc ea;
        // An element whose id has no element animation is not drawn, so even an element that does
        // not move needs this empty one.
        ea.elementId = uint32_t(i + 1);
        anim.elements.push_back(ea);
    }
    s.parts = {part};
    s.animations = {anim};
    return s;
}

TEST_F(HySprAnimPlayerTest, AdvanceWithSpeedAndLoopCounts) {
    // Each case sets up the player, takes a number of equal steps and compares the end state. A
    // loop count of -1 means endless. Otherwise reaching an end uses up one play: with two plays,
    // 300 steps wrap the frame to 0 and leave 1, and 600 steps leave 0 with the frame held at 300
    // and playing off.
    const struct {
        const char* what;
        std::function<void(HySprAnimPlayer&)> setUp;
        int steps;
        float dt;
        float frame;
        int32_t loopCount;
        bool playing;
    } cases[] = {
        {"300 frames (stored 0) played once hold at the end", [](HySprAnimPlayer& p) { p.SetLoop(false); }, 300,
         1.0f, 300.0f, 0, false},
        {"two plays: the first end wraps", [](HySprAnimPlayer& p) { p.SetLoopCount(2); }, 300, 1.0f, 0.0f, 1, true},
        {"two plays: the second end holds", [](HySprAnimPlayer& p) { p.SetLoopCount(2); }, 600, 1.0f, 300.0f, 0,
         false},
        {"endless: 299.5 + 1 wraps to 0.5",
         [](HySprAnimPlayer& p) {
             // 299.5 + 1 = 300.5, and taking off the 300 frames leaves 0.5. The count stays at -1
             // however often the frame wraps.
             p.SetLoop(true);
             p.SetFrame(299.5f);
         },
         1, 1.0f, 0.5f, -1, true},
        {"endless backwards: 0.25 - 0.5 gives 299.75",
         [](HySprAnimPlayer& p) {
             // Speed multiplies the step: -1 x 0.5 = -0.5, so 0.25 becomes -0.25, and adding 300
             // gives 299.75.
             p.SetLoop(true);
             p.SetSpeed(-1.0f);
             p.SetFrame(0.25f);
         },
         1, 0.5f, 299.75f, -1, true},
        {"once backwards stops at 0",
         [](HySprAnimPlayer& p) {
             // 1 + (-2 x 1) = -1 lies before the start, so the frame is held at 0. No loop call is
             // made, so this also uses up the single play a new player has.
             p.SetSpeed(-2.0f);
             p.SetFrame(1.0f);
         },
         1, 1.0f, 0.0f, 0, false},
        {"an animation outside the scene does nothing",
         [](HySprAnimPlayer& p) {
             // The scene has animation 0 alone. Five steps leave the frame at 7 and the starting
             // loop count of 1 unused, and the player does not count as playing.
             p.SetAnimation(3);
             p.SetFrame(7.0f);
         },
         5, 1.0f, 7.0f, 1, false},
    };
    for (const auto& c : cases) {
        // A new rig per case keeps speed, frame and loop count from carrying over.
        PlayerRig rig(FlatScene(1));
        c.setUp(rig.player);
        for (int i = 0; i < c.steps; ++i) rig.player.Advance(c.dt);
        EXPECT_NEAR(rig.player.GetFrame(), c.frame, 1e-3f) << c.what;
        EXPECT_EQ(rig.player.GetLoopCount(), c.loopCount) << c.what;
        EXPECT_EQ(rig.player.IsPlaying(), c.playing) << c.what;
    }
    // With no scene or texture list and no Prepare, Advance leaves the frame at 0 and Evaluate
    // reports failure.
    HySprAnimPlayer unbound;
    unbound.Advance(1.0f);
    EXPECT_EQ(unbound.GetFrame(), 0.0f);
    EXPECT_FALSE(unbound.Evaluate(false));
}

TEST_F(HySprAnimPlayerTest, PrepareFillsRestValuesAndImageIndices) {
    PlayerRig rig(SprTestScene());
    ASSERT_TRUE(rig.prepared);
    // Elements are numbered through all parts, so index 2 is the first element of part 1. The
    // image index returned for it further down counts within its own part and is therefore 0.
    ASSERT_EQ(rig.player.GetElementCount(), 3);
    const HySprElementOutput* root = rig.player.GetElementOutput(0);
    EXPECT_FLOAT_EQ(root->x, 10.0f);
    EXPECT_FLOAT_EQ(root->scaleX, 1.0f);
    EXPECT_EQ(root->tint[0], 200);
    // This is a position in the texture list, not a texture id: in the test list id 7 is at 0 and
    // id 9 at 1.
    EXPECT_EQ(root->textureIndex, 0);
    EXPECT_FLOAT_EQ(root->rect[2], 0.5f) << "texture 0's cell 0";
    // Before any evaluation the child shows its first cell reference. In the next test its cell
    // track moves it to another texture, and this index becomes 0.
    EXPECT_EQ(rig.player.GetElementOutput(1)->textureIndex, 1);
    EXPECT_FLOAT_EQ(rig.player.GetElementOutput(1)->rect[1], 0.5f);
    EXPECT_EQ(rig.player.GetImageIndex(2), 0) << "part 1's first image";
    // Both ends of the range are covered here: one past the last element and, below, -1. Each
    // gives null.
    EXPECT_EQ(rig.player.GetElementOutput(3), nullptr);
    EXPECT_EQ(rig.player.GetImageState(-1), nullptr);
    EXPECT_FALSE(rig.player.items.noRotationInherit);
}

TEST_F(HySprAnimPlayerTest, EvaluatePlacesCornersAroundThePivotWithTracksAtTheFrame) {
    PlayerRig rig(SprTestScene());
    // Evaluate takes the frame as it is set, so no Advance is needed.
    rig.player.SetFrame(5.0f);
    ASSERT_TRUE(rig.player.Evaluate(false));
    const HySprImageState& root = rig.State(0);
    EXPECT_TRUE(root.drawn);
    // x track at frame 5: 50; y keeps its rest value 20; 16 x 8 from (0, 0).
    EXPECT_FLOAT_EQ(root.corners[0][0], 50.0f);
    // The image is 16 wide and 8 high with its corner at the pivot, so corner 1 lies at x = 50 +
    // 16 = 66 and corner 2 at y = 20 + 8 = 28.
    EXPECT_FLOAT_EQ(root.corners[1][0], 66.0f);
    EXPECT_FLOAT_EQ(root.corners[2][1], 28.0f);
    EXPECT_EQ(root.drawMode, 0x400u);
    EXPECT_EQ(root.cornerColours[0][0], 200) << "white corners times the image colour";
    // The relative child moves with its parent: 50 + 5; its cell track has
    // stepped to reference 1 (texture 7, cell 2).
    const HySprImageState& child = rig.State(1);
    EXPECT_TRUE(child.drawn);
    EXPECT_FLOAT_EQ(child.corners[0][0], 55.0f);
    EXPECT_EQ(child.textureIndex, 0);
    EXPECT_FLOAT_EQ(child.rect[0], 0.5f);
    EXPECT_FLOAT_EQ(rig.player.GetElementOutput(1)->originX, 55.0f);
    EXPECT_FALSE(rig.State(2).drawn) << "kind 0 is never drawn";
    // The two flags are separate: used says that the walk reached the element, drawn that there is
    // something to show. This element is in part 1, so the walk covers the second part as well.
    EXPECT_TRUE(rig.State(2).used);
}

// One root (element 0) and one child (element 1), set up by the case.
struct TreeCase {
    const char* what;
    std::function<void(SprSceneDesc&)> edit;
    // Passed to Evaluate as it is.
    bool force;
    bool rootDrawn, childDrawn;
    // May be null when the two drawn flags say all there is to check. The loop tests it before the
    // call.
    std::function<void(const PlayerRig&)> check;
};

TEST_F(HySprAnimPlayerTest, WalkRulesOfParentAndChild) {
    // Makes element 1 the child of element 0. A case that leaves this out has an element 1 that
    // the walk does not reach.
    auto tree = [](SprSceneDesc& s) { s.parts[0].elements[0].firstChild = 1; };
    // The flag values written in these cases are 0x1E with a single bit changed: 0x0E clears bit
    // 4, 0x1F sets bit 0 and 0x16 clears bit 3. A difference in the result can so be put down to
    // that one bit.
    const TreeCase cases[] = {
        {"a hidden parent culls its bit-4 child",
         [&](SprSceneDesc& s) {
             tree(s);
             // One key at frame 0 with value 1 hides the element from the start.
             s.animations[0].elements[0].tracks[SPR_TRACK_HIDE].keys = {SprIntKey(0, 1)};
         },
         false, false, false, nullptr},
        {"a child without bit 4 shows under a hidden parent",
         [&](SprSceneDesc& s) {
             tree(s);
             s.animations[0].elements[0].tracks[SPR_TRACK_HIDE].keys = {SprIntKey(0, 1)};
             // With bit 4 clear the parent's hide track no longer reaches the child, which has no
             // hide key itself.
             s.parts[0].elements[1].flags = 0x0E;
         },
         false, false, true, nullptr},
        {"bit 0 clear places the child absolutely",
         [&](SprSceneDesc& s) {
             tree(s);
             // Both the parent's offset and its 90 degree turn must be ignored, since the child is
             // expected at exactly its own (5, 6).
             s.parts[0].elements[0].x = 100.0f;
             s.parts[0].elements[0].rotation = 90.0f;
             s.parts[0].elements[1].x = 5.0f;
             s.parts[0].elements[1].y = 6.0f;
         },
         false, true, true,
         [](const PlayerRig& r) {
             EXPECT_NEAR(r.State(1).corners[0][0], 5.0f, 1e-4f);
             EXPECT_NEAR(r.State(1).corners[0][1], 6.0f, 1e-4f);
         }},
        {"bit 0 set moves the child with the parent",
         [&](SprSceneDesc& s) {
             tree(s);
             s.parts[0].elements[0].x = 100.0f;
             // With bit 0 set the child's x is added to the parent's: 100 + 5 = 105.
             s.parts[0].elements[1].flags = 0x1F;
             s.parts[0].elements[1].x = 5.0f;
         },
         false, true, true, [](const PlayerRig& r) { EXPECT_FLOAT_EQ(r.State(1).corners[0][0], 105.0f); }},
        {"bit 3: a white child under white alpha 128 gets alpha 128",
         [&](SprSceneDesc& s) {
             tree(s);
             s.parts[0].images[0].colour = {255, 255, 255, 128};
         },
         false, true, true,
         [](const PlayerRig& r) {
             // The parent's tint is multiplied in: white leaves the colour at 255 and the alpha
             // drops from 255 to 128, in the tint and in the corner colours made from it.
             EXPECT_EQ(r.State(1).tint[0], 255);
             EXPECT_EQ(r.State(1).tint[3], 128);
             EXPECT_EQ(r.State(1).cornerColours[2][3], 128);
         }},
        {"without bit 3 the child keeps its own tint",
         [&](SprSceneDesc& s) {
             tree(s);
             s.parts[0].images[0].colour = {255, 255, 255, 128};
             s.parts[0].elements[1].flags = 0x16;
         },
         false, true, true, [](const PlayerRig& r) { EXPECT_EQ(r.State(1).tint[3], 255); }},
        {"an unshown image is not drawn unforced",
         [&](SprSceneDesc& s) {
             tree(s);
             s.parts[0].images[0].shown = 0;
             s.parts[0].images[1].shown = 0;
         },
         false, false, false, nullptr},
        {"forcing draws unshown images of the root chain only",
         [&](SprSceneDesc& s) {
             tree(s);
             // Forcing overrides the unshown image of element 0 but is not passed down to
             // children, so the child's own unshown image still keeps it from being drawn.
             s.parts[0].images[0].shown = 0;
             s.parts[0].images[1].shown = 0;
         },
         true, true, false, nullptr},
        {"kind 0 is not drawn even forced",
         [&](SprSceneDesc& s) {
             tree(s);
             // Kind 0 stops just the root's own image. The child is still drawn, in contrast to a
             // child under a parent hidden by its track.
             s.parts[0].images[0].kind = 0;
         },
         true, false, true, nullptr},
        {"corner colours come from tracks 0, 2, 1, 3; an unlinked element is not walked",
         [&](SprSceneDesc& s) {
             auto& t = s.animations[0].elements[0].tracks;
             // The red value of each track is the track's own number, so the check can read off
             // which track a corner took its colour from. Corner 1, for example, must hold 2.
             for (int k = 0; k < 4; ++k) t[SPR_TRACK_CORNER0 + k].keys = {SprColourKey(0, {uint8_t(k), 0, 0, 255})};
         },
         false, true, false,
         [](const PlayerRig& r) {
             EXPECT_FALSE(r.State(1).used);
             const uint8_t want[4] = {0, 2, 1, 3};
             for (int k = 0; k < 4; ++k) EXPECT_EQ(r.State(0).cornerColours[k][0], want[k]) << k;
         }},
    };
    for (const auto& c : cases) {
        // The description is edited before the rig writes it out and reads it back, so the edits
        // go through the real reader.
        SprSceneDesc desc = FlatScene(2);
        c.edit(desc);
        PlayerRig rig(desc);
        ASSERT_TRUE(rig.prepared) << c.what;
        // The result says that the animation could be evaluated, not that something was drawn: it
        // is true even where both elements stay hidden.
        ASSERT_TRUE(rig.player.Evaluate(c.force)) << c.what;
        EXPECT_EQ(rig.State(0).drawn != 0, c.rootDrawn) << c.what;
        EXPECT_EQ(rig.State(1).drawn != 0, c.childDrawn) << c.what;
        if (c.check) c.check(rig);
    }
}

TEST_F(HySprAnimPlayerTest, BadTreesEndAndDrawNothingUnresolved) {
    // Must stay above HY_SPR_TREE_DEPTH, or the chain would end by itself before the limit is met.
    const int kDeep = 40;
    const struct {
        const char* what;
        int elements;
        std::function<void(SprSceneDesc&)> edit;
        std::vector<int> drawn;  // element numbers drawn; the rest are not
    } cases[] = {
        {"a cycle through a child", 2,
         [](SprSceneDesc& s) {
             // Element 0 leads to 1 and 1 back to 0. The walk has to end, and both elements are
             // still drawn.
             s.parts[0].elements[0].firstChild = 1;
             s.parts[0].elements[1].firstChild = 0;
         },
         {0, 1}},
        {"an element its own child", 1, [](SprSceneDesc& s) { s.parts[0].elements[0].firstChild = 0; }, {0}},
        {"a sibling loop", 2,
         [](SprSceneDesc& s) {
             s.parts[0].elements[0].nextSibling = 1;
             s.parts[0].elements[1].nextSibling = 0;
         },
         {0, 1}},
        {"links outside the part", 2,
         [](SprSceneDesc& s) {
             // Child 7 and sibling 1000 do not exist in a part of two elements. Such a link is
             // passed over, while the valid sibling link beside it is still followed.
             s.parts[0].elements[0].firstChild = 7;
             s.parts[0].elements[0].nextSibling = 1;
             s.parts[0].elements[1].nextSibling = 1000;
         },
         {0, 1}},
        {"a missing image", 2,
         [](SprSceneDesc& s) {
             s.parts[0].elements[0].nextSibling = 1;
             // The part has images 1 and 2 only. Preparing still succeeds, and the failed look-up
             // costs this one element its drawing.
             s.parts[0].elements[1].imageId = 99;
         },
         {0}},
        {"an element without its element animation", 2,
         [](SprSceneDesc& s) {
             s.parts[0].elements[0].nextSibling = 1;
             // The element's id is 2, so after this change no element animation matches it.
             s.animations[0].elements[1].elementId = 77;
         },
         {0}},
        {"a chain 40 deep stops at depth 32", kDeep,
         [](SprSceneDesc& s) {
             // The last element gets no child, so the chain has kDeep elements and no loop.
             for (int i = 0; i + 1 < kDeep; ++i) s.parts[0].elements[size_t(i)].firstChild = i + 1;
         },
         [] {
             std::vector<int> v;
             // The bound is inclusive because the root is at depth 0: with a limit of 32, elements
             // 0 to 32 are drawn, 33 in all, and 33 to 39 are not.
             for (int i = 0; i <= HY_SPR_TREE_DEPTH; ++i) v.push_back(i);
             return v;
         }()},
    };
    for (const auto& c : cases) {
        SprSceneDesc desc = FlatScene(c.elements);
        c.edit(desc);
        PlayerRig rig(desc);
        ASSERT_TRUE(rig.prepared) << c.what;
        // Broken references are not an error of the evaluation, so it still returns true. Forcing
        // is on, so an element missing here is missing because of its reference.
        EXPECT_TRUE(rig.player.Evaluate(true)) << c.what;
        for (int i = 0; i < c.elements; ++i) {
            bool want = false;
            for (int d : c.drawn) want = want || d == i;
            EXPECT_EQ(rig.State(i).drawn != 0, want) << c.what << ": element " << i;
        }
    }
    // The player is prepared as usual, so its states exist, but there is no animation 1. Evaluate
    // then returns false without marking an element as used.
    PlayerRig outside(FlatScene(1));
    outside.player.SetAnimation(1);
    EXPECT_FALSE(outside.player.Evaluate(false)) << "an animation outside the scene";
    EXPECT_FALSE(outside.State(0).used);
}

}  // namespace
