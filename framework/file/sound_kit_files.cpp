/*
 * Gives the sound kit read-only access to host files, one recursive lock and a few start-up
 * settings. SkHostOpen returns a heap HostFile as an opaque handle, SkHostSize and SkHostRead use
 * its descriptor, and SkHostClose closes and deletes it. The settings share one KitPlatform: the
 * root, thread model and start counts change under the lock, while the retry limit and open-file
 * count are atomic and need none.
 */
#include "framework/file/sound_kit_files.h"

#include <fcntl.h>
#include <pthread.h>
#include <sched.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <string>

#include "framework/file/afs_reader.h"
#include "framework/thread/sync.h"

namespace {

// Recursive, so a thread that already holds the lock can call another function that takes it. The
// mutex is built on first use and never deleted, which keeps it usable while static objects are
// destroyed at exit.
PlMutex& KitMutex() {
    static PlMutex* mutex = [] {
        pthread_mutexattr_t attributes;
        pthread_mutexattr_init(&attributes);
        pthread_mutexattr_settype(&attributes, PTHREAD_MUTEX_RECURSIVE);
        PlMutex* m = new PlMutex(&attributes);
        pthread_mutexattr_destroy(&attributes);
        return m;
    }();
    return *mutex;
}

struct HostFile {
    int fd;
};

struct KitPlatform {
    std::string root;
    std::atomic<int32_t> retryLimit{-1};
    int32_t threadModel = -1;
    int32_t playerStarts = 0;
    int32_t aixpStarts = 0;
    std::atomic<int32_t> openFiles{0};
};

KitPlatform& Kit() {
    static KitPlatform kit;
    return kit;
}

}  // namespace

void SkLock() { KitMutex().Wait(-1); }
void SkUnlock() { KitMutex().Release(); }
void SkLockHook(void*) { SkLock(); }
void SkUnlockHook(void*) { SkUnlock(); }

// ---------------------------------------------------------------------------

void SkHostFilesInit(const char* rootDirectory) {
    SkLock();
    std::string root = rootDirectory != nullptr ? rootDirectory : "";
    // SkHostOpen joins root and name directly, so "/snd" has to become "/snd/". An empty root
    // stays empty and leaves names relative to the working directory.
    if (!root.empty() && root.back() != '/') root += '/';
    Kit().root = root;
    SkUnlock();
}

void SkHostFilesFinish() {
    SkLock();
    Kit().root.clear();
    SkUnlock();
}

// The pointer refers to the stored string, so copy the text before SkHostFilesInit or
// SkHostFilesFinish can change it.
const char* SkHostFilesRoot() { return Kit().root.c_str(); }

void SkSetReadRetryLimit(int32_t limit) { Kit().retryLimit = limit; }
int32_t SkGetReadRetryLimit() { return Kit().retryLimit; }

void* SkHostOpen(void*, const char* path) {
    if (path == nullptr) return nullptr;
    std::string full = path;
    // The lock protects only the look at the root, which another thread may be replacing. The open
    // itself runs outside it.
    SkLock();
    if (!full.empty() && full[0] != '/' && !Kit().root.empty()) full = Kit().root + full;
    SkUnlock();
    const int fd = ::open(full.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return nullptr;
    struct stat info;
    // A read-only open also succeeds on a directory, so the file type has to be checked on the
    // descriptor.
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        ::close(fd);
        return nullptr;
    }
    ++Kit().openFiles;
    return new HostFile{fd};
}

int64_t SkHostSize(void*, void* file) {
    if (file == nullptr) return -1;
    struct stat info;
    if (::fstat(static_cast<HostFile*>(file)->fd, &info) != 0) return -1;
    return int64_t(info.st_size);
}

int64_t SkHostRead(void*, void* file, uint64_t offset, void* destination, uint32_t bytes) {
    if (file == nullptr || destination == nullptr) return -1;
    const int fd = static_cast<HostFile*>(file)->fd;
    uint8_t* to = static_cast<uint8_t*>(destination);
    uint32_t got = 0;
    int32_t retries = 0;
    while (got < bytes) {
        // pread takes its own offset and leaves the descriptor's position alone. It may return
        // less than asked: if 1000 of 4096 bytes arrive, the next turn asks for 3096 at offset +
        // 1000.
        const ssize_t n = ::pread(fd, to + got, bytes - got, off_t(offset + got));
        if (n > 0) {
            got += uint32_t(n);
            continue;
        }
        if (n == 0) break;  // end of the file
        // An interrupted read is repeated without using up a retry.
        if (errno == EINTR) continue;
        const int32_t limit = Kit().retryLimit;
        // With limit 3, three EIO failures are retried and the fourth ends the read. The count
        // covers the whole call and does not restart after a successful part.
        if (errno == EIO && (limit < 0 || retries < limit)) {
            ++retries;
            sched_yield();
            continue;
        }
        return -1;
    }
    return got;
}

void SkHostClose(void*, void* file) {
    if (file == nullptr) return;
    HostFile* host = static_cast<HostFile*>(file);
    ::close(host->fd);
    delete host;
    --Kit().openFiles;
}

int32_t SkHostOpenCount() { return Kit().openFiles; }

// ---------------------------------------------------------------------------

void SkThreadModelInit(int32_t model) {
    SkLock();
    Kit().threadModel = model;
    SkUnlock();
}

void SkThreadModelFinish() {
    SkLock();
    Kit().threadModel = -1;
    SkUnlock();
}

int32_t SkThreadModel() { return Kit().threadModel; }

void SkWait() { sched_yield(); }

void SkPlayerInit() {
    SkLock();
    ++Kit().playerStarts;
    // Runs at each start, not only the first, so a nested start also clears the reader's tables.
    AfsReaderReset();
    SkUnlock();
}

void SkPlayerFinish() {
    SkLock();
    if (Kit().playerStarts <= 0) {
        AfsKitError("E2006100201: ADXT_Finish function has been executed before initialization.");
    } else {
        --Kit().playerStarts;
    }
    SkUnlock();
}

void SkAixpInit() {
    SkLock();
    ++Kit().aixpStarts;
    SkUnlock();
}

void SkAixpFinish() {
    SkLock();
    // Unlike SkPlayerFinish, a finish without a matching start passes silently.
    if (Kit().aixpStarts > 0) --Kit().aixpStarts;
    SkUnlock();
}
