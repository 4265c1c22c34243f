// The sprite player's items: a scene's blocks flattened in order into item
// records, the flags of elements lacking bits, the capacity respected; the
// player's queued animations and the "TEXC" texture list.
#include "effects/runtime/sprite/lck_scene.h"

#include <gtest/gtest.h>

#include <cstring>

#include "effects/runtime/sprite/lck_spr_player.h"
#include "game/sprite/spr_player_placeholder.h"
#include "tools/formats/spr_tex_list_writer.h"

namespace {

// Checks LckScene, LckSprPlayer and HySprTexList against a small hand-made scene. The helpers
// number the words by origin, so a 71 in an item can only come from the second part of the first
// block. The scene tests bind a scene and a texture list, size the arrays and then rebuild;
// Rebuild answers 0 with nothing bound or with no arrays. The player test is one long sequence in
// which each step starts from the frame, animation and queue left by the one before.
HySprElement Element(uint32_t base, uint32_t flags, int32_t partId) {
    return {{base + 1, base + 2, base + 3, base + 4, base + 5}, flags, partId};
}

// Block 0: two elements on parts 7 and 9; block 1: one element on part 7.
HySprScene TwoBlockScene() {
    HySprScene scene;
    HySprSceneBlock b0;
    // The parts stand in the reverse order of the elements that use them, so a part has to be
    // found by its id: the first element asks for part 7 and gets index 1.
    b0.parts.parts = {{9, -1, 0, {91, 92, 93, 94, 95}}, {7, 1, 0, {71, 72, 73, 74, 75}}};
    b0.elements.elements = {Element(10, 0x06, 7), Element(20, 0x06, 9)};
    HySprSceneBlock b1;
    b1.parts.parts = {{7, 0, 1, {171, 172, 173, 174, 175}}};
    b1.elements.elements = {Element(30, 0x02, 7)};
    scene.blocks = {b0, b1};
    scene.animations = {{0}, {40}};
    return scene;
}

HySprTexList TwoTextureList() {
    HySprTexList list;
    const std::vector<uint8_t> block = WriteSprTexList({{{1, 2, 3, 4}, {5, 6, 7, 8}}, {{11, 12, 13, 14}}});
    EXPECT_EQ(list.Load(block.data(), block.size()), 1);
    return list;
}

TEST(LckSceneTest, RebuildFillsBlocksInOrder) {
    HySprScene scene = TwoBlockScene();
    HySprTexList list = TwoTextureList();
    LckScene items;
    EXPECT_EQ(items.Rebuild(), 0) << "nothing bound";
    items.scene = &scene;
    items.texList = &list;
    EXPECT_EQ(items.Rebuild(), 0) << "no item arrays";
    items.Resize(3);
    ASSERT_EQ(items.Rebuild(), 1);
    EXPECT_EQ(items.itemCount, 3);
    EXPECT_EQ(items.partIndices[0], 1);
    EXPECT_EQ(items.partIndices[1], 0);
    EXPECT_EQ(items.partIndices[2], 0);

    const LckSceneItem& first = items.items[0];
    EXPECT_EQ(first.elementA[0], 11u);
    EXPECT_EQ(first.elementA[1], 12u);
    EXPECT_EQ(first.elementB[0], 13u);
    EXPECT_EQ(first.elementB[2], 15u);
    EXPECT_EQ(first.part[0], 71u);
    EXPECT_EQ(first.part[4], 75u);
    EXPECT_EQ(first.textureIndex, 1);
    EXPECT_EQ(first.entry[0], 11u) << "texture 1, entry 0";
    // Part 9 has no texture: no entry words copied.
    EXPECT_EQ(items.items[1].textureIndex, -1);
    EXPECT_EQ(items.items[1].entry[0], 0u);
    // The second block continues the running index.
    EXPECT_EQ(items.items[2].elementA[0], 31u);
    EXPECT_EQ(items.items[2].part[0], 171u);
    // Part 7 is looked up in the element's own block. There it names texture 0, entry 1, which is
    // {5, 6, 7, 8}; part 7 of the first block would have given texture 1.
    EXPECT_EQ(items.items[2].entry[3], 8u) << "texture 0, entry 1";

    EXPECT_EQ(items.lacksVisibleFlag, 0);
    EXPECT_EQ(items.lacksFlag4, 1) << "the last element lacks 0x04";
}

TEST(LckSceneTest, RebuildStopsAtTheCapacity) {
    HySprScene scene = TwoBlockScene();
    // Takes 0x02 from the third element. Reading it would set lacksVisibleFlag, so the flag
    // staying 0 shows that the rebuild stopped after two items.
    scene.blocks[1].elements.elements[0].flags = 0x04;
    HySprTexList list = TwoTextureList();
    LckScene items;
    items.scene = &scene;
    items.texList = &list;
    items.Resize(2);
    ASSERT_EQ(items.Rebuild(), 1);
    EXPECT_EQ(items.itemCount, 2);
    EXPECT_EQ(items.items[1].elementA[0], 21u);
    EXPECT_EQ(items.lacksVisibleFlag, 0) << "the element past the capacity is not read";
    items.Resize(0);
    EXPECT_EQ(items.items, nullptr);
    EXPECT_EQ(items.Rebuild(), 0);
}

TEST(LckSceneTest, TexListRefusesBadBlocks) {
    std::vector<uint8_t> block = WriteSprTexList({{{1, 2, 3, 4}}, {{5, 6, 7, 8}}});
    HySprTexList list;
    const struct {
        size_t keep;
        int32_t result;
    } cases[] = {{block.size(), 1}, {block.size() - 1, 0}, {12, 0}, {4, 0}, {0, 0}};
    // One list takes the blocks in turn, the whole one first: the load that is a byte short must
    // then bring the count from 2 down to 0 and not leave the old textures in place.
    for (const auto& c : cases) {
        EXPECT_EQ(list.Load(block.data(), c.keep), c.result) << c.keep;
        EXPECT_EQ(list.GetTextureCount(), c.result != 0 ? 2 : 0) << c.keep;
    }
    block[0] = 'X';
    EXPECT_EQ(list.Load(block.data(), block.size()), 0);
    std::vector<uint8_t> huge = WriteSprTexList({});
    huge[4] = 0xff;  // a texture count far past the block
    EXPECT_EQ(list.Load(huge.data(), huge.size()), 0);
}

TEST(LckSprPlayerTest, BindQueueAndFrameCounts) {
    HySprScene scene = TwoBlockScene();
    LckSprTexList list;
    LckSprPlayer player;
    EXPECT_EQ(player.GetFrameCount(), -1);
    EXPECT_EQ(player.GetElementLimit(), LCK_SPR_ELEMENT_LIMIT);
    EXPECT_EQ(player.GetQueuedAnimation(), -1);
    EXPECT_EQ(player.GetParam(3)->id, -1);
    EXPECT_EQ(player.GetBlendMode(), 3);

    player.Bind(&list, &scene, 1, 2.0f, 100);
    EXPECT_EQ(player.GetElementLimit(), 100);
    EXPECT_EQ(player.items.itemCount, 3) << "bind rebuilds the items";
    EXPECT_EQ(player.GetFrameCount(), 300) << "0 in the data means 300";

    // 200 at speed 2 moves 400 frames, and 400 wraps past 300 to 100.
    player.AdvanceQueued(200.0f);
    EXPECT_FLOAT_EQ(player.GetFrame(), 100.0f) << "looping at speed 2";

    player.QueueAnimation(1);
    EXPECT_EQ(player.GetLoop(), 0);
    // 50 at speed 2 brings the frame from 100 to 200, short of 300, so the queued animation waits.
    player.AdvanceQueued(50.0f);
    EXPECT_EQ(player.GetAnimation(), 0) << "not at the end yet";
    // The move of 400 passes the end at 300 and the switch is made; the surplus is dropped, since
    // animation 1 begins at frame 0.
    player.AdvanceQueued(200.0f);
    EXPECT_EQ(player.GetAnimation(), 1);
    EXPECT_FLOAT_EQ(player.GetFrame(), 0.0f);
    EXPECT_EQ(player.GetLoop(), 1);
    EXPECT_EQ(player.GetQueuedAnimation(), -1);
    EXPECT_EQ(player.GetFrameCount(), 40);

    player.QueueAnimation(0);
    // StartQueued switches without waiting for the end, but leaves the frame at animation 0's
    // count of 300, where the switch in AdvanceQueued began at 0.
    player.StartQueued();
    EXPECT_EQ(player.GetAnimation(), 0);
    EXPECT_FLOAT_EQ(player.GetFrame(), 300.0f) << "the frame set to the end";
    EXPECT_EQ(player.GetQueuedAnimation(), -1);

    player.SetParam(2, 5, 1, 2, 3);
    EXPECT_EQ(player.GetParam(2)->words[2], 3u);
    player.ClearParam(2);
    EXPECT_EQ(player.GetParam(2)->id, -1);
    EXPECT_EQ(player.GetParam(4), nullptr);
}

}  // namespace
