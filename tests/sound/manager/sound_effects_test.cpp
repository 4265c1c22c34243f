// Effects: the recent-cue rule, the 64-voice limit, effect ids, and the plays
// that do nothing.
#include <functional>

#include "sound/manager/sound_state.h"
#include "tests/sound/manager/sound_manager_fixture.h"
#include "tests/support/debug_capture.h"

namespace {

// Bit 31 marks a cue, the sheet slot stands from bit 16 up, and the low bits hold the cue number.
// No slot bits are set here, which means slot 0.
constexpr uint32_t kCue = kSoundCueBit | 10105;  // effect id 10105 on sheet slot 0

class SoundEffects : public SoundManagerTest {
protected:
    // 11001 is put on slot 0 although its effect id belongs to slot 1. With it a test can show
    // that a cue is looked for only on the slot it names.
    void SetUp() override { m_sound.LoadCommonSheet({kCue, kSoundCueBit | 10106, kSoundCueBit | 11001}); }
    SoundTestManager m_sound;
};

}  // namespace

TEST_F(SoundEffects, ARepeatWithinFourFramesSoundsOnceAndAgainOnceAgedOut) {
    SoundPlaySe(kCue);
    SoundPlaySe(kCue);
    EXPECT_EQ(Sounding(EffectPlayer()), 1);
    SoundPlaySe(kSoundCueBit | 10106);  // another cue is not a repeat
    EXPECT_EQ(Sounding(EffectPlayer()), 2);

    // Four frames of 16666 us make 66664, and the limit itself still counts as recent.
    m_clock.Advance(kSoundRecentCueUsec);  // aged exactly 66664 us: still recent
    SoundFrame();
    SoundPlaySe(kCue);
    EXPECT_EQ(Sounding(EffectPlayer()), 2);

    m_clock.Advance(1);
    SoundFrame();
    SoundPlaySe(kCue);
    // One microsecond more and the cue plays. So the repeat dropped just before did not renew the
    // cue's age, or it would still be recent now.
    EXPECT_EQ(Sounding(EffectPlayer()), 3);
}

TEST_F(SoundEffects, ACueOnAGivenSlotIsNeverDroppedAsARepeat) {
    const int32_t voice = SoundVoiceAlloc(5);
    ASSERT_GE(voice, 0);
    SoundPlaySe(kCue);
    SoundPlayCueOn(voice, kCue, 1.0f);
    SoundPlayCueOn(voice, kCue, 1.0f);
    SoundPlayCueOnSub(kCue);
    // The cue was already recent from the effect player, yet both plays on the slot sound.
    EXPECT_EQ(Sounding(voice), 2);
    EXPECT_EQ(Sounding(SoundGetSubPlayer()), 1);
    // A negative slot other than -2 is the effect player with its rules.
    SoundPlayCueOn(-1, kCue, 1.0f);
    // The count stays at the 1 from the first play: on the effect player this cue is a repeat and
    // is dropped.
    EXPECT_EQ(Sounding(EffectPlayer()), 1);
}

TEST_F(SoundEffects, With64VoicesSoundingEveryPlayIsIgnored) {
    const int32_t voices[] = {SoundGetSubPlayer(), SoundVoiceAlloc(5), SoundVoiceAlloc(5),
                              SoundVoiceAlloc(3)};
    for (int32_t v : voices) {
        ASSERT_GE(v, 0);
        // Plays on a given slot skip the repeat rule, so one cue can fill 16 voices on each of the
        // four players.
        for (int i = 0; i < 16; ++i) SoundPlayCueOn(v, kCue, 1.0f);
    }
    ASSERT_EQ(SoundingEverywhere(), 64);
    // This cue has not been played before, so only the voice limit can refuse it.
    SoundPlaySe(kSoundCueBit | 10106);
    SoundPlayCueOn(voices[1], kCue, 1.0f);
    SoundPlayCueOnSub(kCue);
    EXPECT_EQ(SoundingEverywhere(), 64);

    ASSERT_EQ(SoundVoiceStop(voices[3]), 1);
    // Stopping one player frees 16 voices. The clock has not moved, so this also shows that the
    // play refused by the limit was not noted as recent.
    SoundPlaySe(kSoundCueBit | 10106);
    EXPECT_EQ(Sounding(EffectPlayer()), 1);
}

TEST_F(SoundEffects, AnEffectIdPlaysItsWholeIdOnItsSheetSlot) {
    SoundPlaySeById(10105, 0.5f);
    // The hundreds part, 101, chooses slot 0, but the cue number is the whole id and not what is
    // left after the slot is taken out.
    EXPECT_EQ(m_sound.TakeCues(EffectPlayer()), std::vector<uint32_t>{kSoundCueBit | 10105});
}

TEST_F(SoundEffects, PlaysThatDoNothing) {
    // Taken so that the case without bit 31 fails for the missing bit and not for a free slot.
    const int32_t voice = SoundVoiceAlloc(5);
    ASSERT_GE(voice, 0);
    struct Case {
        const char* what;
        std::function<void()> play;
    };
    const Case cases[] = {
        {"an id whose hundreds part has no slot", [] { SoundPlaySeById(10005, 1.0f); }},
        {"a negative id", [] { SoundPlaySeById(-10105, 1.0f); }},
        {"a cue without bit 31", [] { SoundPlaySe(10105); }},
        {"a cue without bit 31 on a slot", [&] { SoundPlayCueOn(voice, 10105, 1.0f); }},
        // Sheet slot 0 has cue 11001, but the cue names slot 1, which is not loaded.
        {"a cue of an unloaded sheet", [] { SoundPlaySe(kSoundCueBit | (1u << 16) | 11001); }},
        {"an effect id of an unloaded sheet", [] { SoundPlaySeById(11001, 1.0f); }},
        {"a sheet slot above 19", [] { SoundPlaySe(kSoundCueBit | (20u << 16) | 10105); }},
        {"slot -2", [] { SoundPlayCueOn(kSoundNoVoice, kCue, 1.0f); }},
        {"a slot that is not taken", [] { SoundPlayCueOn(31, kCue, 1.0f); }},
        {"a slot above 31", [] { SoundPlayCueOn(32, kCue, 1.0f); }},
        {"effects disabled",
         [] {
             SoundSetEffectEnable(0);
             SoundPlaySe(kCue);
             // Switched on again within the same play, so that the setting is not left off.
             SoundSetEffectEnable(1);
         }},
    };
    for (const Case& c : cases) {
        c.play();
        EXPECT_EQ(SoundingEverywhere(), 0) << c.what;
    }
}

// A cue no loaded sheet holds, or one of a sheet slot not loaded, plays
// nothing and is reported once for the process.
TEST_F(SoundEffects, ACueWithoutDataIsReportedOnce) {
    // The report is given once per process, and other tests here play missing cues too. The reset
    // makes this test independent of their order.
    SoundMissingCueReportReset();
    DebugCapture capture;
    SoundPlaySe(kSoundCueBit | 10199);  // slot 0 is loaded; no sheet holds 10199
    EXPECT_EQ(Sounding(EffectPlayer()), 0);
    EXPECT_TRUE(capture.Contains("[Sound] cue 10199 of sheet slot 0 cannot play: no loaded cue sheet holds it"))
        << capture.Text();
    // Without this the first report would still be found by the check below.
    capture.Clear();
    // Neither another cue nor another cause brings a second report.
    SoundPlaySe(kSoundCueBit | (3u << 16) | 30101);  // sheet slot 3 is not loaded
    SoundPlaySe(kSoundCueBit | 10198);
    EXPECT_EQ(Sounding(EffectPlayer()), 0);
    EXPECT_FALSE(capture.Contains("cannot play")) << capture.Text();
    SoundMissingCueReportReset();
    // After a reset a new report is due. The number has to be new because a cue that could not
    // play is still remembered as recent.
    SoundPlaySe(kSoundCueBit | (3u << 16) | 30102);  // (30101 would be a repeat)
    EXPECT_TRUE(capture.Contains("[Sound] cue 30102 of sheet slot 3 cannot play: its cue sheet is not loaded"))
        << capture.Text();
}

// The id divided by 100 chooses the slot: 101 and 102 give 0, 110 gives 1, 300 to 307 give 2 to 9,
// and 201 to 210 give 10 to 19. The pairs with -1 lie next to these ranges or are zero or
// negative.
TEST(SoundEffectMap, EffectIdsAndBanksMapToTheirSheetSlots) {
    const std::pair<int32_t, int32_t> ids[] = {
        {10105, 0}, {10299, 0}, {11000, 1}, {30000, 2}, {30150, 3}, {30250, 4}, {30399, 5},
        {30400, 6}, {30500, 7}, {30600, 8}, {30799, 9}, {20100, 10}, {20299, 11}, {21099, 19},
        {10005, -1}, {10300, -1}, {11100, -1}, {30800, -1}, {21100, -1}, {0, -1}, {-10105, -1},
    };
    for (const auto& [id, slot] : ids) EXPECT_EQ(SoundEffectSlotOfId(id), slot) << id;
    // Banks for slots 0 to 9 follow no order, so they cannot be computed by a simple offset. Bank
    // 450 has no slot: 449 is slot 11 and 451 is slot 12.
    const std::pair<int32_t, int32_t> banks[] = {
        {437, 0}, {443, 1}, {446, 2}, {442, 3}, {441, 4}, {447, 5}, {445, 6}, {438, 7}, {439, 8},
        {440, 9}, {448, 10}, {449, 11}, {451, 12}, {455, 16}, {458, 19}, {444, -1}, {450, -1},
        {436, -1}, {459, -1},
    };
    for (const auto& [bank, slot] : banks) EXPECT_EQ(SoundCueSheetSlotOfBank(bank), slot) << bank;
}
