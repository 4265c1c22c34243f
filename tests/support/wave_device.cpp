/*
 * Lets a test record what OpenAL Soft plays and measure the recording. The configuration must be
 * in the environment before OpenAL starts; once the file is written, it is measured either by sox
 * in a child process or by ReadWaveFile, whose samples feed the tone and shape functions. Those
 * work on plain sample arrays and need no audio device. A separate helper loads AFS partitions for
 * tests.
 */
#include "tests/support/wave_device.h"

#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

#include "framework/file/afs_reader.h"
#include "tests/support/temp_dir.h"

std::string SharedTestPath(const std::string& name) {
    const char* dir = std::getenv("GAME_STATE_DIR");
    const std::string base = dir != nullptr && *dir != '\0' ? dir : TestProcessDir();
    std::error_code ignored;
    std::filesystem::create_directories(base, ignored);
    return base + "/" + name;
}

std::string WriteWaveDeviceConf(const std::string& wav) {
    const std::string conf = wav + ".conf";
    // The temporary stream is closed at the end of this statement, so the file is complete before
    // its path is returned.
    std::ofstream(conf) << "[general]\ndrivers = wave\nchannels = mono\nfrequency = 44100\n"
                           "sample-type = int16\n[wave]\nfile = "
                        << wav << "\n";
    return conf;
}

void UseWaveDevice(const std::string& wav) {
    const std::string conf = WriteWaveDeviceConf(wav);
    // ALSOFT_DRIVERS takes precedence over the `drivers` line of the configuration, so a value
    // left in the environment would bypass the wave device.
    unsetenv("ALSOFT_DRIVERS");
    setenv("ALSOFT_CONF", conf.c_str(), 1);
}

bool ReadSoxStat(const std::string& wav, SoxStat* stat, double trimStart, double trimLength) {
    std::vector<std::string> args = {"sox", wav, "-n"};
    if (trimStart >= 0) {
        args.push_back("trim");
        args.push_back(std::to_string(trimStart));
        if (trimLength > 0) args.push_back(std::to_string(trimLength));
    }
    args.push_back("stat");
    // execvp wants a null-terminated array of char pointers. They point into `args`, which must
    // not change from here on.
    std::vector<char*> argv;
    for (std::string& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);

    int pipeFds[2];
    if (pipe(pipeFds) != 0) return false;
    const pid_t pid = fork();
    if (pid == 0) {
        // sox prints the stat report on standard error, so that is the stream sent into the pipe.
        dup2(pipeFds[1], 2);
        close(pipeFds[0]);
        execvp("sox", argv.data());
        _exit(127);
    }
    // While the parent kept its own write end open, the read loop would never see the end of the
    // pipe. Reading to the end before waitpid also keeps sox from blocking on a full pipe.
    close(pipeFds[1]);
    std::string text;
    char buffer[512];
    ssize_t n;
    while ((n = read(pipeFds[0], buffer, sizeof(buffer))) > 0) text.append(buffer, size_t(n));
    close(pipeFds[0]);
    int status = 0;
    waitpid(pid, &status, 0);
    // The number after the first colon behind the label, or -1 when the label is missing; a
    // missing length thereby fails the check at the end.
    auto field = [&](const char* name) {
        const size_t at = text.find(name);
        if (at == std::string::npos) return -1.0;
        return std::atof(text.c_str() + text.find(':', at) + 1);
    };
    stat->frequency = field("Rough   frequency");
    stat->amplitude = field("Maximum amplitude");
    stat->seconds = field("Length (seconds)");
    return WIFEXITED(status) && WEXITSTATUS(status) == 0 && stat->seconds >= 0;
}

bool ReadWaveFile(const std::string& path, WaveSamples* wave) {
    std::ifstream in(path, std::ios::binary);
    std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (bytes.size() < 12 || std::memcmp(bytes.data(), "RIFF", 4) != 0) return false;
    size_t at = 12;
    int channels = 0, bits = 0;
    while (at + 8 <= bytes.size()) {
        uint32_t size = 0;
        std::memcpy(&size, &bytes[at + 4], 4);
        const size_t body = at + 8;
        const size_t left = bytes.size() - body;
        if (std::memcmp(&bytes[at], "fmt ", 4) == 0 && size >= 16 && left >= 16) {
            uint16_t c = 0, b = 0;
            uint32_t r = 0;
            std::memcpy(&c, &bytes[body + 2], 2);
            std::memcpy(&r, &bytes[body + 4], 4);
            std::memcpy(&b, &bytes[body + 14], 2);
            channels = c;
            bits = b;
            wave->rate = r;
        } else if (std::memcmp(&bytes[at], "data", 4) == 0) {
            // The format chunk has to come first: without it both values are still 0 and the file
            // is refused.
            if (channels != 1 || bits != 16) return false;
            // A file cut short keeps what it has.
            const size_t n = std::min<size_t>(size, left) / 2;
            wave->dataOffset = body;
            wave->samples.resize(n);
            for (size_t i = 0; i < n; ++i) {
                int16_t s = 0;
                std::memcpy(&s, &bytes[body + 2 * i], 2);
                wave->samples[i] = float(s) / 32768.0f;
            }
            return wave->rate > 0;
        }
        // Chunks are padded to an even length: one with 5 bytes of body moves `at` by 8 + 5 + 1 =
        // 14.
        at = body + size + (size & 1);
    }
    return false;
}

double ToneAmplitude(const WaveSamples& w, double frequency, double start, double seconds) {
    const size_t first = size_t(std::max(0.0, start) * w.rate);
    const size_t n = size_t(seconds * w.rate);
    // A window that does not fit in the recording counts as silence. Fewer than two samples would
    // make the Hann divisor n - 1 zero or wrap it.
    if (first + n > w.samples.size() || n < 2) return 0.0;
    const double k = 2.0 * std::cos(2.0 * M_PI * frequency / w.rate);
    double s1 = 0, s2 = 0, sum = 0;
    for (size_t i = 0; i < n; ++i) {
        const double hann = 0.5 - 0.5 * std::cos(2.0 * M_PI * double(i) / double(n - 1));
        sum += hann;
        const double s0 = w.samples[first + i] * hann + k * s1 - s2;
        s2 = s1;
        s1 = s0;
    }
    const double power = s1 * s1 + s2 * s2 - k * s1 * s2;
    // A tone of amplitude A gives a magnitude of about A * sum / 2, which this undoes. For 4410
    // samples `sum` is 2204.5, so a tone of 0.5 gives about 551 and comes back as 0.5. The clamp
    // catches a power rounded just below zero.
    return 2.0 * std::sqrt(std::max(power, 0.0)) / sum;
}

WaveShape WaveShapeOf(const WaveSamples& w) {
    constexpr float kSilent = 0.001f;
    WaveShape shape;
    const size_t n = w.samples.size();
    // Whether sample i lies in a silent run of kWaveDropoutRun or more with
    // sound on both sides.
    std::vector<bool> dropout(n, false);
    size_t first = n;
    for (size_t i = 0; i < n; ++i) {
        const float s = std::fabs(w.samples[i]);
        shape.peak = std::max(shape.peak, s);
        if (s <= kSilent) continue;
        // With the last sound at 100 and the next at 133, the difference is 33 and samples 101 to
        // 132 are 32 silent ones: a dropout. Silence before the first sound or after the last is
        // never marked.
        if (first != n && i - shape.last > kWaveDropoutRun) {
            std::fill(dropout.begin() + long(shape.last + 1), dropout.begin() + long(i), true);
            ++shape.dropouts;
        }
        if (first == n) first = i;
        shape.last = i;
    }
    // At 44100 Hz 10 ms is 441 samples, so a last sound at 1000 gives 559 and steps 560 to 1001
    // count. The inner min keeps a short sound from wrapping below 0.
    const size_t end = shape.last - std::min(shape.last, size_t(0.01 * w.rate));
    for (size_t i = 1; i < n; ++i) {
        const float step = std::fabs(w.samples[i] - w.samples[i - 1]);
        float& into = dropout[i] || dropout[i - 1] ? shape.dropoutStep : shape.step;
        into = std::max(into, step);
        if (i > end && i <= shape.last + 1) shape.endStep = std::max(shape.endStep, step);
    }
    return shape;
}

double LoudestTone(const WaveSamples& w, double frequency, double from, double to) {
    double best = 0.0;
    // Windows start 10 ms apart and overlap, because the Hann window nearly mutes a short tone at
    // its edges. A span under 100 ms gives 0.
    for (double t = from; t + 0.1 <= to; t += 0.01) best = std::max(best, ToneAmplitude(w, frequency, t, 0.1));
    return best;
}

bool LoadTestPartition(int32_t ptid, const std::string& archive, uint32_t files,
                       std::vector<uint8_t>* info) {
    // Sized before its address is taken: the request carries a bare pointer, which a later resize
    // could leave dangling.
    info->assign(AfsPartitionInfoSize(files, false), 0);
    AfsPartitionLoadRequest request;
    request.ptid = ptid;
    request.name = archive.c_str();
    request.info = info->data();
    request.infoBytes = uint32_t(info->size());
    return AfsPartitionLoadWait(request) == 0;
}
