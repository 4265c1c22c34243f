// Blocks of the graphics system heap for the draw contexts' long-lived
// arrays (the framework heap when the system has none).
#pragma once

#include <cstddef>

void* HyDrawSysAlloc(size_t size);
void HyDrawSysFree(void* block);
