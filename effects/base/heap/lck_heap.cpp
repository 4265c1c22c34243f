/*
 * Serves the effect runtime's allocations from whichever LckHeap is current. Init lays out an area
 * through Core, Alloc and Free then work on that area, and the free functions forward to
 * g_current, which LckHeapSetCurrent must set first. LckHeapPolicy gives the shared allocator its
 * messages, memory routines and random noise. The current heap, the refusal count and the system
 * slot are file-level state, so the whole program shares one of each.
 */
#include "effects/base/heap/lck_heap.h"

#include <cstdio>

#include "effects/base/maths/lck_number.h"
#include "effects/base/util/lck_memory.h"
#include "effects/base/util/lck_output.h"
#include "framework/memory/heap_core.h"

namespace {

struct LckHeapPolicy {
    static void Print(const char* format, uint32_t callerTag) {
        // Longer messages are cut at 67 characters plus the terminator. The finished text goes out
        // through "%s\n", so a percent sign in it is not read as a format.
        char text[68];
        std::snprintf(text, sizeof text, format, callerTag);
        LckWarn("%s\n", text);
    }
    static void Debug(const char* format, uint32_t callerTag) { Print(format, callerTag); }
    static void Warning(const char* format, uint32_t callerTag) { Print(format, callerTag); }
    static void Error(const char* format, uint32_t callerTag) { Print(format, callerTag); }
    static void MemMove(void* dst, const void* src, size_t n) { LckMemMove(dst, src, n); }
    static void MemSet(void* dst, int value, size_t n) { LckMemSet(dst, value, n); }
    static uint32_t FillNoise() { return uint32_t(LckRandInt(255)); }
    // "!USE" formed from its big-endian spelling.
    static uint32_t MallocUsedTag() { return LckByteSwap32(0x21555345u); }
    static constexpr const char* kAllocFail = "heap alloc fail @ %x";
};

using Core = PlHeapCore<LckHeapPolicy>;

LckHeap* g_current = nullptr;
void* g_system = nullptr;
uint32_t g_refusals = 0;

}  // namespace

int LckHeap::Init(void* memory, uint32_t size, uint32_t alignment) {
    fillFlags = 0;
    // The starting state is random, 0 to 254, so it differs with the position in the rand()
    // sequence.
    fillState = uint32_t(LckRandInt(255));
    fillByte = 0;
    fillMask = 0;
    area = Core::Init(memory, size, alignment, 0);
    return area != nullptr ? 1 : 0;
}

void* LckHeap::Alloc(uint32_t size, uint32_t callerTag) {
    // The allocator works on a local copy of the fill words. Only the state is written back,
    // because the noise sequence has to carry on into the next Alloc or Free.
    PlHeapFill fill{fillFlags, fillState, fillByte, fillMask};
    void* p = Core::RecordAlloc(area, fill, size, callerTag);
    fillState = fill.state;
    // Counts for whichever heap was asked, current or not. LckHeapReset leaves the count alone, so
    // compare two readings rather than testing for zero.
    if (p == nullptr) ++g_refusals;
    return p;
}

void LckHeap::Free(void* block, uint32_t callerTag) {
    PlHeapFill fill{fillFlags, fillState, fillByte, fillMask};
    Core::RecordFree(area, fill, block, callerTag);
    fillState = fill.state;
}

void* LckHeapAlloc(uint32_t size, uint32_t callerTag) {
    // A null for want of a current heap does not raise g_refusals, since only LckHeap::Alloc
    // counts.
    return g_current != nullptr ? g_current->Alloc(size, callerTag) : nullptr;
}

void* LckHeapAlloc(uint32_t size, uint32_t alignment, uint32_t callerTag) {
    (void)alignment;
    return LckHeapAlloc(size, callerTag);
}

void LckHeapFree(void* block, uint32_t callerTag) {
    // The block goes to the heap that is current now, whichever heap served it, so switch heaps
    // with live blocks in mind.
    if (g_current != nullptr) g_current->Free(block, callerTag);
}

void LckHeapSetCurrent(LckHeap* heap) { g_current = heap; }

LckHeap* LckHeapGetCurrent() { return g_current; }

uint32_t LckHeapRefusalCount() { return g_refusals; }

void LckHeapReset() { g_current = nullptr; }

void LckHeapSetFillMode(uint32_t flags) { (void)flags; }

uint8_t LckHeapSetFillPattern(uint8_t fillByte, uint8_t mask) {
    (void)mask;
    return fillByte;
}

int LckSystemSet(void* system) {
    // The first registration wins; LckSystemClear must run before another pointer can be stored.
    if (g_system != nullptr) return 0;
    g_system = system;
    return 1;
}

void* LckSystemGet() { return g_system; }

void LckSystemClear() { g_system = nullptr; }
