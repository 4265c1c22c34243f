// An in-memory backup device for the backup record tests, with fault
// injection: reads or writes at one address fail with a given code, and a
// write budget cuts writing off after a number of bytes (a crash mid-write).
#pragma once

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <vector>

#include "board/backup/am_backup.h"

struct MemBackupDevice {
    std::vector<uint8_t> bytes = std::vector<uint8_t>(0x2000, 0);
    uint32_t readFailAddress = ~0u;
    int readFailCode = 0;
    uint32_t writeFailAddress = ~0u;
    int writeFailCode = 0;
    int64_t writeBudget = -1;             // bytes still written before the cut; -1 no limit
    std::vector<uint32_t> reads, writes;  // addresses, in order

    void Reset() { *this = MemBackupDevice(); }
};

inline MemBackupDevice g_mem;

inline int MemRead(uint32_t address, void* destination, uint32_t length) {
    g_mem.reads.push_back(address);
    if (address == g_mem.readFailAddress) return g_mem.readFailCode;
    std::memcpy(destination, g_mem.bytes.data() + address, length);
    return 0;
}

inline int MemWrite(const void* source, uint32_t address, uint32_t length) {
    g_mem.writes.push_back(address);
    if (address == g_mem.writeFailAddress) return g_mem.writeFailCode;
    uint32_t n = length;
    if (g_mem.writeBudget >= 0) n = uint32_t(std::min<int64_t>(length, g_mem.writeBudget));
    std::memcpy(g_mem.bytes.data() + address, source, n);
    if (g_mem.writeBudget >= 0) {
        g_mem.writeBudget -= n;
        if (n < length || g_mem.writeBudget == 0) return -5;
    }
    return 0;
}

inline int MemCopy(uint32_t source, uint32_t destination, uint32_t length) {
    std::memmove(g_mem.bytes.data() + destination, g_mem.bytes.data() + source, length);
    return 0;
}

inline const BackupDevice kMemDevice = {0x2000, 1, MemRead, MemWrite, MemCopy};

// A descriptor pair on the memory device.
inline void MakePair(BackupRecordDesc (&pair)[2], uint32_t primary, uint32_t mirror, uint32_t size,
                     bool crc, bool id, const char* text = "") {
    for (int i = 0; i < 2; ++i) {
        pair[i] = BackupRecordDesc{
            &kMemDevice, i == 0 ? primary : mirror, size, crc ? 1 : 0, id ? 1 : 0, {}};
        std::memcpy(pair[i].idText, text, strnlen(text, sizeof pair[i].idText));
    }
}
