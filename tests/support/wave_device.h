// OpenAL Soft's wave-file device for tests of what is heard: the device is
// pointed at a mono 44.1 kHz file, which sox reads back.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

// A path in GAME_STATE_DIR (each test process has its own: see
// tests/support/process/own_state_dir.cpp; else in TestProcessDir) that a
// test and its child processes see.
std::string SharedTestPath(const std::string& name);
// Writes an OpenAL Soft configuration for the wave file beside it; its path.
std::string WriteWaveDeviceConf(const std::string& wav);
// Points OpenAL Soft at the wave file (call in the child before any OpenAL use).
void UseWaveDevice(const std::string& wav);

struct SoxStat {
    double frequency = 0;
    double amplitude = 0;
    double seconds = 0;
};

// Runs "sox <file> -n [trim <start> [<length>]] stat" (an argument vector)
// and reads its report; a length of 0 reads to the end.
bool ReadSoxStat(const std::string& wav, SoxStat* stat, double trimStart = -1, double trimLength = 0);

// Mono 16-bit samples of a wave file as fractions of full scale.
struct WaveSamples {
    std::vector<float> samples;
    double rate = 0;
    size_t dataOffset = 0;  // where the samples begin in the file
};

// Reads a mono 16-bit wave file by its chunks (OpenAL Soft's header is not
// 44 bytes); a file cut short keeps what it has.
bool ReadWaveFile(const std::string& path, WaveSamples* wave);
// The loudest sample, the largest step between two samples, and the last
// sample louder than 0.001 of full scale (where the sound ended). A dropout
// is a silent run of at least kWaveDropoutRun samples between sounds (a queue
// run dry on a loaded machine); the steps into and out of dropouts are
// counted apart from `step`. `endStep`: the largest step of the sound's last
// 10 ms and into the silence after it (a cut at the end lands there).
constexpr size_t kWaveDropoutRun = 32;
struct WaveShape {
    float peak = 0.0f;
    float step = 0.0f;
    size_t last = 0;
    int dropouts = 0;
    float dropoutStep = 0.0f;
    float endStep = 0.0f;
};
WaveShape WaveShapeOf(const WaveSamples& w);
// Amplitude of the frequency over `seconds` from `start` (Goertzel over a
// Hann window, so that a tone 30 Hz away hardly leaks in).
double ToneAmplitude(const WaveSamples& w, double frequency, double start, double seconds);
// The loudest the tone gets in 100 ms windows between two moments.
double LoudestTone(const WaveSamples& w, double frequency, double from, double to);

// Loads an AFS archive of `files` files as partition `ptid`, waiting for the
// load; `info` keeps the partition's information area. True when loaded.
bool LoadTestPartition(int32_t ptid, const std::string& archive, uint32_t files,
                       std::vector<uint8_t>* info);
