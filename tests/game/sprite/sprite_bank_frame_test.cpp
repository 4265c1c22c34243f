// Under Xvfb, through the game's own frame: a bank made with the art helper,
// asked for with DataBank_RequestLoad, becomes ready over frames; its scene
// and texture-list items, read from the bank's raw data, give the image
// states that the writer's own blocks give at frames 0, 10 and 20.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "engine/data_bank/bank_data.h"
#include "engine/data_bank/data_bank.h"
#include "engine/job_queue/data_bank_request.h"
#include "framework/app/screen_mode.h"
#include "graphics/sprite/anim/hy_spr_anim_player.h"
#include "graphics/sprite/data/hy_spr_scene.h"
#include "graphics/sprite/data/hy_spr_tex_list.h"
#include "graphics/objects/system/hy_system.h"
#include "tests/support/game_frame_run.h"
#include "tests/support/gl_graphics.h"
#include "tools/formats/bank_writer.h"
#include "tools/formats/spr_art.h"

namespace {

// Writes an art bank to a game data directory, loads it through the running game's frames and
// compares the result with a reference built directly in memory. Both sides come from the same
// description and go through the same evaluation helper, so a difference points to the bank's trip
// through file and loader. The order matters: the file is written before the load is requested,
// the items are fetched only once the bank is ready, and the bank is released before the game
// frame is stopped.
constexpr int kWidth = 320, kHeight = 240;
constexpr int32_t kBank = 466;  // the sample set's "stage_common", replaced

// Called once for the bank file and once for the reference blocks, so both hold the same art. The
// item numbers leave 0 to the raw item that the test adds first, and 2 stays unused.
SprArtDesc ArtDesc() {
    SprArtDesc d;
    d.sceneItem = 1;
    d.texListItem = 3;
    d.textureItem = 4;
    d.pieces = {{"", 10.0f, 10.0f, 40.0f, 20.0f, 1.0f, {0, 200, 100, 255}}, {"42", 0.0f, 40.0f, 0, 0, 2.0f, SPR_WHITE}};
    d.openFrames = 20;
    return d;
}

// The image states of animation 0 at a frame.
std::vector<HySprImageState> StatesAt(const void* scene, uint32_t sceneSize, const void* list, uint32_t listSize,
                                      float frame) {
    // The scene, list and player live only for this call, so the image states are copied out by
    // value before they go.
    HySprScene s(scene, sceneSize);
    HySprTexList l;
    l.Load(list, listSize);
    HySprAnimPlayer p;
    p.SetTexList(&l);
    p.SetScene(&s);
    p.Prepare();
    p.SetFrame(frame);
    // An evaluation that fails gives an empty vector, which the caller's check for 4 states turns
    // into a test failure.
    if (!p.Evaluate(false)) return {};
    std::vector<HySprImageState> out;
    for (int i = 0; i < p.GetElementCount(); ++i) out.push_back(*p.GetImageState(i));
    return out;
}

TEST(SpriteBankFrame, AnArtBankRequestedInTheGameGivesTheWritersImageStates) {
    // The art bank in place of bank 466.
    GameDataDirectory dir;
    ASSERT_TRUE(dir.Ok());
    BankWriter w;
    w.AddRaw(0, "HCCL", {1, 2, 3, 4});
    ASSERT_TRUE(SprArtAdd(&w, ArtDesc()));
    ASSERT_TRUE(w.WriteFile(dir.Fs("test/stage_common.bnk")));
    ScreenModeInit(0, nullptr, 1, kWidth);
    GlGraphics gl(kWidth, kHeight);
    REQUIRE_GL_GRAPHICS(gl);
    if (qvgl::glCreateProgramObjectARB == nullptr) GTEST_SKIP() << "no GLSL program objects";
    ASSERT_TRUE(GameFrameStart());

    ASSERT_EQ(DataBank_RequestLoad("void SpriteBankFrameTest()", kBank), 1);
    int frames = 0;
    // Loading advances only as frames are run, so each pass runs a whole frame. The limit turns a
    // load that never finishes into a failure at the 60th frame, with the bank's state in the
    // message, instead of a hang.
    while (!DataBank_IsReady(kBank)) {
        AppFrame();
        HyFrameEnd();
        ASSERT_LT(++frames, 60) << "state " << DataBank_GetState(kBank);
    }
    const SprArtDesc art = ArtDesc();
    EXPECT_EQ(DataBank_GetItemKind(kBank, art.sceneItem), uint32_t(DATA_BANK_KIND_HCSA));
    EXPECT_EQ(DataBank_GetItemKind(kBank, art.texListItem), uint32_t(DATA_BANK_KIND_HCSC));
    EXPECT_EQ(DataBank_GetItemKind(kBank, art.textureItem), uint32_t(DATA_BANK_KIND_TEXTURE));
    // The cast gives null for an item of another class, and the asserts below stop the test before
    // either pointer is used.
    auto* sceneItem = dynamic_cast<CBankData*>(DataBank_GetItem(kBank, art.sceneItem));
    auto* listItem = dynamic_cast<CBankData*>(DataBank_GetItem(kBank, art.texListItem));
    ASSERT_NE(sceneItem, nullptr);
    ASSERT_NE(listItem, nullptr);

    const std::vector<uint8_t> sceneBlock = SprWriteScene(SprArtScene(art));
    const std::vector<uint8_t> listBlock = SprWriteTexList(SprArtTexList());
    for (float frame : {0.0f, 10.0f, 20.0f}) {
        const std::vector<HySprImageState> got = StatesAt(sceneItem->GetData(), sceneItem->GetDataSize(),
                                                          listItem->GetData(), listItem->GetDataSize(), frame);
        const std::vector<HySprImageState> want = StatesAt(sceneBlock.data(), uint32_t(sceneBlock.size()),
                                                           listBlock.data(), uint32_t(listBlock.size()), frame);
        // Four states: the root, the quad and the two glyphs of "42". The size checks also keep
        // the indexing below in range.
        ASSERT_EQ(got.size(), 4u) << frame;
        ASSERT_EQ(want.size(), 4u) << frame;
        for (size_t i = 0; i < got.size(); ++i) {
            const HySprImageState& g = got[i];
            const HySprImageState& w = want[i];
            EXPECT_EQ(g.drawn, w.drawn) << frame << " " << i;
            EXPECT_EQ(g.textureIndex, w.textureIndex) << frame << " " << i;
            // The bytes are compared, not the values within a tolerance: the same input through
            // the same code must give identical floats.
            EXPECT_EQ(std::memcmp(g.corners, w.corners, sizeof g.corners), 0) << frame << " " << i;
            EXPECT_EQ(std::memcmp(g.cornerColours, w.cornerColours, sizeof g.cornerColours), 0) << frame << " " << i;
            EXPECT_EQ(std::memcmp(g.rect, w.rect, sizeof g.rect), 0) << frame << " " << i;
        }
        // Checks against a computed value as well, so two sides that are wrong in the same way do
        // not pass. Opening takes 20 frames: frame 0 gives 0, frame 10 gives 127.5, cut to 127,
        // and frame 20 gives 255. Index 1 is the quad, after the root.
        EXPECT_EQ(got[1].cornerColours[0][3], uint8_t(255 * frame / 20)) << frame;
    }

    // Balances the request above, and one more frame runs before the stop. The item pointers come
    // from the bank, so they are not used past this point.
    EXPECT_EQ(DataBank_RequestRelease("void SpriteBankFrameTest()", kBank), 1);
    AppFrame();
    HyFrameEnd();
    GameFrameStop();
}

}  // namespace
