// Music with its fade, spoken lines by voice id, and sound keys.
#include <climits>

#include "sound/manager/sound_key_track.h"
#include "sound/manager/voice_id_table.h"
#include "sound/port/ar_adx.h"
#include "sound/port/ar_system.h"
#include "board/backup/backup_mgr.h"
#include "sound/system/sound_system.h"
#include "tests/sound/manager/sound_manager_fixture.h"
#include "tools/formats/afs_writer.h"
#include "tools/formats/sound_key_writer.h"

namespace {

// "bgm+" holds the music archive (two 2-second files) and both voice
// archives (two short files each).
std::string WriteArchives(const TempDir& dir) {
    AfsWriter bgm;
    bgm.AddFile(SoundTestTone(440.0, 96000));
    bgm.AddFile(SoundTestTone(550.0, 96000));
    AfsWriter jp, en;
    // Both languages get the same two files, so file numbers 0 and 1 are valid in either archive.
    for (AfsWriter* w : {&jp, &en}) {
        w->AddFile(SoundTestTone(660.0, 4800));
        w->AddFile(SoundTestTone(770.0, 4800));
    }
    EXPECT_TRUE(bgm.WriteFile(dir.File("bgm.afs")));
    EXPECT_TRUE(jp.WriteFile(dir.File("voice_jp.afs")));
    EXPECT_TRUE(en.WriteFile(dir.File("voice_en.afs")));
    return dir.Path();
}

class SoundStreams : public SoundManagerTest {
protected:
    TempDir m_dir;
    // Must stay below m_dir: members are built in the order they are declared, and WriteArchives
    // needs the directory to exist already.
    SoundTestManager m_sound{WriteArchives(m_dir)};
};

// Not a plain query: each call first makes one ArServer pass and then reads the status. Statuses 0
// and 5 count as not running, any other value as running.
bool StreamRuns(int32_t handle) {
    ArServer();
    const int32_t status = ArAdxGetStatus(handle);
    return status != 0 && status != 5;
}

}  // namespace

TEST_F(SoundStreams, AFadeOf30AtStep1ReachesSilenceAfter30FramesAndTheMusicGoesOn) {
    SoundBgmPlay(1);
    SoundFrame();
    EXPECT_EQ(ArAdxGetRawVolume(0), 0);  // 0.97 of full volume
    SoundBgmFadeOut(0.0f);
    Frames(5);
    EXPECT_EQ(ArAdxGetRawVolume(0), 0);

    SoundBgmFadeOut(30.0f);
    // The fade advances one unit per frame, so after 29 of 30 frames the volume is still above the
    // -960 floor, and frame 30 must land on it. Checking both sides catches a fade that is one
    // frame off.
    Frames(29);
    EXPECT_GT(ArAdxGetRawVolume(0), -960);
    SoundFrame();
    EXPECT_EQ(ArAdxGetRawVolume(0), -960);
    Frames(3);
    EXPECT_EQ(ArAdxGetRawVolume(0), -960);
    EXPECT_TRUE(StreamRuns(0));
    int32_t file = -1;
    EXPECT_EQ(SoundGetCurrentBgm(&file), 1);
    EXPECT_EQ(file, 1);

    // A new piece cancels the fade and plays at the mix's volume.
    SoundBgmPlay(0);
    SoundFrame();
    EXPECT_EQ(ArAdxGetRawVolume(0), 0);
    EXPECT_EQ(SoundStateGet().fadeActive, 0);
}

TEST_F(SoundStreams, CurrentMusicAfterStopAllIsNone) {
    int32_t file = 7;
    EXPECT_EQ(SoundGetCurrentBgm(&file), 0);
    SoundBgmPlay(0);
    EXPECT_EQ(SoundGetCurrentBgm(&file), 1);
    EXPECT_EQ(file, 0);
    EXPECT_TRUE(StreamRuns(0));
    SoundStopAll();
    EXPECT_EQ(SoundGetCurrentBgm(&file), 0);
    EXPECT_FALSE(StreamRuns(0));
}

TEST_F(SoundStreams, DisablingMusicKeepsItsIdAndEnablingRestartsIt) {
    SoundBgmPlay(1);
    SoundSetBgmEnable(0);
    EXPECT_FALSE(StreamRuns(0));
    int32_t file = -1;
    EXPECT_EQ(SoundGetCurrentBgm(&file), 1);
    SoundSetBgmEnable(1);
    EXPECT_TRUE(StreamRuns(0));
}

TEST_F(SoundStreams, ALineIsPlayedByItsVoiceIdOnStream1) {
    SoundPlayVoiceById(0);
    EXPECT_FALSE(StreamRuns(1));
    SoundPlayVoiceById(100002);  // file 1
    EXPECT_TRUE(StreamRuns(1));
    SoundVoiceStreamStop();
    EXPECT_FALSE(StreamRuns(1));
    SoundSetVoiceEnable(0);
    // This id is valid and maps to file 0, so only the disabled voice setting can keep the stream
    // from starting.
    SoundPlayVoiceById(100001);
    EXPECT_FALSE(StreamRuns(1));
}

TEST_F(SoundStreams, TheVoiceArchiveFollowsTheRegionOnceTheBackupDataIsReady) {
    EXPECT_STREQ(SoundVoiceArchiveName(), "voice_jp.afs");
    Frames(3);
    EXPECT_EQ(SoundVoiceArchiveOpens(), 1);
    CBackupMgr::Create(640, 480);
    CBackupMgr::Load();  // without the board: ready, overseas region
    ASSERT_EQ(CBackupMgr::IsReady(), 1);
    SoundFrame();
    EXPECT_EQ(SoundVoiceArchiveOpens(), 2);
    EXPECT_STREQ(SoundVoiceArchiveName(), "voice_en.afs");
    // The switch must happen once: an archive reopened on each of these frames would bring the
    // count to 12.
    Frames(10);
    EXPECT_EQ(SoundVoiceArchiveOpens(), 2);
    SoundPlayVoiceById(100001);
    EXPECT_TRUE(StreamRuns(1));
    // CBackupMgr is reached through static calls, so it would otherwise stay ready for tests that
    // run later in the same process.
    CBackupMgr::Destroy();
}

TEST(SoundVoiceIds, EveryRowIsFoundAndNothingElse) {
    const SoundVoiceIdRow* rows = SoundVoiceIdTable();
    for (int32_t i = 0; i < kSoundVoiceIdRows; ++i) {
        ASSERT_EQ(SoundVoiceFileOfId(rows[i].id), rows[i].file) << rows[i].id;
        if (i > 0) {
            ASSERT_LT(rows[i - 1].id, rows[i].id);
        }
    }
    const std::pair<int32_t, int32_t> telling[] = {
        {100001, 0}, {100002, 1}, {110000, 82}, {980104, 1048}, {1010000, 69}, {1020005, 81},
        {100138, 66}, {940079, 953},
    };
    for (const auto& [id, file] : telling) EXPECT_EQ(SoundVoiceFileOfId(id), file) << id;
    // 100137 and 1020006 are direct neighbours of the known ids 100138 and 1020005, so a lookup
    // that settles for the nearest row fails here. The INT limits would expose a comparison done
    // by subtraction, which can overflow.
    for (int32_t id : {0, -1, 100000, 100137, 1020006, INT_MAX, INT_MIN}) {
        EXPECT_EQ(SoundVoiceFileOfId(id), -1) << id;
    }
}


TEST_F(SoundStreams, AKeyIsPlayedByTheStepThatStartsAtItsTime) {
    m_sound.LoadCommonSheet({kSoundCueBit | 10105});
    const std::vector<uint8_t> table =
        SoundKeyTableWrite({{2.0f, 0, 10105}, {2.0f, 7, 10105}, {3.0f, 1, 100001}});
    CSoundData data(table.data(), uint32_t(table.size()));
    EXPECT_EQ(SoundKeyTrack::SetTime(&data, 1.5f), 1);
    // This step covers 1.5 up to but not including 2.0, so the keys at 2.0 wait for the next step,
    // which starts exactly there.
    EXPECT_EQ(SoundKeyTrack::Step(&data, 0.5f), 1);
    EXPECT_EQ(Sounding(EffectPlayer()), 0);
    EXPECT_FLOAT_EQ(data.Time(), 2.0f);
    EXPECT_EQ(SoundKeyTrack::Step(&data, 0.5f), 1);
    EXPECT_EQ(Sounding(EffectPlayer()), 1);  // kind 7 is skipped
    EXPECT_FALSE(StreamRuns(1));
    // Covers 2.5 to 3.5, which holds the kind 1 key at 3.0. Its value is a voice id, so it starts
    // stream 1 instead of a cue.
    SoundKeyTrack::Step(&data, 1.0f);
    EXPECT_TRUE(StreamRuns(1));
}

TEST(SoundKeys, WithoutATableNothingMovesAndOnlyKeysInsideTheTableAreRead) {
    CSoundData none(nullptr, 64);
    EXPECT_EQ(SoundKeyTrack::Step(&none, 1.0f), 0);
    EXPECT_EQ(SoundKeyTrack::SetTime(&none, 5.0f), 0);
    EXPECT_EQ(none.Time(), 0.0f);

    // The table claims a million keys but holds two, so the count must be limited by the size: one
    // byte short leaves one whole key, and 16 bytes or less leave none.
    const std::vector<uint8_t> table = SoundKeyTableWrite({{0.0f, 0, 10105}, {1.0f, 0, 10106}}, 1000000);
    const struct {
        uint32_t size;
        uint32_t keys;
    } cases[] = {{uint32_t(table.size()), 2}, {uint32_t(table.size()) - 1, 1}, {16, 0}, {8, 0}, {4, 0}};
    for (const auto& c : cases) {
        CSoundData data(table.data(), c.size);
        EXPECT_EQ(data.KeyCount(), c.keys) << c.size;
        // Time moves even when no whole key fits, unlike the null table above, where a step
        // returns 0.
        EXPECT_EQ(SoundKeyTrack::Step(&data, 1.0f), 1);
        EXPECT_EQ(data.Time(), 1.0f);
    }
    const std::vector<uint8_t> negative = SoundKeyTableWrite({{0.0f, 0, 10105}}, -3);
    EXPECT_EQ(CSoundData(negative.data(), uint32_t(negative.size())).KeyCount(), 0u);
}
