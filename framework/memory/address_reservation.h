// The one address reservation: a contiguous range of at most 2 GiB reserved
// at framework start-up, out of which the framework heaps' areas are carved
// (the graphics work memory with the heaps inside it, test heaps, later the
// areas that loaded data lives in). Any two addresses in the range lie within
// a self-relative address word's reach (framework/core/address_word.h), so a
// block of one heap may refer into a block of another.
//
// Pages are taken from the system only when first touched; a returned area
// gives its whole pages back. Safe to call from any thread.
#pragma once

#include <cstdint>

// The size reserved by the framework's start-up: the whole reach.
constexpr uint64_t PL_RESERVATION_MAX = uint64_t(1) << 31;

// Reserves the range (size rounded down to whole pages, at most
// PL_RESERVATION_MAX). True when a reservation exists afterwards; a second
// call keeps the first reservation. False with a message when the size is 0
// or too large, or the system refuses.
bool PlReservationStart(uint64_t size);
// An area of size bytes whose start is a multiple of alignment (a power of
// two, at most 4096), carved from the reservation, which is started with
// PL_RESERVATION_MAX when it does not exist yet. Null with a message when
// the reservation has no room.
void* PlReservationAlloc(uint64_t size, uint32_t alignment);
// Returns an area (null does nothing; anything that is not an area carved
// here is refused with a message).
void PlReservationFree(void* area);
// True when the size bytes from p lie inside the reservation.
bool PlReservationContains(const void* p, uint64_t size = 1);
// The reserved range: start and byte count (null and 0 before the start).
void* PlReservationBase();
uint64_t PlReservationSize();
