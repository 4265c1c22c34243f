/*
 * Turns a channel number into a sensor file name, reads the first line of that file and converts
 * the number found. Each reading opens and closes its file anew, so no state is kept between
 * calls, and the output is written only on success.
 */
#include "board/device/am_hm.h"

#include <cstdio>
#include <cstdlib>

#include "platform/hw_monitor.h"

namespace {

// One decimal integer from the first line (at most 64 characters) of the file.
int ReadValue(const char* file, int32_t* value) {
    char path[96];
    std::snprintf(path, sizeof path, "/sys/bus/i2c/devices/0-002e/%s", file);
    FILE* f = PlatformHwMonitorOpen(path);
    if (f == nullptr) return -3;
    char line[65];
    bool ok = std::fgets(line, sizeof line, f) != nullptr;
    std::fclose(f);
    if (!ok) return -3;
    char* end = nullptr;
    long v = std::strtol(line, &end, 10);
    // An end equal to line means no digits were found; the range check keeps the cast to 32 bits
    // exact.
    if (end == line || v < INT32_MIN || v > INT32_MAX) return -3;
    *value = int32_t(v);
    return 0;
}

}  // namespace

int amHmInit() { return 0; }
int amHmExit() { return 0; }

int amHmGetVoltage(int channel, float* volts) {
    if (channel < 0 || channel > 4 || volts == nullptr) return -2;
    char name[16];
    std::snprintf(name, sizeof name, "in%d_input", channel);
    int32_t raw;
    int r = ReadValue(name, &raw);
    // The kernel reports millivolts: 3300 becomes 3.3.
    if (r == 0) *volts = float(raw) / 1000.0f;
    return r;
}

int amHmGetFan(int channel, int32_t* rpm) {
    if (channel < 5 || channel > 8 || rpm == nullptr) return -2;
    char name[16];
    // Channel 5 maps to fan1_input, channel 8 to fan4_input.
    std::snprintf(name, sizeof name, "fan%d_input", channel - 4);
    return ReadValue(name, rpm);
}

int amHmGetTemperature(int channel, float* celsius) {
    if (channel < 9 || channel > 11 || celsius == nullptr) return -2;
    char name[16];
    std::snprintf(name, sizeof name, "temp%d_input", channel - 8);
    int32_t raw;
    int r = ReadValue(name, &raw);
    // The file holds thousandths of a degree: 42500 becomes 42.5.
    if (r == 0) *celsius = float(raw) / 1000.0f;
    return r;
}
