/*
 * Checks where objects get their memory and what constructing one changes. Allocation uses the
 * heap that is current at that moment, and the constructor then makes the runtime's heap current.
 * With no heap, new gives null. The current heap is shared state, so a test that wants another one
 * must set it again after each construction.
 */
#include "effects/base/object/lck_object.h"

#include <gtest/gtest.h>

#include <cstring>

#include "effects/base/heap/lck_heap.h"
#include "effects/runtime/startup/lck_runtime.h"
#include "tests/support/lck_runtime_scope.h"

namespace {

class Sized : public LckObject {
public:
    uint8_t payload[1000];
};

std::string TagText(uint32_t tag) { return std::string(reinterpret_cast<const char*>(&tag), 4); }

TEST(LckObjectTest, NewBeforeStartUpIsNull) {
    ASSERT_EQ(LckRuntimeIsInitialized(), 0);
    // For new to give null without running the constructor, C++ needs an operator new that is
    // declared not to throw.
    EXPECT_EQ(new LckObject, nullptr);
    EXPECT_EQ(new LckHeapObject[3], nullptr);
}

TEST(LckObjectTest, ObjectsComeFromTheRuntimeHeapUntilItIsExhausted) {
    constexpr uint32_t kSize = 64 * 1024;
    LckRuntimeScope runtime(kSize);
    ASSERT_TRUE(runtime.Ok());
    LckObject* a = new LckObject;
    ASSERT_NE(a, nullptr);
    LckHeap* heap = LckRuntimeHeapGet();
    const uintptr_t begin = reinterpret_cast<uintptr_t>(heap->area);
    EXPECT_GE(reinterpret_cast<uintptr_t>(a), begin);
    EXPECT_LT(reinterpret_cast<uintptr_t>(a), begin + kSize);
    delete a;
    LckObject* b = new LckObject;
    EXPECT_EQ(b, a);  // the freed block serves again
    delete b;

    // The payloads alone take 200 * 1000 = 200000 bytes of a 65536-byte heap, while four objects
    // need little more than 4000.
    Sized* many = new Sized[200];  // more than the heap holds
    EXPECT_EQ(many, nullptr);
    Sized* few = new Sized[4];
    ASSERT_NE(few, nullptr);
    EXPECT_EQ(TagText(few[3].GetTag()), "LCBS");
    delete[] few;
}

TEST(LckObjectTest, ConstructionMakesTheRuntimeHeapCurrentAndSetsTags) {
    LckRuntimeScope runtime;
    ASSERT_TRUE(runtime.Ok());
    alignas(64) static uint8_t other[16 * 1024];
    LckHeap otherHeap;
    ASSERT_EQ(otherHeap.Init(other, sizeof other, 32), 1);

    LckHeapSetCurrent(&otherHeap);
    // This object is on the stack, so the change of heap comes from its constructor and not from
    // an allocation.
    LckHeapObject base;
    EXPECT_EQ(LckHeapGetCurrent(), LckRuntimeHeapGet());
    EXPECT_EQ(TagText(base.GetTag()), "BASE");
    EXPECT_EQ(base.GetWord(), 0u);
    EXPECT_EQ(base.GetFlags(), 0u);

    LckHeapSetCurrent(nullptr);
    LckObject* object = new LckObject;  // allocated from no heap at all
    EXPECT_EQ(object, nullptr);
    LckHeapSetCurrent(&otherHeap);
    object = new LckObject;
    ASSERT_NE(object, nullptr);
    EXPECT_EQ(LckHeapGetCurrent(), LckRuntimeHeapGet());
    EXPECT_EQ(TagText(object->GetTag()), "LCBS");
    // It came from the heap that was current when it was allocated.
    EXPECT_GE(reinterpret_cast<uintptr_t>(object), reinterpret_cast<uintptr_t>(other));
    EXPECT_LT(reinterpret_cast<uintptr_t>(object), reinterpret_cast<uintptr_t>(other) + sizeof other);
    // The constructor switched to the runtime heap, so the heap that owns the block is made
    // current again before the delete.
    LckHeapSetCurrent(&otherHeap);
    delete object;
}

}  // namespace
