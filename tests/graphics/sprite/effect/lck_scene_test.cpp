// The sprite player's items: a scene's parts flattened in order into item
// records, the flags of elements lacking bits, the capacity respected; the
// player's queued animations.
#include "graphics/sprite/effect/lck_scene.h"

#include <gtest/gtest.h>

#include <vector>

#include "graphics/sprite/effect/lck_spr_player.h"
#include "graphics/sprite/data/hy_spr_scene.h"
#include "graphics/sprite/data/hy_spr_tex_list.h"
#include "tests/support/lck_runtime_scope.h"
#include "tools/formats/spr_scene_writer.h"

namespace {

// The position is derived from the id (id 20 gives x = 20.5, y = 21.5), so a test can tell from an
// item's coordinates which element filled it.
SprElementDesc SceneElement(uint32_t id, uint32_t flags, uint32_t imageId) {
    SprElementDesc e;
    e.id = id;
    e.x = float(id) + 0.5f;
    e.y = float(id) + 1.5f;
    e.scaleX = 2.0f;
    e.rotation = 45.0f;
    e.flags = flags;
    e.imageId = imageId;
    return e;
}

// The red value marks the image twice: in the first channel of its colour and in the second
// channel of corner 3. Finding 70 in both places of an item shows that both fields came from the
// same image.
SprImageDesc SceneImage(uint32_t id, int32_t texture, int32_t cell, uint8_t red) {
    SprImageDesc i;
    i.id = id;
    i.textureIndex = texture;
    i.cellIndex = cell;
    i.colour = {red, 0, 0, 255};
    i.corners[3] = {0, red, 0, 255};
    return i;
}

// Part 0: elements on images 7 and 9; part 1: one element on image 7.
// Animations of 300 (stored 0) and 40 frames.
std::vector<uint8_t> TwoPartScene(uint32_t lastFlags) {
    SprSceneDesc s;
    SprPartDesc p0;
    // The images are stored in the opposite order to the elements that use them, so an element
    // must find its image by id and not by position. Id 7 is found at index 1 here and at index 0
    // in the next part, where it is a different image; the lookup therefore has to stay within the
    // element's own part.
    p0.images = {SceneImage(9, -1, 0, 90), SceneImage(7, 1, 0, 70)};
    p0.elements = {SceneElement(10, 0x06, 7), SceneElement(20, 0x06, 9)};
    SprPartDesc p1;
    p1.images = {SceneImage(7, 0, 1, 170)};
    // Only the last element's flags vary between tests; the two elements of part 0 carry both 0x02
    // and 0x04.
    p1.elements = {SceneElement(30, lastFlags, 7)};
    s.parts = {p0, p1};
    s.animations.resize(2);
    s.animations[1].frameCount = 40;
    return SprWriteScene(s);
}

// No number occurs twice among the rectangles, so one component identifies the cell: 11 can only
// be texture 1, cell 0, and 8 only texture 0, cell 1.
std::vector<uint8_t> TwoTextureList() {
    return SprWriteTexList({{1, "a", {{1, {1, 2, 3, 4}}, {2, {5, 6, 7, 8}}}}, {2, "b", {{1, {11, 12, 13, 14}}}}});
}

class LckSceneTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(m_runtime.Ok());
        m_listBytes = TwoTextureList();
        ASSERT_TRUE(m_list.Load(m_listBytes.data(), uint32_t(m_listBytes.size())));
    }
    LckRuntimeScope m_runtime;
    // Declared before m_list, and so destroyed after it: the bytes handed to Load outlive the
    // list.
    std::vector<uint8_t> m_listBytes;
    LckSprTexList m_list;
};

TEST_F(LckSceneTest, RebuildFillsPartsInOrder) {
    const std::vector<uint8_t> bytes = TwoPartScene(0x02);
    HySprScene scene(bytes.data(), uint32_t(bytes.size()));
    LckScene items;
    // Rebuild needs a scene, a texture list and item arrays. The three are supplied one step at a
    // time, and it returns 0 until Resize has provided the last.
    EXPECT_EQ(items.Rebuild(), 0) << "nothing bound";
    items.scene = &scene;
    items.texList = &m_list;
    EXPECT_EQ(items.Rebuild(), 0) << "no item arrays";
    items.Resize(3);
    ASSERT_EQ(items.Rebuild(), 1);
    EXPECT_EQ(items.itemCount, 3);
    EXPECT_EQ(items.imageIndices[0], 1);
    EXPECT_EQ(items.imageIndices[1], 0);
    EXPECT_EQ(items.imageIndices[2], 0);

    const LckSceneItem& first = items.items[0];
    EXPECT_FLOAT_EQ(first.x, 10.5f);
    EXPECT_FLOAT_EQ(first.y, 11.5f);
    EXPECT_FLOAT_EQ(first.scaleX, 2.0f);
    EXPECT_FLOAT_EQ(first.rotation, 45.0f);
    EXPECT_EQ(first.tint[0], 70);
    EXPECT_EQ(first.corners[3][1], 70);
    EXPECT_EQ(first.textureIndex, 1);
    EXPECT_FLOAT_EQ(first.rect[0], 11.0f) << "texture 1, cell 0";
    // Image 9 has no texture: no rectangle copied.
    EXPECT_EQ(items.items[1].textureIndex, -1);
    EXPECT_FLOAT_EQ(items.items[1].rect[0], 0.0f);
    // The second part continues the running index.
    EXPECT_FLOAT_EQ(items.items[2].x, 30.5f);
    EXPECT_EQ(items.items[2].tint[0], 170);
    EXPECT_FLOAT_EQ(items.items[2].rect[3], 8.0f) << "texture 0, cell 1";

    // All three elements have 0x02, so the rotation flag stays 0. One element without 0x04 is
    // enough to set the scale flag for the whole item set.
    EXPECT_EQ(items.noRotationInherit, 0);
    EXPECT_EQ(items.noScaleInherit, 1) << "the last element lacks 0x04";
}

TEST_F(LckSceneTest, RebuildStopsAtTheCapacity) {
    // The third element is given 0x04 without 0x02, which would set noRotationInherit if it were
    // read. With room for two items the walk must stop before it, and Rebuild still reports
    // success.
    const std::vector<uint8_t> bytes = TwoPartScene(0x04);
    HySprScene scene(bytes.data(), uint32_t(bytes.size()));
    LckScene items;
    items.scene = &scene;
    items.texList = &m_list;
    items.Resize(2);
    ASSERT_EQ(items.Rebuild(), 1);
    EXPECT_EQ(items.itemCount, 2);
    EXPECT_FLOAT_EQ(items.items[1].x, 20.5f);
    EXPECT_EQ(items.noRotationInherit, 0) << "the element past the capacity is not read";
    // A capacity of 0 leaves no array at all, which puts Rebuild back in the state it had before
    // the first Resize, even with scene and list bound.
    items.Resize(0);
    EXPECT_EQ(items.items, nullptr);
    EXPECT_EQ(items.Rebuild(), 0);
}

TEST_F(LckSceneTest, SprPlayerBindQueueAndFrameCounts) {
    const std::vector<uint8_t> bytes = TwoPartScene(0x06);
    HySprScene scene(bytes.data(), uint32_t(bytes.size()));
    LckSprPlayer player;
    // Before Bind the getters answer with fixed defaults instead of needing a scene.
    EXPECT_EQ(player.GetFrameCount(), -1);
    EXPECT_EQ(player.GetElementLimit(), LCK_SPR_ELEMENT_LIMIT);
    EXPECT_EQ(player.GetQueuedAnimation(), -1);
    EXPECT_EQ(player.GetParam(3)->id, -1);
    EXPECT_EQ(player.GetBlendMode(), 3);

    player.Bind(&m_list, &scene, 1, 2.0f, 100);
    EXPECT_EQ(player.GetElementLimit(), 100);
    EXPECT_EQ(player.items.itemCount, 3) << "bind rebuilds the items";
    EXPECT_EQ(player.GetFrameCount(), 300) << "0 in the data means 300";

    // 200 at speed 2 is 400 frames; folded into the 300 of animation 0 that leaves 100.
    player.AdvanceQueued(200.0f);
    EXPECT_FLOAT_EQ(player.GetFrame(), 100.0f) << "looping at speed 2";

    // Queueing makes IsPlaying false, yet AdvanceQueued goes on moving the current animation
    // towards its end. From 100, another 50 at speed 2 reaches 200 of 300, so no switch happens
    // yet.
    player.QueueAnimation(1);
    EXPECT_FALSE(player.IsPlaying());
    player.AdvanceQueued(50.0f);
    EXPECT_EQ(player.GetAnimation(), 0) << "not at the end yet";
    // 400 more frames pass the end at 300. The queued animation starts at frame 0, the overshoot
    // is dropped, the queue is emptied and IsPlaying is true again.
    player.AdvanceQueued(200.0f);
    EXPECT_EQ(player.GetAnimation(), 1);
    EXPECT_FLOAT_EQ(player.GetFrame(), 0.0f);
    EXPECT_TRUE(player.IsPlaying());
    EXPECT_EQ(player.GetQueuedAnimation(), -1);
    EXPECT_EQ(player.GetFrameCount(), 40);

    player.QueueAnimation(0);
    // Unlike the switch made by AdvanceQueued, this one does not wait for the current animation to
    // finish, and it places the new one at its end (300), not at 0.
    player.StartQueued();
    EXPECT_EQ(player.GetAnimation(), 0);
    EXPECT_FLOAT_EQ(player.GetFrame(), 300.0f) << "the frame set to the end";
    EXPECT_EQ(player.GetQueuedAnimation(), -1);

    player.SetParam(2, 5, 1, 2, 3);
    EXPECT_EQ(player.GetParam(2)->words[2], 3u);
    player.ClearParam(2);
    EXPECT_EQ(player.GetParam(2)->id, -1);
    // Slot 3 was readable above and slot 4 gives null, so callers must check the pointer when the
    // index may be out of range.
    EXPECT_EQ(player.GetParam(4), nullptr);
}

}  // namespace
