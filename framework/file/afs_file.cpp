// File handles of the AFS reader: open, close, read and the server pass.
#include <algorithm>
#include <cstring>

#include "framework/file/afs_internal.h"

// Fixed pool of handles. An AfsFile pointer given to callers is the address of a slot here, and a
// slot is free while its used field is 0.
AfsFile g_afsFiles[AFS_MAX_HANDLES];

namespace {

// Set during a pass, so that a server callback which reaches AfsServerPass again returns at once
// instead of nesting.
bool g_serverRunning = false;
AfsServerCallback g_before = nullptr;
AfsServerCallback g_after = nullptr;
void* g_beforeArg = nullptr;
void* g_afterArg = nullptr;

// Carries the stream's progress over to the handle and ends the read once the stream is no longer
// reading.
void UpdateHandle(AfsFile* f) {
    if (f->status == AFS_STAT_READING) {
        // Must come before AfsFinishRead, which works out the new position from readDone.
        f->readDone = f->stream.done;
        const int32_t st = f->stream.status;
        if (st != AFS_STAT_READING) {
            f->status = uint8_t(st);
            AfsFinishRead(f);
        }
    }
    // Completes adxf_StopNw. It is separate from the block above because the stop may be asked of
    // a handle that was not reading, and it leaves the status at stop even if the read had just
    // reached its end.
    if (f->stopNoWait && f->stream.status != AFS_STAT_READING) {
        f->readDone = f->stream.done;
        AfsFinishRead(f);
        f->status = AFS_STAT_STOP;
        f->stopNoWait = 0;
    }
}

// Refusals shared by the read forms; 1 when the read may start.
int32_t ReadRefusal(AfsFile* f) {
    // A running read is no error: 0 tells the caller that nothing was started. AfsStartRead also
    // returns 0 when no sectors are left, so the status has to tell the two apart.
    if (f->status == AFS_STAT_READING) return 0;
    if (f->joint != nullptr) {
        AfsKitError("E9040821:'sj' must be NULL.(adxf_ReadNw32)");
        return AFS_ERR_FAILED;
    }
    return 1;
}

}  // namespace

// Index of an open handle, or -1 for null, for a pointer outside the pool and for a free slot. A
// handle just closed gives -1 too, since closing clears its used field.
int32_t AfsSlotOf(const AfsFile* file) {
    if (file == nullptr) return -1;
    const ptrdiff_t i = file - g_afsFiles;
    if (i < 0 || i >= AFS_MAX_HANDLES || !g_afsFiles[i].used) return -1;
    return int32_t(i);
}

AfsFile* AfsCheckedFile(AfsFile* file) { return AfsSlotOf(file) >= 0 ? file : nullptr; }

AfsFile* AfsCheckedFileOr(AfsFile* file, const char* message) {
    AfsFile* f = AfsCheckedFile(file);
    // Passed as an argument and not as the format, so a percent sign in the message is printed as
    // it stands.
    if (f == nullptr) AfsKitError("%s", message);
    return f;
}

// One step of the whole reader; the caller holds the kit lock. Streams move first, then handles
// pick up the result, then streams move again. Progress from that second step reaches readDone and
// the handle's status only at the next pass.
void AfsServerPass() {
    if (g_serverRunning) return;
    g_serverRunning = true;
    if (g_before != nullptr) g_before(g_beforeArg);
    for (AfsFile& f : g_afsFiles) {
        if (f.used) AfsStreamServer(&f.stream);
    }
    for (AfsFile& f : g_afsFiles) {
        if (f.used) UpdateHandle(&f);
    }
    for (AfsFile& f : g_afsFiles) {
        if (f.used) AfsStreamServer(&f.stream);
    }
    if (g_after != nullptr) g_after(g_afterArg);
    g_serverRunning = false;
}

void AfsServerExecute() {
    AfsLockGuard lock;
    AfsServerPass();
}

void AfsSetServerCallbacks(AfsServerCallback before, void* beforeArg, AfsServerCallback after,
                           void* afterArg) {
    // Under the lock, so a pass cannot pair a new callback with an old argument.
    AfsLockGuard lock;
    g_before = before;
    g_beforeArg = beforeArg;
    g_after = after;
    g_afterArg = afterArg;
}

bool AfsIsServerRunning() {
    AfsLockGuard lock;
    return g_serverRunning;
}

void AfsReaderReset() {
    AfsLockGuard lock;
    for (AfsFile& f : g_afsFiles) {
        // Has to precede the clearing below, which wipes the stream's host handle.
        if (f.used) AfsStreamClose(&f.stream);
        std::memset(static_cast<void*>(&f), 0, sizeof f);
    }
    // Only forgets the partition records; their memory is not freed here.
    for (AfsPartitionInfo*& slot : g_afsPartitions) slot = nullptr;
    g_afsLoader = AfsLoader{nullptr, -1, 0, AFS_LOAD_IDLE, nullptr, 0, 0, false, 0, 0};
}

// Takes a free slot and opens a run of sectors of a host file on it. A negative sizeSectors means
// the whole file, and a negative byteSize means all bytes of the range. The caller holds the kit
// lock. On failure the result is null and the slot stays free.
AfsFile* AfsOpenRangeLocked(const char* name, uint32_t dir, uint32_t baseSector,
                            int64_t sizeSectors, int64_t byteSize) {
    AfsFile* f = nullptr;
    for (AfsFile& slot : g_afsFiles) {
        if (!slot.used) {
            f = &slot;
            break;
        }
    }
    if (f == nullptr) {
        AfsKitError("E04041201:not enough ADXF handle (adxf_CreateAdxFs)");
        return nullptr;
    }
    std::memset(static_cast<void*>(f), 0, sizeof *f);
    if (!AfsStreamOpen(&f->stream, name)) return nullptr;
    const int64_t hostBytes = f->stream.fileBytes;
    const uint64_t hostSectors = AfsSectorsOf(uint64_t(hostBytes));
    if (sizeSectors < 0) {
        sizeSectors = int64_t(hostSectors);
        byteSize = hostBytes;
    } else if (uint64_t(baseSector) + uint64_t(sizeSectors) > hostSectors) {
        AfsKitError("AFS: sectors %u to %llu lie outside '%s' (%llu sectors).", baseSector,
                    static_cast<unsigned long long>(uint64_t(baseSector) + sizeSectors),
                    f->stream.name, static_cast<unsigned long long>(hostSectors));
        AfsStreamClose(&f->stream);
        return nullptr;
    } else {
        // The last sector of the host file may be partly filled. With 2048-byte sectors, a
        // 5000-byte file, base 1 and 2 sectors, the range holds min(4096, 2952) = 2952 bytes, and
        // a larger byteSize is cut to that.
        const int64_t rangeBytes = std::min<int64_t>(
            sizeSectors * AFS_SECTOR_SIZE, hostBytes - int64_t(baseSector) * AFS_SECTOR_SIZE);
        byteSize = byteSize < 0 ? rangeBytes : std::min(byteSize, rangeBytes);
    }
    if (sizeSectors > int64_t(UINT32_MAX)) {
        AfsKitError("AFS: '%s' is too large.", f->stream.name);
        AfsStreamClose(&f->stream);
        return nullptr;
    }
    // Marked used only after the last check, so the returns above need not release the slot. The
    // position is already 0 from the clearing.
    f->used = 1;
    f->status = AFS_STAT_STOP;
    f->sizeSectors = uint32_t(sizeSectors);
    f->fileBytes = byteSize;
    f->requestUnit = AFS_REQUEST_UNIT;
    f->baseSector = baseSector;
    f->dir = dir;
    return f;
}

namespace {

// Open by name over the whole file; nullMessage reports a null name.
AfsFile* OpenByName(const char* name, uint32_t dir, const char* nullMessage) {
    AfsLockGuard lock;
    AfsTrace(AFS_TRACE_OPEN_NAME, 0, -1, int64_t(dir), 0);
    AfsFile* f = nullptr;
    if (name == nullptr) {
        AfsKitError("%s", nullMessage);
    } else {
        f = AfsOpenRangeLocked(name, dir, 0, -1, -1);
    }
    AfsTrace(AFS_TRACE_OPEN_NAME, 1, AfsSlotOf(f), int64_t(dir), 0);
    return f;
}

}  // namespace

AfsFile* AfsFileOpenByName(const char* name, uint32_t dir) {
    return OpenByName(name, dir, "E2005121502 : NULL pointer is passed.");
}

// Opens within the call just as AfsFileOpenByName does; only the message for a null name differs.
AfsFile* AfsFileOpenByNameNw(const char* name, uint32_t dir) {
    return OpenByName(name, dir, "E2005121503 : NULL pointer is passed.");
}

AfsFile* AfsFileOpenRange(const char* name, uint32_t dir, int32_t baseSector,
                          int32_t sizeSectors, int64_t byteSize) {
    AfsLockGuard lock;
    if (name == nullptr) {
        AfsKitError("E2005121502 : NULL pointer is passed.");
        return nullptr;
    }
    // AfsOpenRangeLocked would take a negative size as the whole file, and a negative base would
    // become a huge unsigned sector.
    if (baseSector < 0 || sizeSectors < 0) {
        AfsKitError("AFS: negative sector range.(AfsFileOpenRange)");
        return nullptr;
    }
    return AfsOpenRangeLocked(name, dir, uint32_t(baseSector), sizeSectors, byteSize);
}

AfsFile* AfsFileOpenById(int32_t ptid, int32_t flid) {
    AfsLockGuard lock;
    return AfsOpenByIdLocked(ptid, flid);
}

// Same work as AfsFileOpenById, also finished when the call returns.
AfsFile* AfsFileOpenByIdNw(int32_t ptid, int32_t flid) {
    AfsLockGuard lock;
    return AfsOpenByIdLocked(ptid, flid);
}

// An archived file is opened as a range of its archive: AfsLocate turns the two numbers into a
// host name, a start sector and sizes. The result is null when either step fails.
AfsFile* AfsOpenByIdLocked(int32_t ptid, int32_t flid) {
    AfsTrace(AFS_TRACE_OPEN_ID, 0, ptid, flid, 0);
    AfsFileLocation loc;
    AfsFile* f = nullptr;
    if (AfsLocate(ptid, flid, &loc)) {
        f = AfsOpenRangeLocked(loc.name, loc.dir, loc.startSector, loc.sizeSectors,
                               loc.sizeBytes);
    }
    AfsTrace(AFS_TRACE_OPEN_ID, 1, ptid, flid, AfsSlotOf(f));
    return f;
}

void AfsCloseLocked(AfsFile* f) {
    AfsStreamStop(&f->stream);
    f->readDone = f->stream.done;
    AfsFinishRead(f);
    AfsStreamClose(&f->stream);
    // Clearing the slot also zeroes used, which gives it back to the pool.
    std::memset(static_cast<void*>(f), 0, sizeof *f);
}

// With a null or already closed handle it only writes the trace.
void AfsFileClose(AfsFile* file) {
    AfsLockGuard lock;
    const int32_t slot = AfsSlotOf(file);
    AfsTrace(AFS_TRACE_CLOSE, 0, slot, 0, 0);
    if (slot >= 0) AfsCloseLocked(file);
    AfsTrace(AFS_TRACE_CLOSE, 1, slot, 0, 0);
}

// Common start of the read forms. Returns the sectors really requested, which may be fewer than
// asked, without waiting for them. The joint and its buffer must stay valid until AfsFinishRead
// lets go of them.
int32_t AfsStartRead(AfsFile* f, uint32_t sectors, AfsJoint* joint, bool callerJoint,
                     uint32_t skip, int64_t bytes) {
    if (f->stream.status != AFS_STAT_STOP) AfsStreamStop(&f->stream);
    // Absolute sector in the host file, while position counts from the start of this handle's
    // range.
    f->readStart = f->position + f->baseSector;
    // Guards the unsigned subtraction. At position 8 of 10 sectors 2 are left, so a request for 5
    // becomes 2.
    const uint32_t left = f->sizeSectors > f->position ? f->sizeSectors - f->position : 0;
    f->readRequested = std::min(sectors, left);
    f->readDone = 0;
    f->readSkip = skip;
    f->readBytes = bytes;
    f->joint = joint;
    f->callerJoint = callerJoint ? 1 : 0;
    f->stopNoWait = 0;
    // Nothing to read: the stream is not started, and the read ends here so that the joint is
    // released.
    if (f->readRequested == 0) {
        f->status = AFS_STAT_READ_END;
        AfsServerPass();
        AfsFinishRead(f);
        return 0;
    }
    AfsStreamStart(&f->stream, joint, f->readStart, f->readRequested, f->requestUnit);
    // Set before the pass, because UpdateHandle follows only handles whose status is reading.
    f->status = AFS_STAT_READING;
    AfsServerPass();
    return int32_t(f->readRequested);
}

void AfsFinishRead(AfsFile* f) {
    // No joint means no read to end, so a second call leaves the position alone.
    if (f->joint == nullptr) return;
    const int64_t got = int64_t(f->readDone) * AFS_SECTOR_SIZE - f->readSkip;
    // Whole sectors are read, so more may arrive than was asked for; if none arrived, got is minus
    // the skip. With 2048-byte sectors, 2 done, skip 100 and 3000 bytes wanted, got is 3996 and
    // 3000 count as delivered.
    const int64_t delivered = std::clamp<int64_t>(got, 0, f->readBytes);
    // Byte position after the read, split below into sector and rest. Continuing the example from
    // sector 1 of the file: 2048 + 100 + 3000 = 5148, which is sector 2 and byte 1052.
    const uint64_t at = uint64_t(f->readStart - f->baseSector) * AFS_SECTOR_SIZE + f->readSkip +
                        uint64_t(delivered);
    f->position = uint32_t(at / AFS_SECTOR_SIZE);
    f->byteSkip = uint32_t(at % AFS_SECTOR_SIZE);
    f->joint = nullptr;
    f->callerJoint = 0;
}

// Starts a read of whole sectors and returns at once. The buffer must have room for all the
// sectors asked for.
int32_t AfsFileRead(AfsFile* file, int32_t sectors, void* buffer) {
    AfsLockGuard lock;
    AfsFile* f = AfsCheckedFile(file);
    AfsTrace(AFS_TRACE_READ, 0, AfsSlotOf(f), sectors, 0);
    int32_t result;
    if (f == nullptr) {
        AfsKitError("E9040816:'adxf' is NULL.(adxf_ReadNw32)");
        result = AFS_ERR_PARAM;
    } else if (sectors < 0) {
        AfsKitError("E9040817:'nsct' is negative.(adxf_ReadNw32)");
        result = AFS_ERR_PARAM;
    } else if (sectors > AFS_MAX_READ_SECTORS) {
        AfsKitError("E2006080701:Buffer size must be less than 2GB.");
        result = AFS_ERR_PARAM;
    } else if (buffer == nullptr) {
        AfsKitError("E9040818:'buf' is NULL.(adxf_ReadNw32)");
        result = AFS_ERR_PARAM;
    } else if ((result = ReadRefusal(f)) == 1) {
        f->buffer = buffer;
        f->bufferBytes = int64_t(sectors) * AFS_SECTOR_SIZE;
        f->ownJoint = AfsJoint{static_cast<uint8_t*>(buffer), size_t(f->bufferBytes), 0, 0};
        // The skip is 0, so after a byte seek into the middle of a sector the read still begins at
        // that sector's start.
        result = AfsStartRead(f, uint32_t(sectors), &f->ownJoint, false, 0, f->bufferBytes);
    }
    AfsTrace(AFS_TRACE_READ, 1, AfsSlotOf(f), sectors, result);
    return result;
}

int32_t AfsFileReadJoint(AfsFile* file, int32_t sectors, AfsJoint* joint) {
    AfsLockGuard lock;
    AfsFile* f = AfsCheckedFileOr(file, "E9040811:'adxf' is NULL.(adxf_ReadSj32)");
    if (f == nullptr) return AFS_ERR_PARAM;
    if (sectors < 0) {
        AfsKitError("E9040812:'nsct'is negative.(adxf_ReadSj32)");
        return AFS_ERR_PARAM;
    }
    // A joint without data is accepted only when it has no room left to fill.
    if (joint == nullptr || (joint->data == nullptr && joint->capacity > joint->written)) {
        AfsKitError("E9040813:'sj'is NULL.(adxf_ReadSj32)");
        return AFS_ERR_PARAM;
    }
    if (sectors > AFS_MAX_READ_SECTORS) {
        AfsKitError("E2006080701:Buffer size must be less than 2GB.");
        return AFS_ERR_PARAM;
    }
    const int32_t refusal = ReadRefusal(f);
    if (refusal != 1) return refusal;
    if (joint->written > joint->capacity) joint->written = joint->capacity;
    return AfsStartRead(f, uint32_t(sectors), joint, true, 0, int64_t(sectors) * AFS_SECTOR_SIZE);
}

// Byte-exact read from the current byte position. On success it returns the number of sectors
// requested, not bytes.
int32_t AfsFileReadBytes(AfsFile* file, void* buffer, int64_t bytes) {
    AfsLockGuard lock;
    AfsFile* f = AfsCheckedFileOr(file, "E9040816:'adxf' is NULL.(adxf_ReadNw32)");
    if (f == nullptr) return AFS_ERR_PARAM;
    if (bytes < 0) {
        AfsKitError("AFS: negative byte count.(AfsFileReadBytes)");
        return AFS_ERR_PARAM;
    }
    if (buffer == nullptr && bytes > 0) {
        AfsKitError("E9040818:'buf' is NULL.(adxf_ReadNw32)");
        return AFS_ERR_PARAM;
    }
    // Checked before the position is used, since a running read moves it only when it ends.
    const int32_t refusal = ReadRefusal(f);
    if (refusal != 1) return refusal;
    // Deliver only bytes of the file; the read starts in the sector holding
    // the byte position and drops what lies before it.
    const int64_t at = int64_t(f->position) * AFS_SECTOR_SIZE + f->byteSkip;
    // After a seek to the end the position can lie past the last byte: 3 sectors of 2048 are 6144
    // for a 5000-byte file. The inner max makes that 0 bytes instead of -1144.
    bytes = std::min(bytes, std::max<int64_t>(0, f->fileBytes - at));
    // The skipped bytes count too: skip 100 and 3000 bytes need 2 sectors of 2048. Zero bytes is a
    // case of its own, as the skip alone would ask for a sector.
    const uint64_t sectors = bytes == 0 ? 0 : AfsSectorsOf(uint64_t(f->byteSkip) + uint64_t(bytes));
    if (sectors > uint64_t(AFS_MAX_READ_SECTORS)) {
        AfsKitError("E2006080701:Buffer size must be less than 2GB.");
        return AFS_ERR_PARAM;
    }
    f->buffer = buffer;
    f->bufferBytes = bytes;
    f->ownJoint = AfsJoint{static_cast<uint8_t*>(buffer), size_t(bytes), f->byteSkip, 0};
    return AfsStartRead(f, uint32_t(sectors), &f->ownJoint, false, f->byteSkip, bytes);
}
