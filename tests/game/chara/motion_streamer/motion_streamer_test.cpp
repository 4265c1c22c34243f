// The motion streamer on a motion player: limited entries hand over when
// track 0 comes to rest, the skips and their limits, the debug lines.
#include <gtest/gtest.h>

#include "game/chara/motion_streamer/motion_streamer.h"
#include "tests/game/chara/motion/motion_bank_fixture.h"

namespace {

using namespace MotionFixture;

// Plays queued requests on track 0 of a real player and checks when the streamer moves from one to
// the next. Entries are appended first and nothing plays until Start; after that each frame
// updates the streamer and then the player. The streamer works on the fixture's player, so the two
// are made and destroyed in a fixed order.
class MotionStreamerTest : public Banks {
protected:
    // Streamer first, so that an entry it starts already advances in the same frame: ten calls
    // after Start bring a motion to frame 10.
    void Frame() {
        streamer->Update();
        player->Update();
    }
    void SetUp() override {
        Banks::SetUp();
        // A skip or fatal failure in the base set-up does not stop this function by itself, so it
        // must return before building on the banks.
        if (IsSkipped() || HasFatalFailure()) return;
        player = MakePlayer();
        streamer = std::make_unique<CMotionStreamer>(player.get());
    }
    void TearDown() override {
        // The streamer was given a raw pointer to the player, so it goes first.
        streamer.reset();
        player.reset();
        Banks::TearDown();
    }
    std::unique_ptr<CMotionPlayer> player;
    std::unique_ptr<CMotionStreamer> streamer;
};

TEST_F(MotionStreamerTest, TwoLimitedEntriesHandOverWhenTrackZeroIdles) {
    const MotionRequest stand = Request(kStand), walk = Request(kWalk);
    const MotionRequest list[] = {stand, walk};
    const MotionRequestList requests = {2, list};
    streamer->AppendList(&requests);
    Frame();
    EXPECT_EQ(player->IsPlaying(&stand), 0);  // not started
    streamer->Start();
    for (int frame = 1; frame <= 10; ++frame) {
        Frame();
        EXPECT_EQ(player->IsPlaying(&stand), 1) << frame;
    }
    EXPECT_EQ(player->IsTrackIdle(0), 1);  // held at its end
    EXPECT_EQ(streamer->IsFinished(), 0);
    // The streamer sees the idle track only at its next update, so walk starts in the eleventh
    // frame.
    Frame();
    EXPECT_EQ(player->IsPlaying(&walk), 1);
    EXPECT_EQ(streamer->GetIndex(), 1);
    EXPECT_EQ(player->IsRestarted(), 1);
    // Nine calls, because the Frame above already gave walk its first.
    for (int frame = 1; frame < 10; ++frame) Frame();
    EXPECT_EQ(streamer->IsFinished(), 1);
}

TEST_F(MotionStreamerTest, SkipsStayWithinTheEntries) {
    const MotionRequest stand = Request(kStand), walk = Request(kWalk);
    streamer->Append(&stand);
    EXPECT_EQ(streamer->SkipToLast(), 0);  // one entry: nothing to skip
    streamer->Start();
    Frame();
    streamer->Next();  // past the count: no entry starts
    Frame();
    EXPECT_EQ(player->IsPlaying(&stand), 1);
    EXPECT_EQ(player->GetTrackFrame(0), 2.0f);

    streamer->Clear();
    // Walk takes the eighth and last slot; had the ninth append replaced it, the check for walk
    // below would fail.
    for (int i = 0; i < 9; ++i) streamer->Append(i == 7 ? &walk : &stand);
    EXPECT_EQ(streamer->GetEntryCount(), CMotionStreamer::kCapacity);  // a ninth is refused
    streamer->Start();
    Frame();
    EXPECT_EQ(streamer->SkipToLast(), 7);
    streamer->SetSpeed(2.0f);
    Frame();
    EXPECT_EQ(player->IsPlaying(&walk), 1);
    EXPECT_EQ(player->GetTrackPlaySpeed(0), 2.0f);
}

TEST_F(MotionStreamerTest, DebugPrintWritesOneLineEveryEightPixels) {
    const MotionRequest stand = Request(kStand), walk = Request(kWalk);
    streamer->Append(&stand);
    streamer->Append(&walk);
    int32_t x = 16, y = 100;
    streamer->DebugPrint(x, y);
    EXPECT_EQ(x, 16);
    EXPECT_EQ(y, 100 + 6 * 8);  // empty, name, m_Count, m_PlayFlag, two entries
    EXPECT_EQ(streamer->GetEntry(1)->number, kWalk);
    EXPECT_EQ(streamer->GetEntry(1)->bank, kBodyBank);
}

}  // namespace
