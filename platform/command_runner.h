// Runs host-changing programs (network settings, clock, storage, markers) from
// an argument vector, never through a shell. Only the board runs them: on any
// other host the runner logs what it would run and runs nothing.
#pragma once

#include <functional>
#include <string>
#include <vector>

// Results besides a program's exit status (0 to 255; 128 + signal number for a
// program ended by a signal).
enum : int {
    PLATFORM_COMMAND_FAILED = -1,   // empty vector, fork or wait failed, program not found
    PLATFORM_COMMAND_NOT_RUN = -2,  // not the board: logged only
    PLATFORM_COMMAND_RUNNING = -3,  // a started program has not ended yet
};

// True when this host is the board: the environment variable GAME_ON_BOARD is "1".
bool PlatformOnBoard();

// On the board: forks, runs argv[0] (looked up in PATH) with the vector and
// waits for its exit status. Elsewhere: prints "[cmd] not run: <vector>" through
// the debug output and answers PLATFORM_COMMAND_NOT_RUN.
int PlatformRunCommand(const std::vector<std::string>& argv);

// The vector as one line for messages (arguments with blanks or quotes quoted).
std::string PlatformCommandText(const std::vector<std::string>& argv);

// ---- Programs the caller does not wait for ------------------------------------
// Starts the vector and returns at once: a handle above 0 to poll, or
// PLATFORM_COMMAND_NOT_RUN off the board (logged as by PlatformRunCommand),
// or PLATFORM_COMMAND_FAILED. Children that were not polled to their end
// (detached, or polled by nobody) are reaped by the next start or poll.
int PlatformStartCommand(const std::vector<std::string>& argv);
// Without waiting: PLATFORM_COMMAND_RUNNING while the program runs, then its
// result as PlatformRunCommand gives it (the handle is spent);
// PLATFORM_COMMAND_FAILED for an unknown handle.
int PlatformPollCommand(int handle);
// Starts a program that nobody polls (it is reaped when it ends); the start's
// result (PLATFORM_COMMAND_NOT_RUN off the board).
int PlatformStartDetached(const std::vector<std::string>& argv);
// Reaps every ended child that was started here and not polled; the number reaped.
int PlatformReapCommands();

// ---- Test hook ----------------------------------------------------------------
// When set, no command runs and nothing is logged: PlatformRunCommand answers
// the hook's status; PlatformStartCommand gives a handle whose first poll
// answers the hook's status. An empty function removes the hook.
using PlatformCommandHook = std::function<int(const std::vector<std::string>& argv)>;
void PlatformSetCommandHook(PlatformCommandHook hook);
