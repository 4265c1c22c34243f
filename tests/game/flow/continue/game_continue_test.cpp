// The continue screen on the sample bank 165 (each number plays 60 frames):
// the countdown with a voice per number, trigger and pedals from 6 on, a
// coin back to 9, START paying or, refused, changing nothing; the bank
// request matched by one release. The game-over screen: 240 frames or
// START, the end of play booked either way.
#include "game/flow/continue/game_continue.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/flow/credit/credit_ctrl.h"
#include "board/io/board.h"
#include "board/io/board_io.h"
#include "engine/data_bank/data_bank.h"
#include "engine/fade/fade.h"
#include "game/flow/continue/game_over.h"
#include "game/flow/game_data/game_data.h"
#include "game/sprite/indicator/tc_spr_target.h"
#include "sound/manager/sound_manager.h"
#include "sound/manager/sound_state.h"
#include "tests/game/sprite/hud_task_fixture.h"
#include "tools/formats/end_fight_banks.h"

namespace {

// Plays the continue countdown and the game-over screen frame by frame on banks written for the
// test. Step feeds one frame of input, advances the tasks and notes each change of the continue
// screen's voice, while a trace hook lists the voices the sound manager really starts. RunToCount
// brings the countdown to a chosen number, from which a test presses a button or drops a coin and
// reads the count, the state and the paid flag. The voice switch, the trace, the credit flag and
// the board are global, so they are put back afterwards.
class ContinueTest : public HudTaskTest {
protected:
    void SetUp() override {
        HudTaskTest::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        ASSERT_TRUE(EndFightBanksWrite(m_dir.Path()));
        // One animation frame per task frame, so the durations below are whole frame counts.
        SetFrameStep(1.0f);
        // Every voice the sound manager starts, as the flow trace names it.
        m_voiceEnable = SoundStateGet().voiceEnable;
        SoundSetVoiceEnable(1);
        // The list is static and would still hold the voices of the test before.
        s_started.clear();
        // The hook captures nothing, so it can reach the list only because that is static.
        SoundSetTrace([](const char* what, int32_t n) {
            if (std::string(what) == "line") s_started.push_back(n);
        });
    }
    void TearDown() override {
        SoundSetTrace(nullptr);
        SoundSetVoiceEnable(m_voiceEnable);
        // A flag left at 1 would look like a fresh coin to the next screen that reads it.
        if (CCreditCtrl* credit = CCreditCtrl::Get()) credit->m_creditChanged = 0;
        HudTaskTest::TearDown();
    }
    // The default is an empty input, so a press written for one step does not last into the next.
    void Step(const InputFrame& input = InputFrame{}) {
        PlayerSync::WriteInput(&input, 0);
        Frame();
        // Voice 0 means none yet. A voice that stays the same over many frames is noted once, so a
        // second start of it would show only in the traced list.
        if (m_continue != nullptr && m_continue->GetLastVoice() != 0 &&
            (m_voices.empty() || m_voices.back() != m_continue->GetLastVoice())) {
            m_voices.push_back(m_continue->GetLastVoice());
        }
    }
    // Taking a pointer to the member lets one helper press any of the buttons.
    static InputFrame Press(uint8_t InputFrame::*flag) {
        InputFrame input{};
        input.*flag = 1;
        return input;
    }
    bool Finished() const { return (m_continue->GetStatusWord() & ML_TASK_STATUS_FINISHED) != 0; }
    // Frames until the count (at most the limit); false when not reached.
    bool RunToCount(int32_t count, int limit = 1200) {
        // The condition is tested before each step, so no frame passes if the count is already
        // there. The limit is ample: ten numbers of 60 frames make 600.
        for (int i = 0; i < limit && !(m_continue->GetState() == 2 && m_continue->GetCount() == count); ++i) Step();
        return m_continue->GetState() == 2 && m_continue->GetCount() == count;
    }

    TGameContinue* m_continue = nullptr;
    std::vector<int32_t> m_voices;
    int32_t m_voiceEnable = 0;
    static inline std::vector<int32_t> s_started;
};

TEST_F(ContinueTest, WithoutInputItCountsNineToZeroWithAVoicePerNumber) {
    // Cleared first, so the 0 at the end shows that running out pays nothing.
    GameDataSetStatus(GAME_STATUS_CONTINUE_PAID, 0);
    m_continue = TGameContinue::Create(m_root);
    ASSERT_NE(m_continue, nullptr);
    std::vector<int> changes;
    int32_t count = m_continue->GetCount();
    for (int frame = 0; frame < 1200 && !Finished(); ++frame) {
        Step();
        if (m_continue->GetCount() != count) {
            changes.push_back(frame);
            count = m_continue->GetCount();
        }
    }
    ASSERT_TRUE(Finished());
    EXPECT_EQ(m_continue->GetCount(), 0);
    // Eleven voices for ten numbers: 1075 comes before the count, then 1076 for 9 down to 1085 for
    // 0.
    const std::vector<int32_t> voices{1075, 1076, 1077, 1078, 1079, 1080, 1081, 1082, 1083, 1084, 1085};
    EXPECT_EQ(m_voices, voices);
    EXPECT_EQ(s_started, voices) << "each voice starts once";
    // Ten numbers, 9 to 0, have nine changes between them. The first change also includes the
    // frames before the countdown starts, so only the gaps after it are compared.
    ASSERT_EQ(changes.size(), 9u);
    for (size_t i = 1; i < changes.size(); ++i) {
        EXPECT_EQ(changes[i] - changes[i - 1], int(CONTINUE_SPR_NUMBER_FRAMES)) << "one number per animation";
    }
    EXPECT_EQ(GameDataGetStatus(GAME_STATUS_CONTINUE_PAID), 0);
}

TEST_F(ContinueTest, TriggerAndPedalsHurryTheCountFromSixOnOncePerPress) {
    m_continue = TGameContinue::Create(m_root);
    ASSERT_TRUE(RunToCount(9));
    // These three presses take three frames, far fewer than the 60 of a number, so the count
    // cannot drop by itself meanwhile.
    for (auto flag : {&InputFrame::triggerPressed, &InputFrame::pedalAPressed, &InputFrame::pedalBPressed}) {
        Step(Press(flag));
        EXPECT_EQ(m_continue->GetCount(), 9) << "above 6 nothing happens";
    }
    ASSERT_TRUE(RunToCount(6));
    // 6 is the first number that can be hurried: the press takes it to 5 in the same frame.
    Step(Press(&InputFrame::triggerPressed));
    EXPECT_EQ(m_continue->GetCount(), 5);
    InputFrame held{};
    // Only the held flag is set, not the pressed one, and it is the press that counts.
    held.triggerHeld = 1;
    for (int i = 0; i < 5; ++i) Step(held);
    EXPECT_EQ(m_continue->GetCount(), 5) << "holding the trigger counts once";
    Step(Press(&InputFrame::pedalAPressed));
    Step(Press(&InputFrame::pedalBPressed));
    EXPECT_EQ(m_continue->GetCount(), 3);
    // Three presses take 3 to 0, and the screen finishes in the frame of the last one.
    for (int i = 0; i < 3; ++i) Step(Press(&InputFrame::triggerPressed));
    EXPECT_TRUE(Finished()) << "the count reached 0";
    EXPECT_EQ(GameDataGetStatus(GAME_STATUS_CONTINUE_PAID), 0);
}

TEST_F(ContinueTest, ACoinAtTwoPutsTheCountBackToNine) {
    CCreditCtrl* credit = CCreditCtrl::Create();
    m_continue = TGameContinue::Create(m_root);
    ASSERT_TRUE(RunToCount(2));
    credit->m_creditChanged = 1;
    Step();
    credit->m_creditChanged = 0;
    // The count jumps in the coin's own frame; the voice follows one frame later.
    EXPECT_EQ(m_continue->GetCount(), 9);
    Step();
    EXPECT_EQ(m_continue->GetLastVoice(), 1076) << "the voice of 9 again";
    EXPECT_EQ(m_continue->GetCount(), 9) << "its animation starts over";
}

TEST_F(ContinueTest, StartPaysForTheContinue) {
    // Without the board the game runs free: the payment succeeds.
    GameDataSetStatus(GAME_STATUS_CONTINUE_PAID, 0);
    m_continue = TGameContinue::Create(m_root);
    ASSERT_TRUE(RunToCount(4));
    // START is the extra1 button.
    Step(Press(&InputFrame::extra1Pressed));
    EXPECT_EQ(GameDataGetStatus(GAME_STATUS_CONTINUE_PAID), 1);
    EXPECT_EQ(m_continue->GetState(), 3);
    EXPECT_EQ(m_continue->GetCount(), 4) << "nothing else that frame";
    Step();
    EXPECT_TRUE(Finished()) << "state 3 lasts one frame";
}

TEST_F(ContinueTest, StartWithoutCreditIsLikeAnyFrame) {
    // The board present, not free play, the credit front end not enabled:
    // the payment is refused.
    SetBoardEnabled(1);
    SetBoardPolling(1);
    CBoard::Create();
    *BoardIoGetBlock() = BoardIoState{};
    CCreditCtrl::Create()->m_enabled = 0;
    // Makes sure the payment really is refused, or the unchanged state below would mean something
    // else.
    ASSERT_EQ(CCreditCtrl::Pay(3), 0);
    m_continue = TGameContinue::Create(m_root);
    // At 6 a trigger or pedal would take the count to 5, so a count still at 6 shows that a
    // refused START is not treated as one of them.
    ASSERT_TRUE(RunToCount(6));
    Step(Press(&InputFrame::extra1Pressed));
    EXPECT_EQ(m_continue->GetState(), 2);
    EXPECT_EQ(GameDataGetStatus(GAME_STATUS_CONTINUE_PAID), 0);
    EXPECT_EQ(m_continue->GetCount(), 6);
    // With the board left on, later tests would no longer run as free play.
    SetBoardPolling(0);
    SetBoardEnabled(0);
}

TEST_F(ContinueTest, KilledBeforeTheBankWasReadyItsRequestIsReleased) {
    m_continue = TGameContinue::Create(m_root);
    // The request is made by Create itself. No frame has run, so the screen is killed while it
    // still waits for the bank.
    EXPECT_EQ(DataBank_GetRefCount(TGameContinue::kBank), 1);
    m_continue->Kill();
    m_continue = nullptr;
    Frame();
    EXPECT_EQ(DataBank_GetRefCount(TGameContinue::kBank), 0);
}

// Has no set-up of its own, as the game-over screen needs neither the voice hook nor the countdown
// helpers.
class GameOverTest : public HudTaskTest {};

TEST_F(GameOverTest, EndsAfterTwoHundredFortyFramesOrOnStartAndBooksTheEnd) {
    Fade_Reset();
    SetFrameStep(1.0f);
    for (bool start : {false, true}) {
        SCOPED_TRACE(start);
        TGameOver* over = TGameOver::Create(m_root, 0);
        ASSERT_NE(over, nullptr);
        for (int i = 0; i < 3 && over->GetState() != 10; ++i) Frame();
        ASSERT_EQ(over->GetState(), 10);
        ASSERT_NE(over->GetMark(), nullptr);
        EXPECT_EQ(over->GetMark()->GetKind(), 13);
        int frames = 0;
        while ((over->GetStatusWord() & ML_TASK_STATUS_FINISHED) == 0 && frames < 400) {
            InputFrame input{};
            // Frames are counted from 0, so the press falls in the eleventh frame and the screen
            // ends in that same frame, which gives the 11 below.
            input.extra1Pressed = start && frames == 10 ? 1 : 0;
            PlayerSync::WriteInput(&input, 0);
            Frame();
            ++frames;
        }
        // Without START it is 240 frames and one more in which the screen ends.
        EXPECT_EQ(frames, start ? 11 : 241);
        EXPECT_EQ(over->GetState(), 11);
        // The mark must be gone once the screen has finished, before Kill is called.
        EXPECT_EQ(over->GetMark(), nullptr);
        over->Kill();
        Frame();
    }
}

}  // namespace
