// Data sets binding "LBRS" resource chunks: objects made through the
// resource-type registry, generations, shared and empty entries, releases,
// rebinds and replacements, and the failures' status codes.
#include "effects/runtime/data/lck_data_set.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "effects/base/heap/lck_heap.h"
#include "effects/base/node/lck_node.h"
#include "effects/runtime/module/lck_module.h"
#include "effects/runtime/table/lck_element.h"
#include "effects/runtime/table/lck_resource_type_registry.h"
#include "tests/effects/runtime/lck_effect_fixture.h"
#include "tests/support/lck_runtime_scope.h"
#include "tools/formats/effect_data_writer.h"

namespace {

using Bytes = std::vector<uint8_t>;

constexpr uint32_t kStubTag = 0x53545542;  // "STUB", first character most significant

int g_made = 0;
// SetUp does not reset this one. It has to come back to 0 after each test, so an object leaked by
// one test also shows in the tests after it.
int g_alive = 0;
std::string g_read;  // the data bytes each read saw

class StubResource : public LckElement {
public:
    StubResource() { ++g_alive; }
    ~StubResource() override { --g_alive; }
    uint32_t GetTypeId() const override { return kStubTag; }
    // The data offset lies at byte 8 of the record and counts from the record's start. The first
    // data byte goes into g_read before the result is decided, so a failing read is logged too.
    int32_t Read(const void* record) override {
        const auto* r = static_cast<const uint8_t*>(record);
        uint32_t dataOffset;
        std::memcpy(&dataOffset, r + 8, 4);
        g_read += char(r[dataOffset]);
        return r[dataOffset] == 'x' ? 0 : 1;  // 'x': a read that fails
    }
};

// The record is ignored here because the stub gets its content later through Read. The caller
// takes over the new object, and TearDown checks that it was deleted.
LckElement* MakeStub(const LckResourceRecord*) {
    ++g_made;
    return new StubResource;
}
uint32_t StubTag() { return kStubTag; }

// Gives the module target test a non-null renderer. What it draws is irrelevant there, since the
// test looks at how the renderer pointer and slot.kind pick a resource list.
class PlainRenderer : public LckNode {
public:
    int32_t SetResource(LckElement*) override { return 0; }
};

class BindTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(m_runtime.Ok());
        g_made = 0;
        g_read.clear();
        m_registry = new LckResourceTypeRegistry;
        ASSERT_NE(m_registry, nullptr);
        ASSERT_EQ(m_registry->Insert(MakeStub, StubTag), 1);
        LckSystemClear();
        // Has to happen before a test constructs its data set: the constructor already records a
        // missing registry in the status, as FailuresAndTheirStatus shows.
        ASSERT_EQ(LckSystemSet(m_registry), 1);
        m_data = WriteEffectData({LckTestEffect({LckTestModule(1, 0.0f, -1.0f)})});
    }
    void TearDown() override {
        // Cleared before the delete, so the system does not go on pointing at a dead registry. The
        // sets are locals of the test bodies and are already destroyed when this runs.
        LckSystemClear();
        delete m_registry;
        EXPECT_EQ(g_alive, 0) << "every object the sets owned was deleted";
    }

    // The first data byte is the one that StubResource::Read logs, so g_read spells out which
    // entries were read and in what order.
    static EffectResourceDesc Entry(const char* tag, char data, uint32_t key, uint16_t flags = 0) {
        return {tag, flags, {uint8_t(data), 0, 0, 0}, key, true};
    }

    LckRuntimeScope m_runtime;
    LckResourceTypeRegistry* m_registry = nullptr;
    // Sets point into these bytes, so the buffer has to outlive them. As a fixture member it does.
    Bytes m_data;
};

TEST_F(BindTest, BindingTheSameChunkTwiceCreatesOnce) {
    EffectResourceDesc missing = Entry("STUB", 'c', 302);
    missing.present = false;
    // Four slots but two objects: the shared entry and the one without a record get none.
    Bytes lbrs = WriteEffectResources({Entry("STUB", 'a', 300), Entry("STUB", 's', 301, LCK_RESOURCE_SHARED),
                                       missing, Entry("STUB", 'b', 303)});
    LckDataSet set(m_data.data(), m_data.size());
    EXPECT_EQ(set.GetStatus(), uint32_t(LCK_SET_READY));
    EXPECT_EQ(set.BindResources(lbrs.data(), lbrs.size()), 1u);
    // A second bind still raises the generation to 2, but the filled slots keep their objects.
    // That is why g_made stays at 2, g_read stays at "ab" and slot 0 still reports generation 1.
    EXPECT_EQ(set.BindResources(lbrs.data(), lbrs.size()), 2u);
    EXPECT_EQ(g_made, 2);
    EXPECT_EQ(g_read, "ab");
    EXPECT_EQ(set.GetStatus(), uint32_t(LCK_SET_READY));
    ASSERT_EQ(set.GetSlotCount(), 4u);
    EXPECT_NE(set.GetResource(0), nullptr);
    EXPECT_EQ(set.GetSlotGeneration(0), 1u);  // made by the first bind
    EXPECT_EQ(set.GetResource(1), nullptr);   // shared: no object, its own index as key
    EXPECT_EQ(set.GetSlotKey(1), 1u);
    EXPECT_EQ(set.GetResource(2), nullptr);   // no record: keeps its key for the engine
    EXPECT_EQ(set.GetSlotKey(2), 302u);
    EXPECT_EQ(set.GetSlotKey(3), 303u);
    // An index below zero, one past the last slot and the lowest int32 all give null.
    EXPECT_EQ(set.GetResource(-1), nullptr);
    EXPECT_EQ(set.GetResource(4), nullptr);
    EXPECT_EQ(set.GetResource(int32_t(0x80000000)), nullptr);
}

TEST_F(BindTest, ReleaseRebindAndReplace) {
    Bytes lbrs = WriteEffectResources({Entry("STUB", 'a', 300), Entry("STUB", 'b', 301)});
    Bytes other = WriteEffectResources({Entry("STUB", 'z', 999)});
    // No set binds this chunk, so it is read by hand before an entry is taken from it. The record
    // points into the buffer, which must stay alive while the record is used.
    LckReadLbrs(other.data(), other.size());
    const auto* otherRecord = static_cast<const LckResourceRecord*>(LckLbrsGetEntry(other.data(), 0));

    // Made directly instead of through the registry, so the test owns it and counts it in g_alive.
    StubResource* outside = new StubResource;
    {
        LckDataSet set(m_data.data(), m_data.size());
        ASSERT_EQ(set.BindResources(lbrs.data(), lbrs.size()), 1u);
        // Releasing generation 1 deletes both objects of the first bind but keeps the slots, so
        // the next bind fills them again under generation 2.
        EXPECT_EQ(set.ReleaseGeneration(1, 0), 1);
        EXPECT_EQ(g_alive, 1);  // only the outside object
        EXPECT_EQ(set.BindResources(lbrs.data(), lbrs.size()), 2u);
        EXPECT_EQ(set.GetSlotGeneration(1), 2u);
        EXPECT_EQ(g_alive, 3);

        // The slot is found by the key passed in, 301, and not by the record's own key 999.
        EXPECT_EQ(set.RebindResource(otherRecord, 301), 1);
        EXPECT_EQ(g_read, "abab" "z");
        // Each refusal returns 0: a key that no slot has, a null record, and the key 0xFFFFFFFF.
        EXPECT_EQ(set.RebindResource(otherRecord, 555), 0);
        EXPECT_EQ(set.RebindResource(nullptr, 301), 0);
        EXPECT_EQ(set.RebindResource(otherRecord, 0xFFFFFFFFu), 0);

        // A last argument of 0 leaves the object with the caller, while 1 hands it to the set, as
        // the next test does.
        EXPECT_EQ(set.ReplaceResource(outside, 300, 0), 1);
        EXPECT_EQ(set.GetResource(0), outside);
        EXPECT_EQ(set.ReplaceResource(outside, 300, 0), 1);  // the same object again stays alive
        // No slot has key 777. The refused call must not take ownership despite the 1, because the
        // test still deletes the object itself.
        EXPECT_EQ(set.ReplaceResource(outside, 777, 1), 0);
    }
    EXPECT_EQ(g_alive, 1);  // the set's own objects deleted, the outside one not
    delete outside;
}

TEST_F(BindTest, AnObjectGivenToTwoSlotsIsDeletedOnce) {
    // Both entries carry key 300, so a single replace puts the new object into both slots. The two
    // objects from the bind are deleted, and the set's destructor must notice that its slots share
    // one pointer.
    Bytes lbrs = WriteEffectResources({Entry("STUB", 'a', 300), Entry("STUB", 'b', 300)});
    LckDataSet set(m_data.data(), m_data.size());
    ASSERT_EQ(set.BindResources(lbrs.data(), lbrs.size()), 1u);
    EXPECT_EQ(set.ReplaceResource(new StubResource, 300, 1), 1);
    EXPECT_EQ(set.GetResource(0), set.GetResource(1));
    EXPECT_EQ(g_alive, 1);
}

TEST_F(BindTest, FailuresAndTheirStatus) {
    Bytes lbrs = WriteEffectResources({Entry("STUB", 'a', 300), Entry("NONE", 'b', 301)});
    {
        LckDataSet set(m_data.data(), m_data.size());
        // The bind returns its generation even when an entry fails, so success has to be read from
        // the status.
        EXPECT_EQ(set.BindResources(lbrs.data(), lbrs.size()), 1u);
        EXPECT_EQ(set.GetStatus(), uint32_t(LCK_SET_RESOURCE_FAILED));  // no factory for "NONE"
        EXPECT_TRUE(set.IsFailed());
        EXPECT_EQ(set.GetResource(0), nullptr);  // a failed set hands out nothing
        EXPECT_EQ(set.BindResources(nullptr, 0), 0u);
        // The new failure takes the place of the earlier RESOURCE_FAILED status.
        EXPECT_EQ(set.GetStatus(), uint32_t(LCK_SET_NO_LBRS));
    }
    {
        Bytes failing = WriteEffectResources({Entry("STUB", 'x', 300)});
        LckDataSet set(m_data.data(), m_data.size());
        // A read that fails gives the same status as a missing factory. The stub made for it still
        // has to be gone by TearDown.
        EXPECT_EQ(set.BindResources(failing.data(), failing.size()), 1u);
        EXPECT_EQ(set.GetStatus(), uint32_t(LCK_SET_RESOURCE_FAILED));
    }
    LckSystemClear();
    {
        LckDataSet set(m_data.data(), m_data.size());
        // The two bits are independent: the effect data is READY, yet the set counts as failed
        // because of the missing registry. The bind below changes READY to RESOURCE_FAILED and
        // keeps NO_REGISTRY.
        EXPECT_EQ(set.GetStatus(), uint32_t(LCK_SET_READY | LCK_SET_NO_REGISTRY));
        EXPECT_TRUE(set.IsFailed());
        EXPECT_EQ(set.BindResources(lbrs.data(), lbrs.size()), 1u);
        EXPECT_EQ(set.GetStatus(), uint32_t(LCK_SET_RESOURCE_FAILED | LCK_SET_NO_REGISTRY));
    }
    // One stub for 'a' in the first set and one for 'x' in the second. Without a registry the
    // third set made none.
    EXPECT_EQ(g_made, 2);
}

TEST_F(BindTest, ALaterChunkWithMoreEntriesBindsOnlyTheFirstSlots) {
    Bytes small = WriteEffectResources({Entry("STUB", 'a', 300)});
    Bytes large = WriteEffectResources({Entry("STUB", 'b', 400), Entry("STUB", 'c', 401)});
    LckDataSet set(m_data.data(), m_data.size());
    ASSERT_EQ(set.BindResources(small.data(), small.size()), 1u);
    // Empties the only slot, so that the next bind has to make an object in it.
    ASSERT_EQ(set.ReleaseGeneration(0, 1), 1);
    testing::internal::CaptureStderr();
    EXPECT_EQ(set.BindResources(large.data(), large.size()), 2u);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "[Lck][Err]LBRS has 2 entries, 1 slots bound.\n");
    // The slot count was fixed by the first bind. Of the larger chunk only entry 0 is used: its
    // key 400 replaces the old key, and 'c' is never read.
    EXPECT_EQ(set.GetSlotCount(), 1u);
    EXPECT_EQ(set.GetSlotKey(0), 400u);
    EXPECT_EQ(g_read, "ab");
}

TEST_F(BindTest, APartialTableAllocationFreesEveryTable) {
    std::vector<EffectResourceDesc> entries(1000, Entry("STUB", 'a', 7));
    Bytes lbrs = WriteEffectResources(entries);
    LckDataSet set(m_data.data(), m_data.size());
    // Leave room for the object table (8,000 bytes) but not for the next.
    std::vector<void*> filler;
    // Large blocks are taken until the heap refuses, then small ones use up the remainder. Freeing
    // the first large block opens one gap of about 9,000 bytes, which the object table cuts down
    // to about 1,000.
    for (void* p; (p = LckHeapAlloc(9000, 0)) != nullptr;) filler.push_back(p);
    for (void* p; (p = LckHeapAlloc(64, 0)) != nullptr;) filler.push_back(p);
    ASSERT_FALSE(filler.empty());
    LckHeapFree(filler.front(), 0);
    EXPECT_EQ(set.BindResources(lbrs.data(), lbrs.size()), 1u);
    EXPECT_EQ(set.GetStatus(), uint32_t(LCK_SET_TABLES_FAILED));
    EXPECT_TRUE(set.IsFailed());
    // No half-built state remains: the slot count is 0, so the rebind and replace below find no
    // slot and return 0.
    EXPECT_EQ(set.GetSlotCount(), 0u);
    EXPECT_EQ(set.RebindResource(static_cast<const LckResourceRecord*>(LckLbrsGetEntry(lbrs.data(), 0)), 7), 0);
    EXPECT_EQ(set.ReplaceResource(nullptr, 7, 0), 0);
    // Starts at 1 because the front block was freed above.
    for (size_t i = 1; i < filler.size(); ++i) LckHeapFree(filler[i], 0);
    // The failed attempt used up generation 1, so this bind returns 2.
    EXPECT_EQ(set.BindResources(lbrs.data(), lbrs.size()), 2u);  // the tables now fit
    EXPECT_EQ(set.GetStatus(), uint32_t(LCK_SET_READY));
    EXPECT_EQ(set.GetSlotCount(), 1000u);
    EXPECT_EQ(g_made, 1000);
}

TEST_F(BindTest, ModuleTargetsFromTheLeafResourceLists) {
    EffectDesc effect = LckTestEffect({LckTestModule(1, 0.0f, -1.0f)});
    EffectLeafDesc& leaf = effect.emitters[0].leaves[0];
    // Element 0 here is list 1 in the comments below, and element 3 is list 4.
    leaf.resourceLists[0] = {1, 0};
    leaf.resourceLists[3] = {0, 5};  // index 5 has no slot
    Bytes data = WriteEffectData({effect});
    Bytes lbrs = WriteEffectResources({Entry("STUB", 'a', 300), Entry("STUB", 'b', 301)});
    LckDataSet set(data.data(), data.size());
    ASSERT_EQ(set.BindResources(lbrs.data(), lbrs.size()), 1u);
    // No SelectEffect is needed, as a new set starts on effect 0. Emitter, leaf and module must
    // follow in this order, since each select works inside the level above it.
    set.SelectEmitter(0);
    set.SelectLeaf(0);
    set.SelectModule(-1, 0);
    LckEffectContext context;
    context.dataSet = &set;
    LckEmitterContext emitter;
    LckRenderSlot slot;
    slot.lists = set.SelectedLeaf()->lists;
    struct TargetModule : LckModule {
        using LckModule::LckModule;
    } m(&context, &emitter, &slot);
    PlainRenderer renderer;

    // No renderer: list 4 for targets, no model targets.
    EXPECT_EQ(m.GetTargetCount(), 2u);
    EXPECT_EQ(m.GetTarget(0), set.GetResource(0));
    EXPECT_EQ(m.GetTarget(1), nullptr);
    EXPECT_EQ(m.GetTarget(2), nullptr);
    EXPECT_EQ(m.GetModelTargetCount(), 0u);
    EXPECT_EQ(m.GetModelTarget(0), nullptr);
    // A kind-8 renderer: list 1.
    slot.renderer = &renderer;
    // The module holds a pointer to the slot, so changes to its renderer and kind take effect on
    // the next call without a new module.
    slot.kind = 8;
    EXPECT_EQ(m.GetTarget(0), set.GetResource(1));
    EXPECT_EQ(m.GetModelTargetCount(), 0u);
    // A kind-0 renderer: list 4 for targets, list 1 for model targets.
    slot.kind = 0;
    EXPECT_EQ(m.GetTarget(0), set.GetResource(0));
    EXPECT_EQ(m.GetModelTargetCount(), 2u);
    EXPECT_EQ(m.GetModelTarget(0), set.GetResource(1));
    EXPECT_EQ(m.GetModelTarget(1), set.GetResource(0));
}

}  // namespace
