// Partition queries: where each member file lies.
#include <algorithm>
#include <cstring>

#include "framework/file/afs_internal.h"

namespace {

const uint8_t* Tail(const AfsPartitionInfo* info) {
    return reinterpret_cast<const uint8_t*>(info) + sizeof(AfsPartitionInfo);
}

uint32_t PartitionLoad32(const uint8_t* p) {
    uint32_t v;
    std::memcpy(&v, p, sizeof v);
    return v;
}

uint16_t Load16(const uint8_t* p) {
    uint16_t v;
    std::memcpy(&v, p, sizeof v);
    return v;
}

// Answers null for an id out of range and for an empty slot alike, so callers report both the same
// way.
AfsPartitionInfo* Slot(int32_t ptid) {
    if (ptid < 0 || ptid >= AFS_MAX_PARTITIONS) return nullptr;
    return g_afsPartitions[ptid];
}

// Files whose directory entry has been stored: all of them, or while the
// partition is loading, those parsed so far.
uint32_t UsableFiles(int32_t ptid, const AfsPartitionInfo* info) {
    const AfsLoader& ld = g_afsLoader;
    // The header sets the full count before the entries arrive. With 1000 files and a one-sector
    // buffer, the first parse makes files 0 to 254 available and the rest are refused until their
    // entries are stored.
    if (ld.ptid == ptid && ld.status == AFS_LOAD_LOADING) return std::min(info->fileCount, ld.parsed);
    return info->fileCount;
}

}  // namespace

// Takes no lock itself, so the caller must hold it. The name in the result points into the
// information area and lasts no longer than that area's contents.
bool AfsLocate(int32_t ptid, int32_t flid, AfsFileLocation* out) {
    const AfsPartitionInfo* info = Slot(ptid);
    if (info == nullptr) {
        AfsKitError("E9040828:'ptid' is range outside.");
        return false;
    }
    if (flid < 0 || uint32_t(flid) >= UsableFiles(ptid, info)) {
        AfsKitError("E9040828:'flid' is range outside.");
        return false;
    }
    const uint8_t* tail = Tail(info);
    uint64_t start;
    uint32_t sectors;
    int64_t bytes;
    if (info->sizeMode == 1) {
        start = AfsSectorsOf(PartitionLoad32(tail));
        // Starts are not stored, so the sizes of all earlier files are summed on each call. With
        // file 0 at byte 2048 and sizes 3000 and 100, file 2 starts at sector 1 + 2 + 1 = 4.
        for (int32_t i = 0; i < flid; ++i) start += AfsSectorsOf(PartitionLoad32(tail + 4 + 4 * i));
        const uint32_t size = PartitionLoad32(tail + 4 + 4 * uint64_t(flid));
        sectors = AfsSectorsOf(size);
        bytes = size;
    } else {
        start = Load16(tail);
        for (int32_t i = 0; i < flid; ++i) start += Load16(tail + 2 + 2 * i);
        sectors = Load16(tail + 2 + 2 * uint64_t(flid));
        // This mode keeps sector counts alone, so the byte size is rounded up: a 3000-byte file
        // answers 4096.
        bytes = int64_t(sectors) * AFS_SECTOR_SIZE;
    }
    start += info->baseSector;
    // The sum is kept in 64 bits so that this test sees an overflow before the start is narrowed.
    if (start + sectors > UINT32_MAX) {
        AfsKitError("E9040828:'flid' is range outside.");
        return false;
    }
    *out = AfsFileLocation{info->name, info->dir, uint32_t(start), sectors, bytes};
    return true;
}

int32_t AfsPartitionGetFileCount(int32_t ptid) {
    AfsLockGuard lock;
    const AfsPartitionInfo* info = Slot(ptid);
    if (info == nullptr) {
        AfsKitError("E9040828:'ptid' is range outside.");
        return AFS_ERR_PARAM;
    }
    // During a load this is the full count from the header, which can exceed the files AfsLocate
    // accepts so far.
    return int32_t(info->fileCount);
}

int32_t AfsPartitionGetNeededSize(int32_t ptid) {
    AfsLockGuard lock;
    const AfsPartitionInfo* info = Slot(ptid);
    if (info == nullptr) {
        AfsKitError("E9040828:'ptid' is range outside.");
        return AFS_ERR_PARAM;
    }
    return int32_t(info->neededSize);
}

// The pointer leads into the caller's area rather than to a copy, so it must not be used once the
// area is freed.
const char* AfsPartitionGetName(int32_t ptid) {
    AfsLockGuard lock;
    const AfsPartitionInfo* info = Slot(ptid);
    return info != nullptr ? info->name : nullptr;
}

int32_t AfsPartitionGetFileSectors(int32_t ptid, int32_t flid) {
    AfsLockGuard lock;
    AfsFileLocation loc;
    if (!AfsLocate(ptid, flid, &loc)) return AFS_ERR_PARAM;
    return int32_t(loc.sizeSectors);
}

int32_t AfsPartitionGetFileLocation(int32_t ptid, int32_t flid, AfsFileLocation* out) {
    AfsLockGuard lock;
    AfsFileLocation loc;
    // Locating into a local leaves the caller's structure untouched on failure. A null destination
    // is refused without a message.
    if (out == nullptr || !AfsLocate(ptid, flid, &loc)) return AFS_ERR_PARAM;
    *out = loc;
    return 0;
}

// Works on the given memory alone, without lock or error message. An archive with no files is
// valid and answers 0.
int32_t AfsCheckArchive(const void* data, size_t bytes) {
    if (data == nullptr || bytes < 8 || std::memcmp(data, "AFS", 3) != 0) return AFS_ERR_NOT_AFS;
    const uint32_t n = PartitionLoad32(static_cast<const uint8_t*>(data) + 4);
    return n <= AFS_MAX_FILES ? int32_t(n) : AFS_ERR_NOT_AFS;
}
