// The epilogue on the sample banks: the record by screen mode and
// character, one skip by a start press made while it plays, and characters
// without an epilogue.
#include "game/flow/epilogue/epilogue.h"

#include "engine/data_bank/data_bank.h"
#include "sound/manager/sound_manager.h"
#include "tests/game/flow/rival_appear/scripted_screen_fixture.h"

namespace {

class EpilogueTest : public ScriptedScreenTest {
protected:
    void SetUp() override {
        ScriptedScreenTest::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        SetStatus(GAME_STATUS_CHARACTER, 0);
    }
    bool RunTo(TEpilogue* e, int32_t state, bool start = false) {
        for (int i = 0; i < 50 && e->GetState() < state; ++i) Step(start);
        return e->GetState() == state;
    }
};

TEST(EpilogueInfo, RecordsByScreenModeAndCharacter) {
    struct Case {
        int32_t character, wide, vga, music;
        float end;
    };
    for (const Case& c : {Case{0, 170, 172, 5, 1780.0f}, Case{1, 173, 175, 4, 2970.0f}, Case{2, 176, 178, 6, 1695.0f},
                          Case{3, 179, 181, 4, 2660.0f}, Case{4, 182, 184, 5, 2535.0f}, Case{5, 185, 187, 6, 2050.0f}}) {
        const EpilogueInfo* wide = TEpilogue::InfoFor(7, c.character);
        const EpilogueInfo* vga = TEpilogue::InfoFor(1, c.character);
        ASSERT_NE(wide, nullptr);
        ASSERT_NE(vga, nullptr);
        EXPECT_EQ(wide->bank, c.wide);
        EXPECT_EQ(vga->bank, c.vga);
        EXPECT_EQ(wide->music, c.music);
        EXPECT_FLOAT_EQ(wide->endFrame, c.end);
        EXPECT_EQ(wide->layerPriorities[1], 4000);
    }
    EXPECT_EQ(TEpilogue::InfoFor(7, 6), nullptr);
    EXPECT_EQ(TEpilogue::InfoFor(0, 0), nullptr);
}

TEST_F(EpilogueTest, TheFirstStartPressSkipsToTheEndFrameOnce) {
    TEpilogue* e = TEpilogue::Create(m_root);
    // START held down from the screen before: pressed only before it plays.
    ASSERT_TRUE(RunTo(e, 3, true));
    int32_t music = 0;
    EXPECT_EQ(SoundGetCurrentBgm(&music), 1);
    EXPECT_EQ(music, 5);
    for (int i = 0; i < 10; ++i) Step();
    EXPECT_EQ(e->IsSkipDone(), 0) << "a press from before it played does not skip";
    const float before = e->GetLayer(0).GetFrame();
    EXPECT_GT(before, 0.0f);
    EXPECT_LT(before, 1780.0f);
    Step(true);
    EXPECT_EQ(e->IsSkipDone(), 1);
    EXPECT_FLOAT_EQ(e->GetLayer(0).GetFrame(), 1780.0f);
    EXPECT_FLOAT_EQ(e->GetLayer(1).GetFrame(), 1780.0f);
    EXPECT_FLOAT_EQ(e->GetKeyTime(), 1780.0f);
    EXPECT_FALSE(Finished(e)) << "nothing else in the frame of the skip";
    Step();
    EXPECT_TRUE(Finished(e)) << "both layers at their end";
    EXPECT_EQ(e->GetState(), 4);
    e->Kill();
    Frame();
    EXPECT_EQ(DataBank_GetRefCount(170), 0) << "released";
}

TEST_F(EpilogueTest, WithoutASkipItEndsWithItsLayers) {
    ScreenModeInit(0, nullptr, 1, 640);
    TEpilogue* e = TEpilogue::Create(m_root);
    ASSERT_TRUE(RunTo(e, 3));
    EXPECT_EQ(e->GetInfo()->bank, 172) << "the 640 x 480 bank";
    int frames = 0;
    for (; frames < 4000 && !Finished(e); ++frames) Step();
    EXPECT_TRUE(Finished(e));
    EXPECT_NEAR(frames, int(e->GetInfo()->endFrame), 2) << "the story plays to its end frame";
    EXPECT_EQ(e->IsSkipDone(), 0);
}

TEST_F(EpilogueTest, ACharacterWithoutAnEpilogueFinishesAtOnce) {
    SetStatus(GAME_STATUS_CHARACTER, 6);
    TEpilogue* e = TEpilogue::Create(m_root);
    Step();
    EXPECT_TRUE(Finished(e));
    EXPECT_EQ(e->GetInfo(), nullptr);
    EXPECT_EQ(DataBank_GetRefCount(185), 0) << "nothing asked for";
}

}  // namespace
