#include "board/disk/boot_dir.h"

#include <sys/stat.h>

#include "framework/core/debug.h"
#include "platform/state_paths.h"

std::string AmBootDirPath(const char* boardPath) { return PlatformMapPath(boardPath); }

bool AmBootDirIsSafe(const std::string& filePath, const char* caller) {
    size_t slash = filePath.find_last_of('/');
    std::string dir =
        slash == std::string::npos ? "." : (slash == 0 ? "/" : filePath.substr(0, slash));
    struct stat st;
    if (stat(dir.c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) return false;
    if (st.st_mode & S_IWOTH) {
        if (caller != nullptr)
            PlErrorPrintf("%s: directory %s is writable by everyone, refused.", caller,
                          dir.c_str());
        return false;
    }
    return true;
}
