// The board's hardware monitor (amHm): voltages, fans and temperatures from
// the kernel's sensor files. Readings: 0; -2 for a channel outside the
// function's range or a null output; -3 when the file cannot be opened or parsed.
#pragma once

#include <cstdint>

int amHmInit();
int amHmExit();
// Channels 0 to 4 (in0 to in4), volts.
int amHmGetVoltage(int channel, float* volts);
// Channels 5 to 8 (fan1 to fan4), revolutions per minute.
int amHmGetFan(int channel, int32_t* rpm);
// Channels 9 to 11 (temp1 to temp3), degrees Celsius.
int amHmGetTemperature(int channel, float* celsius);
