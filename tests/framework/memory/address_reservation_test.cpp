// The one address reservation: areas carved from it, heaps on them whose
// blocks refer to each other through address words, and the reach limit.
#include "framework/memory/address_reservation.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>

#include "framework/core/address_word.h"
#include "framework/memory/heap.h"
#include "tests/support/debug_capture.h"

namespace {

// A heap on an area of the reservation for one test.
class AreaHeap {
public:
    explicit AreaHeap(uint32_t size)
        : m_area(PlReservationAlloc(size, 64)), m_heap(m_area, size, 64) {}
    ~AreaHeap() { PlReservationFree(m_area); }
    PlHeap& Heap() { return m_heap; }
    void* Area() const { return m_area; }

private:
    void* m_area;
    PlHeap m_heap;
};

}  // namespace

TEST(AddressReservation, BlocksOfTwoHeapsLinkToEachOtherBothWays) {
    AreaHeap first(64 * 1024);
    AreaHeap second(1024 * 1024);
    ASSERT_FALSE(first.Heap().IsFailed());
    ASSERT_FALSE(second.Heap().IsFailed());
    EXPECT_TRUE(PlReservationContains(first.Area(), 64 * 1024));
    EXPECT_TRUE(PlReservationContains(second.Area(), 1024 * 1024));

    uint32_t* a = static_cast<uint32_t*>(first.Heap().Alloc(64, 0));
    uint32_t* b = static_cast<uint32_t*>(second.Heap().Alloc(64, 0));
    ASSERT_NE(a, nullptr);
    ASSERT_NE(b, nullptr);
    ASSERT_TRUE(PlAddrWordSet(&a[3], b + 4));
    ASSERT_TRUE(PlAddrWordSet(&b[5], a));
    EXPECT_EQ(PlAddrWordGet<uint32_t>(&a[3]), b + 4);
    EXPECT_EQ(PlAddrWordGet<uint32_t>(&b[5]), a);
}

TEST(AddressReservation, ATargetOutOfReachIsRefused) {
    AreaHeap heap(4096);
    uint32_t* word = static_cast<uint32_t*>(heap.Heap().Alloc(16, 0));
    ASSERT_NE(word, nullptr);
    *word = 0x12345678u;
    DebugCapture capture(1);
    const uint8_t* far = reinterpret_cast<const uint8_t*>(word) + PL_RESERVATION_MAX;
    EXPECT_FALSE(PlAddrWordSet(word, far));
    EXPECT_EQ(*word, 0x12345678u);  // left as it was
    EXPECT_TRUE(capture.Contains("PlAddrWordSet")) << capture.Text();
    // Both ends of the reservation are within reach of each other.
    uint8_t* base = static_cast<uint8_t*>(PlReservationBase());
    ASSERT_NE(base, nullptr);
    EXPECT_LE(PlReservationSize(), PL_RESERVATION_MAX);
    EXPECT_LE(PlReservationSize() - 1, uint64_t(INT32_MAX));
    EXPECT_TRUE(PlReservationContains(base, PlReservationSize()));
    EXPECT_FALSE(PlReservationContains(base, PlReservationSize() + 1));
    EXPECT_FALSE(PlReservationContains(base - 1));
}

TEST(AddressReservation, AreasAreAlignedAndReturnedAreasAreReused) {
    void* a = PlReservationAlloc(10000, 4096);
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(reinterpret_cast<uintptr_t>(a) % 4096, 0u);
    std::memset(a, 0x77, 10000);
    PlReservationFree(a);
    void* b = PlReservationAlloc(10000, 64);
    EXPECT_EQ(b, a);
    // Whole pages went back to the system: they read zero again.
    EXPECT_EQ(static_cast<uint8_t*>(b)[100], 0);
    PlReservationFree(b);
}

TEST(AddressReservation, RefusesWhatItCannotServe) {
    DebugCapture capture(1);
    EXPECT_EQ(PlReservationAlloc(PL_RESERVATION_MAX + 1, 64), nullptr);
    EXPECT_EQ(PlReservationAlloc(64, 3), nullptr);
    EXPECT_EQ(PlReservationAlloc(64, 8192), nullptr);
    int local = 0;
    PlReservationFree(&local);  // not an area: refused, nothing breaks
    EXPECT_TRUE(capture.Contains("no area of the reservation")) << capture.Text();
    // A second start keeps the reservation there is.
    void* base = PlReservationBase();
    ASSERT_NE(base, nullptr);
    EXPECT_TRUE(PlReservationStart(4096));
    EXPECT_EQ(PlReservationBase(), base);
}
