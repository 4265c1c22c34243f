// Bytes placed in the address reservation, as a loaded data bank holds them
// (address words reach them), and a 4 x 4 DDS texture of one colour.
#pragma once

#include <cstdint>
#include <cstring>
#include <vector>

#include "framework/memory/address_reservation.h"
#include "tools/formats/dds_writer.h"

class BankBytes {
public:
    explicit BankBytes(const std::vector<uint8_t>& bytes)
        : m_size(bytes.size()), m_area(PlReservationAlloc(bytes.size(), 64)) {
        if (m_area != nullptr) std::memcpy(m_area, bytes.data(), bytes.size());
    }
    ~BankBytes() {
        if (m_area != nullptr) PlReservationFree(m_area);
    }
    BankBytes(const BankBytes&) = delete;
    BankBytes& operator=(const BankBytes&) = delete;
    void* Data() const { return m_area; }
    size_t Size() const { return m_size; }

private:
    size_t m_size;
    void* m_area;
};

// RGBA8, opaque (BGRA in memory).
inline std::vector<uint8_t> SolidDds(uint8_t red, uint8_t green, uint8_t blue) {
    DdsDesc desc;
    DdsImage image = DdsMakeImage(desc);
    const DdsLevel& level = image.levels.at(0);
    for (uint32_t i = 0; i < level.bytes; i += 4) {
        const uint8_t bgra[4] = {blue, green, red, 0xFF};
        std::memcpy(&image.bytes[level.offset + i], bgra, 4);
    }
    return image.bytes;
}
