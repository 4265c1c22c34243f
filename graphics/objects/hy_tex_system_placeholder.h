// Stands in for the object layer's texture system until it is built: the
// system exists between create and destroy and keeps its heap; it holds no
// textures and has nothing to upload.
#pragma once

#include <cstdint>

class PlHeap;

// 0 when a system exists or there is no heap; else creates it; 1.
int HyTexSysCreate(PlHeap* heap, int32_t entryCount);
// 0 without a system; else deletes it; 1.
int HyTexSysDestroy();
// The deferred upload step: 1 when a system exists, else 0.
int HyTexSysService();
PlHeap* HyTexSysGetHeap();
