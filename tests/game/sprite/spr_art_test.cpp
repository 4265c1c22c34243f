// Our own 2-D art: the helper's scene and texture list play through the
// player (fading in and out around the held pieces), glyph cells hold the
// boot glyph set's dots, and the items land at the numbers asked.
#include "tools/formats/spr_art.h"

#include <gtest/gtest.h>

#include "graphics/sprite/anim/hy_spr_anim_player.h"
#include "graphics/sprite/data/hy_spr_scene.h"
#include "graphics/sprite/data/hy_spr_tex_list.h"
#include "tests/support/lck_runtime_scope.h"
#include "tools/formats/bank_writer.h"
#include "tools/formats/boot_images.h"

namespace {

// Builds a quad and a two-character text, writes them out with the format writers and reads them
// back through the runtime classes. One description serves both tests: the first plays it and
// checks alpha, corners and glyph texels, the second adds it to a bank and checks item numbers.
// The positions, sizes and frame counts set here are where the expected numbers come from, so a
// change to them means reworking the expectations.
SprArtDesc TwoPieces() {
    SprArtDesc d;
    d.pieces = {{"", 10.0f, 20.0f, 30.0f, 5.0f, 1.0f, {255, 0, 0, 255}}, {"7A", 0.0f, 40.0f, 0, 0, 2.0f, SPR_WHITE}};
    d.openFrames = 8;
    d.holdFrames = 30;
    d.closeFrames = 4;
    return d;
}

TEST(SprArtTest, ScenePlaysOpenHoldAndClose) {
    // Declared first so that the runtime heap exists before the data objects are made and is torn
    // down after them.
    LckRuntimeScope runtime;
    ASSERT_TRUE(runtime.Ok());
    const std::vector<uint8_t> sceneBytes = SprWriteScene(SprArtScene(TwoPieces()));
    const std::vector<uint8_t> listBytes = SprWriteTexList(SprArtTexList());
    HySprScene scene(sceneBytes.data(), uint32_t(sceneBytes.size()));
    HySprTexList list;
    ASSERT_TRUE(list.Load(listBytes.data(), uint32_t(listBytes.size())));
    ASSERT_EQ(scene.GetAnimationCount(), 3);
    EXPECT_EQ(scene.GetAnimation(1)->GetFrameCount(), 30);
    HySprAnimPlayer player;
    player.SetTexList(&list);
    player.SetScene(&scene);
    ASSERT_TRUE(player.Prepare());
    ASSERT_EQ(player.GetElementCount(), 4) << "the root, the quad and two glyphs";

    const struct {
        int animation;
        float frame;
        uint8_t alpha;
    } cases[] = {{0, 0.0f, 0}, {0, 8.0f, 255}, {1, 15.0f, 255}, {2, 2.0f, 127}, {2, 4.0f, 0}};
    // Alpha follows the frame within each animation: opening runs 0 to 255 over 8 frames, the hold
    // stays at 255, and closing falls over 4 frames, so frame 2 gives 127.5, cut to 127.
    for (const auto& c : cases) {
        player.SetAnimation(c.animation);
        player.SetFrame(c.frame);
        ASSERT_TRUE(player.Evaluate(false));
        EXPECT_FALSE(player.GetImageState(0)->drawn) << "the root groups";
        for (int i = 1; i < 4; ++i) {
            EXPECT_TRUE(player.GetImageState(i)->drawn) << i;
            EXPECT_EQ(player.GetImageState(i)->cornerColours[0][3], c.alpha) << c.animation << " " << c.frame;
        }
    }
    const HySprImageState* quad = player.GetImageState(1);
    // Corner 3 lies opposite corner 0: 10 + 30 across and 20 + 5 down.
    EXPECT_FLOAT_EQ(quad->corners[3][0], 40.0f);
    EXPECT_FLOAT_EQ(quad->corners[3][1], 25.0f);
    EXPECT_EQ(quad->cornerColours[0][1], 0) << "red quad";
    const HySprImageState* glyph = player.GetImageState(3);
    EXPECT_FLOAT_EQ(glyph->corners[0][0], 16.0f) << "second glyph, 8 texels at scale 2";
    // The text starts at y 40 and a cell is 16 texels high, so at scale 2 the bottom is 40 + 32.
    EXPECT_FLOAT_EQ(glyph->corners[3][1], 72.0f);
    EXPECT_EQ(glyph->textureIndex, 0);

    // The glyph cell of 'A' (cell 11: row 0, column 10) holds the glyph's dots.
    const std::vector<uint8_t> dds = SprArtTexture();
    ASSERT_EQ(dds.size(), 128u + 128u * 128u * 4u);
    const float* rect = list.GetTexture(0)->GetCellRectById('A');
    ASSERT_NE(rect, nullptr);
    const int cellX = int(rect[0] * 128.0f), cellY = int(rect[1] * 128.0f);
    EXPECT_EQ(cellX, 80);
    for (int y = 0; y < 7; ++y) {
        for (int x = 0; x < 5; ++x) {
            // Skips the 128-byte DDS header, then the cell's one-texel margin; dots are sampled on
            // alternate texel rows. For x = y = 0 with the cell at (80, 0), this is texel (81, 1),
            // byte 128 + 209 * 4 = 964, with alpha at 967.
            const size_t at = 128 + (size_t(cellY + 1 + 2 * y) * 128 + size_t(cellX + 1 + x)) * 4;
            EXPECT_EQ(dds[at + 3] != 0, BootFontDot('A', x, y)) << x << "," << y;
        }
    }
}

TEST(SprArtTest, ItemsLandAtTheirNumbers) {
    BankWriter w;
    w.AddRaw(0, "HCCL", {1, 2, 3, 4});
    SprArtDesc d = TwoPieces();
    d.sceneItem = 5;
    d.texListItem = 3;
    d.textureItem = 4;
    ASSERT_TRUE(SprArtAdd(&w, d));
    // Items 0, 3, 4 and 5 are filled, so the count is the highest number plus one and includes the
    // gaps at 1 and 2.
    EXPECT_EQ(w.ItemCount(), 6);
    // Number 2 is still free; the refusal comes from 3 and 4, which the first call took.
    d.sceneItem = 2;
    EXPECT_FALSE(SprArtAdd(&w, d)) << "a number already taken";
    EXPECT_EQ(w.ItemCount(), 6);
}

}  // namespace
