// The real-time sound thread: once per 1/60 s it takes the sound mutex and
// updates the OpenAL output, whose render callback runs the middleware's
// renderer. Start builds the heap, renderer, voice pool and shared players;
// stop tears them down.
#pragma once

#include <pthread.h>

#include <atomic>
#include <cstdint>

class SmpSoundOutput;

constexpr float kSoundThreadPeriodUsec = 16666.666f;
constexpr int32_t kSoundThreadPriority = 2;
constexpr uint32_t kSoundHeapBytes = 33554432;

struct SoundThreadRecord {
    pthread_t thread;
    int policy;
    pthread_attr_t attributes;
    int priority;
    int64_t lastPass;  // system clock, microseconds
    SmpSoundOutput* output;
    std::atomic<int32_t> created;
    std::atomic<int32_t> running;   // set by the thread; cleared to stop it
    std::atomic<int32_t> finished;  // set by the thread when it leaves
};

// 1 when the thread was started; 0 when the sound system was already
// started (nothing is rebuilt) or the thread could not be created.
int32_t SoundThreadStart();
void SoundThreadStop();
// The thread's body; a null record ends it at once with 0.
void* SoundThreadMain(void* record);
// One pass: the output's update under the sound mutex, then the wait for
// the rest of the period (none after a pass longer than the period).
void SoundThreadPass(SoundThreadRecord* record);

// The render callback given to the output: renderer, 8 channels, 128 frames.
int32_t SoundOutputCallback(void* renderer, int32_t channels, float** buffers, int32_t frames);

SoundThreadRecord& SoundThreadGet();

// How the thread is created (pthread_create's form); null restores
// pthread_create. Tests use it to refuse real-time scheduling or to run the
// sound system without its thread.
using SoundThreadCreateFn = int (*)(pthread_t* thread, const pthread_attr_t* attributes,
                                    void* (*body)(void*), void* argument);
void SoundThreadSetCreate(SoundThreadCreateFn create);
