// The heap statistics print: its lines, read back from the debug text's
// character quads, at 8-pixel cells from the given cell.
#include "engine/helpers/heap_info.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <map>
#include <string>

#include "framework/memory/heap.h"
#include "graphics/lib/debug/qv_debug_text.h"
#include "tests/graphics/lib/debug/debug_text_rows.h"
#include "tests/support/test_heap.h"

namespace {

// Prints a heap's statistics as debug text and compares the queued characters, gathered into rows,
// with lines formatted from the same heap's GetInfo. Rows are keyed by their pixel y, and cells
// left blank before the text read as dots. No heap size is written into the expected text, so the
// tests hold whatever the allocator's overhead is.
class HeapInfoTest : public ::testing::Test {
protected:
    std::map<int, std::string> Rows() const { return m_text.Rows(); }

    DebugTextRows m_text;
};

TEST_F(HeapInfoTest, TitleAndEightLinesFromTheGivenCell) {
    TestHeap heap(64 * 1024);
    ASSERT_FALSE(heap.IsFailed());
    void* block = PlHeapAlloc(100, 0);
    // Read after the allocation and before the print, with no heap call of the test in between, so
    // both see the same figures.
    PlHeapInfo info{};
    heap.Heap()->GetInfo(&info, 0);
    HeapInfo_Print(heap.Heap(), 2, 3, "SYSTEM");
    const std::string indent(2, '.');
    char expected[8][32];
    std::snprintf(expected[0], 32, "total     : %8X", info.areaSize);
    std::snprintf(expected[1], 32, "count     : %8d", int(info.blockCount));
    std::snprintf(expected[2], 32, "use       : %8X", info.usedBytes);
    std::snprintf(expected[3], 32, "use_max   : %8X", info.largestUsed);
    std::snprintf(expected[4], 32, "use_count : %8X", info.usedCount);
    std::snprintf(expected[5], 32, "free      : %8X", info.freeBytes);
    std::snprintf(expected[6], 32, "free_max  : %8X", info.largestFree);
    std::snprintf(expected[7], 32, "free_count: %8X", info.freeCount);
    const std::map<int, std::string> rows = Rows();
    ASSERT_EQ(rows.size(), 9u);
    // Cell row 3 x 8 pixels = 24 for the title; the eight lines follow at 32 to 88.
    EXPECT_EQ(rows.at(24), indent + "SYSTEM");
    for (int line = 0; line < 8; ++line) EXPECT_EQ(rows.at(32 + 8 * line), indent + expected[line]);
    EXPECT_EQ(info.usedCount, 1u);
    // The caller's cell size is back.
    EXPECT_EQ(qvDebugPrintGetCellWidth(), 12);
    EXPECT_EQ(qvDebugPrintGetCellHeight(), 12);
    PlHeapFree(block, 0);
}

TEST_F(HeapInfoTest, NoTitleStartsWithTheTotalAndNoHeapPrintsNothing) {
    HeapInfo_Print(nullptr, 0, 0, "NONE");
    EXPECT_EQ(qvDebugTextQueued(), 0);
    TestHeap heap(64 * 1024);
    HeapInfo_Print(heap.Heap(), 0, 0, nullptr);
    const std::map<int, std::string> rows = Rows();
    ASSERT_EQ(rows.size(), 8u);
    // Without a title no empty row is left for it: the total takes row 0.
    EXPECT_EQ(rows.begin()->first, 0);
    EXPECT_EQ(rows.begin()->second.substr(0, 12), "total     : ");
}

}  // namespace
