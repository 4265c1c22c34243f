// The attract cycle's screens on our banks: the warning screen by region
// and marker, the information pages' first and later cycles, the board
// identifier lines, the title's coins and signals, the demonstration's film.
#include <gtest/gtest.h>

#include <filesystem>
#include <cstring>
#include <string>
#include <vector>

#include "game/flow/credit/credit_ctrl.h"
#include "engine/data_bank/data_bank.h"
#include "engine/fade/fade.h"
#include "engine/job_queue/data_bank_request.h"
#include "game/flow/info/advts_board_id.h"
#include "game/flow/input_command/input_command_task.h"
#include "game/flow/warning/warning_marker.h"
#include "game/sprite/list/spr_anim_list.h"
#include "game/sprite/list/spr_pair.h"
#include "graphics/sprite/player/spr_player.h"
#include "sound/manager/sound_key_track.h"
#include "tests/game/flow/attract/attract_fixture.h"
#include "tests/support/temp_dir.h"

namespace {

// Steps one attract screen at a time, frame by frame, and checks its state, its timer and the
// fade, sprites, marker file or bank counts it leaves behind. The advertise bank is loaded before
// each test body and released after it, so the screens find their pictures at once. The warning
// runs inside the flow root, because its result is a requested mode. The other screens are made
// directly under the fixture's root, then killed and given one more frame, so that nothing of them
// reaches the next case.
class AttractScreensTest : public AttractTest {
protected:
    void SetUp() override {
        AttractTest::SetUp();
        // A skip or fatal failure inside the base SetUp returns from that function only, so it has
        // to be tested again here before the bank is touched.
        if (IsSkipped() || HasFatalFailure()) return;
        DataBank_RequestLoad("AttractScreensTest", ADVERTISE_BANK);
        // Runs the queued load to its end now; without it the bank would not yet be ready at the
        // check below.
        CJobQue::DoAllJobs();
        ASSERT_TRUE(DataBank_IsReady(ADVERTISE_BANK));
    }
    void TearDown() override {
        DataBank_RequestRelease("AttractScreensTest", ADVERTISE_BANK);
        AttractTest::TearDown();
    }
    std::string MarkerPath() const { return m_stateDir.Path() + "/var/warning"; }
    static bool Finished(const MlTask* t) { return (t->GetStatusWord() & ML_TASK_STATUS_FINISHED) != 0; }

    ScopedStateDir m_stateDir;
};

TEST_F(AttractScreensTest, TheWarningShowsOnlyInRegionZeroWhileTheMarkerIsMissing) {
    // Region 0 without a marker is the one combination that shows the picture. Region 2 is tried
    // with and without the marker to show that the file makes no difference there.
    const struct {
        int32_t region;
        bool marker;
        bool shows;
    } cases[] = {{0, false, true}, {0, true, false}, {1, false, false}, {2, false, false}, {2, true, false}};
    for (const auto& c : cases) {
        // Every case ends with a marker on disk, even the skipped ones, so it must go before the
        // next case. Removing a missing file is no error.
        std::filesystem::remove(MarkerPath());
        if (c.marker) {
            ASSERT_TRUE(WarningMarkerCreate());
        }
        StartAttract(0, c.region, 2);
        auto* warning = dynamic_cast<TWarningDisp*>(m_flowRoot->GetModeTask());
        ASSERT_NE(warning, nullptr);
        FlowFrame();
        // A skipped warning is over in its first frame: mode 3 is requested and the marker exists,
        // even if the case began without one.
        if (!c.shows) {
            EXPECT_EQ(warning->GetState(), 1) << "region " << c.region;
            EXPECT_EQ(m_flowRoot->GetRequestedMode(), 3);
            EXPECT_EQ(m_flowRoot->GetRequestPending(), 1);
            EXPECT_TRUE(std::filesystem::exists(MarkerPath())) << "region " << c.region;
            continue;
        }
        EXPECT_FALSE(std::filesystem::exists(MarkerPath()));
        // Counts only frames that end in state 5, so the frames before the picture stands are left
        // out of the 601.
        int shown = 0;
        while (m_flowRoot->GetRequestPending() == 0 && shown < 800) {
            FlowFrame();
            if (warning->GetState() == 5) ++shown;
        }
        EXPECT_EQ(shown, 601) << "the picture for ten seconds";
        EXPECT_EQ(warning->GetState(), 6);
        EXPECT_EQ(Fade_GetDirection(), FADE_OUT);
        EXPECT_TRUE(std::filesystem::exists(MarkerPath())) << "made once shown";
        const auto mode = std::filesystem::status(MarkerPath()).permissions();
        // The comparison is exact, mode 0644: one permission more or less fails. The mask drops
        // the set-id and sticky bits.
        EXPECT_EQ(mode & std::filesystem::perms::all,
                  std::filesystem::perms::owner_read | std::filesystem::perms::owner_write |
                      std::filesystem::perms::group_read | std::filesystem::perms::others_read);
    }
}

TEST_F(AttractScreensTest, TheFirstCycleFlashesWhiteToPageBAndLaterCyclesShowPageAOnly) {
    for (int cycle = 0; cycle < 2; ++cycle) {
        AdvtsInfoSetFirstCycle(cycle == 0 ? 1 : 0);
        auto* info = new TAdvtsInfo(m_root);
        int frames[8] = {};
        // Holds, by state, the fade seen in the frame that state was entered. A state that is
        // never entered keeps 0.
        uint32_t colourAt[8] = {};
        int32_t previous = info->GetState();
        for (int f = 0; f < 1200 && !Finished(info); ++f) {
            Frame();
            ++frames[info->GetState()];
            // Colour and direction are joined in one value, so a single comparison checks both.
            if (info->GetState() != previous) colourAt[info->GetState()] = Fade_GetColour() | uint32_t(Fade_GetDirection());
            previous = info->GetState();
        }
        ASSERT_TRUE(Finished(info));
        EXPECT_EQ(info->GetState(), 7);
        EXPECT_EQ(frames[2], 241) << "page A: entered, then 240 frames";
        if (cycle == 0) {
            EXPECT_EQ(colourAt[3], FADE_COLOUR_WHITE | uint32_t(FADE_OUT)) << "white flash";
            EXPECT_EQ(colourAt[4], FADE_COLOUR_WHITE | uint32_t(FADE_IN));
            EXPECT_EQ(frames[5], 241) << "page B";
            EXPECT_EQ(colourAt[6], FADE_COLOUR_BLACK | uint32_t(FADE_OUT));
            // The test set this flag to 1 before the run, so the 0 comes from the screen itself.
            EXPECT_EQ(AdvtsInfoIsFirstCycle(), 0);
        } else {
            EXPECT_EQ(colourAt[3], FADE_COLOUR_BLACK | uint32_t(FADE_OUT));
            // On a later cycle state 3 fades to black and the screen goes on to 7 without passing
            // through 4, 5 or 6.
            EXPECT_EQ(frames[4] + frames[5] + frames[6], 0) << "no page B";
        }
        info->Kill();
        Frame();
    }
}

TEST_F(AttractScreensTest, IdentifierCharactersOutsideTheAlphabetKeepTheirPlaces) {
    // All 16 bytes are used and no zero ends them, so a reader that looked for a terminator would
    // run on past the identifier.
    const char id[16] = {'A', 'B', ' ', 'c', '-', '1', '?', 'Z', '9', '0', '0', '0', '0', '0', '0', '7'};
    std::memcpy(BoardIoGetBlock()->mainBoard.boardId, id, sizeof id);
    auto* ids = new TAdvtsBoardId(m_root);
    for (int i = 0; i < 5 && ids->GetState() < 2; ++i) Frame();
    ASSERT_EQ(ids->GetState(), 2);
    EXPECT_STREQ(ids->GetMainLine(), "MAIN BD ID AB c-1?Z90000007") << "16 characters, none past them";
    EXPECT_STREQ(ids->GetBaseLine(), "BASE BD ID ") << "no base board: an empty identifier";

    // Drawn characters, in order, and where each of the main line's sits.
    const std::string main = ids->GetMainLine();
    // The test is for 0 or more because '0' itself has animation 0; -1 marks a character without a
    // picture. Such a character stays in the string but adds no sprite.
    std::vector<size_t> drawn;
    for (size_t i = 0; i < main.size(); ++i)
        if (AdvtsDigitAnimation(main[i]) >= 0) drawn.push_back(i);
    size_t baseDrawn = 0;
    for (const char c : std::string(ids->GetBaseLine()))
        if (AdvtsDigitAnimation(c) >= 0) ++baseDrawn;
    EXPECT_EQ(DrawnLists(), drawn.size() + baseDrawn) << "one sprite a character of the alphabet";
    EXPECT_EQ(AdvtsDigitAnimation('0'), 0);
    EXPECT_EQ(AdvtsDigitAnimation('-'), 36);
    EXPECT_EQ(AdvtsDigitAnimation('c'), -1);
    ids->Kill();
    Frame();
}

TEST_F(AttractScreensTest, TitleCoinsAlternateTheirAnimationsAndRestartTheCount) {
    CCreditCtrl::Create();
    auto* title = new TAdvtsTitle(m_root);
    Frame();
    EXPECT_EQ(InputCommandIsEnabled(0), 1);
    EXPECT_EQ(InputCommandIsEnabled(1), 1);
    EXPECT_EQ(InputCommandIsEnabled(2), 0);
    EXPECT_NE(dynamic_cast<TInputCommand*>(title->GetFirstChild()), nullptr) << "the detector under the title";
    Fade_Reset();  // the fade-in done
    const int32_t expected[4] = {11, 12, 11, 12};
    for (int32_t coin : expected) {
        // Thirty frames let the other coin animation finish, or the check that it is not playing
        // would fail.
        for (int i = 0; i < 30; ++i) Frame();  // earlier coin animations end
        // The flag is up for exactly one frame, so the title sees one coin.
        CCreditCtrl::Get()->m_creditChanged = 1;
        Frame();
        CCreditCtrl::Get()->m_creditChanged = 0;
        // The timer reads 1 and not 0 because the restarted count still advances in the same
        // frame.
        EXPECT_FLOAT_EQ(title->GetTimer(), 1.0f) << "the count restarted";
        EXPECT_EQ(title->IsEntryPlaying(coin), 1) << coin;
        EXPECT_EQ(title->IsEntryPlaying(coin == 11 ? 12 : 11), 0) << coin;
        EXPECT_EQ(title->IsEntryPlaying(13), 1);
    }
    // A coin while entry 11 plays starts it again from frame 0 (and it
    // advances once in that frame).
    for (int i = 0; i < 30; ++i) Frame();
    // The loop above ended on 12, so the alternation goes on with 11. Entry 11 then stands at 1
    // after its coin, 2 after the coin for 12 and 5 after three more frames, so the 1 read at the
    // end can only be a restart.
    for (int32_t entry : {11, 12, 11}) {
        CCreditCtrl::Get()->m_creditChanged = 1;
        Frame();
        CCreditCtrl::Get()->m_creditChanged = 0;
        if (entry == 12) {
            EXPECT_GT(title->GetParts()->GetEntry(1)->player->GetFrame(), 0.5f);
        }
        if (entry == 12)
            for (int i = 0; i < 3; ++i) Frame();
    }
    EXPECT_EQ(title->IsEntryPlaying(11), 1);
    EXPECT_FLOAT_EQ(title->GetParts()->GetEntry(1)->player->GetFrame(), 1.0f);

    while (title->GetTimer() < 658.5f) Frame();
    // The timer moves in whole frames, so the loop stops at 659, one frame before the signal.
    EXPECT_EQ(title->GetStatusWord() & ADVTS_TITLE_NEAR_END, 0u);
    Frame();
    EXPECT_NE(title->GetStatusWord() & ADVTS_TITLE_NEAR_END, 0u) << "signal from 660";
    while (title->GetState() == 1) Frame();
    EXPECT_FLOAT_EQ(title->GetTimer(), 960.0f);
    EXPECT_FALSE(Finished(title)) << "the closing fade runs";
    // Resetting the fade stands in for its end; the title finishes in the next frame.
    Fade_Reset();
    Frame();
    EXPECT_TRUE(Finished(title));
    title->Kill();
    Frame();
    for (int32_t n = 0; n < 3; ++n) EXPECT_EQ(InputCommandIsEnabled(n), 0);
}

TEST_F(AttractScreensTest, TheDemoTurnPicksTheFilmAndItsSoundKeys) {
    // The film is the turn modulo 3, so 5 gives 2 and 3 gives 0. A negative turn gives film 0,
    // where the plain C++ remainder of -2 would be -2.
    const struct {
        int32_t turn, film;
    } cases[] = {{0, 0}, {-2, 0}, {1, 1}, {5, 2}, {3, 0}};
    for (const auto& c : cases) {
        auto* demo = new TAdvtsDemo(m_root, c.turn);
        EXPECT_EQ(demo->GetFilm(), c.film) << "turn " << c.turn;
        for (int i = 0; i < 5 && demo->GetState() < 2; ++i) Frame();
        ASSERT_EQ(demo->GetState(), 2);
        ASSERT_NE(demo->GetSoundKeys(), nullptr);
        EXPECT_EQ(demo->GetSoundKeys()->KeyCount(), 1u);
        int32_t id = 0;
        // Copied out byte by byte, so the id's place in the table need not be aligned for an
        // int32_t.
        std::memcpy(&id, demo->GetSoundKeys()->Table() + 24, 4);
        EXPECT_EQ(id, ADVERTISE_DEMO_KEY_ID + c.film);
        demo->Kill();
        Frame();
        // The demo's own bank must be given back each time, or the count would grow from case to
        // case.
        EXPECT_EQ(DataBank_GetRefCount(ADVERTISE_DEMO_BANK), 0);
    }
}

}  // namespace
