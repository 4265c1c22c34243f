// The heap statistics print: its lines, read back from the debug text's
// character quads, at 8-pixel cells from the given cell.
#include "engine/helpers/heap_info.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include "framework/memory/heap.h"
#include "graphics/lib/debug/qv_debug_text.h"
#include "tests/support/test_heap.h"

namespace {

class HeapInfoTest : public ::testing::Test {
protected:
    void SetUp() override {
        m_quads.resize(1024 * QV_DEBUG_TEXT_QUAD_BYTES);
        qvDebugPrintInit(m_quads.data(), m_text, m_quads.size(), sizeof m_text, 1024);
        qvDebugPrintEnable();
        qvDebugPrintSetCellWidth(12);
        qvDebugPrintSetCellHeight(12);
    }
    void TearDown() override { qvDebugPrintClearState(); }

    // The queued characters by pixel row, each placed at its pixel column / 8.
    std::map<int, std::string> Rows() const {
        std::map<int, std::string> rows;
        const auto* v = reinterpret_cast<const QvDebugTextVertex*>(m_quads.data());
        for (int32_t i = 0; i < qvDebugTextQueued(); ++i) {
            const QvDebugTextVertex& corner = v[4 * i];
            const int c = int(std::lround(corner.t * 16)) * 16 + int(std::lround(corner.s * 16));
            std::string& row = rows[int(corner.y)];
            const size_t column = size_t(corner.x) / 8;
            if (row.size() <= column) row.resize(column + 1, '.');
            row[column] = char(c);
        }
        return rows;
    }

    std::vector<unsigned char> m_quads;
    char m_text[512] = {};
};

TEST_F(HeapInfoTest, TitleAndEightLinesFromTheGivenCell) {
    TestHeap heap(64 * 1024);
    ASSERT_FALSE(heap.IsFailed());
    void* block = PlHeapAlloc(100, 0);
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
    EXPECT_EQ(rows.begin()->first, 0);
    EXPECT_EQ(rows.begin()->second.substr(0, 12), "total     : ");
}

}  // namespace
