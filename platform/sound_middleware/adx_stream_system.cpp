/*
 * Keeps one process-wide record of the stream side: the start count, the OpenAL device and
 * context, the service thread and a table of up to 64 players. Starting, finishing and registering
 * change that record under the kit lock, and the thread holds the same lock for a whole pass over
 * the table, so a player cannot leave halfway through being served. The thread is started whether
 * or not a device opened. A start has to come before players are created, and the finish that
 * brings the count to 0 joins the thread before it destroys the context.
 */
#include "platform/sound_middleware/adx_stream_system.h"

#include <AL/al.h>
#include <AL/alc.h>
#include <pthread.h>
#include <sched.h>
#include <time.h>

#include <atomic>

#include "framework/core/debug.h"
#include "framework/file/sound_kit_files.h"
#include "platform/sound_middleware/al_device_open.h"
#include "platform/sound_middleware/adx_stream_player_state.h"

namespace {

constexpr int kMaxPlayers = 64;
constexpr long kPassNanoseconds = 5 * 1000 * 1000;

struct StreamSystem {
    int32_t starts = 0;
    ALCdevice* device = nullptr;
    ALCcontext* context = nullptr;
    bool warned = false;
    pthread_t thread{};
    bool threadRunning = false;
    // Atomic because the thread tests it between passes without holding the kit lock.
    std::atomic<bool> quit{false};
    AdxStreamPlayer* players[kMaxPlayers] = {};
    AdxStreamErrorCallback errorCallback = nullptr;
    void* errorObject = nullptr;
    const AdxStreamDevice* chosen = nullptr;
};

StreamSystem& System() {
    static StreamSystem system;
    return system;
}

void* StreamThread(void*) {
    StreamSystem& s = System();
    while (!s.quit.load()) {
        AdxStreamServeAll();
        timespec pause{0, kPassNanoseconds};
        nanosleep(&pause, nullptr);
    }
    return nullptr;
}

// First-in-first-out at priority 2, as the sound thread: a stream is fed
// before its source runs dry however loaded the machine is. Where real-time
// scheduling is refused the thread runs with the default.
bool StartStreamThread(StreamSystem& s) {
    pthread_attr_t attributes;
    pthread_attr_init(&attributes);
    // Without this the new thread would inherit its creator's scheduling and ignore the policy and
    // priority set below.
    pthread_attr_setinheritsched(&attributes, PTHREAD_EXPLICIT_SCHED);
    pthread_attr_setschedpolicy(&attributes, SCHED_FIFO);
    sched_param param{};
    param.sched_priority = 2;
    pthread_attr_setschedparam(&attributes, &param);
    int result = pthread_create(&s.thread, &attributes, StreamThread, nullptr);
    pthread_attr_destroy(&attributes);
    if (result != 0) result = pthread_create(&s.thread, nullptr, StreamThread, nullptr);
    return result == 0;
}

}  // namespace

int32_t AdxStreamSystemInit() {
    SkLock();
    StreamSystem& s = System();
    if (s.starts++ == 0) {
        s.device = s.chosen != nullptr ? s.chosen->open() : AlOpenDefaultDevice();
        if (s.device != nullptr) {
            s.context = alcCreateContext(s.device, s.chosen != nullptr ? s.chosen->attributes : nullptr);
            // A context that cannot be made current is undone together with its device, so both
            // pointers are set or both are null; AdxStreamSystemHasDevice relies on that when it
            // looks at the context alone.
            if (s.context == nullptr || alcMakeContextCurrent(s.context) != ALC_TRUE) {
                if (s.context != nullptr) alcDestroyContext(s.context);
                alcCloseDevice(s.device);
                s.context = nullptr;
                s.device = nullptr;
            }
        }
        if (s.device == nullptr && !s.warned) {
            s.warned = true;
            PlWarningPrintf(
                "[ADX] no sound device opens; sound is silent (ALSOFT_DRIVERS=null: silent "
                "without this line)");
        }
        // An earlier finish leaves this true; a thread started before it is cleared would end at
        // once.
        s.quit = false;
        s.threadRunning = StartStreamThread(s);
    }
    const int32_t starts = s.starts;
    SkUnlock();
    return starts;
}

void AdxStreamSystemFinish() {
    SkLock();
    StreamSystem& s = System();
    // The zero test comes first, so a finish without a start cannot push the count below 0.
    if (s.starts == 0 || --s.starts > 0) {
        SkUnlock();
        return;
    }
    const bool running = s.threadRunning;
    s.threadRunning = false;
    s.quit = true;
    SkUnlock();
    // The thread takes the kit lock for each pass: join outside it.
    if (running) pthread_join(s.thread, nullptr);
    SkLock();
    if (s.context != nullptr) {
        // A context must not be current when it is destroyed, and the device can close only after
        // its contexts are gone.
        alcMakeContextCurrent(nullptr);
        alcDestroyContext(s.context);
        s.context = nullptr;
    }
    if (s.device != nullptr) {
        alcCloseDevice(s.device);
        s.device = nullptr;
    }
    SkUnlock();
}

// Keeps the pointer, not a copy, so the struct has to stay valid for the next first start.
void AdxStreamSystemSetDevice(const AdxStreamDevice* device) {
    SkLock();
    System().chosen = device;
    SkUnlock();
}

int32_t AdxStreamSystemInitCount() { return System().starts; }

bool AdxStreamSystemHasDevice() { return System().context != nullptr; }

void ADXT_SetCbErr(AdxStreamErrorCallback callback, void* object) {
    SkLock();
    System().errorCallback = callback;
    System().errorObject = object;
    SkUnlock();
}

void AdxStreamNotifyError(const char* message) {
    StreamSystem& s = System();
    if (s.errorCallback != nullptr) s.errorCallback(s.errorObject, message);
}

void ADXT_SetupOutput() {}

bool AdxStreamRegister(AdxStreamPlayer* player) {
    SkLock();
    bool done = false;
    for (AdxStreamPlayer*& slot : System().players) {
        if (slot == nullptr) {
            slot = player;
            done = true;
            break;
        }
    }
    SkUnlock();
    return done;
}

// Waits out a pass running on the stream thread; once this returns, no later pass reaches the
// player.
void AdxStreamUnregister(AdxStreamPlayer* player) {
    SkLock();
    for (AdxStreamPlayer*& slot : System().players) {
        if (slot == player) slot = nullptr;
    }
    SkUnlock();
}

void AdxStreamServeAll() {
    SkLock();
    for (AdxStreamPlayer* player : System().players) {
        if (player != nullptr) player->Serve();
    }
    SkUnlock();
}
