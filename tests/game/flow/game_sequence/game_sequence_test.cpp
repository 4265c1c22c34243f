// The game sequence's paths: story, versus, practice, a paid continue, the
// event mode without the first game, the battle hand-over with the link's
// stand-in, the partner's time-out and the sorry screens.
#include <gtest/gtest.h>

#include "game/flow/ending/game_outline.h"
#include "game/flow/game_data/game_data_task.h"
#include "game/link/screens/net_sorry_task.h"
#include "game/result/versus/result_vs_screen.h"
#include "game/sprite/hud/hud_mgr.h"
#include "game/sprite/task/tc_spr.h"
#include "tests/support/debug_capture.h"
#include "tests/game/flow/game_sequence/sequence_fixture.h"

namespace {

using States = std::vector<int32_t>;

// Story path, with the states checked one by one. The helpers only raise status bits, and the
// sequence reads them in the next frame, so a Frame() stands between each Finish and the check of
// its effect.
TEST_F(SequenceTest, StoryGoesThroughTheSelectsAndTheOutlineToTheGameMain) {
    RunToCharacterSelectEnd(0);
    Frame();
    ASSERT_EQ(State(), 12);
    EXPECT_EQ(GameDataGetStatus(0), SEQUENCE_PHASE_OUTLINE);
    ASSERT_NE(m_sequence->GetOutline(), nullptr);
    Frame();
    ASSERT_EQ(State(), 13);
    EXPECT_EQ(GameDataGetStatus(19), 2);
    EXPECT_EQ(GameDataGetStatus(0), SEQUENCE_PHASE_GAME_MAIN);
    // The game main is already made behind the outline, under GAME_MAIN_HOLD. The fixture counts
    // its 120 frames only while that bit is clear, so the outline's length takes nothing from the
    // game.
    TGameMain* main = m_sequence->GetGameMain();
    ASSERT_NE(main, nullptr);
    EXPECT_EQ(TGameMain::GetMode(), 0);
    EXPECT_NE(main->GetStatusWord() & GAME_MAIN_HOLD, 0u);
    // PlayGameMain sets GAME_MAIN_INTRO_END after the tasks have run, so the sequence sees it a
    // frame later at the earliest; three frames leave room for the outline to be told.
    for (int32_t i = 0; i < 3 && (m_sequence->GetOutline()->GetStatusWord() & GAME_OUTLINE_MAY_END) == 0; ++i)
        Frame();  // once the game main reports its intro may end, the outline may end
    EXPECT_NE(m_sequence->GetOutline()->GetStatusWord() & GAME_OUTLINE_MAY_END, 0u);
    Finish(m_sequence->GetOutline());
    Frame();
    ASSERT_EQ(State(), 14);
    EXPECT_EQ(main->GetStatusWord() & GAME_MAIN_HOLD, 0u);
    RunWhile(14);
    EXPECT_EQ(State(), 21);
    EXPECT_NE(m_sequence->GetStatusWord() & ML_TASK_STATUS_FINISHED, 0u);
    // m_states gets an entry only when the state differs at the end of a frame. State 0 is missing
    // because Start() records nothing and the first frame already ends in state 1.
    EXPECT_EQ(m_states, (States{1, 2, 3, 5, 6, 12, 13, 14, 21}));
    EXPECT_EQ(GameDataGetStatus(0), -1);  // player 0's area back to its defaults
}

TEST_F(SequenceTest, TheFirstGameRunsAsGameMainModeThree) {
    Start();
    EXPECT_EQ(State(), 0);
    Frame();
    EXPECT_EQ(State(), 1);
    EXPECT_EQ(TGameMain::GetMode(), 3);
    EXPECT_EQ(GameDataGetStatus(0), SEQUENCE_PHASE_FIRST_GAME);
    // The fixture flags the game main FINISHED after the tasks of its 120th unheld frame, so the
    // sequence reacts one frame later. The range allows for that frame instead of fixing an exact
    // count.
    const int32_t frames = RunWhile(1);  // 120 frames, then killed
    EXPECT_GE(frames, 120);
    EXPECT_LE(frames, 122);
    EXPECT_EQ(TGameMain::Get(), nullptr);
    EXPECT_EQ(State(), 2);
}

TEST_F(SequenceTest, VersusShowsTheIntroductionThenTheGameMain) {
    // The battle index counts from 0 and the introduction's number from 1, so index 2 is expected
    // below as number 3.
    SetByte(GAME_STATUS_BATTLE_INDEX, 2, 0);
    RunToCharacterSelectEnd(1);
    SetByte(GAME_STATUS_CHARACTER, 4, 0);  // the choice (the first game's set-up wrote character 1)
    Frame();
    ASSERT_EQ(State(), 9);
    const auto* intro = dynamic_cast<const ResultVS::TRoot*>(m_sequence->GetVersusIntro());
    ASSERT_NE(intro, nullptr);
    const ResultVS::SInfo& info = intro->GetInfo();
    EXPECT_EQ(info.number, 3);
    // The stage comes from the character and the battle index together, here character 4 and index
    // 2. This also shows that the character written just before the frame is the one used.
    EXPECT_EQ(info.kind, GameDataGetMissionStage(4, 2));
    EXPECT_EQ(info.flagA, 1);
    EXPECT_EQ(info.flagC, 1);
    EXPECT_FLOAT_EQ(info.skipTime, 180.0f);
    EXPECT_FLOAT_EQ(info.endTime, 1000.0f);
    EXPECT_EQ(TGameSequence::GetRecord()[GAME_RECORD_BATTLE_CHARACTER], 4);
    RunWhile(9);
    ASSERT_EQ(State(), 10);
    // The limit of 3 is part of the check: if state 10 lasted longer, the loop would stop there
    // and the comparison with 14 would fail.
    RunWhile(10, 3);
    EXPECT_EQ(State(), 14);
    EXPECT_EQ(m_sequence->GetVersusIntro(), nullptr);
    EXPECT_EQ(m_states, (States{1, 2, 3, 5, 6, 9, 10, 14}));
}

TEST_F(SequenceTest, PracticeRunsBeforeTheOutline) {
    RunToCharacterSelectEnd(0);
    // Written after the helper because the sequence has not yet handled the finished character
    // select; the next frame reads the record and turns to practice instead of the outline.
    TGameSequence::GetRecord()[GAME_RECORD_PRACTICE] = 1;
    Frame();
    ASSERT_EQ(State(), 7);
    EXPECT_EQ(GameDataGetStatus(19), 1);
    EXPECT_EQ(TGameMain::GetMode(), 4);
    EXPECT_NE(m_sequence->GetVersusIntro(), nullptr);
    Frame();
    EXPECT_EQ(State(), 8);
    // Practice runs in a game main of its own (mode 4), which the fixture ends after 120 frames
    // like any other; the outline follows only then.
    RunWhile(8);
    EXPECT_EQ(State(), 12);
    EXPECT_NE(m_sequence->GetOutline(), nullptr);
    EXPECT_EQ(m_states, (States{1, 2, 3, 5, 6, 7, 8, 12}));
}

TEST_F(SequenceTest, APaidContinueReturnsToTheCharacterSelectAsARematch) {
    RunToCharacterSelectEnd(0);
    // Two frames, as in the story test: the first makes the outline (12), the second the game main
    // behind it (13).
    Frame();
    Frame();
    Finish(m_sequence->GetOutline());
    Frame();
    ASSERT_EQ(State(), 14);
    SetByte(7, 1, 0);
    // The entry into state 14 counted one game frame and these 100 make 101, so the game main is
    // still short of its 120 when the continue is paid. The same end without the payment leads to
    // state 21.
    RunWhile(14, 100);
    SetByte(GAME_STATUS_CONTINUE_PAID, 1, 0);
    RunWhile(14);
    EXPECT_EQ(State(), 5);
    EXPECT_EQ(TGameSequence::GetRecord()[GAME_RECORD_REMATCH], 1);
    // Status 7 was set to 1 before the game, so a 0 here shows that it was cleared on the way back
    // to the select.
    EXPECT_EQ(GameDataGetStatus(7), 0);
    Frame();
    EXPECT_EQ(State(), 6);
    EXPECT_NE(m_sequence->GetCharacterSelect(), nullptr);
}

TEST_F(SequenceTest, TheEventModeSkipsTheFirstGameAndTheModeSelect) {
    Settings().communicationMode = 1;
    Settings().operationMode = 1;
    // The character has to be written before Start(): the scene expected after the first frame is
    // the one looked up for character 2.
    SetByte(GAME_STATUS_CHARACTER, 2, 0);
    Start();
    Frame();
    EXPECT_EQ(State(), 2);
    EXPECT_NE(m_sequence->GetStatusWord() & ML_TASK_STATUS_READY, 0u);
    EXPECT_EQ(GetSceneNo(), SceneNoLookup(2, 0));
    // Hidden on purpose, so that the check after the frame shows that the step to state 5 brings
    // the sprites back.
    THudMgr::SetAllVisible(0);
    Frame();
    EXPECT_EQ(State(), 5);
    EXPECT_EQ(TCSpr::IsAllHidden(), 0);
    // With no mode select to write the choices, the sequence has to set these three itself.
    for (int32_t n : {GAME_STATUS_VERSUS, GAME_STATUS_PLAY_MODE, GAME_STATUS_CHALLENGE})
        EXPECT_EQ(GameDataGetStatus(n), 1) << n;
    EXPECT_EQ(m_sequence->GetModeSelect(), nullptr);
}

// A linked story game in the event mode up to the battle hand-over (state 18)
// with the countdown run out: the rival appearance runs alone.
class BattleHandOver : public SequenceTest {
protected:
    // Leaves the sequence in state 18 with the battle introduction alive and the countdown at 0. A
    // failed ASSERT in here returns from this helper alone, and the calling test goes on.
    void RunToHandOver() {
        Settings().communicationMode = 1;
        Settings().operationMode = 1;
        LinkPeer::Get().SetState(6, 0);
        Start();
        // Three frames lead through states 2 and 5 to the character select in state 6, since the
        // event mode has neither first game nor mode select.
        Frame();
        Frame();
        Frame();
        Finish(m_sequence->GetCharacterSelect());
        Frame();
        ASSERT_EQ(State(), 9);
        RunWhile(9);
        ASSERT_EQ(State(), 15);
        Frame();
        ASSERT_EQ(State(), 16);
        EXPECT_TRUE(Sent(LINK_RECORD_REQUEST));
        // A result equal to the limit means that state 16 was not left. 1500 frames lie beyond the
        // 1200 after which a silent partner times out elsewhere.
        EXPECT_EQ(RunWhile(16, 1500), 1500);  // the event mode waits without limit
        Receive(LINK_RECORD_ACKNOWLEDGE);
        Frame();
        ASSERT_EQ(State(), 17);
        Frame();
        ASSERT_EQ(State(), 18);
        EXPECT_NE(m_sequence->GetBattleIntro(), nullptr);
        Frame();
        EXPECT_NE(m_sequence->GetVersusIntro(), nullptr);
        Frame();  // the countdown reaches 0 in the second frame
        EXPECT_EQ(m_sequence->GetVersusIntro(), nullptr);
        EXPECT_EQ(m_sequence->GetCountdown(), 0);
    }
};

TEST_F(BattleHandOver, ABattleIsHandedOverThroughRequestAndAnswer) {
    RunToHandOver();
    // The rival appearance has no banks here: the test reports its climax.
    MlTask* intro = m_sequence->GetBattleIntro();
    // Checked again although the helper did so, because a failure there does not stop this test
    // and the next line dereferences the task.
    ASSERT_NE(intro, nullptr);
    intro->SetStatusWord(intro->GetStatusWord() | GAME_DATA_TASK_CLIMAX);
    RunWhile(18);
    ASSERT_EQ(State(), 19);
    EXPECT_EQ(m_sequence->GetCountdown(), 0);
    EXPECT_EQ(GameDataGetStatus(GAME_STATUS_LINK_BATTLE), 1);
    Frame();
    EXPECT_EQ(State(), 19);  // until the other cabinet is ready
    // Slot 1 carries the other cabinet's status and slot 0 this one's. Slot 0 already reads 1, so
    // this write completes the pair and the next frame leaves state 19.
    SetByte(GAME_STATUS_LINK_BATTLE, 1, 1);
    Frame();
    ASSERT_EQ(State(), 11);
    ASSERT_NE(m_sequence->GetGameMain(), nullptr);
    RunWhile(11);
    EXPECT_EQ(State(), 14);
    EXPECT_EQ(m_sequence->GetBattleIntro(), nullptr);
    EXPECT_EQ(m_sequence->GetGameMain()->GetStatusWord() & GAME_MAIN_HOLD, 0u);
}

TEST_F(BattleHandOver, AnAppearanceThatEndsBeforeItsClimaxStillHandsOver) {
    RunToHandOver();
    // Its data unreadable, the appearance ends without a climax.
    Finish(m_sequence->GetBattleIntro());
    // The limit of 10 makes the test fail if the sequence went on waiting for a climax that can no
    // longer come.
    RunWhile(18, 10);
    ASSERT_EQ(State(), 19);
    EXPECT_EQ(GameDataGetStatus(GAME_STATUS_LINK_BATTLE), 1);
    SetByte(GAME_STATUS_LINK_BATTLE, 1, 1);
    Frame();
    ASSERT_EQ(State(), 11);
    RunWhile(11);
    EXPECT_EQ(State(), 14);
}

TEST_F(SequenceTest, ARequestArrivingFirstIsAnsweredWithoutSendingOne) {
    RunToCharacterSelectEnd(1);
    Frame();
    RunWhile(9);
    RunWhile(10, 3);
    ASSERT_EQ(State(), 14);
    LinkPeer::Get().SetState(6, 1);
    // Both slots are marked ready before the request arrives, so that the sequence can take it up
    // during the game.
    SetByte(GAME_STATUS_BATTLE_READY, 1, 0);
    SetByte(GAME_STATUS_BATTLE_READY, 1, 1);
    Receive(LINK_RECORD_REQUEST);
    Frame();
    // From 14 straight to 17: states 15 and 16, which send a request and wait for its answer, are
    // passed over.
    EXPECT_EQ(State(), 17);
    EXPECT_TRUE(Sent(LINK_RECORD_ACKNOWLEDGE));
    EXPECT_FALSE(Sent(LINK_RECORD_REQUEST));
    EXPECT_EQ(CPrivateNetworkMgr::IsRequested(), 0);
    EXPECT_EQ(TGameSequence::GetRecord()[GAME_RECORD_PARTNER_ANSWERED], 1);
    for (int32_t i = 0; i < 4; ++i) Frame();  // the game main and the introduction go; the answer is noted
    EXPECT_EQ(GameDataGetStatus(23), 1);
    // The mark has moved from the record to status 23, so it is cleared here once noted.
    EXPECT_EQ(TGameSequence::GetRecord()[GAME_RECORD_PARTNER_ANSWERED], 0);
}

TEST_F(SequenceTest, ASilentPartnerTimesOutAfter1200Frames) {
    LinkPeer::Get().SetState(6, 0);
    SetByte(GAME_STATUS_CHALLENGE, 1, 0);
    SetByte(GAME_STATUS_BATTLE_READY, 1, 1);
    RunToCharacterSelectEnd(1);
    // Set a second time so that the value holds when the sequence reads it, whatever the first
    // game and the selects wrote in between.
    SetByte(GAME_STATUS_CHALLENGE, 1, 0);
    Frame();
    RunWhile(9);
    ASSERT_EQ(State(), 15);
    Frame();
    ASSERT_EQ(State(), 16);
    EXPECT_TRUE(Sent(LINK_RECORD_REQUEST));
    DebugCapture capture;
    // The limit lies above the expected 1200, so a wait that did not end would return 1500 and
    // fail the exact comparison. The frame that entered state 16 is not counted.
    const int32_t frames = RunWhile(16, 1500);
    EXPECT_EQ(frames, SEQUENCE_PARTNER_WAIT);
    EXPECT_EQ(State(), 14);
    EXPECT_TRUE(capture.Contains("<< BATTLE RECEIVE TIMEOUT!! >>")) << capture.Text();
    EXPECT_TRUE(Sent(LINK_RECORD_WITHDRAW));
    EXPECT_NE(m_sequence->GetGameMain(), nullptr);
    EXPECT_EQ(GameDataGetStatus(0), SEQUENCE_PHASE_GAME_MAIN);
}

TEST_F(SequenceTest, ALinkFailureInABattleShowsTheSorryScreenOfItsKind) {
    struct Case {
        int32_t playMode, versus, kind, argument, linkBattleAfter, playModeAfter;
    };
    // The new game main's argument is the kind less one. Play mode 1 keeps the link battle; play
    // mode 2 drops it and falls back to the versus value, so {2, 1} ends in play mode 1 and {2, 0}
    // in 0.
    for (const Case& c : {Case{1, 1, 1, 0, 1, 1}, Case{2, 1, 2, 1, 0, 1}, Case{2, 0, 3, 2, 0, 0}}) {
        SCOPED_TRACE(c.kind);
        RunToCharacterSelectEnd(1);
        Frame();
        RunWhile(9);
        RunWhile(10, 3);
        ASSERT_EQ(State(), 14);
        // Written only now because the helper itself sets versus and play mode to 1 on its way
        // through the mode select.
        SetByte(GAME_STATUS_PLAY_MODE, c.playMode, 0);
        SetByte(GAME_STATUS_VERSUS, c.versus, 0);
        SetByte(GAME_STATUS_LINK_BATTLE, 1, 0);
        // State 12 is set by hand in place of a real link failure; the sequence answers it in the
        // next frame by removing the game main and making the sorry screen.
        m_sequence->GetGameMain()->SetState(12);
        Frame();
        ASSERT_EQ(State(), 20);
        EXPECT_EQ(m_sequence->GetGameMain(), nullptr);
        ASSERT_NE(m_sequence->GetSorry(), nullptr);
        EXPECT_EQ(m_sequence->GetSorry()->GetKind(), c.kind);
        // The sorry screen's own course is the link's to test: here it is done.
        CNetSorryTask* sorry = m_sequence->GetSorry();
        sorry->SetStatusWord(sorry->GetStatusWord() | ML_TASK_STATUS_FINISHED);
        RunWhile(20);
        ASSERT_EQ(State(), 14);
        ASSERT_NE(m_sequence->GetGameMain(), nullptr);
        EXPECT_EQ(m_sequence->GetGameMain()->GetArgument(), c.argument);
        EXPECT_EQ(GameDataGetStatus(GAME_STATUS_LINK_BATTLE), c.linkBattleAfter);
        EXPECT_EQ(GameDataGetStatus(GAME_STATUS_PLAY_MODE), c.playModeAfter);
        // The killed sequence needs a frame to go before the next case makes its own, and slot 0's
        // status is reset so that no mode or link battle carries over.
        m_sequence->Kill();
        Frame();
        PlayerSync::ResetStatus(0);
    }
}

TEST_F(SequenceTest, WithoutASequenceTheQueriesAnswerNone) {
    EXPECT_EQ(TGameSequence::GetState(), SEQUENCE_NONE);
    EXPECT_EQ(TGameSequence::GetRecord(), nullptr);
    int32_t buffer[GAME_RECORD_WORDS];
    // Filled with 7 so that the zeros below show that a failed copy still clears the buffer.
    for (int32_t& w : buffer) w = 7;
    EXPECT_EQ(TGameSequence::CopyRecordOut(buffer), 0);
    for (int32_t w : buffer) EXPECT_EQ(w, 0);
    EXPECT_EQ(TGameSequence::CopyRecordIn(buffer), 0);

    // The record can be used as soon as the sequence is made; no frame has to run first.
    Start();
    buffer[GAME_RECORD_PRACTICE] = 1;
    EXPECT_EQ(TGameSequence::CopyRecordIn(buffer), 1);
    int32_t out[GAME_RECORD_WORDS] = {};
    EXPECT_EQ(TGameSequence::CopyRecordOut(out), 1);
    EXPECT_EQ(out[GAME_RECORD_PRACTICE], 1);
    EXPECT_EQ(TGameSequence::CopyRecordOut(nullptr), 0);
}

}  // namespace
