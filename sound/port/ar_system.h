// The audio-port layer: start-up, set-up, per-frame server and shutdown,
// its queries and the host command side. Main thread only. Messages begin
// "[Ar]"; results are 0 or the negative codes below.
#pragma once

#include <cstdint>

#include "sound/port/ar_command_queue.h"

enum : int32_t {
    AR_ERR_NOT_SETUP = -0x20001,
    AR_ERR_SETUP_FAILED = -0x20002,
    AR_ERR_PARAMETER = -0x40004,
    AR_ERR_QUEUE_FULL = -0x10003,
    AR_ERR_NO_HANDLE = -0x80003,
    AR_ERR_NO_BANK_TABLE = -0x80006,
    AR_ERR_NO_MEMORY = -0x80008,
};

enum : int32_t {
    AR_FLAG_SETUP = 0x1,
    AR_FLAG_RUNNING = 0x4,
    AR_FLAG_FINISHING = 0x40,
    AR_FLAG_FAILURE = 0x100,
    AR_FLAG_RESUMED = 0x200,
    AR_FLAG_ADX = 0x400,
    AR_FLAG_REFUSE_COMMANDS = 0x800,
    AR_FLAG_HOST = 0x1000,
};

constexpr int32_t kArMaxAdxHandles = 19;
constexpr int32_t kArMaxPorts = 16;
constexpr int32_t kArQueueCapacity = 320;
constexpr int32_t kArMaxDrained = 128;

struct ArInitSettings {
    int32_t hostValue;
    int32_t stateCount;  // port state entries ArServer counts
};

struct ArSetupConfig {
    int32_t portCount;
    int32_t adxHandleCount;
};

class ArPort;
class ArPortMap;
class ArSeBankTable;
class ArList;
class ArSePackageHolder;
class ArAdxHandle;

int32_t ArInit(const ArInitSettings* settings);
// 0; -0x40004 for counts outside the tables (19 handles, 16 ports), refused
// before anything is made; -0x20002 for a null config, no host record or an
// object that could not be made.
int32_t ArSystemSetup(const ArSetupConfig* config);
int32_t ArServer();
int32_t ArFinish();
int32_t ArRelease();

int32_t ArGetStatus();
int32_t ArIsRunning();
int32_t ArGetFlags();
int32_t ArGetHostWord();
void ArPause();
void ArResume();
void ArSetPortMasterVolume(float volume);
float ArGetPortMasterVolume();
int32_t ArGetPortsPlaying();
void ArSetStep(float step);
float ArGetStep();
void ArSetDefaultVolumeBounds(int16_t loudest, int16_t quietest);

// Objects of the sound-effect side (null before set-up or after finish).
ArPort* ArGetPort(int32_t index);
ArPortMap* ArGetPortMap();
ArSeBankTable* ArGetSeBankTable();
ArList* ArGetList();
ArSePackageHolder* ArGetSePackages();
ArCommandQueue* ArGetCommandQueue();
// The handle at an index below the handle count, or null.
ArAdxHandle* ArGetAdxHandle(int32_t index);
int32_t ArGetAdxHandleCount();

// Queues a packet: 0, -0x40004 for null, -0x10003 when full (or no queue).
int32_t ArPushCommand(const ArCommandPacket* packet);
// Moves the queued packets (at most 128, skipping command -1) into the
// drained-command buffer: 1, or 0 when refused or empty.
int32_t ArDrainCommands();
int32_t ArDrainedCount();
const ArCommandPacket* ArDrainedPacket(int32_t index);
