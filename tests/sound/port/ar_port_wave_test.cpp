// The ports' sound effects heard through OpenAL Soft's wave-file device:
// the sample SE package set in the layer, its entries given to voices by the
// voice table and played by two ports, each found at its moment by its own
// tone; a voice stopped while it sounds fades out. Each case runs in a child
// process (OpenAL Soft reads its settings once) for a second or two of real
// time; the moments are measured, so a loaded machine only moves them.
#include <gtest/gtest.h>
#include <time.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "framework/file/adx_system.h"
#include "platform/sound_middleware/adx_stream_system.h"
#include "sound/port/ar_port.h"
#include "sound/port/ar_se_packages.h"
#include "sound/port/ar_system.h"
#include "tests/support/wave_device.h"
#include "tools/formats/sample_se_package.h"
#include "tools/formats/se_package_writer.h"

namespace {

using PortClock = std::chrono::steady_clock;

// What the child played, in seconds since the layer began to start; the
// device opened (and its file began) within `opening` of that.
struct PortMoments {
    double opening = 0;
    double first = 0, second = 0, stop = 0, end = 0;
};

double PortSince(PortClock::time_point start) {
    return std::chrono::duration<double>(PortClock::now() - start).count();
}

// Runs the layer's server every 5 ms for about `ms` milliseconds.
void PortServe(long ms) {
    for (long t = 0; t < ms; t += 5) {
        const timespec pause{0, 5 * 1000 * 1000};
        nanosleep(&pause, nullptr);
        ArServer();
    }
}

bool PortLayerUp() {
    const ArInitSettings settings{0, ArVoiceTables::kVoices};
    if (ArInit(&settings) != 1) return false;
    PlAdxSystemConfig config{};
    config.maxHandles = 16;
    if (PlAdxSystemInit(&config, 0) != 1) return false;
    AdxStreamSystemInit();
    const ArSetupConfig setup{2, 0};
    return ArSystemSetup(&setup) == 0 && AdxStreamSystemHasDevice();
}

void PortLayerDown() {
    ArFinish();
    PlAdxSystemFinish();
    ArRelease();
    AdxStreamSystemFinish();
}

// Gives a voice to the package's entry and has the port play it at the
// sound's own rate, full volume, centred.
bool PortPlayEntry(int32_t port, uint16_t slot, uint16_t key, uint32_t serial, uint32_t rate) {
    ArSeVoiceRequest request{-1, serial, slot, key};
    ArGetSePackages()->AllocateVoice(&request);
    if (request.voice < 0) return false;
    return ArGetPort(port)->RequestPlay(request.voice, int32_t(rate), 0, 127, 64, 0) != nullptr;
}

// Child: two entries of the sample package on two ports, one after the other.
int PortsPlayTheSamplePackage(const std::string& moments) {
    const PortClock::time_point start = PortClock::now();
    PortMoments m;
    if (!PortLayerUp()) return 2;
    m.opening = PortSince(start);
    const std::vector<uint8_t> package = SampleSePackage();
    if (ArGetSePackages()->Set(package.data(), package.size()) == 0) return 3;
    PortServe(300);
    m.first = PortSince(start);
    if (!PortPlayEntry(0, SAMPLE_SE_SLOT, 0, 1, SAMPLE_SE_RATE)) return 4;
    PortServe(500);
    m.second = PortSince(start);
    if (!PortPlayEntry(1, SAMPLE_SE_SLOT, 7, 2, SAMPLE_SE_RATE)) return 5;
    PortServe(500);
    // Both ended by themselves: their requests are gone.
    if (ArGetPort(0)->RequestCount() != 0 || ArGetPort(1)->RequestCount() != 0) return 6;
    m.end = PortSince(start);
    PortLayerDown();
    std::ofstream out(moments, std::ios::binary);
    out.write(reinterpret_cast<const char*>(&m), sizeof(m));
    return out.flush() ? 0 : 7;
}

// A level held at a quarter of full scale for a second, rising over 5 ms:
// cut off, it would step by a quarter of full scale.
std::vector<uint8_t> HeldLevelPackage() {
    SePackageSlotSpec slot;
    slot.id = 2;
    SePackageEntrySpec entry;
    entry.key = 1;
    entry.word = 0x40u << 24;
    entry.sampleRate = 24000;
    entry.samples.assign(24000, 8192);
    for (int i = 0; i < 120; ++i) entry.samples[size_t(i)] = int16_t(8192 * i / 120);
    slot.entries.push_back(std::move(entry));
    SePackageWriter writer("held");
    writer.AddSlot(std::move(slot));
    return writer.Build();
}

// Child: the held level stopped partway, then a moment of nothing.
int PortStopsPartway(const std::string&) {
    if (!PortLayerUp()) return 2;
    const std::vector<uint8_t> package = HeldLevelPackage();
    if (ArGetSePackages()->Set(package.data(), package.size()) == 0) return 3;
    PortServe(100);
    if (!PortPlayEntry(0, 2, 1, 1, 24000)) return 4;
    PortServe(300);
    ArGetPort(0)->RequestStop(ArGetPort(0)->FirstRequest()->voice);
    PortServe(300);
    if (ArGetPort(0)->RequestCount() != 0) return 5;
    PortLayerDown();
    return 0;
}

// Heard: the tone is there within 0.6 s of its moment (output latency).
constexpr double kPortHeard = 0.04;
constexpr double kPortLatency = 0.6;

class PlayerHears : public ::testing::Test {
protected:
    void SetUp() override { GTEST_FLAG_SET(death_test_style, "threadsafe"); }
    // Runs the child on the wave device; the recording. The child runs the
    // test anew (threadsafe death test): the paths are shared ones.
    void Record(const char* name, int (*child)(const std::string&), WaveSamples* w) {
        const std::string wav = SharedTestPath(std::string(name) + ".wav");
        const std::string moments = m_moments = SharedTestPath(std::string(name) + ".moments");
        EXPECT_EXIT(
            {
                UseWaveDevice(wav);
                std::exit(child(moments));
            },
            ::testing::ExitedWithCode(0), "");
        ASSERT_TRUE(ReadWaveFile(wav, w));
        std::remove(wav.c_str());
    }
    std::string m_moments;
};

}  // namespace

TEST_F(PlayerHears, PortsPlayTheirPackagesEntriesAtTheirMoments) {
    WaveSamples w;
    ASSERT_NO_FATAL_FAILURE(Record("player_hears_ports", PortsPlayTheSamplePackage, &w));
    PortMoments m;
    {
        std::ifstream in(m_moments, std::ios::binary);
        ASSERT_TRUE(in.read(reinterpret_cast<char*>(&m), sizeof(m)));
    }
    std::remove(m_moments.c_str());
    // The file began when the device opened.
    ASSERT_GE(double(w.samples.size()) / w.rate, m.end - m.opening - 0.3);
    struct Event {
        const char* what;
        uint16_t key;
        double at;
    } events[] = {{"entry 0 on port 0", 0, m.first}, {"entry 7 on port 1", 7, m.second}};
    for (const Event& e : events) {
        const double frequency = SampleSeFrequency(e.key);
        const double heard = LoudestTone(w, frequency, e.at - m.opening, e.at + kPortLatency);
        EXPECT_GT(heard, kPortHeard) << e.what;
        EXPECT_LT(LoudestTone(w, frequency, 0.0, e.at - m.opening), heard / 4.0) << e.what << " before its moment";
    }
    // The other entries never sounded.
    EXPECT_LT(LoudestTone(w, SampleSeFrequency(3), 0.0, m.end), kPortHeard / 4.0);
}

// A voice stopped while it sounds fades out: no sample steps by more than
// 1 % of full scale (a cut would step by a quarter).
TEST_F(PlayerHears, APortVoiceStoppedPartwayDoesNotClick) {
    WaveSamples w;
    ASSERT_NO_FATAL_FAILURE(Record("player_hears_port_stop", PortStopsPartway, &w));
    const WaveShape shape = WaveShapeOf(w);
    ASSERT_GT(shape.peak, 0.2f) << "the held level was not heard";
    EXPECT_LT(double(shape.last) / w.rate, double(w.samples.size()) / w.rate - 0.2) << "it did not stop";
    EXPECT_LE(shape.step, 0.01f);
}
