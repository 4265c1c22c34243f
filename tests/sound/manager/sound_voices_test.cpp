// Voice slots taken and released, and cue sheets reaching them.
#include "tests/sound/manager/sound_manager_fixture.h"

namespace {

// Cue number 10105 with kSoundCueBit set, the form the play calls take. Sheets made directly with
// SoundTestCueSheet are given the bare number instead.
constexpr uint32_t kVoicesCue = kSoundCueBit | 10105;

class SoundVoices : public SoundManagerTest {
protected:
    SoundTestManager m_sound;
};

}  // namespace

TEST_F(SoundVoices, TheSharedPlayersTakeTwoSlotsAndCallersTheOther30) {
    EXPECT_EQ(SoundGetSubPlayer(), 0);
    EXPECT_EQ(EffectPlayer(), 1);
    std::vector<int32_t> taken;
    for (int i = 0; i < 30; ++i) taken.push_back(SoundVoiceAlloc(5));
    // Slots are handed out lowest first: 0 and 1 are already held by the shared players, so the
    // first call gets 2 and the thirtieth 31.
    for (int i = 0; i < 30; ++i) EXPECT_EQ(taken[size_t(i)], i + 2);
    EXPECT_EQ(SoundVoiceAlloc(5), kSoundNoVoice);
    EXPECT_EQ(SoundStateGet().count, 32);
}

TEST_F(SoundVoices, AReleasedSlotIsTakenAgainOnlyAfter60Frames) {
    // All slots are filled first, so a later success can only mean that slot 7 came back.
    for (int i = 0; i < 30; ++i) ASSERT_GE(SoundVoiceAlloc(5), 0);
    ASSERT_EQ(SoundVoiceRelease(7), 1);
    EXPECT_EQ(SoundVoiceRelease(7), 0);  // no longer active
    Frames(59);
    EXPECT_EQ(SoundVoiceAlloc(5), kSoundNoVoice);
    Frames(1);
    EXPECT_EQ(SoundVoiceAlloc(4), 7);
}

TEST_F(SoundVoices, ReleaseRefusesTheSharedPlayersAndSlotsNotInUse) {
    // Slot 20 is in range but was not taken; -1 and 32 lie just outside the valid 0 to 31.
    const int32_t refused[] = {kSoundNoVoice, SoundGetSubPlayer(), EffectPlayer(), 20, -1, 32};
    for (int32_t slot : refused) EXPECT_EQ(SoundVoiceRelease(slot), 0) << slot;
    EXPECT_EQ(SoundVoiceStop(SoundGetSubPlayer()), 0);
    EXPECT_EQ(SoundVoiceStop(20), 0);
    EXPECT_EQ(SoundVoiceStop(EffectPlayer()), 1);
}

TEST_F(SoundVoices, ReleaseStopsTheVoiceButReleasingAKindLetsItSound) {
    m_sound.LoadCommonSheet({kVoicesCue});
    const int32_t stopped = SoundVoiceAlloc(5);
    const int32_t kept = SoundVoiceAlloc(5);
    const int32_t other = SoundVoiceAlloc(4);
    for (int32_t v : {stopped, kept, other}) SoundPlayCueOn(v, kVoicesCue, 1.0f);
    ASSERT_EQ(SoundVoiceRelease(stopped), 1);
    EXPECT_EQ(Sounding(stopped), 0);
    SoundReleaseVoicesOfKind(5);
    EXPECT_EQ(Sounding(kept), 1);
    EXPECT_EQ(SoundVoiceRelease(kept), 0);  // already releasing
    SoundReleaseVoicesOfKind(3);            // only kinds 4 and 5 are released
    EXPECT_EQ(SoundVoiceRelease(other), 1);
    Frames(60);
    EXPECT_EQ(SoundStateGet().count, 2);
}

TEST_F(SoundVoices, SheetsReachVoicesTakenBeforeAndAfterTheirLoad) {
    const int32_t before = SoundVoiceAlloc(5);
    m_sound.LoadCommonSheet({kVoicesCue});
    const int32_t after = SoundVoiceAlloc(5);
    // Both orders matter: a load has to reach players that already exist, and a new voice has to
    // pick up sheets loaded earlier.
    SoundPlayCueOn(before, kVoicesCue, 1.0f);
    SoundPlayCueOn(after, kVoicesCue, 1.0f);
    EXPECT_EQ(Sounding(before), 1);
    EXPECT_EQ(Sounding(after), 1);
}

TEST_F(SoundVoices, EnglishBanksAndASecondLoadOfASlotAreRefused) {
    const std::vector<uint8_t> first = SoundTestCueSheet({{10105}}, 4800);
    const std::vector<uint8_t> second = SoundTestCueSheet({{10106}}, 4800);
    for (int32_t bank : {444, 450, 436}) {
        EXPECT_EQ(SoundCueSheetLoad(bank, first.data(), uint32_t(first.size())), -1);
    }
    for (int32_t slot = 0; slot < kSoundCueSheetSlots; ++slot) EXPECT_EQ(SoundCueSheetIsLoaded(slot), 0);

    SoundCueSheetLoad(437, first.data(), uint32_t(first.size()));
    SoundCueSheetLoad(437, second.data(), uint32_t(second.size()));
    // The first sheet holds cue 10105 and the refused one 10106, so silence here and sound below
    // show that the first sheet stayed in place.
    SoundPlayCueOnSub(kSoundCueBit | 10106);
    EXPECT_EQ(Sounding(SoundGetSubPlayer()), 0);
    SoundPlayCueOnSub(kSoundCueBit | 10105);
    EXPECT_EQ(Sounding(SoundGetSubPlayer()), 1);

    // Not a cue sheet: refused, and the slot stays free for a good one.
    const uint8_t junk[64] = {'@', 'U', 'T', 'F'};
    // The bytes begin with @UTF and continue with zeros, so a test of the first four bytes alone
    // would let them through.
    SoundCueSheetLoad(448, junk, sizeof junk);
    EXPECT_EQ(SoundCueSheetIsLoaded(10), 0);
    SoundCueSheetLoad(448, second.data(), uint32_t(second.size()));
    EXPECT_EQ(SoundCueSheetIsLoaded(10), 1);
}

TEST_F(SoundVoices, AReleasedSheetIsDetachedFromActiveAndReleasingVoices) {
    m_sound.LoadCommonSheet({kVoicesCue});
    const int32_t releasing = SoundVoiceAlloc(5);
    SoundPlayCueOn(releasing, kVoicesCue, 1.0f);
    SoundPlayCueOnSub(kVoicesCue);
    SoundReleaseVoicesOfKind(5);
    // The -1 comes back although the release takes effect, as the checks below show, so it cannot
    // be read as a failure.
    EXPECT_EQ(SoundCueSheetRelease(437), -1);
    EXPECT_EQ(SoundCueSheetIsLoaded(0), 0);
    EXPECT_EQ(SoundingEverywhere(), 0);
    SoundPlayCueOn(releasing, kVoicesCue, 1.0f);  // the slot is still valid, the cue gone
    EXPECT_EQ(SoundingEverywhere(), 0);
}

TEST_F(SoundVoices, StopVoicesAndStopAllLeaveTheSubPlayerSounding) {
    m_sound.LoadCommonSheet({kVoicesCue});
    const int32_t voice = SoundVoiceAlloc(5);
    SoundPlayCueOnSub(kVoicesCue);
    SoundPlayCueOn(voice, kVoicesCue, 1.0f);
    SoundPlaySe(kVoicesCue);
    SoundStopVoices();
    EXPECT_EQ(Sounding(voice) + Sounding(EffectPlayer()), 0);
    EXPECT_EQ(Sounding(SoundGetSubPlayer()), 1);
    // Playing again shows that SoundStopVoices ended the sound but left the slot usable. The one
    // voice still counted after SoundStopAll is the sub player's.
    SoundPlayCueOn(voice, kVoicesCue, 1.0f);
    SoundStopAll();
    EXPECT_EQ(SoundingEverywhere(), 1);
}

TEST_F(SoundVoices, EffectLevelsReachThePlayersOnTheNextFrameButNotTheSubPlayer) {
    // 8000 / 32768, about 0.244, is the tone's peak on a scale where full volume is 1.0. The
    // default levels bring it to 0.244 * 0.97, about 0.237.
    constexpr float kTone = 8000.0f / 32768.0f;
    m_sound.LoadCommonSheet({kVoicesCue});
    SoundFrame();  // the first frame applies the default levels
    SoundPlaySe(kVoicesCue);
    EXPECT_NEAR(RenderPeak(), kTone * 0.97f, 0.002f);

    SoundSetMixPreset(2);
    SoundSetEffectVolume(0.5f);
    EXPECT_NEAR(RenderPeak(), kTone * 0.97f, 0.002f);
    SoundFrame();
    // The two factors multiply: 0.244 * 0.485 * 0.485 is about 0.057, roughly a quarter of the
    // earlier 0.237.
    EXPECT_NEAR(RenderPeak(), kTone * 0.485f * 0.485f, 0.001f);
    SoundSetMixPreset(9);  // not a preset: nothing changes
    SoundFrame();
    EXPECT_NEAR(RenderPeak(), kTone * 0.485f * 0.485f, 0.001f);

    // The effect has to be silent first, or the measured peak would include it along with the sub
    // player.
    SoundStopAll();
    SoundPlayCueOnSub(kVoicesCue);
    EXPECT_NEAR(RenderPeak(), kTone * 0.97f, 0.002f);
}
