// Copies between host memory and base-board memory (the backup SRAM among
// it), in pieces, each under the copy mutex and followed by a short pause.
#include <cstring>

#include "board/baseboard/base_board.h"
#include "board/baseboard/base_board_state.h"
#include "platform/lbb_device.h"

namespace {

constexpr uint32_t kFromPiece = 512;
constexpr uint32_t kToPiece = 1024;
constexpr uint32_t kSetPiece = 256;

bool Aligned(uintptr_t host, uint32_t address, uint32_t length) {
    return ((host | address | length) & 3) == 0;
}

// Runs length bytes as driver copy requests of at most piece bytes, each made
// by request(done, n) and sent under the copy mutex, with a pause after each:
// the length, or BC_ERR_DRIVER when a request fails.
template <typename MakeRequest>
int32_t CopyInPieces(uint32_t length, uint32_t piece, unsigned long code, MakeRequest request) {
    for (uint32_t done = 0; done < length;) {
        const uint32_t n = length - done < piece ? length - done : piece;
        int rc;
        {
            std::lock_guard<std::mutex> lock(g_bcCopyMutex);
            auto record = request(done, n);
            rc = g_bc.fd < 0 ? -1 : LbbIoctl(g_bc.fd, code, reinterpret_cast<uintptr_t>(&record));
        }
        if (rc != 0) return BC_ERR_DRIVER;
        done += n;
        bcUsleep(BC_PIECE_PAUSE_USEC);
    }
    return int32_t(length);
}

}  // namespace

int32_t bcSramCopyFrom(void* destination, uint32_t source, uint32_t length) {
    if (!Aligned(reinterpret_cast<uintptr_t>(destination), source, length) || length > 0x7FFFFFFF ||
        (destination == nullptr && length != 0))
        return BC_ERR_ARGUMENT;
    auto* host = static_cast<uint8_t*>(destination);
    return CopyInPieces(length, kFromPiece, LBB_IOC_COPY_FROM, [&](uint32_t done, uint32_t n) {
        return LbbCopyFrom{host + done, source + done, n};
    });
}

int32_t bcSramCopyTo(uint32_t destination, const void* source, uint32_t length) {
    if (!Aligned(reinterpret_cast<uintptr_t>(source), destination, length) || length > 0x7FFFFFFF ||
        (source == nullptr && length != 0))
        return BC_ERR_ARGUMENT;
    auto* host = static_cast<const uint8_t*>(source);
    return CopyInPieces(length, kToPiece, LBB_IOC_COPY_TO, [&](uint32_t done, uint32_t n) {
        return LbbCopyTo{destination + done, host + done, n};
    });
}

int32_t bcSramSet(uint32_t address, uint8_t value, uint32_t length) {
    if (((address | length) & 3) != 0 || length > 0x7FFFFFFF) return BC_ERR_ARGUMENT;
    alignas(4) uint8_t fill[kSetPiece];
    memset(fill, value, sizeof fill);
    for (uint32_t done = 0; done < length;) {
        const uint32_t n = length - done < kSetPiece ? length - done : kSetPiece;
        int32_t rc = bcSramCopyTo(address + done, fill, n);
        if (rc < 0) return rc;
        done += n;
    }
    return int32_t(length);
}
