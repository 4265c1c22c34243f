/*
 * Translates the board's fixed paths into paths under one state directory and creates directories
 * on demand. The path-only functions just build strings; their creating counterparts call them and
 * then go through a shared, locked set of directories already made, so repeated lookups skip the
 * file system.
 */
#include "platform/state_paths.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <set>

#include "platform/open_report.h"

namespace {

bool StartsWith(const std::string& s, const char* prefix) { return s.rfind(prefix, 0) == 0; }

std::string Parent(const std::string& path) {
    size_t slash = path.find_last_of('/');
    return slash == std::string::npos ? std::string(".") : path.substr(0, slash);
}

// Directories this process made (or found); they are not made again.
std::mutex g_madeLock;
std::set<std::string> g_made;

// The lock is not held while directories are made. Two threads may both try the same path, which
// works because an existing directory is accepted. A failed path is not recorded, so the next call
// tries again.
void MakeDirsOnce(const std::string& path) {
    {
        std::lock_guard<std::mutex> lock(g_madeLock);
        if (g_made.count(path) != 0) return;
    }
    if (!PlatformMakeDirs(path)) return;
    std::lock_guard<std::mutex> lock(g_madeLock);
    g_made.insert(path);
}

}  // namespace

bool PlatformMakeDirs(const std::string& path) {
    if (path.empty()) return false;
    // Makes each prefix in turn: "a/b/c" gives "a", "a/b", "a/b/c". Starting at 1 keeps a leading
    // slash from producing an empty name.
    for (size_t pos = 1; pos <= path.size(); ++pos) {
        if (pos == path.size() || path[pos] == '/') {
            std::string part = path.substr(0, pos);
            if (mkdir(part.c_str(), 0755) != 0 && errno != EEXIST) {
                // Saved at once, since later calls may change errno.
                const int error = errno;
                PlatformReportFileProblem(part, "state: cannot create %s: %s", part.c_str(),
                                          std::strerror(error));
                return false;
            }
        }
    }
    struct stat st;
    // mkdir also answers EEXIST for a plain file, so the final path is checked to be a directory.
    const int error = stat(path.c_str(), &st) != 0 ? errno : S_ISDIR(st.st_mode) ? 0 : ENOTDIR;
    if (error != 0) {
        PlatformReportOpenFailure("state", path, error);
        return false;
    }
    PlatformClearOpenFailure(path);
    return true;
}

std::string PlatformStateDirPath() {
    const char* env = std::getenv("GAME_STATE_DIR");
    // An empty variable counts as unset. Trailing slashes are dropped, so "/data//" becomes
    // "/data", but a lone "/" stays.
    std::string dir = (env != nullptr && *env != '\0') ? env : "./state";
    while (dir.size() > 1 && dir.back() == '/') dir.pop_back();
    return dir;
}

std::string PlatformStateDir() {
    std::string dir = PlatformStateDirPath();
    MakeDirsOnce(dir);
    return dir;
}

std::string PlatformMapPathOnly(const std::string& boardPath) {
    if (StartsWith(boardPath, "/tmp/vexaboot/"))
        return PlatformStateDirPath() + "/boot/" + boardPath.substr(14);
    if (StartsWith(boardPath, "/usr/lib/boot/"))
        return PlatformStateDirPath() + "/bootenv/" + boardPath.substr(14);
    if (StartsWith(boardPath, "/mnt/")) return PlatformStateDirPath() + "/mnt/" + boardPath.substr(5);
    if (boardPath == "/var/tmp/warning") return PlatformStateDirPath() + "/var/warning";
    if (StartsWith(boardPath, "/dev/") && !StartsWith(boardPath, "/dev/input/")) {
        std::string name = boardPath.substr(5);
        // Flattening keeps every device file directly in dev: "/dev/i2c/0" becomes "dev/i2c_0".
        for (char& c : name) {
            if (c == '/') c = '_';
        }
        return PlatformStateDirPath() + "/dev/" + name;
    }
    return boardPath;
}

std::string PlatformMapPath(const std::string& boardPath) {
    std::string mapped = PlatformMapPathOnly(boardPath);
    // An unchanged path was not mapped, so no directory is made for it.
    if (mapped != boardPath) MakeDirsOnce(Parent(mapped));
    return mapped;
}
