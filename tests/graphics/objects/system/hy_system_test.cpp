// The graphics system: work memory layout and size, per-frame work memory and
// open pool, the display block, start and end.
#include "graphics/objects/system/hy_system.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <vector>

#include "framework/memory/heap.h"
#include "graphics/objects/resource/hy_object_manager.h"
#include "graphics/objects/resource/hy_resource.h"
#include "graphics/objects/system/hy_debug_print.h"
#include "graphics/objects/system/hy_error.h"
#include "graphics/objects/texture/hy_tex_system.h"
#include "tests/support/debug_capture.h"
#include "tests/support/test_heap.h"

namespace {

// The areas are small enough for a test to fill them completely. The two sizes of 100 are
// deliberately not multiples of 64, so rounding shows in the total. Tests change single fields of
// the returned copy.
HyGraphicsSetup SmallSetup() {
    HyGraphicsSetup s = {};
    s.refreshRate = 59.94f;
    s.modeWord = 1;
    s.screenWidth = 640;
    s.screenHeight = 480;
    s.displayFlag = 1;
    s.uniformCount = 4;
    s.reservedSize = 100;
    s.objectHeapSize = 64 * 1024;
    s.textureHeapSize = 64 * 1024;
    s.textureEntryCount = 16;
    s.frameMemorySize = 4096;
    s.spareAreaSize = 64;
    s.systemHeapSize = 64 * 1024;
    s.debugPrintChars = 10;
    s.debugTextSize = 100;
    s.openPoolSize = 1024;
    return s;
}

// Starts the system over its own work memory for one test.
class StartedSystem {
public:
    explicit StartedSystem(const HyGraphicsSetup& setup, Display* display = nullptr)
        : m_memory(size_t(HyWorkMemorySize(&setup))) {
        // The block is sized from the same setup that is passed here, and it must stay in place
        // until the system ends. The result is only stored, because a constructor cannot use
        // ASSERT; each test decides what to expect.
        m_result = HySystemInit(display, 0x1234, nullptr, &setup, m_memory.data());
    }
    // The destructor body runs before the members are destroyed, so the system ends while its
    // memory still exists, also when a failed ASSERT leaves the test early.
    ~StartedSystem() { HySystemEnd(); }
    int Result() const { return m_result; }
    const uint8_t* Begin() const { return m_memory.data(); }
    const uint8_t* End() const { return m_memory.data() + m_memory.size(); }

private:
    std::vector<uint8_t> m_memory;
    int m_result = 0;
};

bool Inside(const void* p, uint32_t size, const StartedSystem& s) {
    const uint8_t* b = static_cast<const uint8_t*>(p);
    // The end is exclusive: a block that finishes exactly at End still counts as inside.
    return b >= s.Begin() && b + size <= s.End();
}

}  // namespace

TEST(HySystem, WorkMemorySizeRoundsEachAreaAndAdds640) {
    HyGraphicsSetup s = SmallSetup();
    // 100 -> 128, 64 KiB x 3, 4096, 64, 10 x 96 = 960 -> 960, 100 -> 128, 1024.
    const uint64_t expected = 128 + 3 * 65536 + 4096 + 64 + 960 + 128 + 1024 + 640;
    EXPECT_EQ(HyWorkMemorySize(&s), expected);
    s.debugPrintChars = -5;  // no characters
    EXPECT_EQ(HyWorkMemorySize(&s), expected - 960);
    // Rounded up to 64, this size is 0x100000000, which would become 0 in 32 bits. The sum has to
    // be made in 64 bits.
    s.objectHeapSize = 0xFFFFFFFFu;  // sizes near 4 GiB do not wrap
    EXPECT_GT(HyWorkMemorySize(&s), uint64_t(0xFFFFFFFFu));
    EXPECT_EQ(HyWorkMemorySize(nullptr), 0u);
}

TEST(HySystem, StartUpLaysTheAreasInsideTheBlockAndFillsTheDisplayBlock) {
    HyGraphicsSetup setup = SmallSetup();
    setup.uniformCount = 1000;
    StartedSystem system(setup);
    ASSERT_EQ(system.Result(), 1);
    EXPECT_EQ(HySystemIsStarted(), 1);

    // Every area handed out lies inside the caller's block, 64-byte aligned.
    EXPECT_EQ(HyFrameMemSize(), 4096u);
    EXPECT_EQ(HyOpenPoolSize(), 1024u);
    // Taking the full budget in one piece checks both ends of the area, not just its start.
    void* block = HyFrameAlloc(4096);
    ASSERT_NE(block, nullptr);
    EXPECT_EQ(reinterpret_cast<uintptr_t>(block) % 64, 0u);
    EXPECT_TRUE(Inside(block, 4096, system));
    void* open = HyFrameAllocOpen(1024);
    ASSERT_NE(open, nullptr);
    EXPECT_TRUE(Inside(open, 1024, system));

    // The guard blocks read "HYGA": the one just before the open pool.
    const uint8_t* guard = static_cast<const uint8_t*>(open) - 64;
    // The sixteen four-byte marks fill the 64 bytes before the pool. The address is right only
    // because this was the first open allocation, which starts at the pool's base.
    for (int i = 0; i < 16; ++i) EXPECT_EQ(std::memcmp(guard + 4 * i, "HYGA", 4), 0);

    ASSERT_NE(HyGetSysHeap(), nullptr);
    void* fromSysHeap = HyGetSysHeap()->Alloc(100, 0);
    EXPECT_TRUE(Inside(fromSysHeap, 100, system));
    ASSERT_NE(HyObjectManager_GetHeap(), nullptr);
    ASSERT_NE(HyTexSysGetHeap(), nullptr);

    const HyDisplayInfo* info = HyGetDisplayInfo();
    EXPECT_FLOAT_EQ(info->refreshRate, 59.94f);
    EXPECT_FLOAT_EQ(info->screenWidth, 640.0f);
    EXPECT_FLOAT_EQ(info->screenHeight, 480.0f);
    EXPECT_EQ(info->displayFlag, 1);
    EXPECT_EQ(info->uniformCount, 256u);  // 1000 is taken as 256
    EXPECT_EQ(HyGetDrawable(), 0x1234u);

    const float* clear = HyGetClearColor();
    EXPECT_FLOAT_EQ(clear[0], 0.1f);
    EXPECT_FLOAT_EQ(clear[1], 0.1f);
    EXPECT_FLOAT_EQ(clear[2], 0.3f);
    EXPECT_FLOAT_EQ(clear[3], 1.0f);
}

TEST(HySystem, FrameMemoryIsA64ByteBumpAllocatorEmptiedAtFrameEnd) {
    StartedSystem system(SmallSetup());
    ASSERT_EQ(system.Result(), 1);

    void* first = HyFrameAlloc(1);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(HyFrameMemFree(), 4096u - 64);  // 1 byte takes 64
    // 4032 bytes are exactly 63 granules, the whole remainder, so this request must succeed and
    // the next single byte must fail.
    void* second = HyFrameAlloc(4096 - 64);   // ends exactly at the budget
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(static_cast<uint8_t*>(second), static_cast<uint8_t*>(first) + 64);
    EXPECT_EQ(HyFrameMemFree(), 0u);
    EXPECT_EQ(HyFrameAlloc(1), nullptr);

    HyFrameBegin();
    HyFrameEnd();
    EXPECT_EQ(HyFrameMemFree(), 4096u);
    EXPECT_EQ(HyFrameAlloc(64), first);      // the same memory again
    // One granule is already taken, leaving 4032 bytes, so a request for the full budget no longer
    // fits.
    EXPECT_EQ(HyFrameAlloc(4096), nullptr);  // one granule more than is left
}

TEST(HySystem, OpenPoolTakesWhatWasWrittenRoundedUp) {
    StartedSystem system(SmallSetup());
    ASSERT_EQ(system.Result(), 1);

    // Opening returns the current start but takes nothing yet. The amount is settled at the close,
    // from the end pointer the caller passes; here 10 bytes written are charged as 64.
    uint8_t* start = static_cast<uint8_t*>(HyFrameAllocOpen(0));
    ASSERT_NE(start, nullptr);
    EXPECT_EQ(HyFrameAllocClose(start + 10), 64u);
    EXPECT_EQ(HyOpenPoolFree(), 1024u - 64);
    // Close without an open allocation: the byte count, nothing changes.
    EXPECT_EQ(HyFrameAllocClose(start + 64 + 30), 30u);
    EXPECT_EQ(HyOpenPoolFree(), 1024u - 64);
    // A limit that does not fit is refused.
    EXPECT_EQ(HyFrameAllocOpen(1024), nullptr);
    // A limit equal to the 960 bytes left is accepted. This allocation is never closed, and the
    // frame end still gives back the entire pool.
    EXPECT_EQ(HyFrameAllocOpen(1024 - 64), start + 64);
    HyFrameEnd();
    EXPECT_EQ(HyOpenPoolFree(), 1024u);
}

TEST(HySystem, OpenPoolRefusesAnEndPastThePool) {
    StartedSystem system(SmallSetup());
    ASSERT_EQ(system.Result(), 1);
    DebugCapture capture(1);

    uint8_t* start = static_cast<uint8_t*>(HyFrameAllocOpen(0));
    ASSERT_NE(start, nullptr);
    // The refused close returns 0 and leaves the start where it was, so the next open hands out
    // the same address.
    EXPECT_EQ(HyFrameAllocClose(start + 1024 + 1), 0u);  // one byte past the pool
    EXPECT_TRUE(capture.Contains("HyFrameAllocClose")) << capture.Text();
    EXPECT_EQ(HyOpenPoolFree(), 1024u);  // nothing taken
    // The whole pool is fine; once it is used up nothing more opens.
    EXPECT_EQ(HyFrameAllocOpen(0), start);
    EXPECT_EQ(HyFrameAllocClose(start + 1024), 1024u);
    // Once the pool is full, even a limit of 0 is refused.
    EXPECT_EQ(HyFrameAllocOpen(0), nullptr);
    HyFrameEnd();
    EXPECT_EQ(HyFrameAllocOpen(0), start);
}

TEST(HySystem, OverrunIsReportedOnceTheFrameMemoryIsFull) {
    StartedSystem system(SmallSetup());
    EXPECT_EQ(HyFrameMemOverrun(), 0);
    ASSERT_NE(HyFrameAlloc(4096), nullptr);
    // Using exactly the whole budget already counts as an overrun, although no block reached past
    // the end. A frame that just fits is therefore reported too.
    EXPECT_EQ(HyFrameMemOverrun(), 1);
    EXPECT_EQ(HyErrorLastReport().code, HY_ERR_BUFFER_OVERRUN);
    EXPECT_EQ(HyErrorLastReport().level, 2);
}

TEST(HySystem, SystemHeapServesHySysAllocOrTheFrameworkHeapDoes) {
    // Declared before both systems so that it outlives them and can take over when there is no
    // system heap.
    TestHeap frameworkHeap(64 * 1024);
    {
        // The inner scope ends the first system before the second one starts.
        StartedSystem system(SmallSetup());
        void* block = HySysAlloc(100);
        ASSERT_NE(block, nullptr);
        EXPECT_TRUE(Inside(block, 100, system));
        EXPECT_EQ(frameworkHeap.UsedBlocks(), 0u);
        PlHeapInfo info{};
        ASSERT_EQ(HySysHeapInfo(&info), 1);
        EXPECT_EQ(info.usedCount, 1u);
        HySysFree(block);
        HySysHeapInfo(&info);
        EXPECT_EQ(info.usedCount, 0u);
    }
    HyGraphicsSetup setup = SmallSetup();
    // A size of 0 means no system heap. Start-up still answers 1, unlike with an empty texture
    // heap, and HySysAlloc turns to the framework heap.
    setup.systemHeapSize = 0;
    StartedSystem system(setup);
    EXPECT_EQ(system.Result(), 1);
    EXPECT_EQ(HyGetSysHeap(), nullptr);
    void* block = HySysAlloc(100);
    ASSERT_NE(block, nullptr);
    EXPECT_FALSE(Inside(block, 100, system));
    EXPECT_EQ(frameworkHeap.UsedBlocks(), 1u);
    PlHeapInfo info{};
    EXPECT_EQ(HySysHeapInfo(&info), 0);
    // The free has to reach the heap that supplied the block; the framework heap's count returning
    // to 0 shows that it did.
    HySysFree(block);
    EXPECT_EQ(frameworkHeap.UsedBlocks(), 0u);
}

TEST(HySystem, DebugPrintStackSavesColourAndCellSizeForTheFrame) {
    StartedSystem system(SmallSetup());
    HyFrameBegin();
    EXPECT_EQ(HyDebugPrintPop(), 0);
    EXPECT_EQ(HyErrorLastReport().code, HY_ERR_DEBUG_PRINT_UNDERFLOW);

    HyDebugPrintSetColor(0xFFFF0000u);
    HyDebugPrintSetCellSize(8);
    // A push saves the current colour and cell size without changing them. The first saves red
    // with 8 x 8 cells, the second green with 20 x 8. The pops return them in reverse order, so
    // the height of 30 set after the second push is dropped.
    ASSERT_EQ(HyDebugPrintPush(), 1);
    HyDebugPrintSetColor(0xFF00FF00u);
    HyDebugPrintSetCellWidth(20);
    ASSERT_EQ(HyDebugPrintPush(), 1);
    HyDebugPrintSetColor(0xFFFFFFFFu);
    HyDebugPrintSetCellHeight(30);
    ASSERT_EQ(HyDebugPrintPop(), 1);
    EXPECT_EQ(HyDebugPrintGetColor(), 0xFF00FF00u);
    EXPECT_EQ(HyDebugPrintGetCellWidth(), 20);
    EXPECT_EQ(HyDebugPrintGetCellHeight(), 8);
    ASSERT_EQ(HyDebugPrintPop(), 1);
    EXPECT_EQ(HyDebugPrintGetColor(), 0xFFFF0000u);
    EXPECT_EQ(HyDebugPrintGetCellWidth(), 8);

    // A push left at the frame end is reported; the next frame starts empty.
    const uint32_t before = HyErrorLastReport().count;
    ASSERT_EQ(HyDebugPrintPush(), 1);
    HyFrameEnd();
    EXPECT_EQ(HyErrorLastReport().count, before + 1);
    EXPECT_EQ(HyErrorLastReport().code, HY_ERR_DEBUG_PRINT_STACK_LEFT);
    HyFrameBegin();
    // The entry left over from the previous frame is gone, so there is nothing to pop.
    EXPECT_EQ(HyDebugPrintPop(), 0);

    // No per-frame memory, no push.
    ASSERT_NE(HyFrameAlloc(4096), nullptr);
    // Stack entries come from the per-frame memory, which the line above has used up, so the push
    // answers 0 and reports an error.
    EXPECT_EQ(HyDebugPrintPush(), 0);
    EXPECT_EQ(HyErrorLastReport().code, HY_ERR_DEBUG_PRINT_STACK_FAILED);
}

TEST(HySystem, FrameEndDeletesReleasedResourcesAndCountsTheFrame) {
    StartedSystem system(SmallSetup());
    EXPECT_EQ(HyGetFrameCounter(), 0);
    HyResource* resource = new HyResource;
    ASSERT_FALSE(resource->IsFailed());
    ASSERT_EQ(resource->AllocData(100), 1);
    EXPECT_EQ(HyObjectManager_CountLive(), 1u);
    // The resource must not be touched after this: the frame end deletes it once it has been
    // released.
    resource->Release();
    HyFrameEnd();
    EXPECT_EQ(HyObjectManager_CountPending(), 0u);
    EXPECT_EQ(HyObjectManager_CountLive(), 0u);
    // The counter advances at the frame end; no HyFrameBegin was called here.
    EXPECT_EQ(HyGetFrameCounter(), 1);
    PlHeapInfo info{};
    ASSERT_EQ(HyObjectManager_GetHeapInfo(&info), 1);
    EXPECT_EQ(info.usedCount, 0u);  // the raw block went with it
}

TEST(HySystem, AFailedTextureHeapIsReportedAndTheRestStillStarts) {
    HyGraphicsSetup setup = SmallSetup();
    setup.textureHeapSize = 0;  // no heap can be made over an empty area
    StartedSystem system(setup);
    // A result of 0 does not mean that nothing started. The object heap and the frame memory are
    // in use, so HySystemEnd is still needed, and the destructor calls it.
    EXPECT_EQ(system.Result(), 0);
    EXPECT_EQ(HyTexSysGetHeap(), nullptr);
    EXPECT_NE(HyObjectManager_GetHeap(), nullptr);
    EXPECT_NE(HyFrameAlloc(64), nullptr);
}

TEST(HySystem, EndForgetsTheHandlesAndTheParts) {
    {
        // The display is a made-up address that is only compared, so the test needs no X server.
        StartedSystem system(SmallSetup(), reinterpret_cast<Display*>(0x100));
        ASSERT_EQ(system.Result(), 1);
        EXPECT_EQ(HyGetDisplay(), reinterpret_cast<Display*>(0x100));
    }
    EXPECT_EQ(HySystemIsStarted(), 0);
    EXPECT_EQ(HyGetDisplay(), nullptr);
    EXPECT_EQ(HyGetSysHeap(), nullptr);
    EXPECT_EQ(HyObjectManager_CheckAbsent(), 1);
    EXPECT_EQ(HyTexSysGetHeap(), nullptr);
    // After the end, an allocation answers null instead of handing out memory from the block that
    // has gone.
    EXPECT_EQ(HyFrameAlloc(64), nullptr);
    // A second start works on a fresh block.
    StartedSystem again(SmallSetup());
    EXPECT_EQ(again.Result(), 1);
}

TEST(HySystem, DisplayToggleInvertsTheFlag) {
    StartedSystem system(SmallSetup());
    // The flag starts at 1 from the setup, so two toggles bring it back to 1. HySetDisplayFlag
    // stores the given value whatever the flag was before.
    HyToggleDisplayFlag();
    EXPECT_EQ(HyGetDisplayInfo()->displayFlag, 0);
    HyToggleDisplayFlag();
    EXPECT_EQ(HyGetDisplayInfo()->displayFlag, 1);
    HySetDisplayFlag(0);
    EXPECT_EQ(HyGetDisplayInfo()->displayFlag, 0);
}
