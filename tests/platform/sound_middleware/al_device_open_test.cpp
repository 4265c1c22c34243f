#include "platform/sound_middleware/al_device_open.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>

#include "tests/support/temp_dir.h"

namespace {

// Opens the default device in a child with OpenAL Soft's settings from the
// file (and the log level when given); its standard error, and whether a
// device opened.
std::string OpenInChild(const std::string& conf, const char* logLevel, bool* opened) {
    int fds[2];
    if (pipe(fds) != 0) return "no pipe";
    const pid_t pid = fork();
    if (pid == 0) {
        dup2(fds[1], 2);
        close(fds[0]);
        close(fds[1]);
        unsetenv("ALSOFT_DRIVERS");
        setenv("ALSOFT_CONF", conf.c_str(), 1);
        if (logLevel != nullptr)
            setenv("ALSOFT_LOGLEVEL", logLevel, 1);
        else
            unsetenv("ALSOFT_LOGLEVEL");
        std::fputs("before\n", stderr);
        ALCdevice* device = AlOpenDefaultDevice();
        std::fputs("after\n", stderr);
        if (device != nullptr) alcCloseDevice(device);
        _exit(device != nullptr ? 0 : 3);
    }
    close(fds[1]);
    std::string text;
    char buffer[1024];
    for (ssize_t n; (n = read(fds[0], buffer, sizeof buffer)) > 0;) text.append(buffer, size_t(n));
    close(fds[0]);
    int status = 0;
    waitpid(pid, &status, 0);
    *opened = WIFEXITED(status) && WEXITSTATUS(status) == 0;
    return text;
}

std::string WriteConf(const TempDir& dir, const std::string& drivers, const std::string& wav) {
    const std::string conf = dir.File("alsoft.conf");
    std::ofstream(conf) << "[general]\ndrivers = " << drivers << "\n[wave]\nfile = " << wav << "\n";
    return conf;
}

}  // namespace

TEST(AlDeviceOpen, TheLibrarysLinesAreDroppedOnlyWhenNoDeviceOpens) {
    TempDir dir;
    bool opened = true;
    // A wave file in a missing folder: the device fails and OpenAL Soft says
    // why, unless held back.
    const std::string failing = WriteConf(dir, "wave", dir.File("missing/out.wav"));
    EXPECT_EQ(OpenInChild(failing, nullptr, &opened), "before\nafter\n");
    EXPECT_FALSE(opened);
    // The user asked for the library's log: it is all there.
    const std::string logged = OpenInChild(failing, "1", &opened);
    EXPECT_FALSE(opened);
    EXPECT_TRUE(logged.find("AL lib: ") != std::string::npos ||
                logged.find("[ALSOFT] ") != std::string::npos)
        << logged;
    // A device that opens: nothing is taken away.
    EXPECT_EQ(OpenInChild(WriteConf(dir, "null", dir.File("out.wav")), nullptr, &opened),
              "before\nafter\n");
    EXPECT_TRUE(opened);
}
