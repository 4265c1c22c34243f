// The kit side of the AFS reader: lock, error function, host file layer and
// call trace.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdarg>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <mutex>

#include "framework/core/debug.h"
#include "framework/file/afs_internal.h"

namespace {

// ---- Host file layer: POSIX (the file handle is the descriptor plus one) ----
int Fd(void* file) { return int(reinterpret_cast<intptr_t>(file) - 1); }

// Adding one keeps descriptor 0 apart from the null that reports a failed open; Fd takes the one
// off again.
void* PosixOpen(void*, const char* path) {
    const int fd = ::open(path, O_RDONLY | O_CLOEXEC);
    if (fd < 0) return nullptr;
    return reinterpret_cast<void*>(intptr_t(fd) + 1);
}

int64_t PosixSize(void*, void* file) {
    struct stat st;
    if (::fstat(Fd(file), &st) != 0) return -1;
    return int64_t(st.st_size);
}

// Loops because a single pread may deliver less than asked. A short total therefore means the file
// ended, which AfsStreamServer relies on when it turns missing sectors into an error.
int64_t PosixRead(void*, void* file, uint64_t offset, void* dst, uint32_t bytes) {
    const int fd = Fd(file);
    uint32_t got = 0;
    while (got < bytes) {
        const ssize_t n =
            ::pread(fd, static_cast<uint8_t*>(dst) + got, bytes - got, off_t(offset + got));
        // A call interrupted by a signal has delivered nothing, so the same offset is tried again.
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return -1;
        if (n == 0) break;
        got += uint32_t(n);
    }
    return got;
}

void PosixClose(void*, void* file) { ::close(Fd(file)); }

const AfsHostIo kPosixIo = {PosixOpen, PosixSize, PosixRead, PosixClose, nullptr};
AfsHostIo g_host = kPosixIo;

// ---- Lock ----
std::recursive_mutex g_ownMutex;
void OwnLock(void*) { g_ownMutex.lock(); }
void OwnUnlock(void*) { g_ownMutex.unlock(); }
void (*g_lock)(void*) = OwnLock;
void (*g_unlock)(void*) = OwnUnlock;
void* g_lockArg = nullptr;

// ---- Errors ----
void DefaultErrorCallback(void*, const char* message) {
    if (message != nullptr) PlWarningPrintf("[ADX] %s", message);
}
AfsErrorCallback g_errorCallback = DefaultErrorCallback;
void* g_errorArg = nullptr;
char g_lastError[256] = "";

// ---- Trace ----
AfsTraceRecord g_trace[16];
int g_traceNext = 0;
uint16_t g_traceCount[8];

}  // namespace

const AfsHostIo& AfsHost() { return g_host; }

// Open streams hold handles made by the layer that opened them, while AfsStreamClose goes through
// the current one, so a swap under an open handle would mix the two.
void AfsSetHostIo(const AfsHostIo* io) {
    AfsLockGuard lock;
    g_host = io != nullptr ? *io : kPosixIo;
}

// Takes no AfsLockGuard, since a guard alive across the swap would lock through one pair and
// unlock through the other. One null function is enough to restore both defaults.
void AfsSetKitLock(void (*lock)(void* arg), void (*unlock)(void* arg), void* arg) {
    if (lock == nullptr || unlock == nullptr) {
        g_lock = OwnLock;
        g_unlock = OwnUnlock;
        g_lockArg = nullptr;
        return;
    }
    g_lock = lock;
    g_unlock = unlock;
    g_lockArg = arg;
}

AfsLockGuard::AfsLockGuard() { g_lock(g_lockArg); }
AfsLockGuard::~AfsLockGuard() { g_unlock(g_lockArg); }

void AfsSetErrorCallback(AfsErrorCallback callback, void* arg) {
    AfsLockGuard lock;
    g_errorCallback = callback != nullptr ? callback : DefaultErrorCallback;
    g_errorArg = callback != nullptr ? arg : nullptr;
}

const char* AfsGetLastError() { return g_lastError; }

// Formats into the one shared buffer, then runs the callback with the lock still held. The text
// the callback gets lasts until the next error overwrites it.
void AfsKitError(const char* format, ...) {
    AfsLockGuard lock;
    va_list args;
    va_start(args, format);
    std::vsnprintf(g_lastError, sizeof g_lastError, format, args);
    va_end(args);
    g_errorCallback(g_errorArg, g_lastError);
}

void AfsTrace(uint8_t kind, uint8_t phase, int32_t id, int64_t arg1, int64_t arg2) {
    if (phase == 0 && kind < 8) ++g_traceCount[kind];
    g_trace[g_traceNext] = {kind, phase, kind < 8 ? g_traceCount[kind] : uint16_t(0), id, arg1,
                            arg2};
    g_traceNext = (g_traceNext + 1) % 16;
}

// Once the ring is full the answer is also the index of the oldest record: after 18 records it is
// 2, and time order runs 2 to 15, then 0 and 1.
int AfsGetTrace(AfsTraceRecord out[16]) {
    AfsLockGuard lock;
    std::memcpy(out, g_trace, sizeof g_trace);
    return g_traceNext;
}
