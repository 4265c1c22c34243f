#include "platform/sound_middleware/al_device_open.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>

#include "tests/support/temp_dir.h"

namespace {

constexpr const char* kOpenChildVariable = "AL_DEVICE_OPEN_TEST_CHILD";

// The child's part: opens the default device between two marks on standard
// error; exits 0 when it opened.
[[noreturn]] void OpenAsChild() {
    std::fputs("before\n", stderr);
    ALCdevice* device = AlOpenDefaultDevice();
    std::fputs("after\n", stderr);
    if (device != nullptr) alcCloseDevice(device);
    _exit(device != nullptr ? 0 : 3);
}

// Opens the default device in a fresh process (this test program run again
// for this test alone: OpenAL Soft reads its settings once per process, and
// an earlier test may have opened it) with the library's settings from the
// file (and the log level when given); its standard error, and whether a
// device opened.
std::string OpenInChild(const std::string& conf, const char* logLevel, bool* opened) {
    int fds[2];
    if (pipe(fds) != 0) return "no pipe";
    const pid_t pid = fork();
    if (pid == 0) {
        dup2(fds[1], 2);
        const int null = open("/dev/null", O_WRONLY);
        if (null >= 0) dup2(null, 1);
        close(fds[0]);
        close(fds[1]);
        unsetenv("ALSOFT_DRIVERS");
        unsetenv("GTEST_OUTPUT");
        setenv(kOpenChildVariable, "1", 1);
        setenv("ALSOFT_CONF", conf.c_str(), 1);
        if (logLevel != nullptr)
            setenv("ALSOFT_LOGLEVEL", logLevel, 1);
        else
            unsetenv("ALSOFT_LOGLEVEL");
        const testing::TestInfo* self = testing::UnitTest::GetInstance()->current_test_info();
        const std::string filter = std::string("--gtest_filter=") + self->test_suite_name() +
                                   "." + self->name();
        execl("/proc/self/exe", "al_device_open_child", filter.c_str(), static_cast<char*>(nullptr));
        _exit(4);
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
    if (std::getenv(kOpenChildVariable) != nullptr) OpenAsChild();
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
