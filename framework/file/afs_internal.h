// Shared state of the AFS reader's files (not for callers).
#pragma once

#include <cstdint>

#include "framework/file/afs_reader.h"

// Stand-in of the kit stream: one host file, read in whole sectors by server
// steps of at most `unit` sectors.
struct AfsStream {
    void* host;
    int32_t status;  // AFS_STAT_*
    AfsJoint* joint;
    uint64_t position;  // absolute sector of the next read
    uint32_t remaining;
    uint32_t done;
    uint32_t unit;
    int64_t fileBytes;
    char name[256];
    uint8_t bounce[AFS_SECTOR_SIZE];
};

// 1.. statuses of AfsStream; opening fails with a kit error.
bool AfsStreamOpen(AfsStream* s, const char* name);
void AfsStreamClose(AfsStream* s);
void AfsStreamStart(AfsStream* s, AfsJoint* joint, uint64_t startSector, uint32_t sectors,
                    uint32_t unit);
void AfsStreamStop(AfsStream* s);
void AfsStreamServer(AfsStream* s);

struct AfsFile {
    uint8_t used;
    uint8_t status;
    uint8_t callerJoint;  // the current read stores into a caller's joint
    uint8_t stopNoWait;   // adxf_StopNw asked; the server pass finishes it
    AfsStream stream;
    AfsJoint* joint;  // of the current read, or null
    AfsJoint ownJoint;
    uint32_t sizeSectors;
    int64_t fileBytes;
    uint32_t position;  // sectors from the start of the file
    uint32_t byteSkip;  // bytes into the sector at the position (byte seeks)
    uint32_t readStart;
    uint32_t readRequested;
    uint32_t readDone;
    uint32_t readSkip;   // bytes of the first sector the current read drops
    int64_t readBytes;   // bytes the current read delivers at most
    void* buffer;
    int64_t bufferBytes;
    uint32_t requestUnit;
    uint32_t baseSector;
    uint32_t dir;
};

extern AfsFile g_afsFiles[AFS_MAX_HANDLES];
extern AfsPartitionInfo* g_afsPartitions[AFS_MAX_PARTITIONS];

// The loader (one load at a time).
struct AfsLoader {
    AfsFile* table;
    int32_t ptid;
    uint32_t parsed;
    int32_t status;
    uint8_t* tmpbuf;
    int32_t tmpSectors;
    uint32_t infoBytes;
    bool headerDone;
    uint64_t endSector;  // end of the files stored so far, in archive sectors
    uint64_t archiveSectors;
};
extern AfsLoader g_afsLoader;

// Host layer in use.
const AfsHostIo& AfsHost();

// RAII holder of the kit lock.
class AfsLockGuard {
public:
    AfsLockGuard();
    ~AfsLockGuard();
    AfsLockGuard(const AfsLockGuard&) = delete;
    AfsLockGuard& operator=(const AfsLockGuard&) = delete;
};

void AfsTrace(uint8_t kind, uint8_t phase, int32_t id, int64_t arg1, int64_t arg2);
int32_t AfsSlotOf(const AfsFile* file);
// The handle when it is an open file, else null.
AfsFile* AfsCheckedFile(AfsFile* file);
// The same, and prints the message as the kit's error when it is not.
AfsFile* AfsCheckedFileOr(AfsFile* file, const char* message);

// Unlocked forms used inside the reader.
void AfsServerPass();
AfsFile* AfsOpenRangeLocked(const char* name, uint32_t dir, uint32_t baseSector,
                            int64_t sizeSectors, int64_t byteSize);
AfsFile* AfsOpenByIdLocked(int32_t ptid, int32_t flid);
void AfsCloseLocked(AfsFile* f);
int32_t AfsStartRead(AfsFile* f, uint32_t sectors, AfsJoint* joint, bool callerJoint,
                     uint32_t skip, int64_t bytes);
// Ends the current read: advances the position by what was delivered and
// releases the joint.
void AfsFinishRead(AfsFile* f);
// File k of a partition; false (with the range messages) when it has none.
bool AfsLocate(int32_t ptid, int32_t flid, AfsFileLocation* out);
// Closes the loader's table handle and marks the load failed.
void AfsLoaderFail();

inline uint32_t AfsSectorsOf(uint64_t bytes) {
    return uint32_t((bytes + AFS_SECTOR_SIZE - 1) / AFS_SECTOR_SIZE);
}
