// File handles of the AFS reader: status, size, position, stop and counters.
#include <algorithm>
#include <climits>

#include "framework/file/afs_internal.h"

namespace {

// Stops a running read and ends it where the data stopped; status 1.
void StopLocked(AfsFile* f) {
    // The stream is stopped first so that the count copied next is final; AfsFinishRead then sets
    // the position from it.
    AfsStreamStop(&f->stream);
    f->readDone = f->stream.done;
    AfsFinishRead(f);
    f->status = AFS_STAT_STOP;
    // Drops a pending adxf_StopNw, which this stop has already fulfilled.
    f->stopNoWait = 0;
}

}  // namespace

int32_t AfsFileGetStatus(AfsFile* file) {
    AfsLockGuard lock;
    AfsFile* f = AfsCheckedFileOr(file, "E9040832:'adxf' is NULL.(adxf_GetStat)");
    if (f == nullptr) return AFS_ERR_PARAM;
    // Polling the status also drives the reader, so a loop that only asks for the status still
    // moves reads forward.
    AfsServerPass();
    return f->status;
}

int32_t AfsFileGetSizeSectors(AfsFile* file) {
    AfsLockGuard lock;
    AfsFile* f = AfsCheckedFileOr(file, "E9040828:'adxf' is NULL.(adxf_GetFsizeSct)");
    if (f == nullptr) return AFS_ERR_PARAM;
    // Limited so that a large unsigned count does not turn negative in the signed result.
    return int32_t(std::min<uint32_t>(f->sizeSectors, INT32_MAX));
}

int32_t adxf_GetFsizeByte(AfsFile* file) {
    AfsLockGuard lock;
    AfsFile* f = AfsCheckedFileOr(file, "E2005101910:'adxf' is NULL.(adxf_GetFsizeByte)");
    if (f == nullptr) return AFS_ERR_PARAM;
    // A file of 3,000,000,000 bytes is reported as 2147483647; adxf_GetFsizeByte64 gives the true
    // size.
    return int32_t(std::min<int64_t>(f->fileBytes, INT32_MAX));
}

int64_t adxf_GetFsizeByte64(AfsFile* file) {
    AfsLockGuard lock;
    AfsFile* f = AfsCheckedFileOr(file, "E2005101911:'adxf' is NULL.(adxf_GetFsizeByte64)");
    if (f == nullptr) return AFS_ERR_PARAM;
    return f->fileBytes;
}

// Origin 0 counts from the start, 1 from the current position and 2 from the end. The result is
// the new position in sectors.
int32_t adxf_Seek(AfsFile* file, int32_t sectors, int32_t origin) {
    AfsLockGuard lock;
    AfsFile* f = AfsCheckedFile(file);
    AfsTrace(AFS_TRACE_SEEK, 0, AfsSlotOf(f), sectors, origin);
    if (f == nullptr) {
        AfsKitError("E9040825:'adxf' is NULL.(adxf_Seek)");
        return AFS_ERR_PARAM;
    }
    if (origin < 0 || origin > 2) {
        AfsKitError("E9040826:'type' is illigal.(adxf_Seek)");
        return AFS_ERR_PARAM;
    }
    // Stopping moves the position to where the data ended, so origin 1 counts from there and not
    // from where the read began.
    if (f->status == AFS_STAT_READING) StopLocked(f);
    const int64_t from = origin == 0 ? 0 : origin == 1 ? int64_t(f->position) : f->sizeSectors;
    // Computed in 64 bits and kept inside the file: with 10 sectors, -3 from the end gives 7 and
    // +5 from the end gives 10.
    f->position = uint32_t(std::clamp<int64_t>(from + sectors, 0, f->sizeSectors));
    f->byteSkip = 0;
    AfsTrace(AFS_TRACE_SEEK, 1, AfsSlotOf(f), sectors, f->position);
    return int32_t(std::min<uint32_t>(f->position, INT32_MAX));
}

// Position in whole sectors, without the byte part. During a read it is still the place where the
// read began.
int32_t ADXF_Tell(AfsFile* file) {
    AfsLockGuard lock;
    AfsFile* f = AfsCheckedFileOr(file, "E9040827:'adxf' is NULL.(ADXF_Tell)");
    if (f == nullptr) return AFS_ERR_PARAM;
    return int32_t(std::min<uint32_t>(f->position, INT32_MAX));
}

int64_t AfsFileSeekByte(AfsFile* file, int64_t offset) {
    AfsLockGuard lock;
    AfsFile* f = AfsCheckedFile(file);
    AfsTrace(AFS_TRACE_SEEK, 0, AfsSlotOf(f), offset, -1);
    if (f == nullptr) {
        AfsKitError("E9040825:'adxf' is NULL.(adxf_Seek)");
        return AFS_ERR_PARAM;
    }
    if (f->status == AFS_STAT_READING) StopLocked(f);
    // Offsets outside the file are moved to its nearest end. With 2048-byte sectors, offset 5000
    // becomes sector 2 and byte 904, which AfsFileReadBytes then uses as its skip.
    const int64_t at = std::clamp<int64_t>(offset, 0, f->fileBytes);
    f->position = uint32_t(at / AFS_SECTOR_SIZE);
    f->byteSkip = uint32_t(at % AFS_SECTOR_SIZE);
    AfsTrace(AFS_TRACE_SEEK, 1, AfsSlotOf(f), offset, at);
    return at;
}

int64_t AfsFileTellByte(AfsFile* file) {
    AfsLockGuard lock;
    AfsFile* f = AfsCheckedFileOr(file, "E9040827:'adxf' is NULL.(ADXF_Tell)");
    if (f == nullptr) return AFS_ERR_PARAM;
    return int64_t(f->position) * AFS_SECTOR_SIZE + f->byteSkip;
}

// Ends the read within the call and returns the position reached, in sectors.
int32_t adxf_Stop(AfsFile* file) {
    AfsLockGuard lock;
    AfsFile* f = AfsCheckedFile(file);
    AfsTrace(AFS_TRACE_STOP, 0, AfsSlotOf(f), 0, 0);
    if (f == nullptr) {
        AfsKitError("E9040822:'adxf' is NULL.(adxf_Stop)");
        return AFS_ERR_PARAM;
    }
    if (f->stream.host == nullptr) {
        AfsKitError("E9040823:'adxf->stm' is NULL.(adxf_Stop)");
        return AFS_ERR_FAILED;
    }
    StopLocked(f);
    AfsTrace(AFS_TRACE_STOP, 1, AfsSlotOf(f), 0, f->position);
    return int32_t(std::min<uint32_t>(f->position, INT32_MAX));
}

// Asks the stream to stop and returns 0 at once. Until a server pass completes the stop in
// UpdateHandle, the position is old and the joint is still held.
int32_t adxf_StopNw(AfsFile* file) {
    AfsLockGuard lock;
    AfsFile* f = AfsCheckedFile(file);
    AfsTrace(AFS_TRACE_STOP_NW, 0, AfsSlotOf(f), 0, 0);
    if (f == nullptr) {
        AfsKitError("E2092301:'adxf' is NULL.(adxf_StopNw)");
        return AFS_ERR_PARAM;
    }
    if (f->stream.host == nullptr) {
        AfsKitError("E2092302:'adxf->stm' is NULL.(adxf_StopNw)");
        return AFS_ERR_FAILED;
    }
    AfsStreamStop(&f->stream);
    f->stopNoWait = 1;
    AfsTrace(AFS_TRACE_STOP_NW, 1, AfsSlotOf(f), 0, 0);
    return 0;
}

int32_t AfsFileGetNumReadSectors(AfsFile* file) {
    AfsLockGuard lock;
    AfsFile* f = AfsCheckedFileOr(file, "E9040831:'adxf' is NULL.(adxf_GetNumReadSct)");
    if (f == nullptr) return AFS_ERR_PARAM;
    // As of the last pass, since none is run here. The count stays after the read has ended, until
    // the next read starts.
    return int32_t(f->readDone);
}

int32_t AfsFileGetNumReqSectors(AfsFile* file, int32_t* startSector) {
    AfsLockGuard lock;
    AfsFile* f = AfsCheckedFileOr(file, "E9040830:'adxf' is NULL.(adxf_GetNumReqSct)");
    if (f == nullptr) return AFS_ERR_PARAM;
    // Counted in the host file, not in this handle's range: base 100 and position 5 give 105.
    if (startSector != nullptr) *startSector = int32_t(f->readStart);
    return int32_t(f->readRequested);
}

int32_t ADXF_SetReqRdSct(AfsFile* file, int32_t sectors) {
    AfsLockGuard lock;
    AfsFile* f = AfsCheckedFile(file);
    if (f == nullptr || sectors <= 0) {
        AfsKitError("AFS: bad handle or request unit.(ADXF_SetReqRdSct)");
        return AFS_ERR_PARAM;
    }
    // AfsStartRead hands the unit to the stream when a read begins, so a change has to wait for
    // the next one.
    if (f->status == AFS_STAT_READING) {
        AfsKitError("E0041201:state is reading(ADXF_SetReqRdSct)");
        return AFS_ERR_FAILED;
    }
    f->requestUnit = uint32_t(sectors);
    return 0;
}
