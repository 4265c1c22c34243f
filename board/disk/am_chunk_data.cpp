// Chunk data files: find, get, set, erase, create and remove.
#include "board/disk/am_chunk_data.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "board/disk/am_chunk_data_io.h"
#include "board/disk/boot_dir.h"
#include "framework/core/debug.h"
#include "platform/state_paths.h"

int32_t amChunkDataDebugLevel = 0;

namespace {

int32_t g_started = 0;

// Paths of a call that may create files beside the data file (the lock, the
// temporary file): the directory must not be writable by everyone.
bool PrepareWrite(const char* path, const char* caller, AmChunkPaths* paths) {
    if (!AmChunkSplitPath(path, paths)) return false;
    return AmBootDirIsSafe(paths->file, caller);
}

bool IsRegularFile(const std::string& file) {
    struct stat st;
    return lstat(file.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

void LockFailed(const char* caller, const AmChunkPaths& paths) {
    PlErrorPrintf("%s : Failed Lock[%s.lock] errno = %d", caller, paths.file.c_str(), errno);
}

// Replaces the bytes [start, end) of the file by the chunk (tag null: by
// nothing) under the caller's lock.
int Replace(const char* caller, const char* path, const AmChunkPaths& paths, uint64_t start,
            uint64_t end, const char* tag, const void* data, uint32_t length) {
    int fd;
    uint64_t size;
    if (AmChunkOpen(paths.file, &fd, &size) != 0) {
        int error = errno;
        AmChunkSay("%s : Failed Open Data File[%s]\n", caller, path);
        AmChunkSay("%s : errno = %d\n", caller, error);
        return -2;
    }
    if (end > size) end = size;
    if (start > end) start = end;
    int result = AmChunkRewrite(paths, fd, size, start, end, tag, data, length);
    int error = errno;
    close(fd);
    if (result == -1) {
        AmChunkSay("%s : Failed Open Temp File[%s/vexatemp]\n", caller, paths.dir.c_str());
        AmChunkSay("%s : errno = %d\n", caller, error);
    } else if (result != 0) {
        PlErrorPrintf("%s : Failed Write[%s] errno = %d", caller, path, error);
    }
    return result == 0 ? 0 : -2;
}

// Takes the data file's lock, scans the file for the tag (see AmChunkScan) and
// answers then(found, size, scanEnd) while the lock is still held; -2 when the
// file is not a regular file or cannot be locked or opened.
template <typename Then>
int ScanLocked(const char* caller, const AmChunkPaths& paths, const char* tag,
               AmChunkDataBuffer* buffer, AmChunkDataPosition* position, Then then) {
    if (!IsRegularFile(paths.file)) return -2;
    AmChunkLock lock(paths);
    if (!lock.Held()) {
        LockFailed(caller, paths);
        return -2;
    }
    int fd;
    uint64_t size;
    if (AmChunkOpen(paths.file, &fd, &size) != 0) return -2;
    uint64_t scanEnd = 0;
    int found = AmChunkScan(fd, size, tag, buffer, position, &scanEnd);
    close(fd);
    return then(found, size, scanEnd);
}

}  // namespace

int amChunkDataInit() {
    g_started = 1;
    return 0;
}

int amChunkDataExit() {
    g_started = 0;
    return 0;
}

int amChunkDataFind(const char* path, const char* tag, AmChunkDataBuffer* buffer,
                    AmChunkDataPosition* position) {
    AmChunkPaths paths;
    if (tag == nullptr || !PrepareWrite(path, "amChunkDataFind", &paths)) return -2;
    return ScanLocked("amChunkDataFind", paths, tag, buffer, position,
                      [](int found, uint64_t, uint64_t) { return found; });
}

int amChunkDataGet(const char* path, const char* tag, void* buffer, uint32_t* size) {
    if (size == nullptr) return amChunkDataFind(path, tag, nullptr, nullptr);
    AmChunkDataBuffer record{buffer, *size};
    int result = amChunkDataFind(path, tag, &record, nullptr);
    *size = record.size;
    return result;
}

int amChunkDataSet(const char* path, const char* tag, const void* data, uint32_t length) {
    static const char kName[] = "amChunkDataSet";
    AmChunkPaths paths;
    if (tag == nullptr || (data == nullptr && length > 0)) return -2;
    if (!PrepareWrite(path, kName, &paths)) return -2;
    // The search and the rewrite happen under the one lock hold.
    AmChunkDataPosition position{0, 0};
    return ScanLocked(
        kName, paths, tag, nullptr, &position, [&](int found, uint64_t size, uint64_t chunksEnd) {
            if (found == 0)
                return Replace(kName, path, paths, position.start, position.end, tag, data, length);
            if (found != -3) return found;
            if (chunksEnd != size) {
                // Behind a cut header or a chunk that runs past the end, an
                // appended chunk could never be found again.
                PlErrorPrintf("%s : Damaged Data File[%s], not appended", kName, path);
                return -5;
            }
            // Appended at the end.
            return Replace(kName, path, paths, size, size, tag, data, length);
        });
}

int amChunkDataErase(const char* path, const char* tag) {
    static const char kName[] = "amChunkDataErase";
    AmChunkPaths paths;
    if (tag == nullptr || !PrepareWrite(path, kName, &paths)) return -2;
    AmChunkDataPosition position{0, 0};
    return ScanLocked(kName, paths, tag, nullptr, &position, [&](int found, uint64_t, uint64_t) {
        if (found != 0 && found != -5) return found;  // a chunk running past the end goes too
        return Replace(kName, path, paths, position.start, position.end, nullptr, nullptr, 0);
    });
}

int amChunkDataCreate(const char* path) {
    static const char kName[] = "amChunkDataCreate";
    AmChunkPaths paths;
    if (!AmChunkSplitPath(path, &paths)) return -2;
    if (!PlatformMakeDirs(paths.dir)) return -2;
    if (!AmBootDirIsSafe(paths.file, kName)) return -2;
    AmChunkLock lock(paths);
    if (!lock.Held()) {
        LockFailed(kName, paths);
        return -2;
    }
    return AmChunkRewrite(paths, -1, 0, 0, 0, nullptr, nullptr, 0) == 0 ? 0 : -2;
}

int amChunkDataRemove(const char* path) {
    static const char kName[] = "amChunkDataRemove";
    AmChunkPaths paths;
    if (!PrepareWrite(path, kName, &paths)) return -2;
    struct stat st;
    if (lstat(paths.file.c_str(), &st) != 0) return -2;
    AmChunkLock lock(paths);
    if (!lock.Held()) {
        LockFailed(kName, paths);
        return -2;
    }
    return unlink(paths.file.c_str()) == 0 ? 0 : -2;
}
