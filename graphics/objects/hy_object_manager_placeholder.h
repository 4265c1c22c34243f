// Stands in for the object layer's object manager until it is built: the
// manager exists between create and destroy and keeps its heap; it holds no
// resources, so its frame step has nothing to release.
#pragma once

class PlHeap;

// Forgets the manager without deleting anything; 1.
int HyObjectManager_Reset();
// 0 when a manager exists; else creates it with the heap (or none); 1.
int HyObjectManager_Create(PlHeap* heap);
// 0 without a manager; else deletes it; 1.
int HyObjectManager_Destroy();
// 1 when no manager exists, else 0.
int HyObjectManager_CheckAbsent();
// 0 without a manager, else 1.
int HyObjectManager_Frame();
PlHeap* HyObjectManager_GetHeap();
