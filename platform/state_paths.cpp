#include "platform/state_paths.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstdlib>

namespace {

bool StartsWith(const std::string& s, const char* prefix) { return s.rfind(prefix, 0) == 0; }

std::string Parent(const std::string& path) {
    size_t slash = path.find_last_of('/');
    return slash == std::string::npos ? std::string(".") : path.substr(0, slash);
}

}  // namespace

bool PlatformMakeDirs(const std::string& path) {
    if (path.empty()) return false;
    for (size_t pos = 1; pos <= path.size(); ++pos) {
        if (pos == path.size() || path[pos] == '/') {
            std::string part = path.substr(0, pos);
            if (mkdir(part.c_str(), 0755) != 0 && errno != EEXIST) return false;
        }
    }
    struct stat st;
    return stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

std::string PlatformStateDir() {
    const char* env = std::getenv("GAME_STATE_DIR");
    std::string dir = (env != nullptr && *env != '\0') ? env : "./state";
    while (dir.size() > 1 && dir.back() == '/') dir.pop_back();
    PlatformMakeDirs(dir);
    return dir;
}

std::string PlatformMapPath(const std::string& boardPath) {
    std::string mapped;
    if (StartsWith(boardPath, "/tmp/vexaboot/")) {
        mapped = PlatformStateDir() + "/boot/" + boardPath.substr(14);
    } else if (StartsWith(boardPath, "/usr/lib/boot/")) {
        mapped = PlatformStateDir() + "/bootenv/" + boardPath.substr(14);
    } else if (StartsWith(boardPath, "/mnt/")) {
        mapped = PlatformStateDir() + "/mnt/" + boardPath.substr(5);
    } else if (boardPath == "/var/tmp/warning") {
        mapped = PlatformStateDir() + "/var/warning";
    } else if (StartsWith(boardPath, "/dev/") && !StartsWith(boardPath, "/dev/input/")) {
        std::string name = boardPath.substr(5);
        for (char& c : name) {
            if (c == '/') c = '_';
        }
        mapped = PlatformStateDir() + "/dev/" + name;
    } else {
        return boardPath;
    }
    PlatformMakeDirs(Parent(mapped));
    return mapped;
}
