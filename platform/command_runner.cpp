/*
 * Runs programs from an argument vector by fork and exec and turns their wait status into one
 * result number. The blocking and the non-blocking path both ask AnswerWithoutRunning first, so a
 * hook or an off-board host can answer in place of a process; Spawn forks only after that.
 * Children that nobody waits for at once are kept in one map and hook answers in another, under
 * one mutex, and a poll removes its entry once the result is known.
 */
#include "platform/command_runner.h"

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <map>
#include <mutex>

#include "framework/core/debug.h"

bool PlatformOnBoard() {
    const char* value = std::getenv("GAME_ON_BOARD");
    return value != nullptr && std::strcmp(value, "1") == 0;
}

std::string PlatformCommandText(const std::vector<std::string>& argv) {
    std::string text;
    for (const std::string& arg : argv) {
        if (!text.empty()) text += ' ';
        bool quote = arg.empty() || arg.find_first_of(" \t\n'\"\\") != std::string::npos;
        if (!quote) {
            text += arg;
            continue;
        }
        text += '\'';
        for (char c : arg) {
            if (c == '\'') {
                // A single quote cannot stand inside single quotes, so the quoted run is closed,
                // an escaped quote added and a new run opened: it's becomes 'it'\''s'.
                text += "'\\''";
            } else {
                text += c;
            }
        }
        text += '\'';
    }
    return text;
}

namespace {

std::mutex g_runnerLock;
PlatformCommandHook g_hook;
// Started children by handle (their process number); detached ones under -pid.
std::map<int, pid_t> g_children;
// Scripted answers of the hook by handle.
std::map<int, int> g_scripted;
int g_nextScripted = 1;

// Exit status 3 gives 3; a child ended by signal 9 gives 128 + 9 = 137.
int ExitResult(int status) {
    if (WIFEXITED(status)) return WEXITSTATUS(status);
    if (WIFSIGNALED(status)) return 128 + WTERMSIG(status);
    return PLATFORM_COMMAND_FAILED;
}

// Forks and execs the vector; the child's pid, or -1. An exec failure is
// reported through the pipe before the child exits with 127.
pid_t Spawn(const std::vector<std::string>& argv, int* execError) {
    // The array is built before the fork so that the child need not allocate: another thread could
    // hold the allocator's lock at that moment. The pointers borrow the strings of argv.
    std::vector<char*> args;
    args.reserve(argv.size() + 1);
    for (const std::string& arg : argv) args.push_back(const_cast<char*>(arg.c_str()));
    args.push_back(nullptr);

    int report[2];
    // Close-on-exec makes the pipe tell success from failure: a successful exec closes the child's
    // write end and the parent reads end of file, while a failed one leaves it open to carry
    // errno.
    if (pipe2(report, O_CLOEXEC) != 0) return -1;
    pid_t child = fork();
    if (child < 0) {
        close(report[0]);
        close(report[1]);
        return -1;
    }
    if (child == 0) {
        close(report[0]);
        execvp(args[0], args.data());
        int error = errno;
        ssize_t ignored = write(report[1], &error, sizeof error);
        (void)ignored;
        // _exit skips the exit handlers and stdio buffers copied from the parent, which exit would
        // run and flush a second time.
        _exit(127);
    }
    // The parent's own write end has to go before the read, or end of file would never arrive.
    close(report[1]);
    *execError = 0;
    ssize_t got;
    do {
        got = read(report[0], execError, sizeof *execError);
    } while (got < 0 && errno == EINTR);
    close(report[0]);
    if (got != ssize_t(sizeof *execError)) *execError = 0;
    return child;
}

// Off the board or with the hook: the answer without running, else false.
bool AnswerWithoutRunning(const std::vector<std::string>& argv, int* answer) {
    // The hook is copied under the lock and called outside it, so a hook that calls back into the
    // runner does not deadlock.
    PlatformCommandHook hook;
    {
        std::lock_guard<std::mutex> guard(g_runnerLock);
        hook = g_hook;
    }
    if (hook) {
        *answer = hook(argv);
        return true;
    }
    if (!PlatformOnBoard()) {
        PlPrintf("[cmd] not run: %s\n", PlatformCommandText(argv).c_str());
        *answer = PLATFORM_COMMAND_NOT_RUN;
        return true;
    }
    return false;
}

// The caller holds g_runnerLock. Only detached children (negative keys) are waited for; taking the
// status of a pollable one here would lose the result its poll still has to return.
int ReapLocked() {
    int reaped = 0;
    for (auto it = g_children.begin(); it != g_children.end();) {
        if (it->first > 0) {
            ++it;
            continue;
        }
        int status = 0;
        pid_t done = waitpid(it->second, &status, WNOHANG);
        // ECHILD means there is no such child left to wait for, so the entry is dropped and
        // counted as well.
        if (done == it->second || (done < 0 && errno == ECHILD)) {
            it = g_children.erase(it);
            ++reaped;
        } else {
            ++it;
        }
    }
    return reaped;
}

int Start(const std::vector<std::string>& argv, bool detached) {
    if (argv.empty() || argv[0].empty()) return PLATFORM_COMMAND_FAILED;
    int answer = 0;
    if (AnswerWithoutRunning(argv, &answer)) {
        // These two answers are the result of the start itself. Any other answer is stored for the
        // poll: a hook status of 3 comes back from the first poll of the new handle.
        if (answer == PLATFORM_COMMAND_NOT_RUN || answer == PLATFORM_COMMAND_FAILED) return answer;
        if (detached) return 0;
        std::lock_guard<std::mutex> guard(g_runnerLock);
        int handle = g_nextScripted++;
        g_scripted[handle] = answer;
        return handle;
    }
    std::lock_guard<std::mutex> guard(g_runnerLock);
    ReapLocked();
    int execError = 0;
    pid_t child = Spawn(argv, &execError);
    if (child < 0) return PLATFORM_COMMAND_FAILED;
    if (execError != 0) {
        int status = 0;
        // The child whose exec failed is collected here, otherwise it would remain a zombie that
        // no map entry refers to.
        while (waitpid(child, &status, 0) < 0 && errno == EINTR) {
        }
        PlErrorPrintf("[cmd] cannot run %s (errno=%d)", argv[0].c_str(), execError);
        return PLATFORM_COMMAND_FAILED;
    }
    g_children[detached ? -child : child] = child;
    return detached ? 0 : child;
}

}  // namespace

void PlatformSetCommandHook(PlatformCommandHook hook) {
    std::lock_guard<std::mutex> guard(g_runnerLock);
    g_hook = std::move(hook);
    // Handles given out under the former hook poll as PLATFORM_COMMAND_FAILED from now on. The
    // counter runs on, so a new scripted handle does not repeat an old one.
    g_scripted.clear();
}

int PlatformStartCommand(const std::vector<std::string>& argv) { return Start(argv, false); }

int PlatformStartDetached(const std::vector<std::string>& argv) { return Start(argv, true); }

int PlatformReapCommands() {
    std::lock_guard<std::mutex> guard(g_runnerLock);
    return ReapLocked();
}

int PlatformPollCommand(int handle) {
    std::lock_guard<std::mutex> guard(g_runnerLock);
    ReapLocked();
    auto scripted = g_scripted.find(handle);
    if (scripted != g_scripted.end()) {
        int answer = scripted->second;
        g_scripted.erase(scripted);
        return answer;
    }
    // Detached children have negative keys, so this test keeps a negative handle from reaching
    // one.
    auto it = handle > 0 ? g_children.find(handle) : g_children.end();
    if (it == g_children.end()) return PLATFORM_COMMAND_FAILED;
    int status = 0;
    pid_t done;
    do {
        done = waitpid(it->second, &status, WNOHANG);
    } while (done < 0 && errno == EINTR);
    if (done == 0) return PLATFORM_COMMAND_RUNNING;
    // Once waited for, the process number may be used again by the system, so the entry must not
    // survive.
    g_children.erase(it);
    if (done < 0) return PLATFORM_COMMAND_FAILED;
    return ExitResult(status);
}

// This child never enters g_children and the lock is not held during the wait, so other threads
// can start and poll meanwhile without taking its status.
int PlatformRunCommand(const std::vector<std::string>& argv) {
    if (argv.empty() || argv[0].empty()) return PLATFORM_COMMAND_FAILED;
    int answer = 0;
    if (AnswerWithoutRunning(argv, &answer)) return answer;

    int execError = 0;
    pid_t child = Spawn(argv, &execError);
    if (child < 0) return PLATFORM_COMMAND_FAILED;
    int status = 0;
    pid_t waited;
    do {
        waited = waitpid(child, &status, 0);
    } while (waited < 0 && errno == EINTR);
    if (waited != child) return PLATFORM_COMMAND_FAILED;
    if (execError != 0) {
        PlErrorPrintf("[cmd] cannot run %s (errno=%d)", argv[0].c_str(), execError);
        return PLATFORM_COMMAND_FAILED;
    }
    return ExitResult(status);
}
