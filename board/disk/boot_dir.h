// Files of the boot directory ("/tmp/vexaboot/..."), kept in the state
// directory on every host.
#pragma once

#include <string>

// Where a board path of the boot directory (or any other path) lives here.
std::string AmBootDirPath(const char* boardPath);

// True when the directory holding the file exists and nobody but its owner and
// group may write to it, so that fixed file names there cannot be taken over.
// A refusal is printed with the caller's name.
bool AmBootDirIsSafe(const std::string& filePath, const char* caller = nullptr);

// Leaves an empty marker file at the board path of the boot directory (an
// existing one truncated, its time renewed), mode 0644, never through a
// symbolic link (one at its place is replaced); a directory that is not
// safe is refused. A failure is
// printed with the caller's name and answers false.
bool AmBootDirTouchMarker(const char* boardPath, const char* caller);
