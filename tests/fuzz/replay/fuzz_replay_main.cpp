// Runs a fuzz target's inputs once each through its LLVMFuzzerTestOneInput,
// as libFuzzer runs a saved input, in a normal build:
//   <target>_replay [--alarm-flood N] [--at-most N TEXT] FILE...
// With --alarm-flood, each input runs N times while a SIGALRM arrives every
// millisecond, taken as libFuzzer takes its own alarm (a handler without
// SA_RESTART, so blocking calls return EINTR). With --at-most, an input whose
// runs write more than N lines holding TEXT to the standard error fails (the
// first lines are passed on). A failing input traps or fails the replay.
#include <signal.h>
#include <sys/mman.h>
#include <sys/time.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size);
// A target's own set-up, where it has one, replaces this one.
extern "C" __attribute__((weak)) int LLVMFuzzerInitialize(int*, char***) { return 0; }

namespace {

volatile sig_atomic_t g_alarms = 0;

void OnAlarm(int, siginfo_t*, void*) { g_alarms = g_alarms + 1; }

bool StartAlarmFlood() {
    struct sigaction action{};
    action.sa_sigaction = OnAlarm;
    action.sa_flags = SA_SIGINFO;
    sigemptyset(&action.sa_mask);
    const itimerval every{{0, 1000}, {0, 1000}};
    return sigaction(SIGALRM, &action, nullptr) == 0 && setitimer(ITIMER_REAL, &every, nullptr) == 0;
}

void StopAlarmFlood() {
    const itimerval off{};
    setitimer(ITIMER_REAL, &off, nullptr);
}

// The standard error diverted into memory while an input runs.
class StderrCapture {
public:
    bool Start() {
        std::fflush(stderr);
        m_memory = memfd_create("replay-stderr", 0);
        m_saved = dup(STDERR_FILENO);
        return m_memory >= 0 && m_saved >= 0 && dup2(m_memory, STDERR_FILENO) >= 0;
    }

    // Restores the standard error; the lines holding text are counted and
    // the first 50 lines written passed on.
    long Finish(const char* text) {
        std::fflush(stderr);
        dup2(m_saved, STDERR_FILENO);
        close(m_saved);
        FILE* said = fdopen(m_memory, "r");
        if (said == nullptr) return -1;
        std::rewind(said);
        long lines = 0, found = 0;
        char* line = nullptr;
        size_t room = 0;
        while (getline(&line, &room, said) >= 0) {
            if (lines++ < 50) std::fputs(line, stderr);
            if (std::strstr(line, text) != nullptr) ++found;
        }
        if (lines > 50) std::fprintf(stderr, "... %ld lines in all\n", lines);
        std::free(line);
        std::fclose(said);
        return found;
    }

private:
    int m_memory = -1;
    int m_saved = -1;
};

}  // namespace

int main(int argc, char** argv) {
    int first = 1;
    long runs = 1;
    bool flood = false;
    long atMost = -1;
    const char* text = nullptr;
    while (first < argc) {
        if (first + 1 < argc && std::strcmp(argv[first], "--alarm-flood") == 0) {
            runs = std::strtol(argv[first + 1], nullptr, 10);
            flood = true;
            first += 2;
        } else if (first + 2 < argc && std::strcmp(argv[first], "--at-most") == 0) {
            atMost = std::strtol(argv[first + 1], nullptr, 10);
            text = argv[first + 2];
            first += 3;
        } else {
            break;
        }
    }
    if (first >= argc || runs < 1) {
        std::fprintf(stderr, "usage: %s [--alarm-flood N] [--at-most N TEXT] FILE...\n", argv[0]);
        return 2;
    }
    LLVMFuzzerInitialize(&argc, &argv);
    if (flood && !StartAlarmFlood()) {
        std::fprintf(stderr, "no alarm timer\n");
        return 2;
    }
    int failed = 0;
    for (int i = first; i < argc; ++i) {
        std::ifstream file(argv[i], std::ios::binary);
        if (!file) {
            std::fprintf(stderr, "%s: cannot be read\n", argv[i]);
            return 2;
        }
        const std::vector<uint8_t> input{std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
        StderrCapture capture;
        if (text != nullptr && !capture.Start()) {
            std::fprintf(stderr, "the standard error cannot be diverted\n");
            return 2;
        }
        for (long run = 0; run < runs; ++run) LLVMFuzzerTestOneInput(input.data(), input.size());
        if (text != nullptr) {
            const long found = capture.Finish(text);
            std::printf("%s: %ld line(s) with \"%s\", at most %ld allowed\n", argv[i], found, text, atMost);
            if (found < 0 || found > atMost) {
                failed = 1;
                continue;
            }
        }
        std::printf("%s: %ld run(s) passed\n", argv[i], runs);
    }
    if (flood) {
        StopAlarmFlood();
        std::printf("%d alarm signals taken\n", int(g_alarms));
        if (g_alarms == 0) return 1;
    }
    return failed;
}
