// The factories of the resource types the runtime registers: model-library
// chunk files ("QKIF", the class chosen by the file's main chunk), DDS
// textures ("DDS ") and DDM texture lists ("DDM ").
#pragma once

#include <cstdint>

class LckElement;
struct LckResourceRecord;

// A new object for the record's chunk file (inside the current resource
// chunk), by its main chunk; null for any other main chunk, a refused file
// or an exhausted heap.
LckElement* LckChunkFileFactory(const LckResourceRecord* record);
LckElement* LckDdsFactory(const LckResourceRecord* record);
LckElement* LckDdmFactory(const LckResourceRecord* record);
uint32_t LckChunkFileTag();
uint32_t LckDdsTag();
uint32_t LckDdmTag();
