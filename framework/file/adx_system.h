// The framework's layer over the sound kit's file machinery: start-up and
// shut-down with one configuration record, the budget of open kit file
// handles, the per-frame server pump, the kit's error printer and a timer.
#pragma once

#include <cstdint>

#include "framework/core/object.h"

class PlAdxPartition;

struct PlAdxSystemConfig {
    const char* textA;          // passed on, not used
    const char* rootDirectory;  // kit root directory, null: none
    uint32_t rofsFlag;          // read-only volume (not supported yet)
    uint32_t rofsValue;         // kept only while rofsFlag is set
    int32_t maxHandles;         // open kit file handles
    uint32_t word5;             // stored, not used
    uint32_t word6;             // stored, not used
    uint32_t word7;             // passed to the platform start-up, not used there
};

using PlAdxErrorCallback = void (*)(void* argument, const char* message);

// 0 for a null record, else 1; a second call prints "[ADX] Already
// initialize." and changes nothing.
int PlAdxSystemInit(const PlAdxSystemConfig* config, int threaded);
void PlAdxSystemFinish();
int PlAdxIsInitialized();
// Once per frame: updates every registered partition loader, newest first,
// then runs the kit's server pass once.
void PlAdxServerExecute();
// Runs the kit once: its server pass, then its wait function in threaded
// mode, else the idle call (the graphics library's user-hook-flag reset,
// which the library gives at its start-up).
void PlAdxRunKitOnce();
// The idle call of unthreaded mode; null: none.
void PlAdxSetIdleCall(void (*call)());

// Handle budget.
int32_t PlAdxGetMaxHandles();
void PlAdxAddFileHandle();
void PlAdxRemoveFileHandle();
int32_t PlAdxGetFileHandleCount();
void PlAdxSetReservedHandles(int32_t count);
int32_t PlAdxGetReservedHandles();

// Null installs the default, which prints "[ADX] %s" as a warning.
void PlAdxSetErrorCallback(PlAdxErrorCallback callback, void* argument);

const char* PlAdxGetRootDirectory();
const char* PlAdxGetTextA();
uint32_t PlAdxGetConfigWord7();
void* PlAdxGetUserPointer();
void PlAdxSetUserPointer(void* pointer);
int PlAdxIsThreaded();

// Timer on the frame clock (channel 1).
void PlAdxTimerStart();
int64_t PlAdxTimerAccumulate();
void PlAdxTimerReset();
uint64_t PlAdxTimerGetUsec();
// "%08x.%08x" into buffer (at least 18 bytes); nothing for a null buffer.
void PlAdxFormatWords(char* buffer, uint32_t high, uint32_t low);

// Loader registry: keys start at 1 and skip 0 when they wrap.
uint32_t PlAdxRegisterLoader(PlAdxPartition* loader);
void PlAdxUnregisterLoader(uint32_t key);
