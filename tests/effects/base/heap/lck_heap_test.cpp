/*
 * Exercises the runtime heap on a caller-supplied buffer, through heap objects directly and
 * through the free functions that act on a current heap. Block layout is checked with the
 * framework's own heap queries, and failures by comparing the captured stderr text exactly. The
 * current heap, the debug level and the system slot outlive a single test, so the fixture and the
 * tests put them back; the current heap is cleared before the buffer is freed.
 */
#include "effects/base/heap/lck_heap.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>

#include "framework/core/debug.h"
#include "framework/memory/heap.h"

namespace {

// Must stay a multiple of 64, because aligned_alloc gets it with that alignment.
constexpr uint32_t kSize = 256 * 1024;

class LckHeapTest : public ::testing::Test {
protected:
    void SetUp() override {
        LckHeapReset();
        memory = static_cast<uint8_t*>(std::aligned_alloc(64, kSize));
        oldLevel = PlDebugSetLevel(0);  // the runtime's messages ignore the level
    }
    void TearDown() override {
        // Also covers a test that a failed ASSERT ends early, whose local heap is gone by now but
        // may still be the current one.
        LckHeapReset();
        PlDebugSetLevel(oldLevel);
        std::free(memory);
    }
    uint8_t* memory = nullptr;
    int32_t oldLevel = 0;
};

uintptr_t Addr(const void* p) { return reinterpret_cast<uintptr_t>(p); }

TEST_F(LckHeapTest, SameLayoutAsTheFrameworkHeap) {
    LckHeap heap;
    ASSERT_EQ(heap.Init(memory, kSize, 32), 1);
    void* p = heap.Alloc(100, 0);
    // Blocks are cut from the end of the area and rounded down to 32: 262144 - 100 = 262044 gives
    // offset 262016, so the block's size is 128, not 100.
    EXPECT_EQ(Addr(p), (Addr(memory) + kSize - 100) / 32 * 32);
    // The framework's queries read the same block format.
    EXPECT_EQ(PlHeapGetBlockKind(p, 0), PL_HEAP_BLOCK_USED);
    EXPECT_EQ(PlHeapGetSize(p, 0), Addr(memory) + kSize - Addr(p));
    void* q = heap.Alloc(100, 0);
    heap.Free(p, 0);
    heap.Free(q, 0);
    // Both frees must merge back into one block; the first 128 bytes of the area stay out of it.
    EXPECT_EQ(PlHeapGetBlockKind(memory + 128, 0), PL_HEAP_BLOCK_FREE);
    EXPECT_EQ(PlHeapGetSize(memory + 128, 0), kSize - 128);
}

TEST_F(LckHeapTest, MessagesGoToTheWarningOutputAtAnyLevel) {
    LckHeap heap;
    ASSERT_EQ(heap.Init(memory, kSize, 32), 1);
    struct Case {
        void (*run)(LckHeap&);
        const char* text;
    };
    // The cases share one heap and run in order, so blocks left by one are still there for the
    // next.
    const Case cases[] = {
        {[](LckHeap& h) { EXPECT_EQ(h.Alloc(kSize, 3), nullptr); }, "heap alloc fail @ 3\n"},
        {[](LckHeap& h) { h.Free(nullptr, 4); }, "INFO: pointer is NULL. @ 4.\n"},
        {[](LckHeap& h) {
             void* p = h.Alloc(64, 0);
             // Never freed, so the heap is not a single free block when p is freed the second
             // time.
             h.Alloc(64, 0);
             h.Free(p, 0);
             h.Free(p, 5);
         },
         "Illegal free call @ 5.\n"},
    };
    for (const Case& c : cases) {
        testing::internal::CaptureStderr();
        c.run(heap);
        EXPECT_EQ(testing::internal::GetCapturedStderr(), c.text);
    }
    testing::internal::CaptureStderr();
    LckHeap bad;
    EXPECT_EQ(bad.Init(nullptr, kSize, 32), 0);
    EXPECT_EQ(bad.area, nullptr);
    EXPECT_EQ(bad.Init(memory, 64, 32), 0);
    EXPECT_EQ(testing::internal::GetCapturedStderr(),
              "Illegal memory area @ 0\ntoo small heap area @ 0\n");
}

TEST_F(LckHeapTest, NoMallocFallback) {
    testing::internal::CaptureStderr();
    EXPECT_EQ(LckHeapAlloc(64, 0), nullptr);
    EXPECT_EQ(LckHeapAlloc(64, 16, 0), nullptr);
    uint8_t block[64] = {};
    LckHeapFree(block + 48, 0);  // nothing happens without a current heap
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");

    // Has to come before Init, as it would overwrite the heap's own data; the bytes checked at the
    // end rely on it.
    std::memset(memory, 0x33, kSize);
    LckHeap heap;
    ASSERT_EQ(heap.Init(memory, kSize, 32), 1);
    LckHeapSetCurrent(&heap);
    EXPECT_EQ(LckHeapGetCurrent(), &heap);
    void* p = LckHeapAlloc(64, 4096, 0);  // the heap's own alignment applies
    ASSERT_NE(p, nullptr);
    EXPECT_GT(Addr(p), Addr(memory));
    EXPECT_LT(Addr(p), Addr(memory) + kSize);
    LckHeapFree(p, 0);
    EXPECT_EQ(PlHeapGetBlockKind(memory + 128, 0), PL_HEAP_BLOCK_FREE);
    EXPECT_EQ(PlHeapGetSize(memory + 128, 0), kSize - 128);

    // A malloc block of the framework is foreign to the runtime heap.
    void* m = PlHeapMallocAlloc(32, 32, 0);
    testing::internal::CaptureStderr();
    LckHeapFree(m, 6);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "Illegal free call @ 6.\n");
    // The refused free left the block with its owner, which still has to release it.
    PlHeapMallocFree(m, 0);

    LckHeapSetFillMode(3);
    EXPECT_EQ(LckHeapSetFillPattern(0xAB, 0), 0xAB);
    uint8_t* fresh = static_cast<uint8_t*>(LckHeapAlloc(16, 0));
    EXPECT_EQ(fresh[0], 0x33);  // the setters have no effect: no fill
    EXPECT_EQ(fresh[15], 0x33);
    LckHeapReset();
    EXPECT_EQ(LckHeapGetCurrent(), nullptr);
}

TEST_F(LckHeapTest, SystemSlot) {
    int a = 0, b = 0;
    LckSystemClear();
    EXPECT_EQ(LckSystemGet(), nullptr);
    EXPECT_EQ(LckSystemSet(&a), 1);
    // An occupied slot refuses a second pointer and keeps the first until it is cleared.
    EXPECT_EQ(LckSystemSet(&b), 0);
    EXPECT_EQ(LckSystemGet(), &a);
    LckSystemClear();
    EXPECT_EQ(LckSystemSet(&b), 1);
    EXPECT_EQ(LckSystemGet(), &b);
    LckSystemClear();
}

}  // namespace
