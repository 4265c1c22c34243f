// The board's hardware monitor: the kernel's sensor files under
// "/sys/bus/i2c/devices/0-002e/". They are read where this host has them;
// where it does not, the open fails and the reading is reported as absent.
#pragma once

#include <cstdio>
#include <string>

// Opens a sensor file for reading; null when it is absent.
FILE* PlatformHwMonitorOpen(const char* path);

// For tests: a directory put in front of every sensor path ("" for the real
// files).
void PlatformHwMonitorSetRoot(const std::string& root);
