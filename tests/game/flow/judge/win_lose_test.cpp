// The win and lose tasks: a battle that does not decide the match, a battle
// without a winner on time, a decided match through the win event to the
// mission-point page, a lost match with its lose voice; the lose voice
// table by region and for types outside it; the win event's placement.
#include "game/flow/judge/game_lose.h"
#include "game/flow/judge/game_win.h"
#include "game/sprite/indicator/tc_spr_target.h"
#include "game/stage/event/event_scene.h"
#include "tests/game/flow/judge/judge_fixture.h"
#include "tests/support/debug_capture.h"

namespace {

// Steps win and lose tasks one frame at a time and checks state, marks, event and win symbols
// between the steps. A test ends the opening mark by hand and then lets the task's own timers run.
// The win task waits for the result value of player 1's character and the lose task for that of
// player 0's; tests set the value, or leave the character out to reach the forced result. The
// voice table and placement tests call static functions and need no fixture.
class WinLoseTest : public JudgeTest {
protected:
    // Taking the record as an array reference lets a brace list be passed directly, with words
    // left out set to zero. The null check is an EXPECT because a failed ASSERT returns without a
    // value, which a function returning a pointer cannot do.
    template <class Task>
    Task* Make(const int32_t (&record)[JUDGE_WORDS]) {
        Task* task = Task::Create(m_root, record);
        EXPECT_NE(task, nullptr);
        return task;
    }
    // Frames until the task leaves the state (at most the limit); the count.
    int RunWhile(const TGameJudge* task, int32_t state, int limit = 1000) {
        // The frame that leaves the state is counted too. A task already in another state gives 0
        // and runs no frame; one that stays put gives the limit.
        int frames = 0;
        while (task->GetState() == state && frames < limit) {
            Frame();
            ++frames;
        }
        return frames;
    }
};

TEST_F(WinLoseTest, AWonBattleThatDoesNotDecideTheMatch) {
    ResultChara* loser = MakeChara(1, 2);
    SetByte(GAME_STATUS_WINS_0, 2);  // the symbol keeps the wins before the new mark: 1
    TGameWin* win = Make<TGameWin>({0, 0, 0, 0, 0, 2, 1});
    Frame();
    ASSERT_EQ(win->GetState(), 1);
    ASSERT_NE(win->GetMark(), nullptr);
    EXPECT_EQ(win->GetMark()->GetKind(), JUDGE_MARK_END);
    EXPECT_NE(win->GetStatusWord() & ML_TASK_STATUS_READY, 0u);
    // The mark stays unfinished for 20 frames to show that its end, and not time, starts the
    // counting of symbols.
    for (int i = 0; i < 20; ++i) Frame();
    EXPECT_EQ(win->GetCounting(), 0) << "the symbols wait for the mark";
    EXPECT_EQ(m_symbol->GetStoredCount(0), 0);
    Finish(win->GetMark());
    Frame();
    EXPECT_EQ(win->GetMark(), nullptr);
    EXPECT_EQ(win->GetCounting(), 1);
    EXPECT_EQ(m_symbol->GetStoredCount(0), 1) << "status byte 16 (2) for player 0";
    // 150 frames are more than the 90 the task waits after the symbols, so the result value alone
    // holds it here; once that is 3, the next frame leaves state 1.
    for (int i = 0; i < 150; ++i) Frame();
    EXPECT_EQ(win->GetState(), 1) << "the loser's result value is not 2 or 3 yet";
    loser->SetResult(3);
    Frame();
    EXPECT_EQ(win->GetState(), 2);
    Frame();
    EXPECT_TRUE(IsFinished(win)) << "not decided: no match-won mark";
    EXPECT_EQ(win->GetMark(), nullptr);
    EXPECT_EQ(win->GetState(), 9);
    EXPECT_EQ(win->GetStatusWord() & 0x4u, 0u);
}

TEST_F(WinLoseTest, TheEndWaitsNinetyFramesAfterTheSymbols) {
    // Both result values are ready from the start, slot 1 for the win task and slot 0 for the lose
    // task, so the 90 frames are all that is left to wait for.
    MakeChara(1, 2)->SetResult(2);
    TGameLose* lose = nullptr;
    MakeChara(0, 3)->SetResult(2);
    TGameWin* win = Make<TGameWin>({0, 0, 0, 0, 0, 0, 0});
    lose = Make<TGameLose>({0, 0, 0, 0, 0, 0, 0});
    Frame();
    Finish(win->GetMark());
    Finish(lose->GetMark());
    Frame();
    // Both tasks hang under the same root, so every frame counted here also runs the lose task,
    // which must reach state 2 after the same wait.
    EXPECT_EQ(RunWhile(win, 1), 90);
    EXPECT_EQ(lose->GetState(), 2);
}

TEST_F(WinLoseTest, NoWinnerOnTimeForcesTheResultAndShowsTheNoWinnerMark) {
    SetByte(GAME_STATUS_WINS_0, 2);
    SetByte(GAME_STATUS_WINS_1, 2);
    // Words 3 and 4 together give the time-out mark first and the no-winner mark after it.
    TGameWin* win = Make<TGameWin>({0, 0, 0, 1, 1, 0, 0});  // no characters: no result values
    Frame();
    ASSERT_NE(win->GetMark(), nullptr);
    EXPECT_EQ(win->GetMark()->GetKind(), JUDGE_MARK_TIME_OUT);
    Finish(win->GetMark());
    Frame();
    EXPECT_EQ(win->GetResultValue(), 2) << "forced once the time-out mark has finished";
    EXPECT_EQ(m_symbol->GetStoredCount(0), 1);
    EXPECT_EQ(m_symbol->GetStoredCount(1), 1) << "no winner: player 1's symbols too";
    // The forced value avoids the 600-frame limit, so just the usual 90 frames follow, and the
    // no-winner mark is already up when state 1 is left.
    EXPECT_EQ(RunWhile(win, 1), 90);
    ASSERT_NE(win->GetMark(), nullptr);
    EXPECT_EQ(win->GetMark()->GetKind(), JUDGE_MARK_NO_WINNER);
    Frame();
    EXPECT_FALSE(IsFinished(win)) << "waits for the no-winner mark";
    Finish(win->GetMark());
    Frame();
    EXPECT_TRUE(IsFinished(win));
}

TEST_F(WinLoseTest, ResultValueForcedAfterSixHundredFrames) {
    DebugCapture capture(3);
    TGameWin* win = Make<TGameWin>({0, 0, 0, 0, 0, 0, 0});
    Frame();
    Finish(win->GetMark());
    // With no character the value stays 0. By the end of this loop 591 frames have run, one before
    // the mark was finished and 590 after, just under the limit of 600; the next loop's 20 at most
    // carry the task past it.
    for (int i = 0; i < 590; ++i) Frame();
    EXPECT_EQ(win->GetResultValue(), 0);
    EXPECT_FALSE(capture.Contains("WIN TIMEOUT ERROR!!"));
    for (int i = 0; i < 20 && win->GetState() == 1; ++i) Frame();
    EXPECT_TRUE(capture.Contains("WIN TIMEOUT ERROR!!"));
    EXPECT_EQ(win->GetState(), 2);
}

TEST_F(WinLoseTest, ADecidedMatchPlaysTheWinEventThenTheMissionPointPage) {
    MakeChara(0, 1);
    MakeChara(1, 4)->SetResult(2);
    GameDataSetMissionPoints(1);
    // Word 0 makes the match decided and word 1 brings the mission-point page; with word 1 at
    // zero, as in the next test, the task finishes from state 6 without it.
    TGameWin* win = Make<TGameWin>({1, 1, 0, 0, 0, 0, 3});
    Frame();
    Finish(win->GetMark());
    RunWhile(win, 1);
    Frame();
    ASSERT_EQ(win->GetState(), 3);
    ASSERT_NE(win->GetMark(), nullptr);
    EXPECT_EQ(win->GetMark()->GetKind(), JUDGE_MARK_MATCH_WON);
    EXPECT_EQ(RunWhile(win, 3), 121) << "120 frames of the match-won mark";
    EXPECT_NE(win->GetStatusWord() & 0x4u, 0u) << "the game main's signal";
    EXPECT_EQ(win->GetMark(), nullptr);
    // Clearing the signal here is what lets the last check tell whether it was raised a second
    // time.
    win->SetStatusWord(win->GetStatusWord() & ~0x4u);  // as the game main does
    ASSERT_EQ(win->GetState(), 4);
    Frame();
    ASSERT_NE(win->GetEvent(), nullptr);
    EXPECT_EQ(win->GetEvent()->GetKind(), 0) << "the shared win event";
    TEventScene::Stop(win->GetEvent());  // no bank here: it runs until stopped
    RunWhile(win, 5);
    RunWhile(win, 6);
    ASSERT_EQ(win->GetState(), 7);
    EXPECT_NE(win->GetResultPage(), nullptr);
    EXPECT_EQ(GameDataGetMissionPoints(), 2) << "one point added";
    // The page is not finished by hand: the task leaves state 7 by its own count. The point was
    // already added when the page appeared, 1 + 1 = 2.
    EXPECT_EQ(RunWhile(win, 7), 120);
    EXPECT_TRUE(IsFinished(win));
    EXPECT_EQ(win->GetStatusWord() & 0x4u, 0u) << "raised once";
}

TEST_F(WinLoseTest, StartEndsTheWinEvent) {
    MakeChara(1, 4)->SetResult(2);
    TGameWin* win = Make<TGameWin>({1, 0, 0, 0, 0, 0, 0});
    Frame();
    Finish(win->GetMark());
    // State 2 lasts one frame, so the single Frame after this reaches state 3 and its match-won
    // mark.
    RunWhile(win, 1);
    Frame();
    RunWhile(win, 3);
    Frame();
    ASSERT_EQ(win->GetState(), 5);
    // The stand-in event ends on its own first Main; START in the same frame.
    Frame(true);
    EXPECT_EQ(win->GetState(), 6);
    Frame();
    EXPECT_TRUE(IsFinished(win)) << "no bonus, no versus result";
}

TEST_F(WinLoseTest, ALostMatchShowsTheMatchLostMarkAndWaitsForTheVoice) {
    // The record is all zeros, so the loss has to come from the settings and status bytes: player
    // 1 has 2 wins for a match count of 2. The next test keeps play mode 1 but has 1 win for a
    // count of 3, and the match goes on.
    Settings().matchCount = 2;
    SetByte(GAME_STATUS_PLAY_MODE, 1);
    SetByte(GAME_STATUS_WINS_1, 2);
    MakeChara(0, 1)->SetResult(3);
    TGameLose* lose = Make<TGameLose>({0, 0, 0, 0, 0, 0, 0});
    Frame();
    EXPECT_EQ(lose->GetMark()->GetKind(), JUDGE_MARK_END);
    Finish(lose->GetMark());
    Frame();
    EXPECT_EQ(m_symbol->GetStoredCount(1), 1) << "status byte 17 (2) for player 1";
    EXPECT_EQ(m_symbol->GetStoredCount(0), 0);
    RunWhile(lose, 1);
    Frame();
    ASSERT_EQ(lose->GetState(), 3);
    EXPECT_EQ(lose->GetMark()->GetKind(), JUDGE_MARK_MATCH_LOST);
    RunWhile(lose, 3);
    ASSERT_EQ(lose->GetState(), 4);
    // Type 1 in region 1 (the board disabled): waits of 96, 108 or 156.
    const float wait = lose->GetTimer() + 1.0f;
    EXPECT_TRUE(wait == 96.0f || wait == 108.0f || wait == 156.0f) << wait;
    // Ten frames are far fewer than the shortest wait, 96, so leaving state 4 in the next frame is
    // the work of START.
    for (int i = 0; i < 10; ++i) Frame();
    EXPECT_EQ(lose->GetState(), 4);
    Frame(true);
    EXPECT_EQ(lose->GetState(), 6) << "START ends the wait";
    EXPECT_NE(lose->GetStatusWord() & 0x4u, 0u);
    EXPECT_EQ(lose->GetMark(), nullptr);
    Frame();
    EXPECT_FALSE(IsFinished(lose));
    Frame();
    EXPECT_TRUE(IsFinished(lose)) << "on the second frame";
    EXPECT_EQ(lose->GetState(), 7);
}

TEST_F(WinLoseTest, ALostBattleThatDoesNotLoseTheMatchFinishesWithoutTheVoice) {
    Settings().matchCount = 3;
    SetByte(GAME_STATUS_PLAY_MODE, 1);
    SetByte(GAME_STATUS_WINS_1, 1);
    MakeChara(0, 1)->SetResult(2);
    TGameLose* lose = Make<TGameLose>({0, 0, 0, 0, 0, 0, 0});
    Frame();
    Finish(lose->GetMark());
    // One frame after state 1 is left the task is finished, where the lost match went on to state
    // 3 and its mark.
    RunWhile(lose, 1);
    Frame();
    EXPECT_TRUE(IsFinished(lose));
    EXPECT_EQ(lose->GetStatusWord() & 0x4u, 0u);
}

TEST(LoseVoiceTable, RegionDiffersForTypesOneAndEightOnly) {
    for (int32_t type = 0; type < TGameLose::kVoiceTypes; ++type) {
        // One differing entry among the three is enough for a type to count as differing, so the
        // flag gathers over the inner loop.
        bool differs = false;
        for (int32_t entry = 0; entry < 3; ++entry) {
            const SLoseVoice* v = TGameLose::VoiceOf(type, entry);
            ASSERT_NE(v, nullptr);
            differs = differs || v->waitRegion0 != v->waitOther;
        }
        EXPECT_EQ(differs, type == 1 || type == 8) << type;
    }
    EXPECT_EQ(TGameLose::VoiceOf(1, 0)->voice, 969);
    EXPECT_EQ(TGameLose::VoiceOf(8, 2)->waitRegion0, 156);
    EXPECT_EQ(TGameLose::VoiceOf(8, 2)->waitOther, 150);
}

TEST(LoseVoiceTable, ATypeOutsideTheTablePlaysNothingAndWaitsNothing) {
    // The table's types run from 0 to 8, so -1 and 9 lie just outside its two ends. Both must be
    // turned away before they are used as an index.
    for (int32_t type : {-1, 9, 10}) {
        EXPECT_EQ(TGameLose::VoiceOf(type, 0), nullptr) << type;
        EXPECT_EQ(TGameLose::PlayVoice(type), 0) << type;
    }
}

TEST(WinEventPlacement, TranslationByStage) {
    const struct {
        int32_t stage;
        float x, y, z;
    } cases[] = {{0, 0, 0, 0}, {1, 180.0f, -2.6f, -70.0f}, {6, -45.0f, 0, -167.0f}, {7, 0, 0, -167.0f},
                 {8, 0, 0, 0}, {-1, 0, 0, 0}};
    for (const auto& c : cases) {
        // The matrix starts uninitialised, so EventPlacement has to write every element read
        // below, also for stages without an offset: 0, 8 and -1 must give a translation of zero.
        // Elements 12 to 14 hold the translation.
        float m[16];
        TGameWin::EventPlacement(c.stage, m);
        EXPECT_FLOAT_EQ(m[12], c.x) << c.stage;
        EXPECT_FLOAT_EQ(m[13], c.y) << c.stage;
        EXPECT_FLOAT_EQ(m[14], c.z) << c.stage;
        EXPECT_FLOAT_EQ(m[0], 1.0f);
        EXPECT_FLOAT_EQ(m[5], 1.0f);
        EXPECT_FLOAT_EQ(m[10], 1.0f);
        EXPECT_FLOAT_EQ(m[15], 1.0f);
        EXPECT_FLOAT_EQ(m[1], 0.0f);
    }
}

}  // namespace
