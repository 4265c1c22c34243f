// Start-up of the middleware's stream side, reference counted: the first
// start opens the OpenAL device and context (which the sound output uses too)
// and starts the stream thread that serves every ADX stream player under the
// kit lock; the last finish stops the thread and closes them. Without a
// device one warning is printed and everything stays silent.
#pragma once

#include <AL/alc.h>

#include <cstdint>

class AdxStreamPlayer;

// The device the next first start opens: by default OpenAL's default device
// with default context attributes; a test that renders the mix by its own
// clock sets an opener of a loopback device and that device's attributes
// (null: the default again).
struct AdxStreamDevice {
    ALCdevice* (*open)();
    const ALCint* attributes;
};
void AdxStreamSystemSetDevice(const AdxStreamDevice* device);

// Answers the new start count.
int32_t AdxStreamSystemInit();
void AdxStreamSystemFinish();
int32_t AdxStreamSystemInitCount();
// True while a device and context are open.
bool AdxStreamSystemHasDevice();

// Stream-side error callback (the installed function gets each message).
using AdxStreamErrorCallback = void (*)(void* object, const char* message);
void ADXT_SetCbErr(AdxStreamErrorCallback callback, void* object);
void AdxStreamNotifyError(const char* message);

// The output set-up entry: takes no arguments and does nothing here.
void ADXT_SetupOutput();

// Players register while they exist; the stream thread serves them.
// False when the table of players is full.
bool AdxStreamRegister(AdxStreamPlayer* player);
void AdxStreamUnregister(AdxStreamPlayer* player);
// One pass of the stream thread (tests run it by hand).
void AdxStreamServeAll();
