// The board's small settings texts from arbitrary bytes: the first byte picks
// the DIP switch file (one number, decimal or 0x-hexadecimal) or the base
// board's boot settings file ("login=" and "password=" lines); the rest is the
// file. A value read back is always one the reader accepts.
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "board/baseboard/base_board_state.h"
#include "board/device/am_dipsw.h"
#include "board/device/am_lib.h"
#include "framework/core/debug.h"
#include "platform/atomic_file.h"
#include "platform/chipset_io.h"
#include "platform/state_paths.h"
#include "tests/fuzz/fuzz_state_dir.h"

namespace {

void Require(bool ok) {
    if (!ok) std::abort();
}

// 1 to 31 printable characters without blanks.
bool Usable(const char* value) {
    const size_t n = std::strlen(value);
    if (n == 0 || n > 31) return false;
    for (size_t i = 0; i < n; ++i) {
        if (value[i] <= ' ' || value[i] > '~') return false;
    }
    return true;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    PlDebugSetLevel(0);
    FuzzStateDir();
    unsetenv("GAME_BOOT_LOGIN");
    unsetenv("GAME_BOOT_PASSWORD");
    AmLibOptions options{0, 1, 0};  // chipset only: the DIP switches need its bases
    amLibInit(&options);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 1) return 0;
    if (data[0] & 1) {
        if (!PlatformWriteFileAtomic(PlatformDipswPath(), data + 1, size - 1)) return 0;
        amDipswInit();
        uint8_t dip = 0;
        amDipswRead(&dip);
        amDipswExit();
        return 0;
    }
    const std::string path = PlatformStateDir() + "/baseboard_boot.conf";
    if (!PlatformWriteFileAtomic(path, data + 1, size - 1)) return 0;
    char value[32];
    if (BcBootLogin(value, sizeof value)) Require(Usable(value));
    if (BcBootPassword(value, sizeof value)) Require(Usable(value));
    char small[4];
    if (BcBootPassword(small, sizeof small)) Require(std::strlen(small) < sizeof small);
    return 0;
}
