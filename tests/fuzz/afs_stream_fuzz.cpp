// AFS archives from arbitrary bytes read through the file server's kit file
// device: the partition loader of the ADX layer loads the directory, then
// members are loaded by number, and the archive is read by name through the
// reader's byte and sector reads and seeks, all over the AFS stream. With the
// first byte's low bit set the header is made consistent first (the magic, at
// most 64 files, the first file's offset and every size inside the archive),
// so that mutations reach the member reads.
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "framework/core/debug.h"
#include "framework/file/adx_file.h"
#include "framework/file/adx_partition.h"
#include "framework/file/adx_system.h"
#include "framework/file/afs_reader.h"
#include "framework/file/file_server.h"
#include "platform/atomic_file.h"
#include "tests/fuzz/fuzz_state_dir.h"

namespace {

constexpr uint32_t kSector = AFS_SECTOR_SIZE;
constexpr size_t kMaxArchive = 256 * 1024;

void Require(bool ok) {
    if (!ok) std::abort();
}

void Put32(uint8_t* at, uint32_t v) { std::memcpy(at, &v, 4); }
uint32_t Get32(const uint8_t* at) {
    uint32_t v;
    std::memcpy(&v, at, 4);
    return v;
}

void FixUp(std::vector<uint8_t>& a) {
    if (a.size() < 16) a.resize(16, 0);
    std::memcpy(a.data(), "AFS", 4);
    const uint32_t count = std::min<uint32_t>(Get32(&a[4]), 64);
    Put32(&a[4], count);
    const size_t directory = 8 + 8 * size_t(count);
    if (a.size() < directory) a.resize(directory, 0);
    uint32_t offset0 = Get32(&a[8]) % 4 * kSector;
    if (offset0 < directory) offset0 = uint32_t((directory + kSector - 1) / kSector * kSector);
    Put32(&a[8], offset0);
    uint64_t at = offset0;
    for (uint32_t k = 0; k < count; ++k) {
        const uint64_t left = a.size() > at ? a.size() - at : 0;
        const uint32_t size = uint32_t(Get32(&a[12 + 8 * k]) % (left + 1));
        Put32(&a[12 + 8 * k], size);
        at += (uint64_t(size) + kSector - 1) / kSector * kSector;
    }
}

void Quiet(void*, const char*) {}

std::string g_dir;

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    PlDebugSetLevel(0);
    g_dir = FuzzStateDir();
    PlFileServerCreate();
    PlFileServerAssign("afs+", PLFS_DEVICE_HOST, g_dir.c_str(), 1);
    PlAdxSystemConfig config{};
    config.maxHandles = 16;
    PlAdxSystemInit(&config, 0);
    AfsSetErrorCallback(Quiet, nullptr);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 1 || size > kMaxArchive) return 0;
    const uint8_t mode = data[0];
    std::vector<uint8_t> archive(data + 1, data + size);
    if (mode & 1) FixUp(archive);
    if (!PlatformWriteFileAtomic(g_dir + "/f.afs", archive.data(), archive.size())) return 0;

    uint32_t count = archive.size() >= 8 ? Get32(&archive[4]) : 0;
    const PlAdxPartitionDesc desc{int32_t(mode >> 4), int32_t(std::min<uint32_t>(count, 64)),
                                  nullptr};
    auto* loader = new PlAdxPartition("afs+", "f.afs", &desc);
    if (loader->LoadWait() == 1) {
        const int32_t files = std::min<int32_t>(AfsPartitionGetFileCount(desc.partitionId), 8);
        for (int32_t k = -1; k <= files; ++k) {
            PlAdxFile member(loader, k);
            member.LoadAsync(nullptr, 0, 0);
            for (int step = 0; member.IsBusy() && step < 10000; ++step) {
                PlFileServerExecute();
                PlAdxServerExecute();
            }
            Require(!member.IsBusy());
            if (!member.HasError() && member.GetData() != nullptr) {
                AfsFileLocation where;
                Require(AfsPartitionGetFileLocation(desc.partitionId, k, &where) == 0);
                Require(member.GetSize() >= 0 && member.GetSize() <= where.sizeBytes);
            }
        }
    }
    delete loader;

    // The archive by name: a byte seek inside a sector, a byte read and a
    // sector read into buffers of exactly their size.
    std::string path = g_dir + "/f.afs";
    AfsFile* f = AfsFileOpenByName(path.c_str(), 0);
    if (f != nullptr) {
        const int64_t bytes = adxf_GetFsizeByte64(f);
        AfsFileSeekByte(f, int64_t(mode) * 37 % (bytes + 1));
        std::vector<uint8_t> part(size_t(mode) * 13 % 5000 + 1);
        if (AfsFileReadBytes(f, part.data(), int64_t(part.size())) >= 0) {
            while (AfsFileGetStatus(f) == AFS_STAT_READING) {
            }
        }
        adxf_Seek(f, -1, 2);
        std::vector<uint8_t> sector(kSector);
        if (AfsFileRead(f, 1, sector.data()) > 0) {
            while (AfsFileGetStatus(f) == AFS_STAT_READING) {
            }
        }
        AfsFileClose(f);
    }
    return 0;
}
