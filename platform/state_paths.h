// Where the board's state lives on this host: one state directory
// ($GAME_STATE_DIR, default ./state), and the mapping of the board's fixed
// paths into it.
#pragma once

#include <string>

// The state directory's path, without creating anything.
std::string PlatformStateDirPath();

// The state directory, created on first use (with its parents). Directories
// are created once per process: later calls make no file-system call.
std::string PlatformStateDir();

// Maps a fixed board path into the state directory and creates the mapped
// file's directory (once per process, as PlatformStateDir):
//   "/tmp/vexaboot/<name>"  -> <state>/boot/<name>
//   "/var/tmp/warning"      -> <state>/var/warning
//   "/mnt/<path>"           -> <state>/mnt/<path> (mount points, delivered files)
//   "/usr/lib/boot/<name>"  -> <state>/bootenv/<name> (boot font and images)
//   "/dev/<name>"           -> <state>/dev/<name with '/' as '_'>
//                              (base board, I2C bus, storage volumes)
// Joystick devices "/dev/input/js<n>" and every other path stay as they are.
std::string PlatformMapPath(const std::string& boardPath);

// As PlatformMapPath, without creating anything.
std::string PlatformMapPathOnly(const std::string& boardPath);

// Creates a directory and its parents (mode 0755); true when it exists
// afterwards. A failure is reported once (platform/open_report.h).
bool PlatformMakeDirs(const std::string& path);
