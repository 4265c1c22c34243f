// The stage result task: its paths through words 0 to 12 of the stage
// result record as a table (pages, marks, the event and the prologue stand
// in and are finished by hand as the game main would see them end), the
// mission-point change, and game record word 23 kept while the result has
// not been shown.
#include <vector>

#include "game/chara/life_bullet/life_bullet.h"
#include "game/flow/game_sequence/game_sequence.h"
#include "game/flow/judge/stage_prologue.h"
#include "game/flow/prologue/prologue.h"
#include "game/result/tally/result_tally.h"
#include "game/sprite/indicator/tc_spr_target.h"
#include "game/sprite/mission/tc_spr_mission_string.h"
#include "game/stage/event/event_scene.h"
#include "tests/game/flow/judge/judge_fixture.h"

namespace {

using Path = std::vector<int32_t>;

// Drives the stage result task frame by frame, ending by hand the pages, marks and event it
// starts, and compares the states it passed. Each test fills a record of result words, creates the
// task under the fixture's root and looks at its state, pages and timer between frames. The game
// record and the life block are created before any task, because the tests read back from both
// what the task left there.
class StagePrologueTest : public JudgeTest {
protected:
    void SetUp() override {
        JudgeTest::SetUp();
        TGameSequence::Create(new MlTask(&m_idle));  // holds the game record, never run
        ASSERT_EQ(LifeBullet::Create(), 1);
        SetByte(GAME_STATUS_CHARACTER, 6);  // the prologue has nothing to show
    }
    // The tasks are killed and one frame is run while the life block and the game record still
    // exist, since the stage result task works with both. The idle system is emptied by hand
    // because no frame ever runs it.
    void TearDown() override {
        m_root->KillDescendants();
        TaskSystemFrame(m_system);
        LifeBullet::Destroy();
        m_idle.KillAll();
        m_idle.DeleteKilled();
        JudgeTest::TearDown();
    }
    static int32_t Word23() {
        int32_t record[GAME_RECORD_WORDS];
        TGameSequence::CopyRecordOut(record);
        return record[23];
    }
    // Finish asserts that its task is not null, and a page or mark that has not appeared yet is
    // null, so it is passed over here.
    static void FinishIf(MlTask* task) {
        if (task != nullptr) Finish(task);
    }
    // Runs the task to its end, finishing what it waits for as it appears
    // and clearing its signal as the game main does; the states it passed.
    Path Run(TStagePrologue* task, int limit = 2000) {
        // The starting state goes in first, so back() below has an element to read.
        Path path{task->GetState()};
        // The limit ends the loop for a task that hangs; it then comes back unfinished and the
        // caller's checks fail.
        for (int i = 0; i < limit && !IsFinished(task); ++i) {
            FinishIf(task->GetTimeOutMark());
            FinishIf(task->GetStagePage());
            FinishIf(task->GetPointsPage());
            FinishIf(task->GetRemainPage());
            FinishIf(task->GetMissionInfo());
            TEventScene::Stop(task->GetEvent());  // no bank here: it runs until stopped
            // The bit is cleared as soon as it is counted; left set, it would be counted again
            // every frame. The look comes before the frame, so a signal raised in the very frame
            // that finishes the task is not counted.
            if ((task->GetStatusWord() & 0x4u) != 0) {
                ++m_signals;
                task->SetStatusWord(task->GetStatusWord() & ~0x4u);
            }
            Frame();
            // States are sampled once a frame: one entered and left within the same frame does not
            // show in the path, and staying in a state adds no second entry.
            if (task->GetState() != path.back()) path.push_back(task->GetState());
        }
        return path;
    }

    MlTaskSystem m_idle;
    int32_t m_signals = 0;
};

struct PrologueCase {
    const char* name;
    int32_t record[STAGE_RESULT_WORDS];
    Path path;
};

TEST_F(StagePrologueTest, PathsByTheRecordWords) {
    // Word 3 inserts state 1, word 12 inserts state 4, and word 5 sends the task from 11 to 8,
    // where word 2 chooses 9, 12, 13 over 14, 15. Text, page and event add no states: {1, 2, 0, 0,
    // 1, 0, 0, 1} walks the same path as the empty record.
    const PrologueCase cases[] = {
        {"nothing to show", {}, {0, 3, 2, 5, 6, 7, 10, 11, 16, 17}},
        {"time-out mark first", {0, 0, 0, 1}, {0, 1, 3, 2, 5, 6, 7, 10, 11, 16, 17}},
        {"practice banner", {1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 2}, {0, 3, 4, 2, 5, 6, 7, 10, 11, 16, 17}},
        {"stage text and page, event", {1, 2, 0, 0, 1, 0, 0, 1}, {0, 3, 2, 5, 6, 7, 10, 11, 16, 17}},
        {"mission information, no prologue", {1, 1, 0, 0, 0, 1}, {0, 3, 2, 5, 6, 7, 10, 11, 8, 14, 15, 16, 17}},
        {"mission information, prologue", {1, 1, 1, 0, 0, 1}, {0, 3, 2, 5, 6, 7, 10, 11, 8, 9, 12, 13, 16, 17}},
    };
    for (const PrologueCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Run adds to the count without resetting it, so each case starts again from 0.
        m_signals = 0;
        TStagePrologue* task = TStagePrologue::Create(m_root, c.record);
        ASSERT_NE(task, nullptr);
        EXPECT_EQ(Run(task), c.path);
        EXPECT_TRUE(IsFinished(task));
        EXPECT_EQ(m_signals, c.record[STAGE_RESULT_MISSION_INFO] != 0 ? 1 : 0) << "raised on entering 12 or 14";
        task->Kill();
        Frame();
        EXPECT_EQ(Word23(), 0) << "the result was shown";
    }
}

TEST_F(StagePrologueTest, TextKindsAndTheStagePageOrTheTextTimer) {
    // The kind is 0 for text 1 and 2 for text 2, plus one when the cleared word is 0: cleared 0
    // with text 2 gives 2 + 1 = 3. The page word does not affect it.
    const struct {
        int32_t cleared, text, page, kind;
    } cases[] = {{1, 1, 0, 0}, {0, 1, 1, 1}, {1, 2, 1, 2}, {0, 2, 0, 3}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.kind);
        const int32_t record[STAGE_RESULT_WORDS] = {c.cleared, c.text, 0, 0, c.page};
        TStagePrologue* task = TStagePrologue::Create(m_root, record);
        // The task takes one state a frame here, 3, 2 and then 5, so three frames bring it to the
        // text.
        for (int i = 0; i < 3; ++i) Frame();
        ASSERT_EQ(task->GetState(), 5);
        ASSERT_NE(task->GetStageText(), nullptr);
        EXPECT_EQ(task->GetStageText()->GetKind(), c.kind);
        EXPECT_EQ(task->GetStagePage() != nullptr, c.page != 0);
        EXPECT_FLOAT_EQ(task->GetTimer(), c.page != 0 ? 0.0f : TStagePrologue::kTextFrames);
        if (c.page == 0) {
            int frames = 0;
            while (task->GetState() == 5 && frames < 400) {
                Frame();
                ++frames;
            }
            // The count includes the frame in which the state changes, hence 181 for a timer of
            // 180.
            EXPECT_EQ(frames, 181) << "the text's 180 frames";
        }
        task->Kill();
        Frame();
    }
}

TEST_F(StagePrologueTest, MissionPointsGainedAndLost) {
    const struct {
        const char* name;
        int32_t change, pointsBefore, pointsAfter;
        bool remainPage;
    } cases[] = {
        {"one gained", 1, 1, 2, false},
        {"one lost, points left", -1, 2, 1, true},
        {"the last one lost", -1, 1, 0, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        GameDataSetMissionPoints(c.pointsBefore);
        // Word 6 carries the change in points; words 9 and 10 are the life values expected back
        // from GetSentLife(1) and GetSentLife(2).
        const int32_t record[STAGE_RESULT_WORDS] = {0, 0, 0, 0, 0, 0, c.change, 0, 0, 40, 50};
        TStagePrologue* task = TStagePrologue::Create(m_root, record);
        for (int i = 0; i < 10 && task->GetState() != 6; ++i) Frame();
        ASSERT_EQ(task->GetState(), 6);
        ASSERT_NE(task->GetPointsPage(), nullptr);
        EXPECT_EQ(GameDataGetMissionPoints(), c.pointsAfter);
        EXPECT_EQ(LifeBullet::GetSentLife(1), 40);
        EXPECT_EQ(LifeBullet::GetSentLife(2), 50);
        int frames = 0;
        while (task->GetState() == 6 && frames < 400) {
            Frame();
            ++frames;
        }
        // The points page is not finished by hand, so the task's own 120 frames end state 6. The
        // remain page follows a loss that leaves points: 2 to 1 shows it, 1 to 0 does not.
        EXPECT_EQ(frames, 120);
        EXPECT_EQ(task->GetRemainPage() != nullptr, c.remainPage);
        task->Kill();
        Frame();
    }
}

TEST_F(StagePrologueTest, StartSkipsTheStageEvent) {
    const int32_t record[STAGE_RESULT_WORDS] = {1, 0, 0, 0, 0, 0, 0, 1};
    TStagePrologue* task = TStagePrologue::Create(m_root, record);
    for (int i = 0; i < 20 && task->GetState() != 11; ++i) Frame();
    ASSERT_EQ(task->GetState(), 11);
    ASSERT_NE(task->GetEvent(), nullptr);
    EXPECT_EQ(task->GetEvent()->GetKind(), 7);
    // START acts within this one frame: the event is gone and state 16 entered before Frame
    // returns.
    Frame(true);
    EXPECT_EQ(task->GetEvent(), nullptr);
    EXPECT_EQ(task->GetState(), 16);
}

TEST_F(StagePrologueTest, KilledBeforeTheResultWasShownKeepsWord23) {
    const int32_t record[STAGE_RESULT_WORDS] = {1, 1, 0, 0, 0, 1};
    TStagePrologue* task = TStagePrologue::Create(m_root, record);
    EXPECT_EQ(Word23(), 1) << "set at construction";
    // Text without a page holds state 5 for its 180 frames, so after five frames the task is still
    // well short of 14 and the kill comes before the result is shown.
    for (int i = 0; i < 5; ++i) Frame();
    ASSERT_LT(task->GetState(), 14);
    task->Kill();
    Frame();
    EXPECT_EQ(Word23(), 1) << "still carried for a later game main";
}

}  // namespace
