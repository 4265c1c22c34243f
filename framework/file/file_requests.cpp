// Request kinds of the device file: each runs the device's step operations in
// order, one nested step at a time.
#include <cstdint>
#include <new>

#include "framework/core/debug.h"
#include "framework/file/file_device.h"
#include "framework/memory/heap.h"

namespace {

// The values mark where a handler resumes, so kSizeStep means that the open is over. kOpenStep
// must be 0, because StepPass starts each request at step 0.
enum : int32_t { kOpenStep = 0, kSizeStep, kRangeStep, kReadStep, kEndStep };

}  // namespace

// Step handlers take no arguments, so these wrappers fix the flags: wait selects the device's Wait
// operations over the Low ones, and load makes ReadSteps allocate the buffer itself.
int PlFileDevice::_reqOpen() { return OpenSteps(false); }
int PlFileDevice::_reqOpenWait() { return OpenSteps(true); }
int PlFileDevice::_reqRead() { return ReadSteps(false, false); }
int PlFileDevice::_reqReadWait() { return ReadSteps(true, false); }
int PlFileDevice::_reqLoad() { return ReadSteps(false, true); }
int PlFileDevice::_reqLoadWait() { return ReadSteps(true, true); }
int PlFileDevice::_reqWrite() { return WriteSteps(false); }
int PlFileDevice::_reqWriteWait() { return WriteSteps(true); }

// Needs a known size, since a negative one would turn into a huge unsigned value. Length 0 means
// up to the end of the file. With size 100 and offset 80, lengths 0 and 50 both become 20, while
// offset 100 fails; so does any offset in an empty file.
bool PlFileDevice::CheckRange() {
    const uint32_t size = uint32_t(m_size);
    if (m_frame.offset >= size) {
        PlWarningPrintf("bad seek point.");
        Fail(PL_FILE_ERR_SEEK);
        return false;
    }
    const uint32_t left = size - m_frame.offset;
    if (m_frame.length == 0) {
        m_frame.length = left;
    } else if (m_frame.length > left) {
        PlWarningPrintf("read request size is too large. limited to file-end.");
        m_frame.length = left;
    }
    return true;
}

int PlFileDevice::OpenSteps(bool wait) {
    switch (m_frame.step) {
        case kOpenStep:
            // A known size ends the request without a device operation.
            if (m_size >= 0) return 1;
            if (m_openFlag == 0) {
                Nest(kSizeStep,
                     wait ? &PlFileDevice::_execReadOpenWait : &PlFileDevice::_execReadOpenLow,
                     nullptr, nullptr, 0, 0);
                return 0;
            }
            // A file that is already open goes on to the size query in the same call.
            [[fallthrough]];
        case kSizeStep:
            Nest(kEndStep, wait ? &PlFileDevice::_execSizeWait : &PlFileDevice::_execSizeLow,
                 nullptr, nullptr, 0, 0);
            return 0;
        case kEndStep:
            return 1;
        default:
            return Fail(PL_FILE_ERR_UNKNOWN_STEP);
    }
}

// Opens the file and queries its size only where needed, then checks the range, seeks and reads.
// Each Nest is followed by return 0; StepPass runs the nested step and calls back at the step
// given.
int PlFileDevice::ReadSteps(bool wait, bool load) {
    switch (m_frame.step) {
        case kOpenStep:
            if (m_openFlag == 0) {
                Nest(kSizeStep,
                     wait ? &PlFileDevice::_execReadOpenWait : &PlFileDevice::_execReadOpenLow,
                     nullptr, nullptr, 0, 0);
                return 0;
            }
            [[fallthrough]];
        case kSizeStep:
            if (m_size < 0) {
                Nest(kRangeStep, wait ? &PlFileDevice::_execSizeWait : &PlFileDevice::_execSizeLow,
                     nullptr, nullptr, 0, 0);
                return 0;
            }
            [[fallthrough]];
        case kRangeStep:
            // CheckRange has already failed the request, so 1 only ends the handler. On success
            // the clipped length stays in the frame that Nest saves, and the read step uses it.
            if (!CheckRange()) return 1;
            if (load) {
                // The previous data goes first, so it is lost even when the new allocation fails.
                FreeData();
                PlHeap* heap = static_cast<PlHeap*>(m_frame.arg0);
                // The buffer has room for the whole file whatever the offset and length, so the
                // clipped length fits in it.
                void* buffer = heap != nullptr ? heap->Alloc(uint32_t(m_size), 0)
                                               : PlHeapAlloc(uint32_t(m_size), 0);
                if (buffer == nullptr) {
                    PlWarningPrintf("File buffer alloc fail.");
                    return Fail(PL_FILE_ERR_ALLOC);
                }
                // Stored before the read starts, so FreeData can release the buffer even if a
                // later step fails.
                m_data = buffer;
                m_dataHeap = heap;
                // The read step takes its target from arg1, just as it does for a caller's buffer.
                m_frame.arg1 = buffer;
            }
            Nest(kReadStep, wait ? &PlFileDevice::_execSeekWait : &PlFileDevice::_execSeekLow,
                 nullptr, nullptr, m_frame.offset, 0);
            return 0;
        case kReadStep:
            Nest(kEndStep, wait ? &PlFileDevice::_execReadWait : &PlFileDevice::_execReadLow,
                 nullptr, m_frame.arg1, m_frame.offset, m_frame.length);
            return 0;
        case kEndStep:
            // Only a queued load closes the file here; a synchronous load and plain reads leave it
            // as it is.
            if (load && !wait) Close();
            return 1;
        default:
            return Fail(PL_FILE_ERR_UNKNOWN_STEP);
    }
}

int PlFileDevice::WriteSteps(bool wait) {
    switch (m_frame.step) {
        case kOpenStep:
            // Unlike a read, a write nests its open each time and checks no range, so offset and
            // length reach the write step unchanged.
            Nest(kReadStep,
                 wait ? &PlFileDevice::_execWriteOpenWait : &PlFileDevice::_execWriteOpenLow,
                 nullptr, nullptr, 0, 0);
            return 0;
        case kReadStep:
            Nest(kEndStep, wait ? &PlFileDevice::_execWriteWait : &PlFileDevice::_execWriteLow,
                 nullptr, m_frame.arg1, m_frame.offset, m_frame.length);
            return 0;
        case kEndStep:
            return 1;
        default:
            return Fail(PL_FILE_ERR_UNKNOWN_STEP);
    }
}

// Has no synchronous form, so it nests Low steps only.
int PlFileDevice::_reqFifoRead() {
    switch (m_frame.step) {
        case kOpenStep:
            if (m_openFlag == 0) {
                Nest(kSizeStep, &PlFileDevice::_execReadOpenLow, nullptr, nullptr, 0, 0);
                return 0;
            }
            [[fallthrough]];
        case kSizeStep:
            if (m_size < 0) {
                Nest(kRangeStep, &PlFileDevice::_execSizeLow, nullptr, nullptr, 0, 0);
                return 0;
            }
            [[fallthrough]];
        case kRangeStep: {
            FreeData();
            // For this request the frame's length is the chunk size, not a number of bytes to read
            // in all.
            const uint32_t chunk = m_frame.length;
            // A chunk size near 4 GiB must not wrap the block size.
            const uint64_t blockSize = uint64_t(chunk) + PL_FILE_FIFO_HEADER + 4;
            // A chunk of 32768 asks for 32768 + 64 + 4 = 32836 bytes. The largest chunk that
            // passes is 4294967227; above that the block stays null and takes the same error path
            // as a failed allocation.
            void* block =
                blockSize <= UINT32_MAX ? PlHeapAlloc(uint32_t(blockSize), 0) : nullptr;
            if (block == nullptr) {
                PlWarningPrintf("File buffer alloc fail.");
                return Fail(PL_FILE_ERR_ALLOC);
            }
            PlFileFifoBlock* header = new (block) PlFileFifoBlock{};
            // Counts from the whole file size, which matches the seek to offset 0 below.
            header->bytesLeft = m_size;
            header->chunkBytes = 0;
            header->chunkSize = int32_t(chunk);
            header->ring = static_cast<PlByteRing*>(m_frame.arg0);
            m_data = block;
            m_dataHeap = nullptr;
            Nest(kReadStep, &PlFileDevice::_execSeekLow, nullptr, nullptr, 0, 0);
            return 0;
        }
        case kReadStep:
            // The step receives the ring and the block with its header. The block stays in m_data
            // when the request ends, and the next load, FIFO read or the destructor frees it.
            Nest(kEndStep, &PlFileDevice::_execFIFOReadLow, m_frame.arg0, m_data, 0,
                 m_frame.length);
            return 0;
        case kEndStep:
            return 1;
        default:
            return Fail(PL_FILE_ERR_UNKNOWN_STEP);
    }
}
