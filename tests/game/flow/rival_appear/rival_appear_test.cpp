// The rival appearance on the sample banks: the variant from both versus
// flags, the hold in phase 6 until told to proceed, the climax and the end,
// the cabinet's items and voices, layer B6 by the match count, the sound
// time line at two frame steps, and players out of range.
#include "game/flow/rival_appear/rival_appear.h"

#include <vector>

#include "engine/data_bank/data_bank.h"
#include "tests/game/flow/rival_appear/scripted_screen_fixture.h"
#include "tests/support/debug_capture.h"

namespace {

using RivalAppear::TRoot;

// A test starts with both versus flags at 1, characters 2 and 5, cabinet 0 and match count 2, and
// overrides what it needs before TRoot::Create.
class RivalAppearTest : public ScriptedScreenTest {
protected:
    void SetUp() override {
        ScriptedScreenTest::SetUp();
        // A skip or fatal failure in the base SetUp leaves only that function, so it is checked
        // again here; going on would use banks and backup settings that were not set up.
        if (IsSkipped() || HasFatalFailure()) return;
        Players(1, 1);
        SetStatus(GAME_STATUS_CHARACTER, 2, 0);
        SetStatus(GAME_STATUS_CHARACTER, 5, 1);
        Settings(0, 2);
        LoadResident(354);
    }
    static void Players(int32_t flag0, int32_t flag1) {
        SetStatus(GAME_STATUS_VERSUS, flag0, 0);
        SetStatus(GAME_STATUS_VERSUS, flag1, 1);
    }
    static void Settings(int32_t cabinet, int32_t matchCount) {
        CBackupMgr::GetSettings()->cabinetId = uint8_t(cabinet);
        CBackupMgr::GetSettings()->matchCount = uint8_t(matchCount);
    }
    // Frames until the phase is reached (at most `limit`); true when it is.
    bool RunTo(TRoot* r, int32_t phase, int limit = 1000) {
        // The wait is for the phase or a later one, so a phase passed within one frame still
        // counts. The limit ends the wait when it is not reached, and the caller sees false.
        for (int i = 0; i < limit && r->GetPhase() < phase; ++i) Frame();
        return r->GetPhase() >= phase;
    }
    std::vector<int32_t> Played(const TRoot* r, int32_t from = 0) {
        std::vector<int32_t> ids;
        for (int32_t i = from; i < r->GetPlayedCount(); ++i) ids.push_back(r->GetPlayed(i));
        return ids;
    }
    // The appearance played to its end; the sounds played after the climax.
    std::vector<int32_t> PlayThrough(TRoot* r) {
        // Phase 6 is where the appearance waits for Proceed, so the count taken there separates
        // the entry's sounds from those of the climax.
        EXPECT_TRUE(RunTo(r, 6));
        const int32_t before = r->GetPlayedCount();
        r->Proceed();
        for (int i = 0; i < 1000 && !Finished(r); ++i) Frame();
        EXPECT_TRUE(Finished(r));
        return Played(r, before);
    }
};

// With flag 0 at 0 the variant is 1 whatever flag 1 holds; with flag 0 at 1, flag 1 decides
// between variant 0 (set) and 2 (clear).
TEST_F(RivalAppearTest, TheVariantFollowsBothVersusFlags) {
    struct Case {
        int32_t flag0, flag1, variant, a1, a2;
    };
    for (const Case& c : {Case{1, 1, 0, 2, 0}, Case{0, 1, 1, 3, 1}, Case{0, 0, 1, 3, 1}, Case{1, 0, 2, 3, 4}}) {
        SCOPED_TRACE(c.flag0 * 10 + c.flag1);
        Players(c.flag0, c.flag1);
        TRoot* r = TRoot::Create(m_root);
        ASSERT_TRUE(RunTo(r, 2));
        EXPECT_EQ(r->GetVariant(), c.variant);
        EXPECT_EQ(r->GetLayerScene(TRoot::A1), c.a1);
        EXPECT_EQ(r->GetLayerScene(TRoot::A2), c.a2);
        EXPECT_FALSE(Finished(r));
        r->Kill();
        Frame();
    }
}

TEST_F(RivalAppearTest, WithoutThePartnerItHoldsInPhaseSixThenPlaysItsClimaxAndEnds) {
    TRoot* r = TRoot::Create(m_root);
    EXPECT_EQ(DataBank_GetRefCount(351), 1);
    for (int i = 0; i < 600; ++i) Frame();
    EXPECT_EQ(r->GetPhase(), 6);
    EXPECT_EQ(r->IsPrepared(), 1);
    EXPECT_EQ(r->IsClimax(), 0);
    ASSERT_NE(r->GetPortrait(0), nullptr);
    EXPECT_EQ(r->GetPortrait(0)->GetInfo().bank, 372) << "character 2 on the left, costume 0";
    EXPECT_EQ(r->GetPortrait(1)->GetInfo().bank, 400) << "character 5 on the right, costume 0";
    EXPECT_EQ(r->GetPortrait(0)->GetState(), 4) << "built, waiting";
    r->Proceed();
    int climaxFrame = -1, frame = 0;
    // climaxFrame keeps the zero-based index of the first climax frame, so 499 means the 500th
    // frame after Proceed. The loop's last increment runs after the finishing Frame, so frame ends
    // as the number of frames run, which the length check needs.
    for (; frame < 1000 && !Finished(r); ++frame) {
        Frame();
        if (climaxFrame < 0 && r->IsClimax() != 0) climaxFrame = frame;
    }
    EXPECT_TRUE(Finished(r));
    EXPECT_GE(climaxFrame, 499);
    EXPECT_LE(climaxFrame, 501);
    EXPECT_NEAR(frame, int(RIVAL_SPR_CLIMAX_FRAMES), 3) << "the end with layer B7";
    EXPECT_GE(r->GetPortrait(0)->GetState(), 7) << "told to proceed";
    r->Kill();
    Frame();
    EXPECT_EQ(DataBank_GetRefCount(351), 0) << "released";
}

TEST_F(RivalAppearTest, TheCabinetPicksItsItemsAndSpeaksItsOwnPlayersVoiceFirst) {
    // Slot 0 plays character 2 (voice 1101), slot 1 character 5 (1103).
    struct Case {
        int32_t cabinet, b2, b3, own, other;
    };
    for (const Case& c : {Case{0, 8, 11, 1101, 1103}, Case{1, 10, 9, 1103, 1101}}) {
        SCOPED_TRACE(c.cabinet);
        Settings(c.cabinet, 2);
        TRoot* r = TRoot::Create(m_root);
        // The cabinet number is also the slot whose voice comes first: cabinet 1 expects 1103
        // second in the list and 1101 last. Sound ids with the top bit set become negative as
        // int32_t, hence the casts on the expected side.
        const std::vector<int32_t> climax = PlayThrough(r);
        EXPECT_EQ(r->GetCabinet(), c.cabinet);
        EXPECT_EQ(r->GetLayerScene(TRoot::B2), c.b2);
        EXPECT_EQ(r->GetLayerScene(TRoot::B3), c.b3);
        EXPECT_EQ(climax, (std::vector<int32_t>{int32_t(0x800027B5u), c.own, int32_t(0x800027B6u),
                                                int32_t(0x8000278Eu), int32_t(0x8000278Eu), 1107, c.other}));
        r->Kill();
        Frame();
    }
}

TEST_F(RivalAppearTest, OnlyVariantZeroBuildsB6FromTheMatchCount) {
    for (int32_t count = 1; count <= 4; ++count) {
        Settings(0, count);
        for (int32_t flag0 : {1, 0}) {
            SCOPED_TRACE(count * 10 + flag0);
            Players(flag0, 1);
            TRoot* r = TRoot::Create(m_root);
            ASSERT_TRUE(RunTo(r, 5));
            EXPECT_EQ(r->GetLayerScene(TRoot::B6), flag0 == 1 ? count : -1);
            r->Kill();
            Frame();
        }
    }
}

TEST_F(RivalAppearTest, AMatchCountOutOfRangeIsReportedOnceAndTheBuildRetried) {
    Settings(0, 5);
    DebugCapture capture;
    TRoot* r = TRoot::Create(m_root);
    // The count 5 lies past the 1 to 4 that build, so the screen stays in phase 3. Over 300 frames
    // a message repeated with the retries would show.
    for (int i = 0; i < 300; ++i) Frame();
    EXPECT_EQ(r->GetPhase(), 3);
    EXPECT_EQ(r->IsPrepared(), 0);
    const std::string text = capture.Text();
    const std::string line = "[RivalAppear] cannot build";
    EXPECT_NE(text.find(line), std::string::npos) << text;
    EXPECT_EQ(text.find(line, text.find(line) + 1), std::string::npos) << "once";
    // Variant 2 needs no match count: the same setting builds.
    Players(1, 0);
    TRoot* other = TRoot::Create(m_root);
    EXPECT_TRUE(RunTo(other, 6));
}

TEST_F(RivalAppearTest, TheTimeLinesMarksFireOnceEachAtAnyStep) {
    // A step of 2.5 jumps over marks: time 2.5 is followed by 5, so a mark at 3 is not met exactly
    // and has to fire once on being passed. Both steps expect the same three entry sounds and
    // seven climax sounds.
    for (float step : {1.0f, 2.5f}) {
        SCOPED_TRACE(step);
        SetFrameStep(step);
        TRoot* r = TRoot::Create(m_root);
        ASSERT_TRUE(RunTo(r, 6));
        EXPECT_EQ(Played(r), (std::vector<int32_t>{int32_t(0x800027B2u), 1088, 16})) << "entry";
        EXPECT_EQ(PlayThrough(r).size(), 7u) << "climax";
        r->Kill();
        Frame();
    }
}

TEST_F(RivalAppearTest, PlayersOutOfRangeEndItAtOnceWithNothingPlayed) {
    struct Case {
        int32_t byte, value, slot;
    };
    // Each case puts one byte out of range: character 9 or -1 (stored as 255, since SetStatus
    // narrows to a byte), costume 2, versus flag 2.
    for (const Case& c : {Case{GAME_STATUS_CHARACTER, 9, 1}, Case{GAME_STATUS_COSTUME, 2, 1},
                          Case{GAME_STATUS_CHARACTER, -1, 0}, Case{GAME_STATUS_VERSUS, 2, 0}}) {
        SCOPED_TRACE(c.byte * 100 + c.value * 10 + c.slot);
        DebugCapture capture;
        SetStatus(c.byte, c.value, c.slot);
        TRoot* r = TRoot::Create(m_root);
        for (int i = 0; i < 5; ++i) Frame();
        EXPECT_TRUE(Finished(r));
        EXPECT_EQ(r->GetPortrait(0), nullptr);
        EXPECT_EQ(r->GetPlayedCount(), 0);
        r->Kill();
        Frame();
        // All three bytes of the slot go back to valid values, whichever one the case changed, so
        // that the next case has a single bad byte.
        SetStatus(GAME_STATUS_CHARACTER, c.slot == 0 ? 2 : 5, c.slot);
        SetStatus(GAME_STATUS_COSTUME, 0, c.slot);
        SetStatus(GAME_STATUS_VERSUS, 1, c.slot);
    }
}

}  // namespace
