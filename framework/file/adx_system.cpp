/*
 * Starts and ends the sound kit for the framework and holds the one global record behind it: a
 * private copy of the configuration, the handle counts, the timer and the list of partition
 * loaders. PlAdxSystemInit makes an empty registry, starts the kit and ties the AFS reader to the
 * kit's lock and host file functions; PlAdxSystemFinish ends the kit and deletes the registry.
 * Between the two, PlAdxServerExecute updates the loaders and then runs the reader. The record has
 * no lock of its own.
 */
#include "framework/file/adx_system.h"

#include <cstdio>
#include <cstring>

#include "framework/core/clock.h"
#include "framework/core/debug.h"
#include "framework/file/adx_partition.h"
#include "framework/file/afs_reader.h"
#include "framework/file/sound_kit_files.h"

namespace {

// One link of the loader list. The loader is borrowed: removing a link or deleting the registry
// frees the link and leaves the loader alone.
struct RegistryNode {
    PlAdxPartition* loader;
    uint32_t key;
    RegistryNode* next;
};

class PlAdxRegistry : public PlObject {
public:
    ~PlAdxRegistry() override {
        while (m_nodes != nullptr) {
            RegistryNode* next = m_nodes->next;
            delete m_nodes;
            m_nodes = next;
        }
    }
    uint32_t Register(PlAdxPartition* loader) {
        const uint32_t key = m_nextKey;
        m_nodes = new RegistryNode{loader, key, m_nodes};
        m_nextKey = m_nextKey == 0xFFFFFFFFu ? 1 : m_nextKey + 1;
        return key;
    }
    void Unregister(uint32_t key) {
        // 0 is the key PlAdxRegisterLoader gives when there is no registry, so it matches no node.
        if (key == 0) return;
        // Walks the links rather than the nodes, so that removing the first node needs no special
        // case.
        for (RegistryNode** at = &m_nodes; *at != nullptr; at = &(*at)->next) {
            if ((*at)->key == key) {
                RegistryNode* node = *at;
                *at = node->next;
                delete node;
                return;
            }
        }
    }
    void UpdateAll() {
        RegistryNode* node = m_nodes;
        while (node != nullptr) {
            // Read before Update, because a loader that unregisters itself there deletes this
            // node.
            RegistryNode* next = node->next;
            node->loader->Update();
            node = next;
        }
    }

private:
    uint32_t m_nextKey = 1;
    RegistryNode* m_nodes = nullptr;
};

struct AdxSystem {
    int initialized = 0;
    PlAdxSystemConfig config = {};
    char textA[256] = {};
    char root[256] = {};
    bool hasRoot = false;
    int threaded = 0;
    int32_t openHandles = 0;
    int32_t reservedHandles = 0;
    void* user = nullptr;
    int64_t timerStart = 0;
    int64_t timerTotal = 0;
    PlAdxRegistry* registry = nullptr;
};

AdxSystem g_adx;
void (*g_adxIdleCall)() = nullptr;  // outlives the system's start and end

// Keeps at most 255 characters and the terminator; a null text becomes an empty one.
void CopyText(char (&buffer)[256], const char* text) {
    std::snprintf(buffer, sizeof(buffer), "%s", text != nullptr ? text : "");
}

}  // namespace

int PlAdxSystemInit(const PlAdxSystemConfig* config, int threaded) {
    if (config == nullptr) return 0;
    if (g_adx.initialized != 0) {
        PlWarningPrintf("[ADX] Already initialize.");
        return 1;
    }
    // The user pointer is not reset here, so it lasts from one start to the next.
    g_adx.config = PlAdxSystemConfig{};
    g_adx.textA[0] = '\0';
    g_adx.root[0] = '\0';
    g_adx.reservedHandles = 0;
    g_adx.openHandles = 0;
    delete g_adx.registry;
    g_adx.registry = new PlAdxRegistry;

    g_adx.config = *config;
    CopyText(g_adx.textA, config->textA);
    // CopyText turns a null root into an empty string, so this flag keeps "no root" apart from an
    // empty root.
    g_adx.hasRoot = config->rootDirectory != nullptr;
    CopyText(g_adx.root, config->rootDirectory);
    // The stored record must point at the copies, since the caller's strings may be gone after
    // this call.
    g_adx.config.textA = g_adx.textA;
    g_adx.config.rootDirectory = g_adx.hasRoot ? g_adx.root : nullptr;

    SkHostFilesInit(g_adx.config.rootDirectory);
    if (threaded != 0) SkThreadModelInit(0);
    SkPlayerInit();
    // The reader runs under the kit's lock and reads through its host layer.
    AfsSetKitLock(SkLockHook, SkUnlockHook, nullptr);
    const AfsHostIo io = {SkHostOpen, SkHostSize, SkHostRead, SkHostClose, nullptr};
    AfsSetHostIo(&io);
    SkAixpInit();
    // Puts the default error printer back, so a callback has to be set after start-up to take
    // effect.
    AfsSetErrorCallback(nullptr, nullptr);
    SkSetReadRetryLimit(-1);

    if (g_adx.config.rofsFlag != 0) {
        PlWarningPrintf("PlAdxSystemInit(): ROFS is not support yet...");
    } else {
        g_adx.config.rofsValue = 0;
    }
    if (threaded != 0) {
        g_adx.timerStart = 0;
        g_adx.timerTotal = 0;
    }
    g_adx.initialized = 1;
    g_adx.threaded = threaded;
    return 1;
}

void PlAdxSystemFinish() {
    if (g_adx.initialized == 0) return;
    SkAixpFinish();
    SkPlayerFinish();
    if (g_adx.threaded != 0) SkThreadModelFinish();
    // Only non-zero when rofsFlag was set at start-up, which clears the value otherwise.
    if (g_adx.config.rofsValue != 0) {
        PlWarningPrintf("PlAdxSystemFinish(): ROFS is not support yet...");
    }
    SkHostFilesFinish();
    g_adx.initialized = 0;
    delete g_adx.registry;
    g_adx.registry = nullptr;
}

void PlAdxSetIdleCall(void (*call)()) { g_adxIdleCall = call; }

int PlAdxIsInitialized() { return g_adx.initialized; }

void PlAdxServerExecute() {
    if (g_adx.registry != nullptr) g_adx.registry->UpdateAll();
    AfsServerExecute();
}

// Does not update the registered loaders, unlike PlAdxServerExecute.
void PlAdxRunKitOnce() {
    AfsServerExecute();
    if (g_adx.threaded != 0)
        SkWait();
    else if (g_adxIdleCall != nullptr)
        g_adxIdleCall();
}

int32_t PlAdxGetMaxHandles() { return g_adx.config.maxHandles; }
void PlAdxAddFileHandle() { ++g_adx.openHandles; }
void PlAdxRemoveFileHandle() {
    // Start-up zeroes the count, so a handle released after a restart must not take it below zero.
    if (g_adx.openHandles > 0) --g_adx.openHandles;
}
int32_t PlAdxGetFileHandleCount() { return g_adx.openHandles; }
void PlAdxSetReservedHandles(int32_t count) { g_adx.reservedHandles = count; }
int32_t PlAdxGetReservedHandles() { return g_adx.reservedHandles; }

void PlAdxSetErrorCallback(PlAdxErrorCallback callback, void* argument) {
    AfsSetErrorCallback(callback, argument);
}

const char* PlAdxGetRootDirectory() { return g_adx.config.rootDirectory; }
const char* PlAdxGetTextA() { return g_adx.textA; }
uint32_t PlAdxGetConfigWord7() { return g_adx.config.word7; }
void* PlAdxGetUserPointer() { return g_adx.user; }
void PlAdxSetUserPointer(void* pointer) { g_adx.user = pointer; }
int PlAdxIsThreaded() { return g_adx.threaded; }

void PlAdxTimerStart() { g_adx.timerStart = PlFrameClockGetCount(); }

// Adds the time since PlAdxTimerStart and leaves the start mark where it is. Each interval needs
// its own start: two calls after one start add the first stretch twice.
int64_t PlAdxTimerAccumulate() {
    g_adx.timerTotal += PlFrameClockGetCount() - g_adx.timerStart;
    return g_adx.timerTotal;
}

void PlAdxTimerReset() { g_adx.timerTotal = 0; }

uint64_t PlAdxTimerGetUsec() { return PlFrameClockCountToUsec(uint64_t(g_adx.timerTotal)); }

void PlAdxFormatWords(char* buffer, uint32_t high, uint32_t low) {
    if (buffer == nullptr) return;
    // Eight digits, a dot, eight digits and the terminator make 18 bytes: 1 and 42 give
    // "00000001.0000002a".
    std::snprintf(buffer, 18, "%08x.%08x", high, low);
}

uint32_t PlAdxRegisterLoader(PlAdxPartition* loader) {
    return g_adx.registry != nullptr ? g_adx.registry->Register(loader) : 0;
}

void PlAdxUnregisterLoader(uint32_t key) {
    if (g_adx.registry != nullptr) g_adx.registry->Unregister(key);
}
