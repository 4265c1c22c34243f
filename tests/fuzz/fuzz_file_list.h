// A fuzz input split into a list of files: each file but the last has a
// two-byte little-endian length before its bytes (cut at the input's end),
// the last takes the rest. Fewer files when the input ends first.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <vector>

struct FuzzFilePiece {
    const uint8_t* data;
    size_t size;
};

inline std::vector<FuzzFilePiece> FuzzFileList(const uint8_t* data, size_t size, int count) {
    std::vector<FuzzFilePiece> files;
    size_t at = 0;
    for (int i = 0; i < count; ++i) {
        size_t length = size - std::min(at, size);
        if (i + 1 < count) {
            if (at + 2 > size) break;
            length = std::min<size_t>(size - at - 2, size_t(data[at]) | size_t(data[at + 1]) << 8);
            at += 2;
        }
        files.push_back({data + std::min(at, size), length});
        at += length;
    }
    return files;
}
