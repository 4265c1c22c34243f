// ADX stream players of the stand-in, on streams of our encoder in memory
// and in a generated AFS archive. The stream thread serves them; the tests
// poll the status with a time limit.
#include <gtest/gtest.h>

#include <time.h>

#include <memory>
#include <string>
#include <vector>

#include "framework/file/afs_reader.h"
#include "platform/sound_middleware/adx_stream_player.h"
#include "platform/sound_middleware/adx_stream_system.h"
#include "tests/support/debug_capture.h"
#include "tests/support/temp_dir.h"
#include "tools/formats/adx_encoder.h"
#include "tools/formats/afs_writer.h"

namespace {

// A 440 Hz tone at 48 kHz. With loop set the loop covers the whole stream, from frame 0 to its
// end, so each pass plays every frame.
std::vector<uint8_t> Stream(size_t frames, uint8_t channels, bool loop = false) {
    const std::vector<int16_t> pcm = AdxTestSine(440.0, 8000.0, 48000, frames, channels);
    AdxEncodeOptions o;
    o.channels = channels;
    o.loop = loop;
    o.loopStart = 0;
    o.loopEnd = uint32_t(frames);
    return AdxEncode(pcm.data(), frames, o);
}

// Sleeps 2 ms between two looks at the status, which leaves the stream thread time to work.
void Pause() {
    timespec t{0, 2 * 1000 * 1000};
    nanosleep(&t, nullptr);
}

// Waits (at most 3 s) until the player's status is one of the two given.
int32_t WaitFor(ADXT p, int32_t a, int32_t b) {
    // 1500 rounds of 2 ms make up the 3 s.
    for (int i = 0; i < 1500; ++i) {
        const int32_t s = adxt_GetStat(p);
        if (s == a || s == b) return s;
        Pause();
    }
    // After the time limit the last status is returned, so the caller's comparison fails with the
    // real value and the test does not hang.
    return adxt_GetStat(p);
}

// Sets up the stream system and one player of up to two channels for each test. The player lives
// in the work memory, so that memory has to outlast it: TearDown destroys the player, then ends
// the system, and the member is freed after both.
class StreamPlayers : public ::testing::Test {
protected:
    void SetUp() override {
        AdxStreamSystemInit();
        work.reset(new uint8_t[kWork]);
        player = adxt_Create(2, work.get(), kWork);
        ASSERT_NE(player, nullptr);
    }
    void TearDown() override {
        adxt_Destroy(player);
        AdxStreamSystemFinish();
    }
    static constexpr int32_t kWork = 256 * 1024;
    std::unique_ptr<uint8_t[]> work;
    ADXT player = nullptr;
};

}  // namespace

TEST_F(StreamPlayers, MemoryStreamPlaysToItsEnd) {
    const std::vector<uint8_t> adx = Stream(4800, 2);
    EXPECT_EQ(adxt_GetStat(player), ADXT_STAT_STOP);
    // The call gets no size, so the player has to find the end from the stream itself.
    adxt_StartMem(player, adx.data());
    // Waiting for the error status too lets a failed play end the wait at once instead of using up
    // the time limit.
    EXPECT_EQ(WaitFor(player, ADXT_STAT_PLAYEND, ADXT_STAT_ERROR), ADXT_STAT_PLAYEND);
    EXPECT_EQ(adxt_GetErrCode(player), ADXT_ERR_OK);
    // Samples are counted per channel: 4800 for this stereo stream, not 9600.
    EXPECT_EQ(adxt_GetDecSmpl(player), 4800);
}

TEST_F(StreamPlayers, ArchiveFilesPlayThroughTheReader) {
    TempDir dir;
    AfsWriter w;
    w.AddFile(Stream(3000, 1));
    w.AddFile(Stream(9000, 2));  // several sectors
    ASSERT_TRUE(w.WriteFile(dir.File("voice.afs")));
    std::vector<uint8_t> info(AfsPartitionInfoSize(2, false));
    AfsPartitionLoadRequest request;
    request.ptid = 3;
    // The request holds only a pointer to the name, so the path needs a variable that lives until
    // the load is done.
    const std::string path = dir.File("voice.afs");
    request.name = path.c_str();
    request.info = info.data();
    request.infoBytes = uint32_t(info.size());
    ASSERT_EQ(AfsPartitionLoadWait(request), 0);

    adxt_SetReloadSct(player, 2);
    adxt_StartAfs(player, 3, 1);
    EXPECT_EQ(WaitFor(player, ADXT_STAT_PLAYEND, ADXT_STAT_ERROR), ADXT_STAT_PLAYEND);
    // 9000 frames show that file 1 was played; file 0 has 3000.
    EXPECT_EQ(adxt_GetDecSmpl(player), 9000);

    // Entries play one after another.
    adxt_EntryAfs(player, 3, 0);
    adxt_EntryAfs(player, 3, 0);
    EXPECT_EQ(adxt_GetNumFiles(player), 2);
    adxt_StartSeamless(player);
    EXPECT_EQ(WaitFor(player, ADXT_STAT_PLAYEND, ADXT_STAT_ERROR), ADXT_STAT_PLAYEND);
    // The count runs on across both entries, but starts anew with the play: 6000, without the 9000
    // from before.
    EXPECT_EQ(adxt_GetDecSmpl(player), 2 * 3000);

    // A file number outside the partition.
    DebugCapture capture;
    adxt_StartAfs(player, 3, 7);
    // The bad file number is refused within the call, so the status is read without waiting.
    EXPECT_EQ(adxt_GetStat(player), ADXT_STAT_ERROR);
    EXPECT_EQ(adxt_GetErrCode(player), ADXT_ERR_FILE);
    // Released while the info memory and the archive's folder still exist; both go at the end of
    // this test.
    AfsPartitionRelease(3);
}

TEST_F(StreamPlayers, LoopingStreamsLoopUntilStopped) {
    const std::vector<uint8_t> looped = Stream(960, 1, true);
    adxt_StartMem(player, looped.data());
    for (int i = 0; i < 1500 && adxt_GetLpCnt(player) < 3; ++i) Pause();
    // The thread goes on looping between the last poll and this check, so the count may already be
    // above 3.
    EXPECT_GE(adxt_GetLpCnt(player), 3);
    EXPECT_NE(adxt_GetStat(player), ADXT_STAT_PLAYEND);
    adxt_Stop(player);
    EXPECT_EQ(adxt_GetStat(player), ADXT_STAT_STOP);

    // With the loop flag cleared the stream's loop is not played.
    adxt_SetLpFlg(player, 0);
    adxt_StartMem(player, looped.data());
    EXPECT_EQ(WaitFor(player, ADXT_STAT_PLAYEND, ADXT_STAT_ERROR), ADXT_STAT_PLAYEND)
        << adxt_GetDecSmpl(player);
    // Starting again also set the count back, as it had reached at least 3 before.
    EXPECT_EQ(adxt_GetLpCnt(player), 0);
}

TEST_F(StreamPlayers, RefusedStreamSetsAnError) {
    std::vector<uint8_t> bad = Stream(960, 1);
    bad[6] = 0;  // bits per sample
    DebugCapture capture;
    adxt_StartMem(player, bad.data());
    // Here the header is judged after the start, so the test waits for the status; the archive
    // error below is there when the call returns.
    EXPECT_EQ(WaitFor(player, ADXT_STAT_ERROR, ADXT_STAT_PLAYEND), ADXT_STAT_ERROR);
    EXPECT_EQ(adxt_GetErrCode(player), ADXT_ERR_FORMAT);
    EXPECT_TRUE(capture.Contains("bits per sample"));
    adxt_StartMemIdx(player, bad.data(), 0);  // not an archive
    EXPECT_EQ(adxt_GetErrCode(player), ADXT_ERR_FILE);
}

TEST_F(StreamPlayers, SettingsAreClampedAndKept) {
    adxt_SetOutVol(player, -2000);
    // Volume is held to the range -960 to 0: too low a value becomes -960, and a positive one
    // becomes 0.
    EXPECT_EQ(adxt_GetOutVol(player), -960);
    adxt_SetOutVol(player, 5);
    EXPECT_EQ(adxt_GetOutVol(player), 0);
    adxt_SetOutPan(player, 0, -40);
    EXPECT_EQ(adxt_GetOutPan(player, 0), -15);
    adxt_SetOutPan(player, 1, ADXT_PAN_AUTO);
    // The automatic setting is kept as it is and not pulled into the pan range.
    EXPECT_EQ(adxt_GetOutPan(player, 1), ADXT_PAN_AUTO);
    adxt_Pause(player, 1);
    EXPECT_EQ(adxt_GetStatPause(player), 1);
    adxt_Pause(player, 0);
    EXPECT_EQ(adxt_GetStatPause(player), 0);
    EXPECT_EQ(adxt_Create(2, work.get(), 100), nullptr);
    EXPECT_EQ(adxt_GetStat(nullptr), ADXT_STAT_STOP);
}
