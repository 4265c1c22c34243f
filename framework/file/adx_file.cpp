/*
 * Carries out file requests on the kit reader in small steps that do not block in the Low methods.
 * A step method returns 0 while it has to be called again and 1 once it is done, and m_frame.step
 * holds the point to resume from. An open must come first, since size, seek and read all work on
 * m_handle; a read is started by BeginRead and then followed by PollRead. The Wait variants of
 * open and read also turn the kit themselves.
 */
#include "framework/file/adx_file.h"

#include <cstring>

#include "framework/core/debug.h"
#include "framework/file/adx_partition.h"
#include "framework/file/adx_system.h"
#include "framework/file/afs_reader.h"
#include "framework/file/byte_ring.h"
#include "framework/file/file_server.h"

namespace {

constexpr uint32_t kSector = 2048;

enum : int32_t { kKitStopped = 1, kKitReading = 2, kKitEnd = 3, kKitError = 4 };

}  // namespace

PlAdxFile::PlAdxFile(const char* path, const char* name, void*) : PlFileDevice(path, name) {}

// A null loader still leaves m_byPartition true, so OpenKitFile returns null instead of falling
// back to opening by name.
PlAdxFile::PlAdxFile(PlAdxPartition* loader, int32_t fileNumber)
    : PlFileDevice(loader != nullptr ? loader->GetPathText() : nullptr,
                   loader != nullptr ? loader->GetNameText() : nullptr),
      m_partition(loader),
      m_byPartition(true) {
    if (loader == nullptr) {
        m_flags |= PL_FILE_ERROR;
        m_errorCode = PL_FILE_ERR_OPEN;
        return;
    }
    m_partitionId = loader->GetPartitionId();
    m_fileNumber = fileNumber;
}

PlAdxFile::~PlAdxFile() { PlAdxFile::Close(); }

// Returns 0 when nothing is open, so a repeated call, such as the destructor's after an explicit
// close, does no work. The handle count is given back only if this file took one, which m_counted
// records.
int PlAdxFile::Close() {
    if (m_handle == nullptr) return 0;
    AfsFileClose(m_handle);
    m_kitStatus = kKitStopped;
    m_handle = nullptr;
    m_openFlag = 0;
    if (m_counted) PlAdxRemoveFileHandle();
    m_counted = false;
    return 1;
}

// A file opened by name has no partition and passes at once. Callers return 1 on true, because the
// request has already been failed here.
bool PlAdxFile::PartitionNotReady() {
    if (m_partition == nullptr || m_partition->IsFinished()) return false;
    Fail(PL_FILE_ERR_OPEN);
    return true;
}

AfsFile* PlAdxFile::OpenKitFile() {
    if (m_byPartition) {
        if (m_partition == nullptr || m_fileNumber == -1) return nullptr;
        return AfsFileOpenById(m_partitionId, m_fileNumber);
    }
    if (m_path == nullptr) return nullptr;
    return AfsFileOpenByName(m_path, 0);
}

// Step 1 takes a place in the handle budget and step 2 opens the file; when a place is free both
// happen in the same call.
int PlAdxFile::_execReadOpenLow() {
    if (PartitionNotReady()) return 1;
    switch (m_frame.step) {
        case 0:
            if (m_handle != nullptr) return 1;
            m_frame.step = 1;
            [[fallthrough]];
        case 1: {
            const int32_t max = PlAdxGetMaxHandles();
            const int32_t reserved = PlAdxGetReservedHandles();
            // With the whole budget reserved no place could ever come free, so the request fails
            // instead of waiting.
            if (reserved >= max) return Fail(PL_FILE_ERR_OPEN);
            // With a maximum of 8 and 2 reserved, an open goes ahead while at most 5 handles are
            // counted. At 6 the server is asked to release an idle file and 0 is returned; the
            // step stays 1, so the next call tests the budget again.
            if (PlAdxGetFileHandleCount() + reserved >= max) {
                if (m_server != nullptr) m_server->ReleaseIdleFile();
                return 0;
            }
            PlAdxAddFileHandle();
            m_counted = true;
            m_frame.step = 2;
            [[fallthrough]];
        }
        case 2:
            m_handle = OpenKitFile();
            if (m_handle == nullptr) {
                // The place was taken before the open, so a failed open has to return it; clearing
                // m_counted keeps Close from returning it twice.
                PlAdxRemoveFileHandle();
                m_counted = false;
                return Fail(PL_FILE_ERR_OPEN);
            }
            m_openFlag = 1;
            return 1;
        default:
            return Fail(PL_FILE_ERR_UNKNOWN_STEP);
    }
}

int PlAdxFile::_execReadOpenWait() {
    if (PartitionNotReady()) return 1;
    if (m_handle != nullptr) return 1;
    m_handle = OpenKitFile();
    if (m_handle == nullptr) return Fail(PL_FILE_ERR_OPEN);
    m_openFlag = 1;
    PlAdxRunKitOnce();
    return 1;
}

// Opening for writing reports done without a handle; it is the write request itself that fails.
int PlAdxFile::_execWriteOpenLow() { return 1; }
int PlAdxFile::_execWriteOpenWait() { return 1; }

// Nothing is written through the kit reader: a write request fails.
int PlAdxFile::_execWriteLow() { return Fail(PL_FILE_ERR_UNKNOWN_STEP); }
int PlAdxFile::_execWriteWait() { return Fail(PL_FILE_ERR_UNKNOWN_STEP); }

int PlAdxFile::_execSizeLow() {
    if (PartitionNotReady()) return 1;
    // A size found earlier is kept, so later requests need neither the handle nor the kit.
    if (m_size >= 0) return 1;
    if (m_handle == nullptr) return Fail(PL_FILE_ERR_SIZE);
    const int64_t sectors = AfsFileGetSizeSectors(m_handle);
    // The product is formed in 64 bits. The largest count accepted is 1048575 sectors, 2147481600
    // bytes; one sector more would not fit in m_size.
    if (sectors < 0 || sectors * kSector > INT32_MAX) return Fail(PL_FILE_ERR_SIZE);
    m_size = int32_t(sectors * kSector);
    return 1;
}

int PlAdxFile::_execSizeWait() { return _execSizeLow(); }

int PlAdxFile::_execSeekLow() {
    if (PartitionNotReady()) return 1;
    const uint32_t offset = m_frame.offset;
    if (offset % kSector != 0) {
        PlWarningPrintf("PlAdxFile warning: seeking position is not on a sector boundary.");
    }
    // Positions at the byte itself, so that the read that follows starts there.
    if (m_handle == nullptr || AfsFileSeekByte(m_handle, offset) < 0) {
        return Fail(PL_FILE_ERR_SEEK);
    }
    return 1;
}

int PlAdxFile::_execSeekWait() { return _execSeekLow(); }

// ---------------------------------------------------------------------------
// Reading: the kit reads whole sectors but stores only the bytes asked for.

bool PlAdxFile::BeginRead(uint8_t* destination, uint32_t length) {
    if (m_handle == nullptr || destination == nullptr) return false;
    // Past the end of a host file inside its last sector: zeros.
    const int64_t available = adxf_GetFsizeByte64(m_handle) - AfsFileTellByte(m_handle);
    // The zeros go in before the read is started, while the position is still the start of the
    // read. For a 5000-byte file at position 4096, a 2048-byte read has 904 bytes available, so
    // the last 1144 are cleared. At or past the end the whole destination is cleared.
    if (available < int64_t(length)) {
        const uint32_t kept = available > 0 ? uint32_t(available) : 0;
        std::memset(destination + kept, 0, length - kept);
    }
    return AfsFileReadBytes(m_handle, destination, length) >= 0;
}

// The status is sampled before the kit is run, so progress made by that run shows only at the next
// poll. An unknown status is recorded as -1 and treated as a failure.
PlAdxFile::PollResult PlAdxFile::PollRead(bool runKit) {
    const int32_t status = AfsFileGetStatus(m_handle);
    switch (status) {
        case kKitStopped:
        case kKitReading:
        case kKitEnd:
            m_kitStatus = status;
            if (runKit) PlAdxRunKitOnce();
            return status == kKitReading ? kWaiting : status == kKitEnd ? kComplete : kStopped;
        case kKitError:
            m_kitStatus = kKitError;
            return kFailed;
        default:
            m_kitStatus = -1;
            return kFailed;
    }
}

// Step 0 starts the read and step 1 polls it, and the first call does both. The destination in
// arg1 must stay valid until the request ends, because the kit may still be filling it between
// calls.
int PlAdxFile::ReadSteps(bool runKit) {
    if (PartitionNotReady()) return 1;
    if (m_frame.step == 0) {
        m_kitStatus = kKitReading;
        if (m_frame.length % kSector != 0) {
            PlWarningPrintf("PlAdxFile warning: request read size is not sector aligned.");
        }
        if (m_frame.length == 0) return 1;
        if (!BeginRead(static_cast<uint8_t*>(m_frame.arg1), m_frame.length)) {
            return Fail(PL_FILE_ERR_READ);
        }
        m_frame.step = 1;
    }
    if (m_frame.step != 1) return Fail(PL_FILE_ERR_UNKNOWN_STEP);
    switch (PollRead(runKit)) {
        case kWaiting:
            return 0;
        case kStopped:
        // A stopped reader ends the request just as a completed read does; only an error or an
        // unknown status fails it.
        case kComplete:
            return 1;
        default:
            return Fail(PL_FILE_ERR_READ);
    }
}

int PlAdxFile::_execReadLow() { return ReadSteps(false); }
int PlAdxFile::_execReadWait() { return ReadSteps(true); }

// Moves the file into the ring chunk by chunk. The chunk is first read into the area behind the
// block's header in m_data, then copied to the ring once complete.
int PlAdxFile::_execFIFOReadLow() {
    if (PartitionNotReady()) return 1;
    PlFileFifoBlock* block = static_cast<PlFileFifoBlock*>(m_data);
    if (block == nullptr || block->ring == nullptr) return Fail(PL_FILE_ERR_READ);
    uint8_t* area = static_cast<uint8_t*>(m_data) + PL_FILE_FIFO_HEADER;
    switch (m_frame.step) {
        case 0: {
            m_kitStatus = kKitReading;
            if (block->bytesLeft <= 0) return 1;
            const uint32_t room = block->ring->GetFree();
            // A full ring is no error: the step stays 0 and the next call looks for room again.
            if (room == 0) return 0;
            // The chunk is the smallest of chunk size, free room and bytes left: 32768, 8192 and
            // 5000 give 5000. Keeping within the room measured now lets the later Write fit,
            // provided nothing else fills the ring meanwhile.
            uint32_t n = uint32_t(block->chunkSize);
            if (room < n) n = room;
            if (uint32_t(block->bytesLeft) < n) n = uint32_t(block->bytesLeft);
            if (n == 0) return Fail(PL_FILE_ERR_READ);
            block->bytesLeft -= int32_t(n);
            block->chunkBytes = int32_t(n);
            if (!BeginRead(area, n)) return Fail(PL_FILE_ERR_READ);
            m_frame.step = 1;
            [[fallthrough]];
        }
        case 1:
            switch (PollRead(false)) {
                case kWaiting:
                    return 0;
                case kStopped:
                    return 1;
                case kComplete:
                    block->ring->Write(area, uint32_t(block->chunkBytes));
                    // Back to step 0 for the next chunk; the request finishes there once bytesLeft
                    // has reached 0.
                    m_frame.step = 0;
                    return 0;
                default:
                    return Fail(PL_FILE_ERR_READ);
            }
        default:
            return Fail(PL_FILE_ERR_UNKNOWN_STEP);
    }
}
