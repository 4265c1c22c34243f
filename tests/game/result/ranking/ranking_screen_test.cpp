// The ranking screen on our banks 428 and 429 with the fake clock: which
// pages a requested kind shows, the kindless screen's page and movie, the
// movie each screen loops, the 50-second cut and the 20-second bank wait,
// the bars of screen mode 1, the character page's hold, and what a line
// draws of odd entries.
#include "game/result/ranking/ranking_screen.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "engine/archive/bank_stems.h"
#include "engine/fade/fade.h"
#include "framework/app/screen_mode.h"
#include "framework/core/fake_clock.h"
#include "game/result/ranking/ranking_page.h"
#include "sound/movie/ml_sfd_system.h"
#include "sound/movie/task/movie_task.h"
#include "tests/game/result/ranking/ranking_backup.h"
#include "tests/game/sprite/hud_task_fixture.h"
#include "tools/formats/result_spr_banks.h"

namespace {

// Runs whole ranking screens frame by frame under a test task root, with sprite banks written to a
// temporary directory, backup memory powered on and a clock that tests move by hand. A test
// requests a kind and then creates the screen, because the page, movie and budget are settled at
// creation. The page index, movie index and hold flag belong to the module and outlive a screen,
// so tests reset them or rely on what the last screen left. Kill takes effect in the Frame that
// follows it, so state left by a dead screen is read after that Frame.
constexpr int64_t kMsec = 1000;
// Negative, so it cannot be mistaken for a character row, which counts from 0.
constexpr int kTimePage = -1;

class RankingScreenTest : public HudTaskTest {
protected:
    void SetUp() override {
        HudTaskTest::SetUp();
        // A fatal failure or skip in the base SetUp returns only from that function, so it has to
        // be checked here before its directory and task root are used.
        if (IsSkipped() || HasFatalFailure()) return;
        ASSERT_TRUE(RankingSprBanksWrite(m_dir.Path()));
        // Laid out in screen mode 0, whatever mode an earlier test left.
        ScreenModeChange(0);
        // Takes the change the call above may have raised, so that a screen under test does not
        // meet it as a new one.
        ScreenModeTestAndClearChanged();
        // One Frame moves the sprites by one animation frame; the frame counts in the tests, such
        // as the 150 of the hold, depend on this step.
        SetFrameStep(1.0f);
        ASSERT_EQ(RankingBackup::PowerOn(), 1);
        RankingBackup::Start();
        // Page and movie indexes left by an earlier test would otherwise choose what the first
        // kindless screen shows.
        Ranking::ResetModule();
        Fade_ResetState();
    }
    void TearDown() override {
        // TearDown also runs after a skipped or failed SetUp, when there may be no root. The extra
        // Frame carries out the kills while the backup record and the module state are still in
        // place.
        if (m_root != nullptr) {
            m_root->KillChildren();
            Frame();
        }
        RankingBackup::PowerOff();
        Ranking::ResetModule();
        HudTaskTest::TearDown();
    }
    static bool Finished(const MlTask* t) { return (t->GetStatusWord() & ML_TASK_STATUS_FINISHED) != 0; }
    // The fade layer reports its fade done.
    static void FadeDone() { Fade_Start(0xFF000000u, FADE_OUT, 0); }

    // Runs a screen of `kind` (10: none) to its fade-out and kills it; the
    // pages shown, by character row (kTimePage for the time page).
    std::vector<int> Run(int32_t kind) {
        // The request has to come first: the screen takes its kind while it is being created.
        RankingRequestKind(kind);
        Ranking::TRoot* screen = RankingCreateScreen(m_root);
        std::vector<int> pages;
        const Ranking::TPage* last = nullptr;
        // State 5 is the fade-out. The screen waits there until the fade is done, so the loop
        // cannot run past it; the 5000 frames only stop a screen that hangs.
        for (int i = 0; i < 5000 && screen->GetState() < 5; ++i) {
            Frame();
            const Ranking::TPage* page = screen->GetPage();
            // A page stays up for many frames and is noted only when the pointer changes; between
            // pages there may be none.
            if (page == nullptr || page == last) continue;
            last = page;
            const auto* chara = dynamic_cast<const Ranking::TCharaPage*>(page);
            pages.push_back(chara != nullptr ? chara->GetRow() : kTimePage);
        }
        EXPECT_EQ(screen->GetState(), 5) << "faded out after its pages";
        // The fade is ended by hand, and the next Frame lets the screen see it and go from state 5
        // to 6.
        FadeDone();
        Frame();
        EXPECT_TRUE(Finished(screen));
        EXPECT_EQ(screen->GetState(), 6);
        screen->Kill();
        Frame();
        return pages;
    }
    // Frames until the screen shows a page whose lines are built.
    template <class Page>
    Page* PageOf(Ranking::TRoot* screen) {
        // Gives up after 50 frames and returns null, so callers check the result before using the
        // page. The clock does not move here, so no time limit is used up.
        for (int i = 0; i < 50; ++i) {
            Frame();
            auto* page = dynamic_cast<Page*>(screen->GetPage());
            // The screen can expose a page before its lines exist; a sprite player in the first
            // line's frame shows that they can be read and drawn.
            if (page != nullptr && page->GetState() == 2 && page->GetLine(0) != nullptr &&
                page->GetLine(0)->GetFrame().player != nullptr) {
                return page;
            }
        }
        return nullptr;
    }
    // Sprite lists one line draws.
    size_t LineLists(Ranking::TLine* line) {
        // The recorder gathers lists across draws, so it is emptied to count this line alone.
        m_recorder->lists.clear();
        line->Draw();
        return m_recorder->lists.size();
    }

    // Time stands still until a test calls Advance, so running thousands of frames does not reach
    // the 50-second or 20-second limit.
    PlFakeClock m_clock;
};

// Pages 1 to 6 show character rows 1, 0, 4, 3, 2, 5, so kind 2, starting at page 4 with a budget
// of 60, gives rows 3, 2, 5. A budget of 20, as for kind 3, gives a single character page.
TEST_F(RankingScreenTest, TheRequestedKindPicksThePagesShown) {
    const struct {
        int32_t kind;
        std::vector<int> pages;
    } cases[] = {
        {3, {1}},           // one character page
        {1, {1, 0, 4}},     // budget 60: three character pages
        {2, {3, 2, 5}},     // from page 4
        {0, {kTimePage}},   // the default: the time page alone
        {10, {kTimePage}},  // no kind on a fresh module: page 0
    };
    for (const auto& c : cases) {
        // Each case needs the initial indexes; the kindless case expects page 0 only because
        // nothing ran before it.
        Ranking::ResetModule();
        EXPECT_EQ(Run(c.kind), c.pages) << "kind " << c.kind;
        EXPECT_FALSE(Ranking::IsPageHold()) << "kind " << c.kind;
    }
}

// Pages form the groups 0, 1 to 3 and 4 to 6. Kind 5, for example, starts on page 3 with a budget
// of 20; the kindless screen after it returns to page 1 with the full budget of 60.
TEST_F(RankingScreenTest, AScreenWithoutAKindGoesBackToTheFirstPageOfItsGroup) {
    // The kind sets page and movie; destruction advances the movie.
    const struct {
        int32_t kind;
        int32_t page, movie, budget;
        int32_t kindlessPage;
    } cases[] = {{1, 1, 1, 60, 1}, {2, 4, 2, 60, 4}, {3, 1, 1, 20, 1}, {4, 2, 1, 20, 1}, {5, 3, 1, 20, 1},
                 {6, 4, 2, 20, 4}, {7, 5, 2, 20, 4}, {8, 6, 2, 20, 4}, {0, 0, 0, 60, 0}, {9, 0, 0, 60, 0}};
    for (const auto& c : cases) {
        Ranking::ResetModule();
        RankingRequestKind(c.kind);
        Ranking::TRoot* screen = RankingCreateScreen(m_root);
        EXPECT_EQ(Ranking::GetPageIndex(), c.page) << "kind " << c.kind;
        EXPECT_EQ(Ranking::GetMovieIndex(), c.movie) << "kind " << c.kind;
        EXPECT_EQ(screen->GetBudget(), c.budget) << "kind " << c.kind;
        screen->Kill();
        Frame();
        // The index is advanced without wrapping: kind 2 leaves 3, one past the last movie, and a
        // later screen brings it back to 0.
        EXPECT_EQ(Ranking::GetMovieIndex(), c.movie + 1) << "kind " << c.kind;
        RankingRequestKind(RANKING_KIND_NONE);
        screen = RankingCreateScreen(m_root);
        EXPECT_EQ(Ranking::GetPageIndex(), c.kindlessPage) << "kind " << c.kind;
        EXPECT_EQ(screen->GetBudget(), 60);
        screen->Kill();
        Frame();
    }
}

TEST_F(RankingScreenTest, AfterKindTwoAKindlessScreenShowsTheTimePageOverTheFirstMovie) {
    EXPECT_EQ(Run(2), (std::vector<int>{3, 2, 5}));
    // The three pages from 4 to 6 ran to the end of the page list, so the index is back at the
    // time page.
    EXPECT_EQ(Ranking::GetPageIndex(), 0);
    EXPECT_EQ(Ranking::GetMovieIndex(), 3);
    RankingRequestKind(RANKING_KIND_NONE);
    Ranking::TRoot* screen = RankingCreateScreen(m_root);
    // Two frames take the new screen to state 2, by which point it has wrapped the movie index.
    Frame();
    Frame();
    EXPECT_EQ(screen->GetState(), 2);
    EXPECT_EQ(Ranking::GetMovieIndex(), 0) << "index 3 wraps to the first movie";
    EXPECT_NE(PageOf<Ranking::TTimePage>(screen), nullptr);
    screen->Kill();
    Frame();
}

// Each screen loops the module's ranking movie (files 6 to 8) on row 0, the
// next screen the next one, wrapping after the third.
TEST_F(RankingScreenTest, EachScreenLoopsTheNextRankingMovieOnRowZero) {
    ASSERT_EQ(MlSfdSystemCreate(60.0f, 1), 1);
    // The movie task lives in its own task system, which this test does not run, so a screen's
    // request stays in the row to be read.
    MlTaskSystem movies;
    TMovieTask::Create(new MlTask(&movies));
    ASSERT_NE(MovieTaskGet(), nullptr);
    std::vector<int32_t> files;
    // Three movies need a fourth screen to show the wrap.
    for (int i = 0; i < 4; ++i) {
        RankingRequestKind(RANKING_KIND_NONE);
        Ranking::TRoot* screen = RankingCreateScreen(m_root);
        Frame();
        Frame();
        const MovieRow* row = MovieTaskGet()->GetRow(0);
        files.push_back(row->files[0]);
        EXPECT_EQ(row->loop, 1);
        EXPECT_EQ(row->startRequested, 1);
        screen->Kill();
        Frame();
    }
    // The movie task is killed and deleted before the movie system under it is shut down.
    movies.KillAll();
    movies.DeleteKilled();
    MlSfdSystemServer();
    MlSfdSystemDestroy();
    TMovieTask::ReleaseProgram();
    EXPECT_EQ(files, (std::vector<int32_t>{6, 7, 8, 6}));
}

TEST_F(RankingScreenTest, TheScreenFadesOutFiftySecondsAfterItsConstruction) {
    // More than 49,999 ms after construction, in any state below 5.
    Ranking::TRoot* screen = RankingCreateScreen(m_root);
    ASSERT_NE(PageOf<Ranking::TTimePage>(screen), nullptr);
    // Waiting for the page moved no time, so this lands exactly on 49,999 ms, the last moment at
    // which the screen stays up; one more millisecond starts the fade.
    m_clock.Advance(49999 * kMsec);
    Frame();
    EXPECT_EQ(screen->GetState(), 4);
    m_clock.Advance(1 * kMsec);
    Frame();
    EXPECT_EQ(screen->GetState(), 5);
    EXPECT_EQ(Fade_GetDirection(), FADE_OUT);
    EXPECT_EQ(Fade_IsDone(), 0);
    Frame();
    EXPECT_FALSE(Finished(screen)) << "until the fade is done";
    FadeDone();
    Frame();
    EXPECT_TRUE(Finished(screen));
    screen->Kill();
    Frame();
}

TEST_F(RankingScreenTest, TheScreenFadesOutWhenItsBankIsNotReadyWithinTwentySeconds) {
    // With its file gone the bank cannot become ready, which holds the screen in state 2. The file
    // must go before the screen is created and asks for it.
    ASSERT_EQ(std::remove((m_dir.Path() + "/" + DataBankStem(RANKING_SPR_BANK) + ".bnk").c_str()), 0);
    Ranking::TRoot* screen = RankingCreateScreen(m_root);
    for (int i = 0; i < 10; ++i) Frame();
    EXPECT_EQ(screen->GetState(), 2);
    // The limit is tested on both sides: still waiting at 19,999 ms, fading out at 20,000 ms.
    m_clock.Advance(19999 * kMsec);
    Frame();
    EXPECT_EQ(screen->GetState(), 2);
    m_clock.Advance(1 * kMsec);
    Frame();
    EXPECT_EQ(screen->GetState(), 5);
    EXPECT_EQ(Fade_GetDirection(), FADE_OUT);
    EXPECT_EQ(screen->GetPage(), nullptr);
    screen->Kill();
    Frame();
}

TEST_F(RankingScreenTest, ScreenModeOneDrawsTwoBlackBarsFromTheSmallBank) {
    // The mode is global, so it is put back at the end for whatever runs next.
    const int32_t oldMode = ScreenModeGet();
    for (int32_t mode : {0, 1}) {
        ScreenModeChange(mode);
        ASSERT_EQ(ScreenModeGet(), mode);
        Ranking::ResetModule();
        Ranking::TRoot* screen = RankingCreateScreen(m_root);
        // Bank and layout are fixed at creation, hence the mode change before it. Mode 1 halves
        // the position, from -77 to -38.5.
        EXPECT_EQ(screen->GetInfo()->items[Ranking::INFO_BANK], mode == 1 ? RANKING_SPR_BANK_SMALL : RANKING_SPR_BANK);
        EXPECT_FLOAT_EQ(screen->GetInfo()->time[0][0], mode == 1 ? -38.5f : -77.0f);
        EXPECT_NE(PageOf<Ranking::TTimePage>(screen), nullptr) << "mode " << mode;
        // The packet count keeps growing, so the bars are measured as the difference across one
        // Draw.
        const int32_t before = m_context->PacketCount();
        screen->Draw();
        EXPECT_EQ(m_context->PacketCount() - before, mode == 1 ? 2 : 0) << "mode " << mode;
        screen->Kill();
        Frame();
    }
    ScreenModeChange(oldMode);
}

TEST_F(RankingScreenTest, TheCharacterPageHoldFreezesEverySpriteForOneHundredFiftyFrames) {
    RankingRequestKind(3);
    Ranking::TRoot* screen = RankingCreateScreen(m_root);
    auto* page = PageOf<Ranking::TCharaPage>(screen);
    ASSERT_NE(page, nullptr);
    int frames = 0;
    while (!Ranking::IsPageHold() && frames < 1000) {
        Frame();
        ++frames;
    }
    ASSERT_TRUE(Ranking::IsPageHold());
    EXPECT_GT(page->GetBackground().GetFrame(), Ranking::TPage::kHoldStartFrame);
    const float background = page->GetBackground().GetFrame();
    const float line = page->GetLine(2)->GetFrame().GetFrame();
    // The hold was already on when the loop above ended; 149 more frames keep it on and the 150th
    // clears it.
    for (int i = 0; i < 149; ++i) Frame();
    EXPECT_TRUE(Ranking::IsPageHold());
    EXPECT_FLOAT_EQ(page->GetBackground().GetFrame(), background);
    EXPECT_FLOAT_EQ(page->GetLine(2)->GetFrame().GetFrame(), line);
    Frame();
    EXPECT_FALSE(Ranking::IsPageHold()) << "off after 150 frames";
    // One further frame is run before the background is expected to have moved on.
    Frame();
    EXPECT_GT(page->GetBackground().GetFrame(), background);

    // A screen that ends during a hold leaves it off.
    screen->Kill();
    Frame();
    RankingRequestKind(3);
    screen = RankingCreateScreen(m_root);
    ASSERT_NE(PageOf<Ranking::TCharaPage>(screen), nullptr);
    // The counter carries on from the first wait, which used at most 1000, so at least 1000 frames
    // remain here.
    while (!Ranking::IsPageHold() && frames < 2000) {
        Frame();
        ++frames;
    }
    ASSERT_TRUE(Ranking::IsPageHold());
    screen->Kill();
    Frame();
    EXPECT_FALSE(Ranking::IsPageHold());
}

TEST_F(RankingScreenTest, LinesCountUpAndDrawNothingOutsideTheirTables) {
    RankingRecord* record = CBackupMgr::GetRanking();
    ASSERT_NE(record, nullptr);
    // Kind 3 shows row 1. These entries sit on the edges: character 8 is drawn and 9 is not, grade
    // 7 is drawn and 8 or 256 are not, and a lower-case letter has no picture.
    record->rows[1].entries[0] = {0, 123456, {'A', 'B', 'C', ' '}, 7};
    record->rows[1].entries[1] = {9, -5, {'A', '?', '~', ' '}, 256};
    record->rows[1].entries[2] = {8, 7, {'a', 'Z', '!', ' '}, 8};
    RankingRequestKind(3);
    Ranking::TRoot* screen = RankingCreateScreen(m_root);
    auto* page = PageOf<Ranking::TCharaPage>(screen);
    ASSERT_NE(page, nullptr);
    Ranking::TLine* first = page->GetLine(0);
    // After 45 frames the count is under way; the 50 that follow are enough to finish it.
    for (int i = 0; i < 45; ++i) Frame();
    EXPECT_GT(first->ShownValue(), 0);
    EXPECT_LT(first->ShownValue(), 123456) << "counting up";
    for (int i = 0; i < 50; ++i) Frame();
    EXPECT_EQ(first->ShownValue(), 123456);
    EXPECT_EQ(page->GetLine(1)->ShownValue(), 0) << "a negative value shows 0";
    // Frame and position, then character, digits (and separator), name, grade.
    EXPECT_EQ(LineLists(first), 2u + 1 + 6 + 1 + 3 + 1);
    // Frame and position make 2, the single digit 0 makes 1 and two of the name's three characters
    // are drawn: 5 lists, with no character, separator or grade.
    EXPECT_EQ(LineLists(page->GetLine(1)), 2u + 0 + 1 + 0 + 2 + 0);
    EXPECT_EQ(LineLists(page->GetLine(2)), 2u + 1 + 1 + 0 + 2 + 0);
    screen->Kill();
    Frame();

    // No record to read: every line shows 0 and "!!!".
    CBackupMgr::Destroy();
    RankingRequestKind(3);
    screen = RankingCreateScreen(m_root);
    page = PageOf<Ranking::TCharaPage>(screen);
    ASSERT_NE(page, nullptr);
    // The same 95 frames that completed the count above, so a 0 here is the final value and not
    // the start of counting.
    for (int i = 0; i < 95; ++i) Frame();
    for (int slot = 0; slot < 3; ++slot) {
        EXPECT_EQ(page->GetLine(slot)->ShownValue(), 0);
        EXPECT_EQ(LineLists(page->GetLine(slot)), 2u + 1 + 3) << slot;
    }
    screen->Kill();
    Frame();
}

TEST_F(RankingScreenTest, TheTimePageShowsItsLinesThreeAtATimeThenTheFirstPlace) {
    Ranking::TRoot* screen = RankingCreateScreen(m_root);
    auto* page = PageOf<Ranking::TTimePage>(screen);
    ASSERT_NE(page, nullptr);
    std::vector<int> steps;
    int firstPlaceDone = 0;
    bool pictureHeld = false;
    for (int i = 0; i < 1000 && !Finished(page); ++i) {
        // The picture pauses once the background has passed frame 338.
        const bool past = page->GetBackground().GetFrame() > Ranking::TPage::kHoldStartFrame;
        // Both values are read before the next Frame, so they belong to the same frame.
        EXPECT_EQ(page->GetPicture().IsPaused() != 0, past) << "frame " << i;
        pictureHeld = pictureHeld || past;
        if (steps.empty() || steps.back() != page->GetStep()) steps.push_back(page->GetStep());
        if (page->GetStep() == 3) {
            ASSERT_NE(page->GetLine(0), nullptr);
            EXPECT_EQ(page->GetLine(1), nullptr) << "the first place alone";
            // The line counts up, so its value is compared only once it is done.
            if (page->GetLine(0)->IsDone()) {
                EXPECT_EQ(page->GetLine(0)->ShownValue(), 60000) << "the factory first place";
                ++firstPlaceDone;
            }
        }
        Frame();
    }
    EXPECT_TRUE(Finished(page));
    // Step 4 is missing because the loop ends as soon as the page is finished, before that step
    // can be noted.
    EXPECT_EQ(steps, (std::vector<int>{0, 1, 2, 3}));
    // Shows that the check of the first place inside the loop was reached at all.
    EXPECT_GT(firstPlaceDone, 0);
    EXPECT_TRUE(pictureHeld) << "the background passed 338 during the lines";
    EXPECT_EQ(page->GetStep(), 4) << "finished by its lines, before the background ended";
    EXPECT_EQ(page->GetBackground().IsEnd(), 0);
    screen->Kill();
    Frame();
}

}  // namespace
