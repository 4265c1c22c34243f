// OpenAL Soft's wave-file device for tests of what is heard: the device is
// pointed at a mono 44.1 kHz file, which sox reads back.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

// A path under GAME_STATE_DIR (else /tmp) that a test and its child process see.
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

// Loads an AFS archive of `files` files as partition `ptid`, waiting for the
// load; `info` keeps the partition's information area. True when loaded.
bool LoadTestPartition(int32_t ptid, const std::string& archive, uint32_t files,
                       std::vector<uint8_t>* info);
