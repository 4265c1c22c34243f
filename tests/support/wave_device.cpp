#include "tests/support/wave_device.h"

#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <vector>

#include "framework/file/afs_reader.h"

std::string SharedTestPath(const std::string& name) {
    const char* dir = std::getenv("GAME_STATE_DIR");
    const std::string base = dir != nullptr ? dir : "/tmp";
    std::error_code ignored;
    std::filesystem::create_directories(base, ignored);
    return base + "/" + name;
}

std::string WriteWaveDeviceConf(const std::string& wav) {
    const std::string conf = wav + ".conf";
    std::ofstream(conf) << "[general]\ndrivers = wave\nchannels = mono\nfrequency = 44100\n"
                           "sample-type = int16\n[wave]\nfile = "
                        << wav << "\n";
    return conf;
}

void UseWaveDevice(const std::string& wav) {
    const std::string conf = WriteWaveDeviceConf(wav);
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
    std::vector<char*> argv;
    for (std::string& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);

    int pipeFds[2];
    if (pipe(pipeFds) != 0) return false;
    const pid_t pid = fork();
    if (pid == 0) {
        dup2(pipeFds[1], 2);
        close(pipeFds[0]);
        execvp("sox", argv.data());
        _exit(127);
    }
    close(pipeFds[1]);
    std::string text;
    char buffer[512];
    ssize_t n;
    while ((n = read(pipeFds[0], buffer, sizeof(buffer))) > 0) text.append(buffer, size_t(n));
    close(pipeFds[0]);
    int status = 0;
    waitpid(pid, &status, 0);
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

bool LoadTestPartition(int32_t ptid, const std::string& archive, uint32_t files,
                       std::vector<uint8_t>* info) {
    info->assign(AfsPartitionInfoSize(files, false), 0);
    AfsPartitionLoadRequest request;
    request.ptid = ptid;
    request.name = archive.c_str();
    request.info = info->data();
    request.infoBytes = uint32_t(info->size());
    return AfsPartitionLoadWait(request) == 0;
}
