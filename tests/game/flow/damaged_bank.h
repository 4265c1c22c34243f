// A bank's files damaged under a data folder, for the tests of screens that
// must not wait for ever on a bank that cannot be read.
#pragma once

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>

#include "engine/data_bank/data_bank.h"

// The bank's files under dir (its full-size and 640x480 forms) removed, or
// overwritten with bytes that are no bank; how many.
inline int DamageBankFiles(const std::string& dir, int32_t bank, bool garbage) {
    const std::string stem = DataBank_GetName(bank);
    int damaged = 0;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(dir)) {
        const std::string name = entry.path().filename().string();
        if (!entry.is_regular_file() || (name != stem + ".bnk" && name != stem + "_VGA.bnk")) continue;
        if (garbage) {
            std::ofstream out(entry.path(), std::ios::binary | std::ios::trunc);
            for (int i = 0; i < 8192; ++i) out.put(char((i * 131 + 7) & 0xFF));
        } else {
            std::filesystem::remove(entry.path());
        }
        ++damaged;
    }
    return damaged;
}
