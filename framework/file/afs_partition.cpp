// Partition loads: the directory of an AFS archive read buffer by buffer into
// the caller's information area, parsed when its status is polled.
#include <cstdio>
#include <cstring>
#include <thread>

#include "framework/file/afs_internal.h"

// Loads one archive directory at a time through the single g_afsLoader. A load request checks its
// arguments, clears the caller's area, puts it in its slot here, opens the archive as a table
// handle and starts the first buffer. Each status poll then runs a server pass and, when a buffer
// is complete, parses it into the area and starts the next one, so a load advances only while it
// is polled. The slots hold pointers to areas the caller owns, which must stay alive until the
// slot is released or replaced.
AfsPartitionInfo* g_afsPartitions[AFS_MAX_PARTITIONS];
// The partition id starts at -1, so no status poll matches before a first load.
AfsLoader g_afsLoader = {nullptr, -1, 0, AFS_LOAD_IDLE, nullptr, 0, 0, false, 0, 0};

namespace {

// The 280-byte header plus the first 4 bytes behind it, where the offset of file 0 goes. It is
// also the smallest area a load accepts.
constexpr uint32_t kZeroedBytes = 284;
// One buffer is enough because a second load is refused while one is running.
uint8_t g_sharedBuffer[AFS_SECTOR_SIZE];

// Copies instead of casting, as a caller's buffer need not be aligned. The bytes are taken in host
// order, which matches the archive on a little-endian host.
uint32_t Load32(const uint8_t* p) {
    uint32_t v;
    std::memcpy(&v, p, sizeof v);
    return v;
}

uint8_t* Tail(AfsPartitionInfo* info) {
    return reinterpret_cast<uint8_t*>(info) + sizeof(AfsPartitionInfo);
}

// Ends a load that has no open table handle; FormatError is the counterpart once there is one to
// close.
int32_t Refuse(const char* message, int32_t result) {
    AfsKitError("%s", message);
    g_afsLoader.status = AFS_LOAD_FAILED;
    return result;
}

int32_t FormatError(const char* message) {
    AfsKitError("%s", message);
    AfsLoaderFail();
    return AFS_LOAD_FAILED;
}

// Starts reading the next buffer of the directory; answers the sectors
// requested (0 at the end of the archive).
int32_t StartBuffer() {
    AfsFile* t = g_afsLoader.table;
    const int64_t bytes = int64_t(g_afsLoader.tmpSectors) * AFS_SECTOR_SIZE;
    // The joint lives in the handle because the read goes on after this call returns. It starts at
    // the front of the buffer again, so the previous contents must be parsed by then.
    t->ownJoint = AfsJoint{g_afsLoader.tmpbuf, size_t(bytes), 0, 0};
    return AfsStartRead(t, uint32_t(g_afsLoader.tmpSectors), &t->ownJoint, false, 0, bytes);
}

// Checks the directory header in the first buffer and stores it.
int32_t ParseHeader(AfsPartitionInfo* info, const uint8_t* buf, uint64_t avail) {
    // The byte count is a whole number of sectors, so the length test fails only when nothing was
    // read.
    if (avail < 8 || std::memcmp(buf, "AFS", 3) != 0) {
        return FormatError("E0040701:Illigal format(not AFS).(adxf_GetPtStat)");
    }
    const uint32_t n = Load32(buf + 4);
    if (n > AFS_MAX_FILES) return FormatError("E0040702:Illigal number of file.(adxf_GetPtStat)");
    const bool sizes32 = info->sizeMode == 1;
    // The area size is checked before any entry is stored, so the writes in ParseBuffer stay
    // inside the caller's memory.
    const uint32_t needed = AfsPartitionInfoSize(n, sizes32);
    if (needed > g_afsLoader.infoBytes) {
        char text[160];
        std::snprintf(text, sizeof text,
                      "AFS: %u files need a partition area of %u bytes; it has %u."
                      "(adxf_GetPtStat)",
                      n, needed, g_afsLoader.infoBytes);
        return FormatError(text);
    }
    const AfsFile* t = g_afsLoader.table;
    // Tag and count take 8 bytes and each file 8 more, so 65536 files need 524296 bytes. The sum
    // is done in 64 bits.
    if (8 + 8 * uint64_t(n) > uint64_t(t->fileBytes)) {
        return FormatError("AFS: directory runs past the end of the archive.(adxf_GetPtStat)");
    }
    const uint32_t offset0 = Load32(buf + 8);
    if (sizes32) {
        std::memcpy(Tail(info), &offset0, 4);
        g_afsLoader.endSector = AfsSectorsOf(offset0);
    } else {
        const uint32_t s0 = offset0 / AFS_SECTOR_SIZE;
        if (s0 > 0xFFFF) {
            return FormatError("AFS: first file lies beyond 16-bit sectors.(adxf_GetPtStat)");
        }
        const uint16_t s0_16 = uint16_t(s0);
        std::memcpy(Tail(info), &s0_16, 2);
        g_afsLoader.endSector = s0;
    }
    info->fileCount = n;
    info->fileCount16 = uint16_t(n);  // 65536 files read 0 here; the 32-bit count holds
    info->neededSize = needed;
    g_afsLoader.headerDone = true;
    return AFS_LOAD_LOADING;
}

// Parses the buffer just read; answers the load status.
int32_t ParseBuffer() {
    AfsLoader& ld = g_afsLoader;
    AfsPartitionInfo* info = g_afsPartitions[ld.ptid];
    const uint8_t* buf = ld.tmpbuf;
    const uint64_t avail = uint64_t(ld.table->readDone) * AFS_SECTOR_SIZE;
    uint64_t p = 4;  // later buffers start with an offset word
    if (!ld.headerDone) {
        const int32_t st = ParseHeader(info, buf, avail);
        if (st != AFS_LOAD_LOADING) return st;
        // Bytes 0 to 11 hold the tag, the count and the offset of file 0, so the first size is at
        // 12. A 2048-byte buffer then yields 255 sizes, and the next one begins with the offset
        // word of file 255, putting its size at 4.
        p = 12;
    }
    const bool sizes32 = info->sizeMode == 1;
    const uint32_t n = info->fileCount;
    for (; ld.parsed < n && p + 4 <= avail; p += 8) {
        const uint32_t size = Load32(buf + p);
        const uint32_t sectors = AfsSectorsOf(size);
        if (sizes32) {
            std::memcpy(Tail(info) + 4 + 4 * uint64_t(ld.parsed), &size, 4);
        } else {
            // A count must fit 16 bits: 65535 sectors, or 134215680 bytes, is the largest file
            // this mode can store.
            if (sectors >= 0x10000) {
                return FormatError(
                    "E2122501:AFS file has 128MB or more of inside file.(adxf_GetPtStat)");
            }
            const uint16_t s16 = uint16_t(sectors);
            std::memcpy(Tail(info) + 2 + 2 * uint64_t(ld.parsed), &s16, 2);
        }
        // Files lie end to end, so adding up the sector counts gives the end of each file,
        // measured from the start of the archive.
        ld.endSector += sectors;
        if (ld.endSector > ld.archiveSectors) {
            char text[128];
            std::snprintf(text, sizeof text,
                          "AFS: file %u lies past the end of the archive.(adxf_GetPtStat)",
                          ld.parsed);
            return FormatError(text);
        }
        ++ld.parsed;
    }
    // An archive with no files gets here straight after its header. Later polls find no table
    // handle and answer the stored status.
    if (ld.parsed == n) {
        ld.status = AFS_LOAD_LOADED;
        AfsCloseLocked(ld.table);
        ld.table = nullptr;
        return AFS_LOAD_LOADED;
    }
    // More entries: read the next buffer. The header check put the whole
    // directory inside the archive, so a buffer that brings nothing is a fault.
    if (ld.table->readDone == 0 || StartBuffer() <= 0) {
        return FormatError("AFS: directory is cut short.(adxf_GetPtStat)");
    }
    return AFS_LOAD_LOADING;
}

}  // namespace

uint32_t AfsPartitionInfoSize(uint32_t fileCount, bool sizes32) {
    // With 16-bit sizes, header, start sector and counts take 282 + 2n bytes, rounded up to a
    // multiple of 4: 3 files use 288. With 32-bit sizes 3 files give 300.
    return sizes32 ? 4 * fileCount + 288 : (2 * fileCount + 284) & ~3u;
}

void AfsLoaderFail() {
    AfsLoader& ld = g_afsLoader;
    if (ld.table != nullptr) AfsCloseLocked(ld.table);
    ld.table = nullptr;
    ld.status = AFS_LOAD_FAILED;
    // A partly parsed directory serves no file.
    if (ld.ptid >= 0 && g_afsPartitions[ld.ptid] != nullptr) {
        g_afsPartitions[ld.ptid]->fileCount = 0;
        g_afsPartitions[ld.ptid]->fileCount16 = 0;
    }
}

namespace {

AfsPartitionLoadRequest HostArchive(int32_t ptid, const char* name, uint32_t dir, void* info,
                                    uint32_t infoBytes) {
    AfsPartitionLoadRequest r;
    r.ptid = ptid;
    r.name = name;
    r.dir = dir;
    r.info = info;
    r.infoBytes = infoBytes;
    return r;
}

}  // namespace

int32_t AfsPartitionLoad(int32_t ptid, const char* name, uint32_t dir, void* info,
                         uint32_t infoBytes) {
    return AfsPartitionLoadEx(HostArchive(ptid, name, dir, info, infoBytes));
}

int32_t AfsPartitionLoadTmp(int32_t ptid, const char* name, uint32_t dir, void* info,
                            uint32_t infoBytes, void* tmpbuf, int32_t tmpSectors) {
    // Marking the buffer as the caller's makes a null one an error instead of a fall back to the
    // shared buffer.
    AfsPartitionLoadRequest r = HostArchive(ptid, name, dir, info, infoBytes);
    r.callerBuffer = true;
    r.tmpbuf = tmpbuf;
    r.tmpSectors = tmpSectors;
    return AfsPartitionLoadEx(r);
}

int32_t AfsPartitionLoadEx(const AfsPartitionLoadRequest& req) {
    AfsLockGuard lock;
    AfsLoader& ld = g_afsLoader;
    // Tested before anything is changed, so a refused second request leaves the running load as it
    // was.
    if (ld.status == AFS_LOAD_LOADING) {
        AfsKitError("E20040917 : It is impossible to load AFS files in parallel.");
        return AFS_ERR_FAILED;
    }
    if (ld.table != nullptr) AfsCloseLocked(ld.table);
    ld.table = nullptr;
    ld.status = AFS_LOAD_IDLE;
    if (req.callerBuffer && req.tmpbuf == nullptr) {
        return Refuse("E1110701:'tmpbuf' is null.(load partition)", AFS_ERR_PARAM);
    }
    if (req.callerBuffer && req.tmpSectors <= 0) {
        return Refuse("E1110702:'tbsize' <= 0.(load partition)", AFS_ERR_PARAM);
    }
    if (req.ptid < 0 || req.ptid >= AFS_MAX_PARTITIONS) {
        return Refuse("E9040801:partition ID is range outside.(adxf_ChkPrmPt)", AFS_ERR_PARAM);
    }
    if (req.info == nullptr) return Refuse("E9040802:'ptinfo' is NULL.(adxf_ChkPrmPt)", AFS_ERR_PARAM);
    if (req.infoBytes < kZeroedBytes) {
        return Refuse("AFS: 'ptinfo' is smaller than 284 bytes.(adxf_ChkPrmPt)", AFS_ERR_PARAM);
    }
    // The name must fit the 256-byte field with its terminator. A parent load ignores this name
    // and takes the parent's.
    if (req.parentPtid < 0 && req.name != nullptr && std::strlen(req.name) >= 256) {
        return Refuse("AFS: archive name is longer than 255 characters.(load partition)",
                      AFS_ERR_PARAM);
    }
    AfsPartitionInfo* info = static_cast<AfsPartitionInfo*>(req.info);
    ld.status = AFS_LOAD_LOADING;
    ld.ptid = req.ptid;
    ld.parsed = 0;
    ld.headerDone = false;
    ld.endSector = 0;
    ld.infoBytes = req.infoBytes;
    ld.tmpbuf = req.callerBuffer ? static_cast<uint8_t*>(req.tmpbuf) : g_sharedBuffer;
    ld.tmpSectors = req.callerBuffer ? req.tmpSectors : 1;
    // Clearing the area before it enters the slot gives it a file count of 0, so queries find no
    // files until the header is parsed. It also means a partition can't name its own id as parent.
    std::memset(info, 0, kZeroedBytes);
    g_afsPartitions[req.ptid] = info;

    const char* name = req.name;
    uint32_t dir = req.dir;
    uint32_t base = 0;
    AfsFileLocation parent;
    if (req.parentPtid >= 0) {
        if (AfsLocate(req.parentPtid, req.parentFile, &parent)) {
            name = parent.name;
            dir = parent.dir;
            // The parent file's start already counts from the host file, so nested archives need
            // no chain of offsets: a parent file at sector 100 whose first inner file is at sector
            // 2 puts that file at 102.
            base = parent.startSector;
            ld.table = AfsOpenRangeLocked(name, dir, base, parent.sizeSectors, parent.sizeBytes);
        }
    } else if (name != nullptr && req.sizeSectors >= 0 && req.baseSector >= 0) {
        base = uint32_t(req.baseSector);
        ld.table = AfsOpenRangeLocked(name, dir, base, req.sizeSectors, -1);
    } else if (name != nullptr && req.sizeSectors < 0) {
        ld.table = AfsOpenRangeLocked(name, dir, 0, -1, -1);
    }
    // Also reached for a null name, a negative base sector with a given size, or a parent file
    // that can't be located.
    if (ld.table == nullptr) return Refuse("E9040804:can't open file.(load partition)", -1);
    std::snprintf(info->name, sizeof info->name, "%s", name);
    info->dir = dir;
    info->baseSector = base;
    info->sizeMode = req.sizes32 ? 1 : 0;
    ld.archiveSectors = ld.table->sizeSectors;
    if (StartBuffer() < 0) {
        AfsLoaderFail();
        return AFS_ERR_FAILED;
    }
    return 0;
}

// Holds no lock between steps, so other threads can use the reader meanwhile. A load cancelled by
// one of them ends the wait with -1.
int32_t AfsPartitionLoadWait(const AfsPartitionLoadRequest& request) {
    if (AfsPartitionLoadEx(request) != 0) return AFS_ERR_FAILED;
    for (;;) {
        const int32_t st = AfsPartitionGetStatus(request.ptid);
        if (st == AFS_LOAD_LOADED) return 0;
        if (st != AFS_LOAD_LOADING) return AFS_ERR_FAILED;
        AfsServerExecute();
        std::this_thread::yield();
    }
}

int32_t AfsPartitionGetStatus(int32_t ptid) {
    AfsLockGuard lock;
    AfsLoader& ld = g_afsLoader;
    if (ptid < 0 || ptid != ld.ptid) {
        AfsKitError("E0041303:illigal parameter 'ptid'.(adxf_GetPtStat)");
        return AFS_ERR_PARAM;
    }
    // Without a table handle the load is over or never began, and the stored status is final.
    if (ld.table == nullptr) return ld.status;
    AfsServerPass();
    const int32_t st = ld.table->status;
    if (st == AFS_STAT_ERROR) {
        AfsLoaderFail();
        return AFS_LOAD_FAILED;
    }
    // Handle and load statuses share their numbers, so reading (2) passes as loading (2). A
    // finished read means only that one buffer is in; ParseBuffer decides whether the load is
    // done.
    if (st != AFS_STAT_READ_END) return st;
    return ParseBuffer();
}

void AfsPartitionCancelLoad() {
    AfsLockGuard lock;
    AfsLoader& ld = g_afsLoader;
    // Noted before the status changes: only a load cut off midway loses its file counts, while a
    // loaded partition stays usable.
    const bool unfinished = ld.status == AFS_LOAD_LOADING;
    if (ld.table != nullptr) AfsCloseLocked(ld.table);
    ld.table = nullptr;
    if (unfinished && ld.ptid >= 0 && g_afsPartitions[ld.ptid] != nullptr) {
        g_afsPartitions[ld.ptid]->fileCount = 0;
        g_afsPartitions[ld.ptid]->fileCount16 = 0;
    }
    ld.status = AFS_LOAD_IDLE;
}

void AfsPartitionRelease(int32_t ptid) {
    AfsLockGuard lock;
    if (ptid < 0 || ptid >= AFS_MAX_PARTITIONS) return;
    if (g_afsLoader.ptid == ptid && g_afsLoader.status == AFS_LOAD_LOADING) {
        // Takes the lock a second time, which the recursive lock allows. It must come before the
        // slot is emptied, because it reaches the area through the slot to clear the counts.
        AfsPartitionCancelLoad();
    }
    g_afsPartitions[ptid] = nullptr;
}
