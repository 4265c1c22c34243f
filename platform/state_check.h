// The start-up check of the state directory, made before the board comes up:
// the directory, its sub-directories and the files of the board stand-ins
// must be creatable where missing and openable for writing where present
// (the DIP switch file for reading), and no file may be a symbolic link.
// Nothing is created or changed; every check runs with the process's
// effective user.
#pragma once

#include <string>

struct PlatformStateProblem {
    std::string path;  // the directory or file that cannot be used
    int error = 0;     // errno value of the reason
};

// True when the state directory can be used; otherwise false with the first
// problem found.
bool PlatformCheckStateDir(PlatformStateProblem* problem);

// Takes an exclusive lock (flock) on the file "game.lock" in the state
// directory, created when missing, and keeps it until the process ends.
// False with the errno value when the lock cannot be taken: EWOULDBLOCK when
// another process holds it. Taking it twice in one process answers true.
bool PlatformLockStateDir(int* error);

// Name of the lock file in the state directory.
inline constexpr const char* kPlatformStateLockName = "game.lock";

// Both of the above for a program starting up: true when the directory can be
// used and this process holds it; otherwise says why on the output (the
// program's name first) and answers false, nothing on disk changed. Once the
// lock is held, a missing DIP switch file is written with its default
// (PlatformDipswWriteDefault, platform/chipset_io.h).
bool PlatformStateDirReady(const char* program);
