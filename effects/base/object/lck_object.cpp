/*
 * Routes allocation of the runtime's objects to its own heap and keeps the pointer to that heap.
 * Constructing any such object also makes this heap current, wherever the object itself is stored.
 */
#include "effects/base/object/lck_object.h"

#include "effects/base/heap/lck_heap.h"

namespace {

LckHeap* g_runtimeHeap = nullptr;

}  // namespace

LckHeap* LckRuntimeHeapGet() { return g_runtimeHeap; }

void LckRuntimeHeapSet(LckHeap* heap) { g_runtimeHeap = heap; }

LckHeapObject::LckHeapObject() : m_tag(PlMakeTag("BASE")) { LckHeapSetCurrent(g_runtimeHeap); }

LckHeapObject::~LckHeapObject() = default;

void* LckHeapObject::operator new(size_t size) noexcept {
    // The heap takes a 32-bit size; without this test a request of 0x100000010 bytes would shrink
    // to 16.
    if (size > UINT32_MAX) return nullptr;
    return LckHeapAlloc(uint32_t(size), 0);
}

void* LckHeapObject::operator new[](size_t size) noexcept { return operator new(size); }

void LckHeapObject::operator delete(void* block) noexcept {
    if (block != nullptr) LckHeapFree(block, 0);
}

void LckHeapObject::operator delete[](void* block) noexcept { operator delete(block); }

LckObject::LckObject() { m_tag = PlMakeTag("LCBS"); }

LckObject::~LckObject() = default;
