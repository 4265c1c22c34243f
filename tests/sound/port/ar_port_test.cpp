// Ports with their requests and ramps, the port map and the command queue.
#include <gtest/gtest.h>

#include <vector>

#include "sound/port/ar_platform_voice.h"
#include "sound/port/ar_port.h"
#include "sound/port/ar_port_map.h"
#include "sound/port/ar_system.h"
#include "tests/sound/port/ar_test_layer.h"
#include "tests/support/debug_capture.h"

namespace {

// Records what the ports ask of the platform voices.
struct VoiceLog {
    struct Call {
        char what;  // 'P' play, 'S' stop, 'V' volume, 'N' pan, 'F' frequency
        int32_t voice;
        int32_t a, b, c, d;
    };
    std::vector<Call> calls;
    bool playing = true;
    bool succeed = true;

    const Call* Last(char what) const {
        for (auto it = calls.rbegin(); it != calls.rend(); ++it)
            if (it->what == what) return &*it;
        return nullptr;
    }
    size_t Count(char what) const {
        size_t n = 0;
        for (const Call& c : calls) n += c.what == what ? 1 : 0;
        return n;
    }
};

VoiceLog* g_log = nullptr;

const ArPlatformVoice kRecording = {
    [](int32_t v, int32_t option, int32_t, int32_t volume, int32_t frequency, int32_t pan) {
        g_log->calls.push_back({'P', v, option, volume, frequency, pan});
        return g_log->succeed;
    },
    [](int32_t v) {
        g_log->calls.push_back({'S', v, 0, 0, 0, 0});
        return g_log->succeed;
    },
    [](int32_t) { return g_log->playing; },
    [](int32_t v, int32_t x) {
        g_log->calls.push_back({'V', v, x, 0, 0, 0});
        return true;
    },
    [](int32_t v, int32_t x) {
        g_log->calls.push_back({'N', v, x, 0, 0, 0});
        return true;
    },
    [](int32_t v, int32_t x) {
        g_log->calls.push_back({'F', v, x, 0, 0, 0});
        return true;
    },
};

class Ports : public ::testing::Test {
protected:
    void SetUp() override {
        g_log = &log;
        ArPlatformVoiceInstall(&kRecording);
    }
    void TearDown() override {
        ArPlatformVoiceInstall(nullptr);
        g_log = nullptr;
    }
    VoiceLog log;
    ArVoiceTables voices;
};

}  // namespace

TEST_F(Ports, StartPlaysWithPanPitchAndVolume) {
    ArPort port(0, &voices);
    voices.platformVoice[3] = 30;
    ASSERT_NE(port.RequestPlay(3, 24000, 0x05, 127, 64, 0), nullptr);
    EXPECT_EQ(port.RequestPlay(3, 24000, 0, 127, 64, 0), nullptr);  // voice taken
    EXPECT_EQ(voices.state[3], AR_VOICE_START);
    port.Server(1.0f);
    const VoiceLog::Call* play = log.Last('P');
    ASSERT_NE(play, nullptr);
    EXPECT_EQ(play->voice, 30);
    EXPECT_EQ(play->a, int32_t(0xFFFFFF05));
    EXPECT_EQ(play->b, 127);    // sqrt(127 / 127) x 127
    EXPECT_EQ(play->c, 24000);  // pitch 0: the base rate, also for a centred pan
    EXPECT_EQ(play->d, 0);      // pan byte 64: centred
    EXPECT_EQ(voices.state[3], AR_VOICE_PLAYING);

    // Pan byte 0 is hard left; volume 32 gives sqrt(32 / 127) x 127.
    ASSERT_NE(port.RequestPlay(4, 22050, 0, 32, 0, 1200), nullptr);
    port.Server(1.0f);
    play = log.Last('P');
    EXPECT_EQ(play->b, 63);
    EXPECT_EQ(play->c, 44100);
    EXPECT_EQ(play->d, -10000);
}

TEST_F(Ports, PitchRampEndsAtTheOctave) {
    ArPort port(0, &voices);
    ArPlayRequest* r = port.RequestPlay(0, 24000, 0, 127, 64, 0);
    port.Server(1.0f);  // start
    r->pitchRamp = ArRamp{true, 0.0f, 1200.0f, 10.0f, 0.0f};
    std::vector<int32_t> frequencies;
    for (int i = 0; i < 12; ++i) {
        port.Server(1.0f);
        frequencies.push_back(log.Last('F')->a);
    }
    EXPECT_EQ(frequencies[9], 48000);
    EXPECT_FALSE(r->pitchRamp.active);
    EXPECT_LT(frequencies[0], frequencies[1]);
    EXPECT_EQ(ArPitchToFrequency(24000, 600.0f), 33941);  // 24000 x sqrt(2)

    // A pan ramp scales by 10000, a volume ramp by the port volume and sqrt(volume byte).
    port.SetVolume(0.5f);
    r->panRamp = ArRamp{true, -1.0f, 1.0f, 4.0f, 0.0f};
    r->volumeRamp = ArRamp{true, 0.0f, 1.0f, 2.0f, 0.0f};
    port.Server(1.0f);
    EXPECT_EQ(log.Last('N')->a, -5000);
    EXPECT_EQ(log.Last('V')->a, 31);  // 0.5 x 0.5 x 1 x 127
    port.Server(0.5f);  // half a step
    EXPECT_EQ(log.Last('N')->a, -2500);
}

TEST_F(Ports, RequestsEndAndStop) {
    ArPort port(0, &voices);
    port.RequestPlay(1, 24000, 0, 127, 64, 0);
    port.RequestPlay(2, 24000, 0, 127, 64, 0);
    port.Server(1.0f);
    EXPECT_EQ(port.RequestCount(), 2);

    // Voice 1 ends by itself; a busy voice is left alone.
    log.playing = false;
    voices.busy[2] = 1;
    port.Server(1.0f);
    EXPECT_EQ(voices.state[1], AR_VOICE_IDLE);
    EXPECT_EQ(voices.state[2], AR_VOICE_PLAYING);
    port.Server(1.0f);  // the idle request is removed
    EXPECT_EQ(port.RequestCount(), 1);
    EXPECT_EQ(voices.owner[1], nullptr);

    // A stop that fails is reported and retried.
    port.RequestStop(2);
    log.succeed = false;
    DebugCapture capture;
    port.Server(1.0f);
    EXPECT_TRUE(capture.Contains("[Ar][PortStop] Cannot Stop."));
    EXPECT_EQ(port.RequestCount(), 1);
    log.succeed = true;
    port.Server(1.0f);
    EXPECT_EQ(port.RequestCount(), 0);
    EXPECT_EQ(voices.owner[2], nullptr);

    // A failed play stays requested.
    log.succeed = false;
    port.RequestPlay(5, 24000, 0, 127, 64, 0);
    port.Server(1.0f);
    EXPECT_TRUE(capture.Contains("[Ar][PortPlay] Cannot Play."));
    EXPECT_EQ(voices.state[5], AR_VOICE_START);
    // It is retried the next pass, and a failure there is said again.
    capture.Clear();
    port.Server(1.0f);
    EXPECT_TRUE(capture.Contains("[Ar][PortPlay] Cannot Play."));
    EXPECT_EQ(voices.state[5], AR_VOICE_START);

    // A disabled port does nothing.
    log.calls.clear();
    port.SetDisabled(true);
    port.Server(1.0f);
    EXPECT_TRUE(log.calls.empty());
    EXPECT_EQ(port.OneShotPlayPrepare(), 0);
    EXPECT_TRUE(capture.Contains("ArPort::OneShotPlayPrepare() is not support yet..."));
}

TEST_F(Ports, VolumeReapplyReachesEveryRequestOfThePass) {
    ArPort port(0, &voices);
    port.RequestPlay(0, 24000, 0, 127, 64, 0);
    port.RequestPlay(1, 24000, 0, 51, 64, 0);
    port.RequestPlay(2, 24000, 0, 127, 64, 0);
    port.Server(1.0f);
    port.Server(1.0f);  // the start ramps end
    voices.state[2] = AR_VOICE_START;  // not yet playing: not re-applied
    port.SetVolume(0.5f);
    port.RequestVolumeReapply();
    log.calls.clear();
    port.Server(1.0f);
    ASSERT_EQ(log.Count('V'), 2u);
    EXPECT_EQ(log.calls[0].voice, 0);
    EXPECT_EQ(log.calls[0].a, 63);  // 127 / 127 x 0.5 x 127
    EXPECT_EQ(log.calls[1].voice, 1);
    EXPECT_EQ(log.calls[1].a, 25);  // 51 / 127 x 0.5 x 127
    EXPECT_EQ(port.Flags() & ArPort::kReapplyVolume, 0u);
}

TEST(ArPortMap, SetRules) {
    ArPortMap map(4, 3, 2);
    struct Case {
        int32_t port, index;
        uint16_t group;
        bool ok;
    };
    const Case cases[] = {
        {0, 2, AR_GROUP_SE_PORT, true},   {1, 1, AR_GROUP_ADX, true},
        {2, 3, AR_GROUP_SE_PORT, false},  // beyond the SE ports
        {2, 2, AR_GROUP_ADX, false},      // beyond the handles
        {2, 0, AR_GROUP_EMPTY, false},    // a group without members
        {2, 0, 3, false},                 // no such group
        {4, 0, AR_GROUP_SE_PORT, false},  // beyond the map
        {-1, 0, AR_GROUP_SE_PORT, false}, {3, -1, AR_GROUP_SE_PORT, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(map.Set(c.port, c.index, c.group), c.ok) << c.port << "," << c.index << "," << c.group;
    }
    EXPECT_EQ(map.IndexOf(0), 2);
    EXPECT_EQ(map.GroupOf(1), AR_GROUP_ADX);
    EXPECT_EQ(map.IndexOf(2), -1);
    EXPECT_EQ(map.GroupOf(2), -1);
    EXPECT_EQ(map.IndexOf(9), -1);
}

TEST(ArCommands, QueueRingAndDrain) {
    ArTestLayer layer(0, 0);
    ArCommandQueue* queue = ArGetCommandQueue();
    ASSERT_NE(queue, nullptr);
    EXPECT_EQ(ArPushCommand(nullptr), AR_ERR_PARAMETER);
    EXPECT_EQ(queue->Pop().command, 0);  // empty: an all-zero packet
    uint8_t data[80];
    for (int i = 0; i < 80; ++i) data[i] = uint8_t(i);
    for (int i = 0; i < kArQueueCapacity; ++i) {
        ArCommandPacket p;
        p.command = int16_t(i == 5 ? -1 : i);
        p.data[0] = uint8_t(i);
        ASSERT_EQ(ArPushCommand(&p), 0) << i;
    }
    ArCommandPacket extra;
    extra.command = 1;
    EXPECT_EQ(ArPushCommand(&extra), AR_ERR_QUEUE_FULL);  // the 321st
    EXPECT_FALSE(queue->Push(1, 2, 80, data));

    // Back to 200 queued; the drain keeps 128 and skips command -1.
    for (int i = 0; i < kArQueueCapacity - 200; ++i) queue->Pop();
    for (int i = 0; i < 200; ++i) queue->Pop();
    ASSERT_EQ(queue->Count(), 0);
    for (int i = 0; i < 200; ++i) {
        if (i == 3) {
            ASSERT_TRUE(queue->Push(-1, 0, 0, nullptr));
        } else {
            ASSERT_TRUE(queue->Push(int16_t(i), uint8_t(i), 80, data));
        }
    }
    DebugCapture capture(3);
    EXPECT_EQ(ArDrainCommands(), 1);
    EXPECT_TRUE(capture.Contains("[Ar] disable command packet. sec_ct = 3, pri_ct = 3\n"));
    EXPECT_EQ(ArDrainedCount(), 128);
    EXPECT_EQ(ArDrainedPacket(2)->command, 2);
    EXPECT_EQ(ArDrainedPacket(3)->command, 4);
    EXPECT_EQ(ArDrainedPacket(3)->size, 80);
    EXPECT_EQ(ArDrainedPacket(3)->data[59], 59);  // 60 bytes copied
    EXPECT_EQ(ArDrainedPacket(128), nullptr);
    EXPECT_EQ(queue->Count(), 200 - 129);  // the rest waits for the next drain
    EXPECT_EQ(ArDrainCommands(), 1);
    EXPECT_EQ(ArDrainedCount(), 200 - 129);
    EXPECT_EQ(ArDrainCommands(), 0);  // empty

    queue->Push(1, 0, 0, nullptr);
    queue->Reset();
    EXPECT_EQ(queue->Count(), 0);
    EXPECT_EQ(queue->Pop().command, 0);
}

// The default platform voices do nothing and report success: a port's play
// starts at once and the voice reports that it plays, so the request stays.
TEST(ArPlatformVoiceDefault, EveryOperationSucceedsAndAVoicePlays) {
    ArPlatformVoiceInstall(nullptr);
    const ArPlatformVoice& platform = ArPlatformVoiceCurrent();
    EXPECT_TRUE(platform.play(3, -1, 0, 127, 24000, 0));
    EXPECT_TRUE(platform.isPlaying(3));
    EXPECT_TRUE(platform.setVolume(3, 64));
    EXPECT_TRUE(platform.setPan(3, -10000));
    EXPECT_TRUE(platform.setFrequency(3, 48000));
    EXPECT_TRUE(platform.stop(3));
    EXPECT_TRUE(platform.isPlaying(3)) << "it still says it plays";

    DebugCapture capture;
    ArVoiceTables voices;
    ArPort port(0, &voices);
    port.RequestPlay(3, 24000, 0, 127, 64, 0);
    for (int pass = 0; pass < 5; ++pass) port.Server(1.0f);
    EXPECT_EQ(voices.state[3], AR_VOICE_PLAYING);
    EXPECT_EQ(port.RequestCount(), 1);
    EXPECT_EQ(capture.Text(), "");
    port.RequestStop(3);
    port.Server(1.0f);
    EXPECT_EQ(voices.state[3], AR_VOICE_IDLE);
    EXPECT_EQ(port.RequestCount(), 0);
}
