/*
 * Keeps the audio-port layer's single state record and the calls that build, serve and tear it
 * down. ArInit makes the host record, ArSystemSetup needs that record before it makes the tables,
 * ports and ADX handles, ArServer then advances them, and ArFinish followed by ArRelease gives
 * them back. Bits of one flag word decide what the server and several other calls do. Commands
 * take their own path: pushed into the queue, then moved by ArDrainCommands into a buffer read by
 * index.
 */
#include "sound/port/ar_system.h"

#include <cstring>

#include "framework/core/debug.h"
#include "framework/file/adx_system.h"
#include "framework/memory/heap.h"
#include "platform/sound_middleware/adx_stream_system.h"
#include "sound/port/ar_adx_handle.h"
#include "sound/port/ar_layer_state.h"
#include "sound/port/ar_memory.h"
#include "sound/port/ar_port_map.h"
#include "sound/port/ar_se_bank_table.h"
#include "sound/port/ar_se_packages.h"

namespace {

ArLayerState g_state;

void ClearDrained() {
    g_state.drainedCount = 0;
    for (ArCommandPacket& p : g_state.drained) {
        p = ArCommandPacket{};
        p.command = 0;
    }
}

}  // namespace

ArLayerState& ArState() { return g_state; }

// Rebuilds the whole state in place, so flags, counts and pointers go back to their defaults
// before the settings are stored. A null settings pointer returns before that and leaves the old
// state standing.
int32_t ArInit(const ArInitSettings* settings) {
    if (settings == nullptr) return 0;
    g_state.~ArLayerState();
    new (&g_state) ArLayerState();
    g_state.host = static_cast<int32_t*>(PlHeapAlloc(3 * sizeof(int32_t), 0));
    if (g_state.host == nullptr) {
        g_state.flags |= AR_FLAG_FAILURE;
        return 0;
    }
    std::memset(g_state.host, 0, 3 * sizeof(int32_t));
    g_state.flags |= AR_FLAG_HOST;
    g_state.hostValue = settings->hostValue;
    g_state.stateCount = settings->stateCount;
    g_state.sampleRate = 48000;
    g_state.sampleBits = 16;
    ADXT_SetupOutput();
    g_state.flags &= ~AR_FLAG_FAILURE;
    return 1;
}

int32_t ArSystemSetup(const ArSetupConfig* config) {
    ArLayerState& s = g_state;
    // A repeated set-up answers 0 without looking at the new config; the flag goes away when
    // ArInit rebuilds the state.
    if ((s.flags & AR_FLAG_SETUP) != 0) return 0;
    if (config == nullptr || s.host == nullptr) {
        s.flags |= AR_FLAG_FAILURE;
        return AR_ERR_SETUP_FAILED;
    }
    // The tables have room for 19 handles and 16 ports.
    if (config->portCount < 0 || config->portCount > kArMaxPorts || config->adxHandleCount < 0 ||
        config->adxHandleCount > kArMaxAdxHandles) {
        PlWarningPrintf("[Ar] setup: %d ports and %d ADX handles exceed the tables (%d and %d).",
                        config->portCount, config->adxHandleCount, kArMaxPorts, kArMaxAdxHandles);
        return AR_ERR_PARAMETER;
    }
    s.step = 1.0f;
    s.portCount = config->portCount;
    s.adxCount = config->adxHandleCount;

    s.portMap = ArNew<ArPortMap>(s.portCount, s.portCount, s.adxCount);
    s.bankTable = ArNew<ArSeBankTable>();
    s.list = ArNew<ArList>();
    s.packages = ArNew<ArSePackageHolder>();
    ClearDrained();
    s.queue = ArNew<ArCommandQueue>(uint16_t(kArQueueCapacity));
    // A queue object can exist and still be unusable. Deleting it here lets the one null test
    // below cover both cases.
    if (s.queue != nullptr && !s.queue->IsUsable()) {
        ArDelete(s.queue);
        s.queue = nullptr;
    }
    if (s.portMap == nullptr || s.bankTable == nullptr || s.list == nullptr ||
        s.packages == nullptr || s.queue == nullptr) {
        s.flags |= AR_FLAG_FAILURE;
        return AR_ERR_SETUP_FAILED;
    }

    s.flags |= AR_FLAG_RUNNING;
    for (int32_t i = 0; i < s.portCount; ++i) {
        // A port that cannot be made stays null and set-up still succeeds, which is why ArServer
        // tests the entry before using it.
        s.ports[i] = ArNew<ArPort>(i, &s.voices);
        s.portMap->Set(i, i, AR_GROUP_SE_PORT);
    }
    for (int32_t i = 0; i < s.adxCount; ++i) s.adx[i] = ArNew<ArAdxHandle>();

    if (s.adxCount >= 1) s.flags |= AR_FLAG_ADX;
    if (PlAdxGetMaxHandles() < s.adxCount) {
        PlWarningPrintf("[Ar] warning: ADX port number is over ADX max open file.");
    }
    s.defaultLoudest = 0;
    s.defaultQuietest = int16_t(kArVolumeMin);
    s.flags &= ~AR_FLAG_FAILURE;
    s.flags |= AR_FLAG_SETUP;
    return 0;
}

int32_t ArServer() {
    ArLayerState& s = g_state;
    // ADX handles are served under their own flag, so they go on updating while ArPause has the
    // running bit cleared.
    if ((s.flags & AR_FLAG_ADX) != 0) {
        for (int32_t i = 0; i < s.adxCount; ++i) {
            if (s.adx[i] != nullptr) s.adx[i]->Update();
        }
    }
    if ((s.flags & AR_FLAG_RUNNING) != 0) {
        for (int32_t i = 0; i < s.portCount; ++i) {
            if (s.ports[i] != nullptr) s.ports[i]->Server(s.step);
        }
        int32_t playing = 0;
        // The host's state count may exceed the voice table, so the smaller of the two bounds the
        // scan; zero or less counts nothing.
        const int32_t n = s.stateCount < ArVoiceTables::kVoices ? s.stateCount : ArVoiceTables::kVoices;
        for (int32_t i = 0; i < n; ++i) {
            if (s.voices.state[i] == AR_VOICE_PLAYING) ++playing;
        }
        s.portsPlaying = playing;
    }
    return 0;
}

// Ports and handles go before the tables, and the pointers are nulled so that the getters answer
// null afterwards. The host record stays for ArRelease to free.
int32_t ArFinish() {
    ArLayerState& s = g_state;
    s.flags |= AR_FLAG_FINISHING;
    for (ArPort*& port : s.ports) {
        ArDelete(port);
        port = nullptr;
    }
    for (ArAdxHandle*& handle : s.adx) {
        ArDelete(handle);
        handle = nullptr;
    }
    if (s.bankTable != nullptr) s.bankTable->Clear();
    ArDelete(s.bankTable);
    ArDelete(s.queue);
    ArDelete(s.list);
    ArDelete(s.packages);
    ArDelete(s.portMap);
    s.bankTable = nullptr;
    s.queue = nullptr;
    s.list = nullptr;
    s.packages = nullptr;
    s.portMap = nullptr;
    s.flags &= ~AR_FLAG_RUNNING;
    return 0;
}

// Clearing the host bit also makes ArSetPortMasterVolume ignore its calls.
int32_t ArRelease() {
    if (g_state.host != nullptr) PlHeapFree(g_state.host, 0);
    g_state.host = nullptr;
    g_state.flags &= ~AR_FLAG_HOST;
    return 1;
}

int32_t ArGetStatus() {
    if ((g_state.flags & AR_FLAG_FAILURE) != 0) return AR_ERR_SETUP_FAILED;
    return (g_state.flags & AR_FLAG_SETUP) != 0 ? 0 : AR_ERR_NOT_SETUP;
}

int32_t ArIsRunning() { return (g_state.flags & AR_FLAG_RUNNING) != 0 ? 1 : 0; }
int32_t ArGetFlags() { return g_state.flags; }
int32_t ArGetHostWord() { return g_state.host != nullptr ? g_state.host[0] : 0; }

void ArResume() {
    if ((g_state.flags & AR_FLAG_RUNNING) != 0) return;
    ClearDrained();
    if (g_state.queue != nullptr) g_state.queue->Reset();
    g_state.flags |= AR_FLAG_RESUMED;
}

// Discards the drained packets and resets the queue as the ports' service stops. portsPlaying
// keeps its last count, since ArServer recounts it under the running bit.
void ArPause() {
    if ((g_state.flags & AR_FLAG_RUNNING) == 0) return;
    ClearDrained();
    if (g_state.queue != nullptr) g_state.queue->Reset();
    g_state.flags &= ~AR_FLAG_RUNNING;
}

void ArSetPortMasterVolume(float volume) {
    if ((g_state.flags & AR_FLAG_HOST) == 0) return;
    // The fraction is cut, so 0.5 becomes 63 and reads back as about 0.496. No clamp is applied:
    // 2.0 is stored as 254.
    g_state.masterVolume = int32_t(127.0f * volume);
}

float ArGetPortMasterVolume() { return g_state.masterVolume / 127.0f; }
int32_t ArGetPortsPlaying() { return g_state.portsPlaying; }

void ArSetStep(float step) {
    // Zero, negative and NaN steps fail the test and leave the old step.
    if (step > 0.0f) g_state.step = step;
}

float ArGetStep() { return g_state.step; }

void ArSetDefaultVolumeBounds(int16_t loudest, int16_t quietest) {
    g_state.defaultLoudest = loudest;
    g_state.defaultQuietest = quietest;
}

ArPort* ArGetPort(int32_t index) {
    return index >= 0 && index < g_state.portCount ? g_state.ports[index] : nullptr;
}
ArPortMap* ArGetPortMap() { return g_state.portMap; }
ArSeBankTable* ArGetSeBankTable() { return g_state.bankTable; }
ArList* ArGetList() { return g_state.list; }
ArSePackageHolder* ArGetSePackages() { return g_state.packages; }
ArCommandQueue* ArGetCommandQueue() { return g_state.queue; }

ArAdxHandle* ArGetAdxHandle(int32_t index) {
    return index >= 0 && index < g_state.adxCount ? g_state.adx[index] : nullptr;
}
int32_t ArGetAdxHandleCount() { return g_state.adxCount; }

int32_t ArPushCommand(const ArCommandPacket* packet) {
    if (packet == nullptr) return AR_ERR_PARAMETER;
    if (g_state.queue == nullptr || !g_state.queue->PushPacket(*packet)) return AR_ERR_QUEUE_FULL;
    return 0;
}

// A drain that finds packets fills the buffer from index 0 and so replaces the last batch; a
// return of 0 leaves that batch and its count readable. With 200 plain packets queued, 128 are
// moved and 72 wait. When all are disabled the answer is still 1, with a count of 0.
int32_t ArDrainCommands() {
    ArLayerState& s = g_state;
    if (s.queue == nullptr || (s.flags & AR_FLAG_REFUSE_COMMANDS) != 0) return 0;
    const int32_t queued = s.queue->Count();
    if (queued == 0) return 0;
    int32_t kept = 0;
    for (int32_t popped = 0; popped < queued; ++popped) {
        // Packets past the buffer's room stay queued for the next drain.
        if (kept >= kArMaxDrained) break;
        const ArCommandPacket packet = s.queue->Pop();
        if (packet.command == -1) {
            PlDebugPrintf("[Ar] disable command packet. sec_ct = %d, pri_ct = %d\n", popped, kept);
            continue;
        }
        s.drained[kept++] = packet;
    }
    s.drainedCount = kept;
    return 1;
}

int32_t ArDrainedCount() { return g_state.drainedCount; }

// The pointer leads into the shared buffer, so a later drain, pause or resume may overwrite the
// packet.
const ArCommandPacket* ArDrainedPacket(int32_t index) {
    return index >= 0 && index < g_state.drainedCount ? &g_state.drained[index] : nullptr;
}
