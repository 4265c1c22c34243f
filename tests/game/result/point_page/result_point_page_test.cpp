// Mission point pages on our bank 430: the gain on the next slot with its
// sound at the held step and the HUD's new count, the full page with the
// 3000 banner, the lost page's slot and sound, and the pages that cannot be
// set up.
#include "game/result/point_page/result_point_page.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "engine/archive/bank_stems.h"
#include "game/sprite/hud/hud_mgr.h"
#include "game/sprite/mission/tc_spr_mission_icons.h"
#include "platform/atomic_file.h"
#include "sound/manager/sound_manager.h"
#include "tests/game/result/result_fixture.h"
#include "tests/support/sound_test_manager.h"

namespace {

using Result::TPointGauge;

class ResultPointPage : public ResultTest {
protected:
    // A skip or fatal failure in the base SetUp only returns from that function, so it is checked
    // here before m_hud is used.
    void SetUp() override {
        ResultTest::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        // The HUD's mission icons, whose count A the pages pass on.
        m_icons = m_hud->Place(HUD_SLOT_MISSION_ICONS, HUD_LIST_MISSION, [](MlTask* parent) {
            const float place[4] = {0.0f, 0.0f, 3000.0f, 1.0f};
            const int32_t record[3] = {0, 0, 0};
            return new TCSprMissionIcons(parent, place, record);
        });
    }
    // Stays null until SetUp places the icons; the tests read count A through it to see what a
    // page told the HUD.
    TCSprMissionIcons* m_icons = nullptr;
    template <class Pred>
    int FramesUntil(Pred pred, int limit = 1000) {
        // The frame runs before the predicate is tested, so a condition that already holds still
        // costs one frame and returns 1. The result is -1 when the limit runs out.
        for (int i = 1; i <= limit; ++i) {
            Frame();
            if (pred()) return i;
        }
        return -1;
    }
    // Frames until the page is set up (or has given up); false after 5.
    bool SetUpFrames(const TPointGauge* page) {
        // State 5 or above ends the wait whether the page was set up or gave up, so a caller that
        // needs a working page must also check for exactly 5.
        for (int i = 0; i < 5 && page->GetState() < 5; ++i) Frame();
        return page->GetState() >= 5;
    }
    // Frames until the page's held step.
    int HeldFrames(const TPointGauge* page) {
        return FramesUntil([page] { return page->GetStep() == 1; }, 100);
    }
    // Bank 430 written again with a lost-point animation of `frames`.
    void WriteBankWithLostFrames(uint32_t frames) {
        // Three consecutive banks are written, the last one at scale 0.5. This has to happen
        // before ReadyResource, or the pages would play the animation length of the fixture's own
        // banks.
        for (int bank = RESULT_SPR_BANK; bank <= RESULT_SPR_BANK + 2; ++bank) {
            const std::vector<uint8_t> bytes =
                ResultSprBank(bank == RESULT_SPR_BANK + 2 ? 0.5f : 1.0f, -1, frames);
            const std::string path = m_dir.File(std::string(DataBankStem(bank)) + ".bnk");
            ASSERT_TRUE(PlatformWriteFileAtomic(path, bytes.data(), bytes.size()));
        }
    }
    // Recorded lists whose first vertex is a mark's corner on slot i.
    int ListsAtSlot(int i) const {
        // For slot 2 this is the slot origin plus two steps plus an inset of 4, all in art units
        // and then scaled to the screen. The half-pixel tolerance below absorbs rounding.
        const float x = ArtScale() * (RESULT_SLOT_X + RESULT_SLOT_STEP * float(i) + 4.0f);
        const float y = ResultArtY(RESULT_SLOT_Y, ArtScale()) + 4.0f * ArtScale();
        int n = 0;
        for (size_t l = 0; l < m_recorder->lists.size(); ++l) {
            const HyPrimVertex& v = FirstVertex(l);
            if (std::abs(v.x - x) < 0.5f && std::abs(v.y - y) < 0.5f) ++n;
        }
        return n;
    }
    static constexpr uint32_t kCues[] = {TPointGauge::kOpenCue, Result::TPointGain::kGainCue,
                                         Result::TPointLost::kLostCue};
};

TEST_F(ResultPointPage, TheCreatorPicksGainFullOrBonusByTheCount) {
    struct Case {
        int32_t max, current, flag;
        bool gain, bonus;
    };
    // A count below the maximum gives a gain page whatever the flag. At or above it, as with 5 of
    // 2, the page is a full one, and the flag decides whether it is the bonus kind.
    for (const Case c : {Case{3, 2, 1, true, false}, Case{3, 0, 0, true, false}, Case{3, 3, 1, false, true},
                         Case{3, 3, 0, false, false}, Case{2, 5, 1, false, true}}) {
        TPointGauge* page = ResultCreatePage(m_root, c.max, c.current, c.flag);
        EXPECT_EQ(dynamic_cast<Result::TPointGain*>(page) != nullptr, c.gain) << c.max << " " << c.current;
        EXPECT_EQ(dynamic_cast<Result::TPointFullBonus*>(page) != nullptr, c.bonus) << c.max << " " << c.current;
        // Exactly one of gain and full must hold. The bonus cases expect a TPointFull too, so the
        // bonus page has to derive from it.
        EXPECT_NE(dynamic_cast<Result::TPointFull*>(page) != nullptr, c.gain);
        page->Kill();
    }
    EXPECT_NE(dynamic_cast<Result::TPointLost*>(ResultCreateLostPage(m_root, 3, 1)), nullptr);
}

TEST_F(ResultPointPage, AGainFillsTheNextSlotTellsTheHudAndClosesSixtyFramesLater) {
    SoundTestManager sound;
    sound.LoadCommonSheet({std::begin(kCues), std::end(kCues)});
    ASSERT_NE(ReadyResource(), nullptr);
    // 2 of 3 is below the maximum, so the creator returns a gain page and the static cast fits.
    auto* page = static_cast<Result::TPointGain*>(ResultCreatePage(m_root, 3, 2, 1));
    ASSERT_TRUE(SetUpFrames(page));
    ASSERT_EQ(page->GetState(), 5);
    EXPECT_EQ(sound.TakeCues(1), std::vector<uint32_t>{TPointGauge::kOpenCue});
    ASSERT_NE(HeldFrames(page), -1);
    // HeldFrames stops on the frame that enters step 1; one more frame runs the held step itself,
    // which starts the sound.
    Frame();
    EXPECT_EQ(sound.TakeCues(1), std::vector<uint32_t>{Result::TPointGain::kGainCue}) << "first held frame";
    // The gain animation plays on the third slot (index 2) over its mark.
    DrawnLists();
    // Two lists share the corner on slot 2, the mark and the animation over it, while slot 1 has
    // its mark alone.
    EXPECT_EQ(ListsAtSlot(2), 2);
    EXPECT_EQ(ListsAtSlot(1), 1);
    const int gained = FramesUntil([page] { return page->IsGained() != 0; });
    // Counting starts after the held step has already run, hence the two frames of slack.
    EXPECT_GE(gained, int(RESULT_GAIN_FRAMES) - 2);
    EXPECT_EQ(page->GetCurrent(), 3);
    EXPECT_EQ(m_icons->GetCountA(), 3);
    EXPECT_TRUE(sound.TakeCues(1).empty()) << "no second gain sound";
    const int closed = FramesUntil([page] { return page->GetClose() != 0; });
    EXPECT_GE(closed, 59);
    EXPECT_LE(closed, 61);
    EXPECT_NE(FramesUntil([page] { return Finished(page); }, 100), -1);
}

TEST_F(ResultPointPage, AFullPageWithTheFlagShowsTheBannerAndClosesAfter120) {
    ASSERT_NE(ReadyResource(), nullptr);
    auto* page = static_cast<Result::TPointFullBonus*>(ResultCreatePage(m_root, 3, 3, 1));
    ASSERT_NE(HeldFrames(page), -1);
    EXPECT_EQ(page->GetBanner(), nullptr);
    Frame();
    ASSERT_NE(page->GetBanner(), nullptr) << "made in the held step's first frame";
    Frame();
    Frame();
    const std::vector<int> digits = DrawnDigits();
    // Searched as an unbroken run, because other digits may be drawn before or after the banner's.
    const std::vector<int> bonus = {3, 0, 0, 0};
    EXPECT_NE(std::search(digits.begin(), digits.end(), bonus.begin(), bonus.end()), digits.end())
        << "the big digits 3000";
    const int closed = FramesUntil([page] { return page->GetClose() != 0; });
    // Held frames already run by hand before this count starts, so it comes out a little under
    // 120.
    EXPECT_GE(closed, 120 - 4);
    EXPECT_LE(closed, 120);
    EXPECT_EQ(page->GetCurrent(), 3);
}

TEST_F(ResultPointPage, ALostPageTakesTheLastFilledSlotOrTheLastOne) {
    SoundTestManager sound;
    sound.LoadCommonSheet({std::begin(kCues), std::end(kCues)});
    ASSERT_NE(ReadyResource(), nullptr);
    struct Case {
        int32_t max, current, slot, after;
    };
    bool first = true;
    // A count from 1 to the maximum loses its own slot, so 2 of 3 takes index 1. A count of 0 or
    // above the maximum takes the last slot: 0 of 3 gives index 2 and stays 0, and 9 of 4 gives
    // index 3 and drops to 8, not to the maximum.
    for (const Case c : {Case{3, 0, 2, 0}, Case{3, 2, 1, 1}, Case{3, 3, 2, 2}, Case{4, 9, 3, 8}}) {
        // No case expects -5, so a matching count below shows that the page wrote it, even where
        // the result is 0.
        m_icons->SetCountA(-5);
        auto* page = static_cast<Result::TPointLost*>(ResultCreateLostPage(m_root, c.max, c.current));
        ASSERT_TRUE(SetUpFrames(page));
        // The sound manager keeps a cue from sounding again at once: the
        // sounds of the first page only.
        if (first) {
            EXPECT_EQ(sound.TakeCues(1), std::vector<uint32_t>{TPointGauge::kOpenCue});
        }
        EXPECT_EQ(page->GetSlotIndex(), c.slot) << c.max << " " << c.current;
        ASSERT_NE(HeldFrames(page), -1);
        Frame();
        // The count has already dropped in the first held frame, well before the loss sound.
        EXPECT_EQ(page->GetCurrent(), c.after);
        EXPECT_EQ(m_icons->GetCountA(), c.after);
        // The loss sounds once the held step passes 30 frames; the page
        // closes as the animation ends.
        EXPECT_NE(FramesUntil([page] { return Finished(page); }, 200), -1);
        if (first) {
            EXPECT_EQ(sound.TakeCues(1), std::vector<uint32_t>{Result::TPointLost::kLostCue});
        }
        first = false;
        page->Kill();
        Frame();
    }
}

TEST_F(ResultPointPage, ALostAnimationShorterThanThirtyFramesIsSilent) {
    // With 20 frames the animation ends and closes the page before the held step can pass 30, the
    // point where the loss sounds.
    WriteBankWithLostFrames(20);
    SoundTestManager sound;
    sound.LoadCommonSheet({std::begin(kCues), std::end(kCues)});
    ASSERT_NE(ReadyResource(), nullptr);
    auto* page = ResultCreateLostPage(m_root, 3, 2);
    ASSERT_TRUE(SetUpFrames(page));
    // Drops the opening cue so that the last check sees only what came after it.
    sound.TakeCues(1);
    EXPECT_NE(FramesUntil([page] { return Finished(page); }, 200), -1);
    EXPECT_TRUE(sound.TakeCues(1).empty());
}

TEST_F(ResultPointPage, AMaximumOutsideOneToSixFinishesAtOnceSilently) {
    SoundTestManager sound;
    sound.LoadCommonSheet({std::begin(kCues), std::end(kCues)});
    ASSERT_NE(ReadyResource(), nullptr);
    // The nearest values on either side of the range 1 to 6.
    for (int32_t max : {0, 7}) {
        // With a count of 0, a maximum of 0 makes a full page and 7 a gain page, so both kinds are
        // tried as well as the lost one.
        TPointGauge* gain = ResultCreatePage(m_root, max, 0, 0);
        TPointGauge* lost = ResultCreateLostPage(m_root, max, 1);
        // The result is ignored, since these pages are expected to give up; what matters is that
        // they are finished within these few frames.
        SetUpFrames(gain);
        SetUpFrames(lost);
        EXPECT_TRUE(Finished(gain)) << max;
        EXPECT_TRUE(Finished(lost)) << max;
        // Not even the opening cue may sound.
        EXPECT_TRUE(sound.TakeCues(1).empty()) << max;
    }
}

}  // namespace
