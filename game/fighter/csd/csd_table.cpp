// The character parameter table's loader and lookup.
#include "game/fighter/csd/csd_table.h"

#include <bit>
#include <cstring>
#include <vector>

#include "framework/core/debug.h"
#include "framework/file/file_handle.h"

// The file's words are used in place: little-endian, as this host.
static_assert(std::endian::native == std::endian::little);

namespace {

constexpr const char* kCsdPrefix = "csd_bin+";
constexpr const char* kCsdName = "csd.bin";

CsdRecord g_csdTable[CSD_RECORD_COUNT];

void CsdClearUnread() {
    std::memset(g_csdTable, 0, sizeof g_csdTable);
    PlErrorPrintf("[Csd] cannot read \"%s\"; every character parameter is 0", kCsdName);
}

}  // namespace

void CsdLoad() {
    std::memset(g_csdTable, 0, sizeof g_csdTable);
    PlFile file(kCsdPrefix, kCsdName, 0);
    if (file.Open() != 1 || file.GetSize() == 0) {
        CsdClearUnread();
        return;
    }
    // The file is read whole (its size counts whole sectors), then the
    // table is its first bytes.
    const uint32_t size = file.GetSize();
    const uint32_t used = size < uint32_t(CSD_TABLE_BYTES) ? size : uint32_t(CSD_TABLE_BYTES);
    std::vector<uint8_t> whole(size);
    if (file.Read(whole.data(), 0, size) != 1) {
        CsdClearUnread();
        return;
    }
    std::memcpy(g_csdTable, whole.data(), used);
    if (used < uint32_t(CSD_TABLE_BYTES)) {
        PlErrorPrintf("[Csd] \"%s\" is short: %u of %d bytes read; the rest of the table is 0",
                      kCsdName, size, CSD_TABLE_BYTES);
    }
}

const CsdRecord* CsdGetRecord(int32_t index) {
    if (index < 0 || index >= CSD_RECORD_COUNT) return nullptr;
    return &g_csdTable[index];
}
