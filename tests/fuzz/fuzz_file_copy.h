// A fuzz input's file bytes in an 8-byte aligned copy, as a resource holds
// a file it reads in place.
#pragma once

#include <cstdint>
#include <cstring>
#include <vector>

struct FuzzFileCopy {
    std::vector<uint64_t> storage;
    uint8_t* bytes;
    size_t size;
    FuzzFileCopy(const uint8_t* data, size_t n) : storage(n / 8 + 1, 0), size(n) {
        bytes = reinterpret_cast<uint8_t*>(storage.data());
        if (n > 0) std::memcpy(bytes, data, n);
    }
    // Null, or a place inside the copy (its end included).
    bool Inside(const void* p) const {
        const uint8_t* at = static_cast<const uint8_t*>(p);
        return p == nullptr || (at >= bytes && at <= bytes + size);
    }
    std::vector<uint8_t> Bytes() const { return std::vector<uint8_t>(bytes, bytes + size); }
    bool Same(const std::vector<uint8_t>& other) const {
        return size == 0 || std::memcmp(bytes, other.data(), size) == 0;
    }
};
