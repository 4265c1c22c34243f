// Runs host-changing programs (network settings, clock, storage, markers) from
// an argument vector, never through a shell. Only the board runs them: on any
// other host the runner logs what it would run and runs nothing.
#pragma once

#include <string>
#include <vector>

// Results besides a program's exit status (0 to 255; 128 + signal number for a
// program ended by a signal).
enum : int {
    PLATFORM_COMMAND_FAILED = -1,   // empty vector, fork or wait failed, program not found
    PLATFORM_COMMAND_NOT_RUN = -2,  // not the board: logged only
};

// True when this host is the board: the environment variable GAME_ON_BOARD is "1".
bool PlatformOnBoard();

// On the board: forks, runs argv[0] (looked up in PATH) with the vector and
// waits for its exit status. Elsewhere: prints "[cmd] not run: <vector>" through
// the debug output and answers PLATFORM_COMMAND_NOT_RUN.
int PlatformRunCommand(const std::vector<std::string>& argv);

// The vector as one line for messages (arguments with blanks or quotes quoted).
std::string PlatformCommandText(const std::vector<std::string>& argv);
