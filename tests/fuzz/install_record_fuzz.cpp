// The storage page's readers of boot-directory data on arbitrary bytes: an
// installed-program record file and the title of the "GBID" chunk.
#include <cstdint>
#include <cstring>

#include "framework/core/debug.h"
#include "test/pages/storage_records.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    PlDebugSetFlags(0);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    TCL_INSTALL_RECORD record;
    if (TclParseInstallRecord(reinterpret_cast<const char*>(data), size, &record)) {
        if (std::strlen(record.name) > 4) __builtin_trap();
    }
    char title[64];
    TclGbidTitle(data, uint32_t(size > 512 ? 512 : size), title);
    if (std::strlen(title) > 63) __builtin_trap();
    return 0;
}
