// "csd.bin" of any size and content through the character parameter table's
// loader, on the game's own file reader. The table must hold the file's first
// 78,648 bytes and zeros past what the file holds, whatever its size.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>

#include "framework/core/debug.h"
#include "framework/file/file_server.h"
#include "game/fighter/csd/csd_table.h"
#include "tests/fuzz/fuzz_state_dir.h"

namespace {

std::string g_csdPath;

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    PlDebugSetLevel(0);
    const std::string& dir = FuzzStateDir();
    if (PlFileServerCreate() != 1) std::abort();
    if (PlFileServerAssign("csd_bin+", 1, (dir + "/").c_str(), 1) != 1) std::abort();
    g_csdPath = dir + "/csd.bin";
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    {
        std::ofstream out(g_csdPath, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(data), std::streamsize(size));
    }
    CsdLoad();
    const uint8_t* table = reinterpret_cast<const uint8_t*>(CsdGetRecord(0));
    for (size_t i = 0; i < size_t(CSD_TABLE_BYTES); ++i) {
        if (table[i] != (i < size ? data[i] : 0)) std::abort();
    }
    if (CsdGetRecord(CSD_RECORD_COUNT) != nullptr || CsdGetRecord(-1) != nullptr) std::abort();
    return 0;
}
