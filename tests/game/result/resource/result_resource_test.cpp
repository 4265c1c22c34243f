// The result resource on our bank 430: one instance, ready once the bank has
// loaded and its animations are built; the shown total; the digit draws; the
// counting sound on its own voice; the bank and voice given back with it.
#include "game/result/resource/result_resource.h"

#include <gtest/gtest.h>

#include "board/io/board.h"
#include "board/io/board_io.h"
#include "engine/data_bank/data_bank.h"
#include "framework/app/screen_mode.h"
#include "sound/manager/sound_manager.h"
#include "tests/game/result/result_fixture.h"
#include "tests/support/sound_test_manager.h"

namespace {

// Takes the one shared result resource through its life: created under the root, stepped by Frame
// until its bank and animations are there, used through the free functions of Result, then killed.
// Those functions act on the current resource and answer 0 or null while it is not ready, so tests
// of a working resource start from ReadyResource. Kill takes effect with the next Frame, which is
// why the checks for a released bank or voice come after one.
class ResultResource : public ResultTest {};

TEST_F(ResultResource, ASecondCreateAnswersTheFirstWithItsRecord) {
    const int32_t savedMode = ScreenModeGet();
    ScreenModeInit(0, nullptr, 7, 800);
    SetBoardEnabled(1);
    BoardIoGetBlock()->mainBoard.region = 1;
    Result::TResource* first = Result::CreateResource(m_root);
    ASSERT_NE(first, nullptr);
    const Result::SInfo* record = first->GetInfo();
    EXPECT_EQ(record, Result::InfoForScreen());
    // The region changes: a new resource would take another record.
    BoardIoGetBlock()->mainBoard.region = 0;
    // Guards the checks after it: unless region 0 picks another record than region 1, a second
    // create that looked its record up again would pass unnoticed.
    ASSERT_NE(Result::InfoForScreen(), record);
    EXPECT_EQ(Result::CreateResource(m_root), first);
    EXPECT_EQ(first->GetInfo(), record);
    EXPECT_EQ(DataBank_GetRefCount(RESULT_SPR_BANK), 1) << "the bank requested once";
    SetBoardEnabled(0);
    BoardIoGetBlock()->mainBoard.region = 0;
    ScreenModeInit(0, nullptr, savedMode, 800);
}

TEST_F(ResultResource, EveryOperationAnswersZeroUntilReadyThenTheBuiltParts) {
    Result::TResource* r = Result::CreateResource(m_root);
    ASSERT_NE(r, nullptr);
    EXPECT_EQ(r->GetState(), Result::TResource::STATE_LOADING);
    // The resource exists but is still loading, so the free functions give 0 or null instead of
    // parts that are half built.
    EXPECT_EQ(Result::IsReady(), 0);
    EXPECT_EQ(Result::GetInfo(), nullptr);
    EXPECT_EQ(Result::GetTexListA(), nullptr);
    EXPECT_EQ(Result::SetTotal(5), 0);
    EXPECT_EQ(Result::GetShownTotal(), 0);
    EXPECT_EQ(Result::StartCountSound(), 0);
    EXPECT_EQ(Result::DrawSmallDigit(1, nullptr, nullptr), 0);
    int frames = 0;
    while (Result::IsReady() == 0 && frames < 30) Frame(), ++frames;
    ASSERT_EQ(Result::IsReady(), 1);
    EXPECT_EQ(Result::GetInfo(), r->GetInfo());
    EXPECT_NE(Result::GetTexListA(), nullptr);
    EXPECT_NE(Result::GetTexListB(), nullptr);
    for (int32_t n = 0; n < Result::TResource::ANIM_COUNT; ++n) {
        EXPECT_NE(r->Anim(n).player, nullptr) << "handle " << n;
    }
    r->Kill();
    Frame();
    EXPECT_EQ(Result::GetResource(), nullptr);
    EXPECT_EQ(Result::IsReady(), 0);
    EXPECT_EQ(DataBank_GetRefCount(RESULT_SPR_BANK), 0) << "released with the resource";
}

TEST_F(ResultResource, TheShownTotalIsBasePlusPending) {
    ASSERT_NE(ReadyResource(), nullptr);
    const struct {
        int32_t (*op)(int32_t);
        int32_t value, shown;
    } steps[] = {{Result::SetTotal, 1000, 1000}, {Result::SetPending, 50, 1050},
                 {Result::CommitTotal, 200, 1200}, {Result::SetPending, -30, 1170},
                 {Result::SetTotal, 7, 7}};
    // The steps run in order, each on the result of the last. Setting or committing a total drops
    // the pending part: with 1000 and 50 pending, committing 200 gives 1200, not 1250, and setting
    // 7 while -30 is pending gives 7, not -23.
    for (const auto& s : steps) {
        EXPECT_EQ(s.op(s.value), 1);
        EXPECT_EQ(Result::GetShownTotal(), s.shown) << s.value;
    }
    EXPECT_EQ(Result::ResetTotal(), 1);
    EXPECT_EQ(Result::GetShownTotal(), 0);
}

TEST_F(ResultResource, DigitsOutsideZeroToNineDrawNothingAndAColourOverridesTheDigit) {
    Result::TResource* r = ReadyResource();
    ASSERT_NE(r, nullptr);
    const uint8_t red[4][4] = {{255, 0, 0, 255}, {255, 0, 0, 255}, {255, 0, 0, 255}, {255, 0, 0, 255}};
    m_recorder->lists.clear();
    // 10 and -1 sit just past either end of the range; both must be refused before anything
    // reaches the recorder.
    for (int32_t digit : {10, -1}) {
        EXPECT_EQ(Result::DrawBigDigit(digit, nullptr, nullptr), 0) << digit;
        EXPECT_EQ(Result::DrawSmallDigit(digit, nullptr, red), 0) << digit;
    }
    EXPECT_TRUE(m_recorder->lists.empty());
    EXPECT_EQ(Result::DrawBigDigit(7, nullptr, red), 1);
    EXPECT_FLOAT_EQ(r->Anim(Result::TResource::ANIM_BIG_DIGIT).GetFrame(), 7.0f);
    // Drawn without a colour right after a red 7 on the same animation: the red would carry over
    // if a null colour did not set white.
    EXPECT_EQ(Result::DrawBigDigit(3, nullptr, nullptr), 1);
    EXPECT_EQ(Result::DrawSmallDigit(5, nullptr, red), 1);
    EXPECT_EQ(Result::DrawSmallComma(nullptr, nullptr), 1);
    EXPECT_EQ(Result::DrawBigComma(nullptr, red), 1);
    EXPECT_EQ(RecordedDigits(), (std::vector<int>{7, 3, 5, kComma, kComma}));
    EXPECT_EQ(RecordedDigitColours(),
              (std::vector<uint32_t>{0xFFFF0000u, 0xFFFFFFFFu, 0xFFFF0000u, 0xFFFFFFFFu, 0xFFFF0000u}))
        << "the override set, or cleared to white";
}

TEST_F(ResultResource, TheCountingSoundPlaysOnItsOwnVoice) {
    // The sound manager has to be up before the resource is made ready, because the resource takes
    // its voice on the way there.
    SoundTestManager sound;
    sound.LoadCommonSheet({Result::kCountCue});
    Result::TResource* r = ReadyResource();
    ASSERT_NE(r, nullptr);
    const int32_t voice = r->GetVoice();
    ASSERT_GE(voice, 0);
    EXPECT_EQ(Result::StartCountSound(), 1);
    EXPECT_TRUE(sound.IsPlaying(voice, Result::kCountCue));
    EXPECT_EQ(Result::StopCountSound(), 1);
    EXPECT_FALSE(sound.IsPlaying(voice, Result::kCountCue));
    r->Kill();
    Frame();
    // A release that answers 0 means the voice was no longer held, so the resource had already
    // given it back.
    EXPECT_EQ(SoundVoiceRelease(voice), 0) << "released with the resource";
}

TEST_F(ResultResource, WithoutAVoiceTheCountingSoundDoesNothing) {
    SoundTestManager sound;
    sound.LoadCommonSheet({Result::kCountCue});
    std::vector<int32_t> taken;
    // Takes voices until none is left, so the resource has to become ready with kSoundNoVoice.
    for (int32_t v = SoundVoiceAlloc(5); v != kSoundNoVoice; v = SoundVoiceAlloc(5)) taken.push_back(v);
    Result::TResource* r = ReadyResource();
    ASSERT_NE(r, nullptr) << "ready without a voice";
    EXPECT_EQ(r->GetVoice(), kSoundNoVoice);
    EXPECT_EQ(Result::StartCountSound(), 0);
    // No fallback: the cue must not land on a voice that belongs to someone else.
    for (int32_t v : taken) EXPECT_FALSE(sound.IsPlaying(v, Result::kCountCue));
    EXPECT_EQ(Result::StopCountSound(), 0);
}

}  // namespace
