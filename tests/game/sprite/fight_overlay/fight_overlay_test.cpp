// The fight overlays on marked banks 98 and 480 with a game main in a given
// state: the win count's turns after outcome wins (W1 with two digits, else
// W2 or W3 in a link battle), the mission title by scene (kinds 1, 2 and the
// link battle's 3, then S), drawing only in play, and the tasks ending when
// their bank is not ready or the scene has no title.
#include <gtest/gtest.h>

#include <vector>

#include "game/flow/game_data/game_data.h"
#include "game/flow/lamp/lamp.h"
#include "game/sprite/fight_overlay/mission_title_disp.h"
#include "game/sprite/fight_overlay/win_count_disp.h"
#include "game/stage/scene/scene_table.h"
#include "tests/game/sprite/overlay_fixture.h"
#include "tests/support/game_main_scope.h"

namespace {

// The game main state in which the overlays draw; the next state up already stops them.
constexpr int32_t kPlay = 12;

// The overlays read wins, link battle, scene and game main state from outside themselves, so a
// test sets these before it creates the task. The helpers then watch GetDisplay, where 0 means
// that nothing is playing.
class FightOverlay : public OverlayTest {
protected:
    void SetUp() override {
        OverlayTest::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        SceneTableCreate();
    }
    void TearDown() override {
        // The win counter is not part of the fixture and would carry its wins into the next test.
        PlayCounterResetOutcomeWins();
        SceneTableRelease();
        OverlayTest::TearDown();
    }
    static void SetWins(int32_t wins) {
        // Counting starts from zero, so the argument is the exact number of wins and does not add
        // to an earlier case.
        PlayCounterResetOutcomeWins();
        SetStatus(0, GAME_STATUS_LINK_BATTLE, 1);
        for (int32_t i = 0; i < wins; ++i) PlayCounterCountWin();
        // The status ends at 0, so a test that wants a link battle has to set it after SetWins,
        // never before.
        SetStatus(0, GAME_STATUS_LINK_BATTLE, 0);
    }
    // The displays the task enters over the frames, in order.
    std::vector<int32_t> Displays(const TLoadTask* task, int frames) {
        std::vector<int32_t> seen;
        int32_t last = task->GetDisplay();
        for (int i = 0; i < frames; ++i) {
            Frame();
            // Only a change to a display other than 0 is recorded. The same display twice in a row
            // is seen as two entries because the task passes through 0 between them.
            if (task->GetDisplay() != 0 && task->GetDisplay() != last) seen.push_back(task->GetDisplay());
            last = task->GetDisplay();
        }
        return seen;
    }
    // Frames until the task shows the display (at most 40).
    bool FramesUntil(const TLoadTask* task, int32_t display) {
        // No frame is run when the display is already up, so the caller sees it as it stands.
        for (int i = 0; i < 40 && task->GetDisplay() != display; ++i) Frame();
        return task->GetDisplay() == display;
    }
    static bool Finished(const TLoadTask* task) {
        return task->GetStep() == TLoadTask::kEnded && (task->GetStatusWord() & ML_TASK_STATUS_FINISHED) != 0;
    }
};

// Marked animations last 10 frames: a display is chosen in one frame and
// played in the next ten.
TEST_F(FightOverlay, TheWinCountShowsTheWinsOnceBetweenTheOtherDisplays) {
    LoadMarked(OVERLAY_BATTLE_BANK);
    const struct {
        int32_t wins;
        bool link;
        // Display 2 is W1 with the wins, 3 is W2 and 4 is W3. Without wins W1 is left out, and the
        // same display follows itself.
        std::vector<int32_t> displays;
    } cases[] = {
        {0, false, {3, 3, 3, 3}},
        {0, true, {4, 4, 4, 4}},
        {7, false, {2, 3, 2, 3}},
        {7, true, {2, 4, 2, 4}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.wins << " wins, link " << c.link);
        SetWins(c.wins);
        SetLinkBattle(c.link);
        GameMainScope play(kPlay);
        TLoadTask* task = TLoadTask::CreateHudSprites(m_root);
        ASSERT_NE(dynamic_cast<TWinCountDisp*>(task), nullptr);
        // Two frames to start, then four turns of 11 frames, one to choose and ten to play.
        EXPECT_EQ(Displays(task, 2 + 4 * 11), c.displays);
        EXPECT_EQ(task->GetStep(), TLoadTask::kRun);
        task->Kill();
        Frame();
    }
    SetLinkBattle(false);
}

TEST_F(FightOverlay, TheWinsAreDrawnAsTwoDigitsOfAtMost99BeforeW1) {
    LoadMarked(OVERLAY_BATTLE_BANK);
    const struct {
        // Wins are held at 99, so 150 gives 9 and 9, and a single digit keeps its leading 0. The
        // smaller layout halves the places: 349 to 174.5, 33 to 16.5.
        int32_t mode, wins, tens, ones;
        float x[2], y;
    } cases[] = {
        {7, 7, 0, 7, {349.0f, 384.0f}, 33.0f},
        {7, 42, 4, 2, {349.0f, 384.0f}, 33.0f},
        {7, 150, 9, 9, {349.0f, 384.0f}, 33.0f},
        {1, 7, 0, 7, {174.5f, 192.0f}, 16.5f},  // the 640 x 480 layout
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "mode " << c.mode << ", " << c.wins << " wins");
        SetScreenMode(c.mode);
        SetWins(c.wins);
        GameMainScope play(kPlay);
        TLoadTask* task = TLoadTask::CreateHudSprites(m_root);
        ASSERT_TRUE(FramesUntil(task, 2));
        // The digits' scenes are items 7 to 16, W1 item 0.
        const std::vector<OverlayDrawn> want = {At(7 + c.tens, c.x[0], c.y), At(7 + c.ones, c.x[1], c.y),
                                                At(0, 0.0f, 0.0f)};
        EXPECT_EQ(DrawnItems(), want);
        FramesUntil(task, 3);
        EXPECT_EQ(DrawnItems(), std::vector<OverlayDrawn>{At(1, 0.0f, 0.0f)}) << "W2 alone";
        task->Kill();
        Frame();
    }
}

TEST_F(FightOverlay, OutsidePlayNothingIsDrawnAndTheWinCountChoosesAgain) {
    LoadMarked(OVERLAY_BATTLE_BANK);
    GameMainScope play(kPlay);
    TLoadTask* task = TLoadTask::CreateHudSprites(m_root);
    ASSERT_TRUE(FramesUntil(task, 3));
    // Leaves the animation part way through its ten frames, so the state change has to cut it off.
    Frames(3);
    play.Get()->SetState(kPlay + 1);
    Frame();
    EXPECT_EQ(task->GetDisplay(), 0);
    // Leaving play clears the display but does not end the task, which stays in its run step.
    EXPECT_EQ(task->GetStep(), TLoadTask::kRun);
    EXPECT_TRUE(DrawnItems().empty());
    // Longer than a turn of 11 frames, so a display chosen outside play would have been noticed.
    Frames(20);
    EXPECT_EQ(task->GetDisplay(), 0);
    play.End();
    EXPECT_TRUE(DrawnItems().empty()) << "no game main";
}

TEST_F(FightOverlay, AnOverlayWhoseBankIsNotReadyEndsAtOnce) {
    GameMainScope play(kPlay);
    // No bank is loaded in this test. Unlike the play-time overlay, which waits for its bank, both
    // tasks must end on their first frame.
    TLoadTask* tasks[2] = {TLoadTask::CreateHudSprites(m_root), TLoadTask::CreateHudSprites2(m_root)};
    Frame();
    for (TLoadTask* task : tasks) {
        EXPECT_TRUE(Finished(task));
        EXPECT_TRUE(DrawnItems().empty());
    }
}

TEST_F(FightOverlay, TheMissionTitleShowsTheScenesTitle) {
    LoadMarked(OVERLAY_MISSION_BANK);
    // Scene items: S 0, T2 1, T1 2, T3 3, the pictures by the layout's table,
    // digits 39 to 48 at (235, 33) and (269, 33).
    const struct {
        int32_t scene;
        bool link;
        // Kind 1 draws T1, the two digits of its number and the picture: number 17 is items 40 and
        // 46. Kind 2 draws T2 and the picture with no digits. In a link battle scene 22, which has
        // no title of its own, still gets kind 3.
        SMissionTitle title;
        std::vector<OverlayDrawn> drawn;
    } cases[] = {
        {6, false, {6, 2, 0, 22}, {At(1, 0, 0), At(16, 0, 0)}},
        {3, false, {3, 1, 2, 29}, {At(2, 0, 0), At(39, 235, 33), At(41, 269, 33), At(24, 0, 0)}},
        {131, false, {131, 1, 17, 10}, {At(2, 0, 0), At(40, 235, 33), At(46, 269, 33), At(13, 0, 0)}},
        {22, true, {0, 3, 0, 2}, {At(2, 0, 0), At(3, 0, 0), At(26, 0, 0)}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.scene);
        SetSceneNo(c.scene);
        SetLinkBattle(c.link);
        GameMainScope play(kPlay);
        auto* task = static_cast<TMissionTitleDisp*>(TLoadTask::CreateHudSprites2(m_root));
        ASSERT_TRUE(FramesUntil(task, 1));
        EXPECT_EQ(task->GetTitle().kind, c.title.kind);
        EXPECT_EQ(task->GetTitle().number, c.title.number);
        EXPECT_EQ(task->GetTitle().picture, c.title.picture);
        EXPECT_EQ(DrawnItems(), c.drawn);
        task->Kill();
        Frame();
    }
    SetLinkBattle(false);
}

TEST_F(FightOverlay, ALinkBattleShowsSAfterTheTitleAndStoryOnlyTheTitle) {
    LoadMarked(OVERLAY_MISSION_BANK);
    for (bool link : {true, false}) {
        SCOPED_TRACE(link);
        SetSceneNo(3);
        SetLinkBattle(link);
        GameMainScope play(kPlay);
        TLoadTask* task = TLoadTask::CreateHudSprites2(m_root);
        // Display 1 is the title and 2 is S; without a link battle the title follows itself.
        const std::vector<int32_t> want = link ? std::vector<int32_t>{1, 2, 1, 2} : std::vector<int32_t>{1, 1, 1, 1};
        EXPECT_EQ(Displays(task, 2 + 4 * 11), want);
        if (link) {
            ASSERT_TRUE(FramesUntil(task, 2));
            EXPECT_EQ(DrawnItems(), std::vector<OverlayDrawn>{At(0, 0, 0)});
        }
        task->Kill();
        Frame();
    }
    SetLinkBattle(false);
}

TEST_F(FightOverlay, AStorySceneWithoutTitleEndsTheMissionTitleInItsBuild) {
    LoadMarked(OVERLAY_MISSION_BANK);
    GameMainScope play(kPlay);
    // One scene from the gap between two blocks, one below the first block and one just past the
    // last.
    for (int32_t scene : {22, 0, 132}) {
        SCOPED_TRACE(scene);
        SetSceneNo(scene);
        TLoadTask* task = TLoadTask::CreateHudSprites2(m_root);
        Frame();
        // The bank is ready, so the first frame gets as far as the build step; the missing title
        // is found there and ends the task on the second.
        EXPECT_EQ(task->GetStep(), TLoadTask::kBuild);
        Frame();
        EXPECT_TRUE(Finished(task));
        EXPECT_TRUE(DrawnItems().empty());
        task->Kill();
        Frame();
    }
}

TEST_F(FightOverlay, TheSampleArtBuildsEveryHandle) {
    Load(OVERLAY_BATTLE_BANK, BattleCommonSprBank(1.0f));
    Load(OVERLAY_MISSION_BANK, StateMissionBank(1.0f));
    SetSceneNo(3);
    GameMainScope play(kPlay);
    auto* wins = static_cast<TWinCountDisp*>(TLoadTask::CreateHudSprites(m_root));
    auto* title = static_cast<TMissionTitleDisp*>(TLoadTask::CreateHudSprites2(m_root));
    // Both tasks need their frames before the handles are read; the assertions on the run step
    // keep a task that ended early from being examined.
    Frames(3);
    ASSERT_EQ(wins->GetStep(), TLoadTask::kRun);
    ASSERT_EQ(title->GetStep(), TLoadTask::kRun);
    for (int32_t i = 0; i < 3; ++i) EXPECT_NE(wins->GetW(i).player, nullptr) << i;
    for (int32_t i = 0; i < TMissionTitleDisp::kHandles; ++i) EXPECT_NE(title->GetHandle(i).player, nullptr) << i;
    for (int32_t d = 0; d < 10; ++d) {
        EXPECT_NE(wins->GetDigit(d).player, nullptr) << d;
        EXPECT_NE(title->GetDigit(d).player, nullptr) << d;
    }
}

TEST(MissionTitleTable, EveryTitledSceneIsFoundAndOthersLeaveTheRecord) {
    const SMissionTitle* table = MissionTitleTable();
    for (int32_t i = 0; i < MISSION_TITLE_COUNT; ++i) {
        const int32_t block = i / 20;
        // Titled scenes come in blocks of 20, with 22 between the starts: entry 25 is in block 1
        // and is scene 2 + 22 + 5 = 29.
        EXPECT_EQ(table[i].scene, 2 + 22 * block + i % 20) << i;
        SMissionTitle found = {};
        ASSERT_TRUE(FindSceneTitle(table[i].scene, &found)) << i;
        EXPECT_EQ(found.kind, table[i].kind);
        EXPECT_EQ(found.picture, table[i].picture);
        EXPECT_TRUE(found.picture >= 0 && found.picture < OVERLAY_PICTURE_COUNT);
    }
    // Both sides of the table, plus the two untitled scenes after the first and second blocks (22
    // and 23, 44 and 45).
    for (int32_t scene : {-1, 0, 1, 22, 23, 44, 45, 132, 1000}) {
        // Filled with 7s so that a failed search that still wrote to the record would show.
        SMissionTitle kept = {7, 7, 7, 7};
        EXPECT_FALSE(FindSceneTitle(scene, &kept)) << scene;
        EXPECT_EQ(kept.kind, 7);
    }
}

}  // namespace
