#include "platform/command_runner.h"

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>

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
                text += "'\\''";
            } else {
                text += c;
            }
        }
        text += '\'';
    }
    return text;
}

int PlatformRunCommand(const std::vector<std::string>& argv) {
    if (argv.empty() || argv[0].empty()) return PLATFORM_COMMAND_FAILED;
    if (!PlatformOnBoard()) {
        PlPrintf("[cmd] not run: %s\n", PlatformCommandText(argv).c_str());
        return PLATFORM_COMMAND_NOT_RUN;
    }

    // Everything the child needs is prepared before the fork.
    std::vector<char*> args;
    args.reserve(argv.size() + 1);
    for (const std::string& arg : argv) args.push_back(const_cast<char*>(arg.c_str()));
    args.push_back(nullptr);

    // The child reports a failed exec through a pipe that closes on success.
    int report[2];
    if (pipe2(report, O_CLOEXEC) != 0) return PLATFORM_COMMAND_FAILED;
    pid_t child = fork();
    if (child < 0) {
        close(report[0]);
        close(report[1]);
        return PLATFORM_COMMAND_FAILED;
    }
    if (child == 0) {
        close(report[0]);
        execvp(args[0], args.data());
        int error = errno;
        ssize_t ignored = write(report[1], &error, sizeof error);
        (void)ignored;
        _exit(127);
    }
    close(report[1]);
    int execError = 0;
    ssize_t got;
    do {
        got = read(report[0], &execError, sizeof execError);
    } while (got < 0 && errno == EINTR);
    close(report[0]);

    int status = 0;
    pid_t waited;
    do {
        waited = waitpid(child, &status, 0);
    } while (waited < 0 && errno == EINTR);
    if (waited != child) return PLATFORM_COMMAND_FAILED;
    if (got == ssize_t(sizeof execError)) {
        PlErrorPrintf("[cmd] cannot run %s (errno=%d)", args[0], execError);
        return PLATFORM_COMMAND_FAILED;
    }
    if (WIFEXITED(status)) return WEXITSTATUS(status);
    if (WIFSIGNALED(status)) return 128 + WTERMSIG(status);
    return PLATFORM_COMMAND_FAILED;
}
