// Reading a 64 MiB AFS member through the file server (a queued load on the
// kit file device, stepped like frames) against `cat` of the same archive to
// /dev/null. Both read from the page cache after the first run.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "framework/file/adx_file.h"
#include "framework/file/adx_partition.h"
#include "framework/file/adx_system.h"
#include "framework/file/file_server.h"
#include "framework/memory/heap.h"

namespace {

constexpr uint32_t kMemberBytes = 64u << 20;
constexpr uint32_t kSector = 2048;

void PutLe32(uint8_t* at, uint32_t value) {
    for (int i = 0; i < 4; ++i) at[i] = uint8_t(value >> (8 * i));
}

struct Fixture {
    std::string dir;
    std::string archive;
    PlAdxPartition* loader = nullptr;

    Fixture() {
        char pattern[] = "/tmp/afsbench.XXXXXX";
        dir = mkdtemp(pattern) != nullptr ? pattern : "/tmp";
        archive = dir + "/bench.afs";
        // One member: the directory sector, then the member from sector 1.
        std::vector<uint8_t> header(kSector, 0);
        std::memcpy(header.data(), "AFS", 4);
        PutLe32(&header[4], 1);
        PutLe32(&header[8], kSector);
        PutLe32(&header[12], kMemberBytes);
        std::vector<uint8_t> chunk(1 << 20);
        for (size_t i = 0; i < chunk.size(); ++i) chunk[i] = uint8_t(i * 7 + (i >> 12));
        FILE* out = std::fopen(archive.c_str(), "wb");
        if (out == nullptr) std::abort();
        std::fwrite(header.data(), 1, header.size(), out);
        for (uint32_t written = 0; written < kMemberBytes; written += uint32_t(chunk.size())) {
            std::fwrite(chunk.data(), 1, chunk.size(), out);
        }
        std::fclose(out);

        PlFileServerCreate();
        PlFileServerAssign("afs+", PLFS_DEVICE_HOST, dir.c_str(), 1);
        PlAdxSystemConfig config{};
        config.maxHandles = 16;
        PlAdxSystemInit(&config, 1);
        const PlAdxPartitionDesc desc{0, 1, nullptr};
        loader = new PlAdxPartition("afs+", "bench.afs", &desc);
        if (loader->LoadWait() != 1) std::abort();
    }
    ~Fixture() {
        delete loader;
        PlAdxSystemFinish();
        PlFileServerDestroy();
        std::remove(archive.c_str());
        rmdir(dir.c_str());
    }
};

Fixture& Shared() {
    static Fixture fixture;
    return fixture;
}

// Loads member 0 through the file server; heap null: a fresh malloc block
// each time (its pages are faulted in by the read).
void LoadMember(benchmark::State& state, PlHeap* heap) {
    Fixture& f = Shared();
    for (auto _ : state) {
        PlAdxFile device(f.loader, 0);
        device.LoadAsync(heap, 0, 0);
        int frames = 0;
        while (device.IsBusy()) {
            PlFileServerExecute();
            PlAdxServerExecute();
            ++frames;
        }
        if (device.HasError()) state.SkipWithError("load failed");
        benchmark::DoNotOptimize(device.GetData());
        state.counters["frames"] = frames;
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * kMemberBytes);
}

void BM_FileServerLoadMember(benchmark::State& state) { LoadMember(state, nullptr); }
BENCHMARK(BM_FileServerLoadMember)->Unit(benchmark::kMillisecond)->UseRealTime();

// The same into a framework heap whose area is already in memory, as the
// game's heaps are.
void BM_FileServerLoadMemberIntoHeap(benchmark::State& state) {
    static std::vector<uint8_t> area((80u << 20), 1);
    PlHeap heap(area.data(), uint32_t(area.size()), 32);
    LoadMember(state, &heap);
}
BENCHMARK(BM_FileServerLoadMemberIntoHeap)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_CatArchive(benchmark::State& state) {
    Fixture& f = Shared();
    for (auto _ : state) {
        const pid_t pid = fork();
        if (pid == 0) {
            const int null = open("/dev/null", O_WRONLY);
            if (null < 0 || dup2(null, STDOUT_FILENO) < 0) _exit(127);
            char* const argv[] = {const_cast<char*>("cat"), const_cast<char*>(f.archive.c_str()),
                                  nullptr};
            execvp("cat", argv);
            _exit(127);
        }
        int status = 0;
        if (pid < 0 || waitpid(pid, &status, 0) != pid || !WIFEXITED(status) ||
            WEXITSTATUS(status) != 0) {
            state.SkipWithError("cat failed");
        }
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * kMemberBytes);
}
BENCHMARK(BM_CatArchive)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
