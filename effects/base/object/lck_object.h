// Base classes of every effect-runtime object, allocated from the runtime
// heap: LckHeapObject (tag "BASE") and LckObject (tag "LCBS").
#pragma once

#include <cstddef>
#include <cstdint>

#include "framework/core/object.h"

struct LckHeap;

// Object flag bits shared by the runtime's classes.
enum : uint16_t {
    LCK_OBJECT_FAILED = 0x02,  // the object refuses work
    LCK_OBJECT_ENDED = 0x10,   // ended or dead
};

class LckHeapObject {
public:
    // Tag "BASE", word and flags 0; makes the runtime heap the current heap.
    LckHeapObject();
    virtual ~LckHeapObject();
    LckHeapObject(const LckHeapObject&) = default;
    LckHeapObject& operator=(const LckHeapObject&) = default;

    // From the current heap of the runtime's heap instance; null before
    // start-up or when the heap is exhausted (no other allocator is tried).
    static void* operator new(size_t size) noexcept;
    static void* operator new[](size_t size) noexcept;
    static void operator delete(void* block) noexcept;
    static void operator delete[](void* block) noexcept;

    // The tag's four characters in reading order (PlMakeTag).
    uint32_t GetTag() const { return m_tag; }
    uint32_t GetWord() const { return m_word; }
    uint16_t GetFlags() const { return m_flags; }

protected:
    uint32_t m_tag;
    uint32_t m_word = 0;
    uint16_t m_flags = 0;
};

class LckObject : public LckHeapObject {
public:
    LckObject();
    ~LckObject() override;
};

// The runtime heap: laid over the engine's block by start-up, null before.
LckHeap* LckRuntimeHeapGet();
void LckRuntimeHeapSet(LckHeap* heap);
