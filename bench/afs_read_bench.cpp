// Reading a 64 MiB AFS member through the file server (a queued load on the
// kit file device, stepped like frames) against reading the same bytes in
// this process with pread, in 1 MiB requests as the kit stream makes them,
// into the same kind of destination: a fresh block each time (with and
// without the 2 MiB page hint the framework gives large blocks), or a block
// already in memory. Both read from the page cache after the first run. The
// cost of faulting a fresh block's pages in is measured on its own.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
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

constexpr size_t kRequestBytes = 512 * kSector;

// Opens the archive and reads the member into dst; false on a short read.
bool PreadMember(const std::string& archive, uint8_t* dst) {
    const int fd = open(archive.c_str(), O_RDONLY);
    if (fd < 0) return false;
    bool ok = true;
    for (size_t done = 0; ok && done < kMemberBytes; done += kRequestBytes) {
        const size_t n = std::min<size_t>(kRequestBytes, kMemberBytes - done);
        ok = pread(fd, dst + done, n, off_t(kSector + done)) == ssize_t(n);
    }
    close(fd);
    return ok;
}

// A fresh malloc block each time, with or without the 2 MiB page hint that
// the framework gives large blocks.
void PreadFresh(benchmark::State& state, bool large) {
    Fixture& f = Shared();
    constexpr uintptr_t kLargePage = 2u << 20;
    for (auto _ : state) {
        auto* block = static_cast<uint8_t*>(std::malloc(kMemberBytes));
        if (block != nullptr && large) {
            const uintptr_t start = (uintptr_t(block) + kLargePage - 1) & ~(kLargePage - 1);
            const uintptr_t end = (uintptr_t(block) + kMemberBytes) & ~(kLargePage - 1);
            madvise(reinterpret_cast<void*>(start), end - start, MADV_HUGEPAGE);
        }
        if (block == nullptr || !PreadMember(f.archive, block)) state.SkipWithError("read failed");
        benchmark::DoNotOptimize(block);
        std::free(block);
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * kMemberBytes);
}
void BM_PreadIntoFreshBlock(benchmark::State& state) { PreadFresh(state, false); }
BENCHMARK(BM_PreadIntoFreshBlock)->Unit(benchmark::kMillisecond)->UseRealTime();
void BM_PreadIntoFreshBlockLargePages(benchmark::State& state) { PreadFresh(state, true); }
BENCHMARK(BM_PreadIntoFreshBlockLargePages)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_PreadIntoMappedBlock(benchmark::State& state) {
    Fixture& f = Shared();
    static std::vector<uint8_t> block(kMemberBytes, 1);
    for (auto _ : state) {
        if (!PreadMember(f.archive, block.data())) state.SkipWithError("read failed");
        benchmark::DoNotOptimize(block.data());
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * kMemberBytes);
}
BENCHMARK(BM_PreadIntoMappedBlock)->Unit(benchmark::kMillisecond)->UseRealTime();

// Only the page faults of a fresh 64 MiB block: one byte written per page,
// with small pages and with large pages asked for.
void PageFaults(benchmark::State& state, bool large) {
    for (auto _ : state) {
        void* p =
            mmap(nullptr, kMemberBytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
        if (p == MAP_FAILED) {
            state.SkipWithError("mmap failed");
            break;
        }
        if (large) madvise(p, kMemberBytes, MADV_HUGEPAGE);
        auto* bytes = static_cast<volatile uint8_t*>(p);
        for (size_t i = 0; i < kMemberBytes; i += 4096) bytes[i] = 1;
        munmap(p, kMemberBytes);
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * kMemberBytes);
}
void BM_PageFaultsOfFreshBlock(benchmark::State& state) { PageFaults(state, false); }
BENCHMARK(BM_PageFaultsOfFreshBlock)->Unit(benchmark::kMillisecond)->UseRealTime();
void BM_PageFaultsOfFreshBlockLargePages(benchmark::State& state) { PageFaults(state, true); }
BENCHMARK(BM_PageFaultsOfFreshBlockLargePages)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
