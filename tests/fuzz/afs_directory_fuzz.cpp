// Feeds arbitrary bytes to the AFS reader as an archive file: the partition
// load must end (loaded or failed) without touching memory outside the
// information area, and every file it then serves reads inside its buffer.
#include <cstdint>
#include <cstring>
#include <vector>

#include "framework/file/afs_reader.h"

namespace {

struct Memory {
    const uint8_t* data;
    size_t size;
};

const AfsHostIo kMemoryIo = {
    [](void* user, const char*) -> void* { return user; },
    [](void*, void* file) -> int64_t { return int64_t(static_cast<Memory*>(file)->size); },
    [](void*, void* file, uint64_t offset, void* dst, uint32_t bytes) -> int64_t {
        const Memory* m = static_cast<Memory*>(file);
        if (offset >= m->size) return 0;
        const size_t n = std::min<size_t>(bytes, m->size - offset);
        std::memcpy(dst, m->data + offset, n);
        return int64_t(n);
    },
    [](void*, void*) {}, nullptr};

void Quiet(void*, const char*) {}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    AfsReaderReset();
    AfsSetErrorCallback(Quiet, nullptr);
    Memory memory = {data, size};
    AfsHostIo io = kMemoryIo;
    io.user = &memory;
    AfsSetHostIo(&io);

    // The fourth byte (not examined by the reader) picks the options: the
    // size mode, an area sized for the whole directory or half of it, and
    // the temporary buffer's size.
    const uint8_t options = size > 3 ? data[3] : 0;
    uint32_t count = 0;
    if (size >= 8) std::memcpy(&count, data + 4, 4);
    if (count > 65536) count = 65536;
    const bool sizes32 = options & 1;
    const uint32_t areaFiles = (options & 2) ? count / 2 : count;
    std::vector<uint8_t> area(AfsPartitionInfoSize(areaFiles, sizes32));
    std::vector<uint8_t> tmp(size_t(1 + ((options >> 2) & 3)) * AFS_SECTOR_SIZE);

    AfsPartitionLoadRequest r;
    r.ptid = 7;
    r.name = "fuzz.afs";
    r.info = area.data();
    r.infoBytes = uint32_t(area.size());
    r.sizes32 = sizes32;
    r.callerBuffer = true;
    r.tmpbuf = tmp.data();
    r.tmpSectors = int32_t(tmp.size() / AFS_SECTOR_SIZE);
    if (AfsPartitionLoadEx(r) == 0) {
        int32_t st = AFS_LOAD_LOADING;
        for (int polls = 0; st == AFS_LOAD_LOADING; ++polls) {
            if (polls > 1000000) __builtin_trap();  // a load that never ends
            st = AfsPartitionGetStatus(7);
        }
        if (st == AFS_LOAD_LOADED) {
            const int32_t files = AfsPartitionGetFileCount(7);
            for (int32_t k : {0, 1, files / 2, files - 1, files}) {
                AfsFile* f = AfsFileOpenById(7, k);
                if (f == nullptr) continue;
                const int64_t bytes = adxf_GetFsizeByte64(f);
                std::vector<uint8_t> buf(size_t(bytes > 0 ? bytes : 0) / 2 + 1);
                AfsFileSeekByte(f, bytes / 3);
                AfsFileReadBytes(f, buf.data(), int64_t(buf.size()));
                while (AfsFileGetStatus(f) == AFS_STAT_READING) {
                }
                AfsFileClose(f);
            }
        }
    }
    AfsReaderReset();
    AfsSetHostIo(nullptr);
    return 0;
}
