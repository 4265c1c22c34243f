/*
 * Maps board paths to host paths and leaves an empty marker file at one. The marker writer maps
 * the path, lets the directory check pass and only then opens the file; a refusal or a failed open
 * is printed and ends in false.
 */
#include "board/disk/boot_dir.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "framework/core/debug.h"
#include "platform/state_paths.h"

std::string AmBootDirPath(const char* boardPath) { return PlatformMapPath(boardPath); }

bool AmBootDirIsSafe(const std::string& filePath, const char* caller) {
    size_t slash = filePath.find_last_of('/');
    // The directory is the text before the last slash: "/a/b" gives "/a", "/b" gives "/", and a
    // bare "b" gives the current directory.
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

bool AmBootDirTouchMarker(const char* boardPath, const char* caller) {
    const std::string path = AmBootDirPath(boardPath);
    if (!AmBootDirIsSafe(path, caller)) {
        PlErrorPrintf("%s: the exit marker \"%s\" was not written.", caller, path.c_str());
        return false;
    }
    int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_NOFOLLOW | O_CLOEXEC, 0644);
    // O_NOFOLLOW reports a link as ELOOP. O_EXCL makes the retry fail if anything has taken the
    // name since the unlink.
    if (fd < 0 && errno == ELOOP && unlink(path.c_str()) == 0) {
        // A symbolic link at the marker's place is replaced, never followed.
        fd = open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
    }
    if (fd < 0) {
        PlErrorPrintf("%s: cannot write the exit marker \"%s\": %s", caller, path.c_str(),
                      std::strerror(errno));
        return false;
    }
    futimens(fd, nullptr);
    close(fd);
    return true;
}
