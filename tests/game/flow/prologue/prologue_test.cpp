// The prologue on the sample prologue banks: the record by screen mode and
// character, nothing asked for a character outside 0..5, one skip only
// after AllowSkip, the music once the timer passes 200 whatever the step,
// the end when every layer has played out.
#include "game/flow/prologue/prologue.h"

#include <gtest/gtest.h>

#include "engine/data_bank/data_bank.h"
#include "tests/game/flow/prologue/prologue_fixture.h"

namespace {

// Drives the prologue one frame at a time with START up or down, and checks its states, timer and
// layers. RunTo brings it to a given state: 3 is the wait before the music, 4 the part where a
// skip can work, 5 the end. Each prologue is killed and one more frame run, so that it has let go
// of its banks before the test goes on.
class PrologueTest : public PrologueFixture {
protected:
    void Step(bool start = false) {
        // The input is written afresh before each frame, so a press lasts one frame and does not
        // carry over into the next Step.
        InputFrame input{};
        input.extra1Pressed = start ? 1 : 0;
        PlayerSync::WriteInput(&input, 0);
        Frame();
    }
    bool RunTo(Prologue::TRoot* p, int32_t state, int limit = 2000) {
        // The loop also stops when the state has gone past the wanted one; the result is then
        // false, as it is when the limit runs out.
        for (int i = 0; i < limit && p->GetState() < state; ++i) Step();
        return p->GetState() == state;
    }
};

TEST(PrologueInfo, RecordsByScreenModeAndCharacter) {
    for (int32_t character = 0; character < 6; ++character) {
        const Prologue::PrologueInfo* wide = Prologue::TRoot::InfoFor(7, character);
        const Prologue::PrologueInfo* vga = Prologue::TRoot::InfoFor(1, character);
        ASSERT_NE(wide, nullptr);
        ASSERT_NE(vga, nullptr);
        EXPECT_EQ(wide->bankA, 330);
        EXPECT_EQ(vga->bankA, 332);
        // Each character has three banks in a row, the first for mode 7 and the third for mode 1:
        // character 5 gets 333 + 15 = 348 and 335 + 15 = 350.
        EXPECT_EQ(wide->bankB, 333 + 3 * character);
        EXPECT_EQ(vga->bankB, 335 + 3 * character);
        EXPECT_EQ(wide->layerCount, 5);
        EXPECT_EQ(wide->layerPriorities[4], 6000);
        EXPECT_FLOAT_EQ(wide->endFrame, 600.0f);
    }
    EXPECT_EQ(Prologue::TRoot::InfoFor(7, 6), nullptr);
    EXPECT_EQ(Prologue::TRoot::InfoFor(7, -1), nullptr);
    EXPECT_EQ(Prologue::TRoot::InfoFor(0, 0), nullptr);
}

TEST_F(PrologueTest, CharacterSixFinishesAtOnceAskingForNothing) {
    GameDataSetStatus(GAME_STATUS_CHARACTER, 6);
    Prologue::TRoot* p = Prologue::TRoot::Create(m_root);
    ASSERT_NE(p, nullptr);
    EXPECT_TRUE(Finished(p));
    EXPECT_EQ(p->GetState(), 5);
    EXPECT_EQ(p->GetInfo(), nullptr);
    EXPECT_EQ(DataBank_GetRefCount(330), 0);
    // 348 is the mode 7 bank of character 5, the last valid one, so this also shows that 6 is not
    // clamped to 5.
    EXPECT_EQ(DataBank_GetRefCount(348), 0);
    p->Kill();
    Step();
}

TEST_F(PrologueTest, OneSkipOnlyAfterAllowSkip) {
    Prologue::TRoot* p = Prologue::TRoot::Create(m_root);
    EXPECT_EQ(DataBank_GetRefCount(330), 1);
    EXPECT_EQ(DataBank_GetRefCount(333), 1);
    ASSERT_TRUE(RunTo(p, 4));
    for (int i = 0; i < 5; ++i) Step(true);
    EXPECT_EQ(p->IsSkipDone(), 0) << "START before AllowSkip does nothing";
    EXPECT_LT(p->GetLayer(0).GetFrame(), 600.0f);
    p->AllowSkip();
    Step(true);
    EXPECT_EQ(p->IsSkipDone(), 1);
    // A skip moves all five layers and the key time to the record's end frame, 600; it does not
    // finish the prologue by itself.
    for (int32_t i = 0; i < 5; ++i) EXPECT_FLOAT_EQ(p->GetLayer(i).GetFrame(), 600.0f) << i;
    EXPECT_FLOAT_EQ(p->GetKeyTime(), 600.0f);
    Step();
    // Taken after a frame past 600: a second skip would put the layer back to 600 and fail the
    // comparison below.
    const float after = p->GetLayer(0).GetFrame();
    Step(true);
    EXPECT_GT(p->GetLayer(0).GetFrame(), after) << "a second press does nothing";
    // Layer 0 plays on to its end past the fade point; then it finishes.
    for (int i = 0; i < 200 && !Finished(p); ++i) Step();
    EXPECT_TRUE(Finished(p));
    EXPECT_EQ(p->IsMusicFadeStarted(), 1);
    p->Kill();
    Step();
    EXPECT_EQ(DataBank_GetRefCount(330), 0) << "released";
    EXPECT_EQ(DataBank_GetRefCount(333), 0);
}

TEST_F(PrologueTest, MusicStartsOnceTheTimerPassesTwoHundredWhateverTheStep) {
    for (float step : {1.0f, 3.0f, 7.0f}) {
        SCOPED_TRACE(step);
        SetFrameStep(step);
        Prologue::TRoot* p = Prologue::TRoot::Create(m_root);
        ASSERT_TRUE(RunTo(p, 3, 50));
        float timer = p->GetTimer();
        while (p->GetState() == 3) {
            // The timer is read before the step because the state changes on the value the frame
            // starts with. Counting from 0 by 7, it stays in state 3 at 196 and leaves it at 203,
            // where 203 - 7 = 196 is not above 200.
            const float before = p->GetTimer();
            Step();
            if (p->GetState() == 4) {
                EXPECT_GT(before, 200.0f);
                EXPECT_LE(before - step, 200.0f) << "the first frame past 200";
            } else {
                EXPECT_LE(before, 200.0f);
            }
            timer = p->GetTimer();
        }
        EXPECT_GT(timer, 200.0f);
        p->Kill();
        Step();
    }
}

}  // namespace
