// A heap's eight statistics words as on-screen debug text.
#pragma once

#include <cstdint>

class PlHeap;

// At 8-pixel cells from cell (column, row): the title (when given) on the
// first row, then one line per statistics word. Nothing for a null heap.
void HeapInfo_Print(PlHeap* heap, int32_t column, int32_t row, const char* title);
