// Runs a fuzz target's inputs once each through its LLVMFuzzerTestOneInput,
// as libFuzzer runs a saved input, in a normal build:
//   <target>_replay [--alarm-flood N] FILE...
// With --alarm-flood, each input runs N times while a SIGALRM arrives every
// millisecond, taken as libFuzzer takes its own alarm (a handler without
// SA_RESTART, so blocking calls return EINTR). A failing input traps.
#include <signal.h>
#include <sys/time.h>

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

}  // namespace

int main(int argc, char** argv) {
    int first = 1;
    long runs = 1;
    bool flood = false;
    if (argc > 2 && std::strcmp(argv[1], "--alarm-flood") == 0) {
        runs = std::strtol(argv[2], nullptr, 10);
        flood = true;
        first = 3;
    }
    if (first >= argc || runs < 1) {
        std::fprintf(stderr, "usage: %s [--alarm-flood N] FILE...\n", argv[0]);
        return 2;
    }
    LLVMFuzzerInitialize(&argc, &argv);
    if (flood && !StartAlarmFlood()) {
        std::fprintf(stderr, "no alarm timer\n");
        return 2;
    }
    for (int i = first; i < argc; ++i) {
        std::ifstream file(argv[i], std::ios::binary);
        if (!file) {
            std::fprintf(stderr, "%s: cannot be read\n", argv[i]);
            return 2;
        }
        const std::vector<uint8_t> input{std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
        for (long run = 0; run < runs; ++run) LLVMFuzzerTestOneInput(input.data(), input.size());
        std::printf("%s: %ld run(s) passed\n", argv[i], runs);
    }
    if (flood) {
        StopAlarmFlood();
        std::printf("%d alarm signals taken\n", int(g_alarms));
        if (g_alarms == 0) return 1;
    }
    return 0;
}
