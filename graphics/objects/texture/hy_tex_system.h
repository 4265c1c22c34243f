// The texture system: every live texture unit, the heap they borrow from and,
// in deferred mode, the queue of units waiting for their upload, served one
// upload per service call in queue order. One instance, main thread only.
#pragma once

#include <cstdint>

#include "framework/core/object.h"

class PlHeap;
class HyTexUnit;
struct PlHeapInfo;

class HyTexSystem : public PlObject {
public:
    explicit HyTexSystem(PlHeap* heap);
    ~HyTexSystem() override;

    // Appends a unit to the pending queue as its newest entry.
    void Enqueue(HyTexUnit* unit);
    // Takes a unit out of the pending queue or the done list.
    void Dequeue(HyTexUnit* unit);
    // After a unit's upload: the current pointer moves on and the unit goes
    // to the front of the done list (only taken out when it is not current).
    void Finish(HyTexUnit* unit);
    void AddUnit(HyTexUnit* unit);
    void RemoveUnit(HyTexUnit* unit);

    PlHeap* heap;
    HyTexUnit* units = nullptr;  // newest first
    int32_t unitCount = 0;
    HyTexUnit* done = nullptr;  // most recent first
    HyTexUnit* current = nullptr;
    HyTexUnit* pendingHead = nullptr;
    intptr_t deferred = 0;
    uint32_t mode = 1;
};

// 1, or 0 with error 22 when a system exists (the placeholder is made
// again) or 23 when it cannot be made. The entry count is not used.
int HyTexSysCreate(PlHeap* heap, int32_t entryCount);
// Deletes the system and the placeholder: 1, or 0 with error 24.
int HyTexSysDestroy();
// One waiting upload: 1 when a system exists, else 0.
int HyTexSysService();
HyTexSystem* HyTexSysGet();

void HyTexSysSetDeferred(intptr_t value);
intptr_t HyTexSysGetDeferred();
void HyTexSysSetMode(uint32_t word);
uint32_t HyTexSysGetMode();
// A system, a current unit and the deferred switch on.
bool HyTexSysIsBusy();
// Services while busy; 1.
int HyTexSysFlush();

PlHeap* HyTexSysGetHeap();
// From the system's heap, or the framework heap when it has none.
void* HyTexSysAlloc(uint32_t size);
void HyTexSysFree(void* block);
// 1 with the heap's statistics; 0 with error 24 or 26.
int HyTexSysHeapInfo(PlHeapInfo* out);
int32_t HyTexSysGetUnitCount();
// The n-th unit of the all-units list, newest first; null past the end.
HyTexUnit* HyTexSysGetUnit(int32_t n);
