// Bytes copied into the address reservation, as a data bank holds them (so
// that the address words of effect data reach what they point at).
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

#include "framework/memory/address_reservation.h"

class ReservationBytes {
public:
    explicit ReservationBytes(const std::vector<uint8_t>& bytes)
        : m_size(bytes.size()), m_area(PlReservationAlloc(bytes.size(), 64)) {
        if (m_area != nullptr) std::memcpy(m_area, bytes.data(), bytes.size());
    }
    ~ReservationBytes() {
        if (m_area != nullptr) PlReservationFree(m_area);
    }
    ReservationBytes(const ReservationBytes&) = delete;
    ReservationBytes& operator=(const ReservationBytes&) = delete;
    void* Data() const { return m_area; }
    size_t Size() const { return m_size; }

private:
    size_t m_size;
    void* m_area;
};
