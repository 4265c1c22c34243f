#include "platform/state_check.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "framework/core/debug.h"
#include "platform/chipset_io.h"
#include "platform/state_paths.h"

namespace {

// Sub-directories of the state directory that the stand-ins write into.
constexpr const char* kDirs[] = {"dev", "boot", "var"};
// Board paths of the files the stand-ins open for writing.
constexpr const char* kDeviceFiles[] = {"/dev/lbb.sram", "/dev/lbb.flash", "/dev/i2c/0"};

bool Fail(PlatformStateProblem* problem, const std::string& path, int error) {
    if (problem != nullptr) {
        problem->path = path;
        problem->error = error;
    }
    return false;
}

// An existing directory that this process can create files in, or 0; its
// errno value otherwise. ENOENT: missing.
int UsableDir(const std::string& path) {
    struct stat st;
    if (stat(path.c_str(), &st) != 0) return errno;
    if (!S_ISDIR(st.st_mode)) return ENOTDIR;
    if (faccessat(AT_FDCWD, path.c_str(), W_OK | X_OK, AT_EACCESS) != 0) return errno;
    return 0;
}

// The directory holding a path ("." for a bare name, "/" at the top).
std::string ParentOf(const std::string& path) {
    const size_t slash = path.find_last_of('/');
    if (slash == std::string::npos) return std::string(1, '.');
    return path.substr(0, slash == 0 ? 1 : slash);
}

// The nearest existing ancestor of a missing directory must take new entries.
int CreatableDir(const std::string& path) {
    std::string ancestor = ParentOf(path);
    for (;;) {
        const int error = UsableDir(ancestor);
        const std::string up = ParentOf(ancestor);
        if (error != ENOENT || up == ancestor) return error;
        ancestor = up;
    }
}

// An existing regular file that opens with the flags (never following a
// symbolic link), or 0 for a missing one; its errno value otherwise.
int UsableFile(const std::string& path, int flags) {
    struct stat st;
    if (lstat(path.c_str(), &st) != 0) return errno == ENOENT ? 0 : errno;
    if (S_ISLNK(st.st_mode)) return ELOOP;
    if (S_ISDIR(st.st_mode)) return EISDIR;
    if (!S_ISREG(st.st_mode)) return EINVAL;
    const int fd = open(path.c_str(), flags | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return errno;
    close(fd);
    return 0;
}

}  // namespace

bool PlatformCheckStateDir(PlatformStateProblem* problem) {
    const std::string dir = PlatformStateDirPath();
    int error = UsableDir(dir);
    if (error == ENOENT) {
        // Missing: made at start-up with everything in it.
        error = CreatableDir(dir);
        return error == 0 ? true : Fail(problem, dir, error);
    }
    if (error != 0) return Fail(problem, dir, error);

    for (const char* name : kDirs) {
        const std::string sub = dir + "/" + name;
        error = UsableDir(sub);
        if (error != 0 && error != ENOENT) return Fail(problem, sub, error);
    }
    for (const char* boardPath : kDeviceFiles) {
        const std::string file = PlatformMapPathOnly(boardPath);
        error = UsableFile(file, O_RDWR);
        if (error != 0) return Fail(problem, file, error);
    }
    const std::string dip = dir + "/dipsw";
    error = UsableFile(dip, O_RDONLY);
    if (error != 0) return Fail(problem, dip, error);
    const std::string lock = dir + "/" + kPlatformStateLockName;
    error = UsableFile(lock, O_RDWR);
    if (error != 0) return Fail(problem, lock, error);
    return true;
}

bool PlatformLockStateDir(int* error) {
    static int lockFd = -1;
    if (lockFd >= 0) return true;
    const std::string path = PlatformStateDir() + "/" + kPlatformStateLockName;
    const int fd = open(path.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0644);
    if (fd < 0 || flock(fd, LOCK_EX | LOCK_NB) != 0) {
        if (error != nullptr) *error = errno;
        if (fd >= 0) close(fd);
        return false;
    }
    lockFd = fd;  // held until the process ends
    return true;
}

bool PlatformStateDirReady(const char* program) {
    PlatformStateProblem problem;
    if (!PlatformCheckStateDir(&problem)) {
        PlPrintf("%s: the state directory cannot be used: %s: %s\n", program,
                 problem.path.c_str(), std::strerror(problem.error));
        return false;
    }
    int error = 0;
    if (!PlatformLockStateDir(&error)) {
        if (error == EWOULDBLOCK) {
            PlPrintf("%s: the state directory %s is in use by another game.\n", program,
                     PlatformStateDirPath().c_str());
        } else {
            PlPrintf("%s: cannot lock the state directory %s: %s\n", program,
                     PlatformStateDirPath().c_str(), std::strerror(error));
        }
        return false;
    }
    // A new state directory gets DIP switches both programs accept; a write
    // that fails is reported and the switches read as all off.
    PlatformDipswWriteDefault();
    return true;
}
