/*
 * Prints the figures of one heap as a block of eight debug text lines under an optional title.
 */
#include "engine/helpers/heap_info.h"

#include "framework/memory/heap.h"
#include "graphics/lib/debug/qv_debug_text.h"

namespace {

constexpr int32_t kCell = 8;

}  // namespace

void HeapInfo_Print(PlHeap* heap, int32_t column, int32_t row, const char* title) {
    if (heap == nullptr) return;
    PlHeapInfo info{};
    heap->GetInfo(&info, 0);
    // The cell size is state of the debug printer that outlasts this call, so it is saved here and
    // put back at the end.
    const int32_t cellWidth = qvDebugPrintGetCellWidth();
    const int32_t cellHeight = qvDebugPrintGetCellHeight();
    qvDebugPrintSetCellWidth(kCell);
    qvDebugPrintSetCellHeight(kCell);
    // Column 2, row 3 gives x 16 and y 24; a title takes that line and moves the figures to y 32
    // through 88.
    const int32_t x = column * kCell;
    int32_t y = row * kCell;
    if (title != nullptr) {
        qvDebugPrintAt(x, y, "%s", title);
        y += kCell;
    }
    qvDebugPrintAt(x, y, "total     : %8X", info.areaSize);
    qvDebugPrintAt(x, y + kCell, "count     : %8d", int(info.blockCount));
    qvDebugPrintAt(x, y + 2 * kCell, "use       : %8X", info.usedBytes);
    qvDebugPrintAt(x, y + 3 * kCell, "use_max   : %8X", info.largestUsed);
    qvDebugPrintAt(x, y + 4 * kCell, "use_count : %8X", info.usedCount);
    qvDebugPrintAt(x, y + 5 * kCell, "free      : %8X", info.freeBytes);
    qvDebugPrintAt(x, y + 6 * kCell, "free_max  : %8X", info.largestFree);
    qvDebugPrintAt(x, y + 7 * kCell, "free_count: %8X", info.freeCount);
    qvDebugPrintSetCellWidth(cellWidth);
    qvDebugPrintSetCellHeight(cellHeight);
}
