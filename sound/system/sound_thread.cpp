/*
 * Builds the middleware heap, renderer, voice pool and shared players, then runs a thread that
 * updates the output at a steady pace. Start and stop deal with the thread through atomic flags:
 * created belongs to the caller, running is raised by the thread and cleared to end it, finished
 * is raised as it leaves. The output's callback pulls samples from the renderer, so the teardown
 * stops the output before the renderer and heap go.
 */
#include "sound/system/sound_thread.h"

#include <errno.h>
#include <sched.h>
#include <time.h>

#include "framework/core/clock.h"
#include "engine/data_bank/data_bank.h"
#include "framework/core/debug.h"
#include "platform/sound_middleware/cri_heap.h"
#include "platform/sound_middleware/cri_renderer.h"
#include "sound/manager/sound_manager.h"
#include "sound/manager/sound_state.h"
#include "sound/output/smp_sound_output_openal.h"

namespace {

alignas(64) uint8_t g_heapArea[kSoundHeapBytes];
SoundThreadRecord g_record;
bool g_built = false;  // heap, renderer and pool exist
bool g_warnedScheduling = false;
SoundThreadCreateFn g_create = pthread_create;

void IgnoreThreadError(void*, const char*) {}

// The flags are polled with 1 ms sleeps: they wait on the other thread.
void SleepMillisecond() {
    const timespec pause{0, 1000 * 1000};
    nanosleep(&pause, nullptr);
}

// First-in-first-out at priority 2; where the system refuses real-time
// scheduling the thread runs with the default after one warning.
bool CreateThread(SoundThreadRecord& r) {
    r.policy = SCHED_FIFO;
    r.priority = kSoundThreadPriority;
    pthread_attr_init(&r.attributes);
    // Without the explicit setting a new thread may inherit its creator's scheduling, and the
    // policy and priority below would be ignored.
    pthread_attr_setinheritsched(&r.attributes, PTHREAD_EXPLICIT_SCHED);
    pthread_attr_setschedpolicy(&r.attributes, r.policy);
    sched_param param{};
    param.sched_priority = r.priority;
    pthread_attr_setschedparam(&r.attributes, &param);
    int result = g_create(&r.thread, &r.attributes, SoundThreadMain, &r);
    pthread_attr_destroy(&r.attributes);
    // pthread_create returns its error rather than setting errno. These two codes get one more try
    // with default attributes; another error, such as EAGAIN, is a failure straight away.
    if (result == EPERM || result == EINVAL) {
        if (!g_warnedScheduling) {
            g_warnedScheduling = true;
            PlWarningPrintf("[Sound] real-time scheduling refused; the sound thread runs with "
                            "default scheduling");
        }
        r.policy = SCHED_OTHER;
        r.priority = 0;
        result = g_create(&r.thread, nullptr, SoundThreadMain, &r);
    }
    return result == 0;
}

}  // namespace

SoundThreadRecord& SoundThreadGet() { return g_record; }

void SoundThreadSetCreate(SoundThreadCreateFn create) {
    g_create = create != nullptr ? create : pthread_create;
}

int32_t SoundOutputCallback(void* renderer, int32_t channels, float** buffers, int32_t frames) {
    int32_t err = 0;
    static_cast<CriSoundRendererBasic*>(renderer)->Render(channels, frames, buffers, &err);
    return frames;
}

int32_t SoundThreadStart() {
    // A second start rebuilds nothing under the running thread.
    if (g_built || g_record.created.load() != 0) return 0;
    SoundState& s = SoundStateGet();
    criErr_SetCallbackFunction(IgnoreThreadError, nullptr);
    SmpSoundOutput* output = SmpSoundOutputOpenAL::GetInstance();
    s.heap = criHeap_Create(g_heapArea, kSoundHeapBytes);
    // Without a heap there is no renderer; the output is then neither given the callback nor
    // started, while the thread is still created.
    s.renderer = s.heap != nullptr ? CriSoundRendererBasic::Create(s.heap, 48000.0f, 128) : nullptr;
    if (s.renderer != nullptr) s.renderer->SetMasterOutput(0);
    // Set even if the heap or renderer is missing, so that SoundThreadStop runs the teardown and a
    // second start is refused until it has.
    g_built = true;
    if (output != nullptr && s.renderer != nullptr) {
        output->SetCallback(SoundOutputCallback, s.renderer);
        output->Start();
    }
    s.effect.Reset();
    SoundCueSheetsClear();
    DataBank_SetCueSheetLoader(SoundCueSheetLoad);
    SoundVoicePoolReset();
    s.subPlayer = SoundTakeVoice(SOUND_KIND_SUB);
    s.effectPlayer = SoundTakeVoice(SOUND_KIND_EFFECT);
    SoundRecentCuesReset();

    // The flags are set before the thread exists; a later write of 0 to running could wipe out the
    // 1 the thread stores.
    g_record.created = 1;
    g_record.running = 0;
    g_record.finished = 0;
    g_record.output = output;
    g_record.lastPass = PlSysClockGetCount();
    if (!CreateThread(g_record)) {
        g_record.created = 0;
        return 0;
    }
    while (g_record.running.load() == 0) SleepMillisecond();
    return 1;
}

void* SoundThreadMain(void* argument) {
    auto* record = static_cast<SoundThreadRecord*>(argument);
    if (record == nullptr) return nullptr;
    record->running = 1;
    do {
        SoundThreadPass(record);
    } while (record->running.load() != 0);
    record->finished = 1;
    return nullptr;
}

void SoundThreadPass(SoundThreadRecord* record) {
    {
        // The lock ends with this block, so other threads can take the sound mutex during the
        // wait.
        std::lock_guard<std::mutex> lock(SoundMutex());
        if (record->output != nullptr) record->output->Update();
    }
    const int64_t elapsed = PlSysClockGetCount() - record->lastPass;
    // With 4000 us gone since the last pass, about 12666 us are waited; 20000 us give a negative
    // wait and the thread goes straight on. The next period counts from the end of the wait, so
    // lost time is not made up.
    const float wait = kSoundThreadPeriodUsec - float(elapsed);
    if (wait > 0.0f) PlClockSleepUntil(PlClockNowUsec() + int64_t(wait));
    record->lastPass = PlSysClockGetCount();
}

// Waits for running to be 1 before clearing it, since a thread just starting would otherwise store
// 1 over the request and never leave. The join comes before the teardown, so no pass of the thread
// touches the output while it is taken down.
void SoundThreadStop() {
    if (g_record.created.load() != 0) {
        while (g_record.running.load() == 0) SleepMillisecond();
        const int32_t finished = g_record.finished.load();
        g_record.running = 0;
        if (finished == 0) {
            while (g_record.finished.load() == 0) SleepMillisecond();
        }
        pthread_join(g_record.thread, nullptr);
        g_record.created = 0;
    }
    if (!g_built) return;
    // Also after a failed thread start: the output must not keep calling
    // into a renderer that is going away.
    SoundState& s = SoundStateGet();
    SoundDestroyActiveVoices();
    // Releasing slots and cue sheets live in the heap too: they go with it,
    // so that nothing points into it afterwards.
    SoundDestroyReleasingVoices();
    SoundCueSheetsDestroy();
    if (g_record.output != nullptr) {
        g_record.output->Stop();
        g_record.output->SetCallback(nullptr, nullptr);
        g_record.output->Finalize();
        g_record.output = nullptr;
    }
    // The renderer was created in the heap, so it goes first.
    if (s.renderer != nullptr) s.renderer->Destroy();
    if (s.heap != nullptr) criHeap_Destroy(s.heap);
    s.renderer = nullptr;
    s.heap = nullptr;
    s.subPlayer = s.effectPlayer = kSoundNoVoice;
    g_built = false;
}
