// Data sets over writer-made effect data: the selection cursor walked from
// effects down to module records, and chunks the set refuses.
#include "effects/runtime/data/lck_data_set.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "tests/effects/runtime/lck_effect_fixture.h"
#include "tools/formats/effect_data_writer.h"

namespace {

using Bytes = std::vector<uint8_t>;

// The modules differ by type id alone, so a list of type ids shows exactly which records a walk
// reached and in which order.
EffectGroupDesc WalkGroup(uint32_t key, std::vector<uint32_t> types) {
    EffectGroupDesc g;
    g.record.key = key;
    for (uint32_t t : types) g.modules.push_back(LckTestModule(t, 0.0f, -1.0f));
    return g;
}

EffectLeafDesc WalkLeaf(std::vector<EffectGroupDesc> groups) {
    EffectLeafDesc l;
    l.groups = std::move(groups);
    // Leaves without groups get this list too, which lets a test read a resource index from a leaf
    // that has no modules.
    l.resourceLists[0] = {2, 0};
    return l;
}

// Effect 0: emitters {leaf {groups 5: 100, 101; 9: 102}} and {leaf {}, leaf
// {group 3: 103}}, named node "Arm_L"; effect 1: one leaf, group 1: 200.
std::vector<EffectDesc> WalkEffects() {
    EffectDesc first;
    first.word = 0xE0;
    first.timeKeys = {{1.0f, 1, 2}, {2.0f, 3, 4}};
    EffectEmitterDesc a;
    a.record.id = 10;
    a.leaves.push_back(WalkLeaf({WalkGroup(5, {100, 101}), WalkGroup(9, {102})}));
    EffectEmitterDesc b;
    b.record.id = 11;
    b.nodeName = "Arm_L";
    b.links = {{1, 0, 0}};
    b.leaves.push_back(WalkLeaf({}));
    b.leaves.push_back(WalkLeaf({WalkGroup(3, {103})}));
    first.emitters = {a, b};
    EffectDesc second = LckTestEffect({LckTestModule(200, 0.0f, -1.0f)}, 1);
    second.word = 0xE1;
    return {first, second};
}

// Every module record's type, walked through the cursor.
std::vector<uint32_t> WalkAll(LckDataSet& set) {
    std::vector<uint32_t> types;
    // Each loop ends when its select returns 0 for the first index past the end. A refused select
    // leaves the selection unchanged, so the loops outside it can go on from where they were.
    for (uint32_t e = 0; set.SelectEffect(e) == 1; ++e) {
        for (uint32_t m = 0; set.SelectEmitter(m) == 1; ++m) {
            for (uint32_t l = 0; set.SelectLeaf(l) == 1; ++l) {
                // Groups have no select call of their own. They are counted through the leaf
                // record, and their key is passed to SelectModule, which finds the group again.
                for (uint32_t g = 0; g < set.SelectedLeaf()->groupCount; ++g) {
                    const uint32_t key = set.SelectedLeaf()->groups.At<LckModuleGroup>(g)->key;
                    for (uint32_t i = 0; set.SelectModule(int32_t(key), i) == 1; ++i) {
                        types.push_back(set.SelectedModule()->typeId);
                    }
                }
            }
        }
    }
    return types;
}

TEST(LckDataSetWalkTest, TwoEffectsWalkedDownToTheirModuleRecords) {
    Bytes chunk = WriteEffectData(WalkEffects());
    LckDataSet set(chunk.data(), chunk.size());
    ASSERT_NE(set.GetChunk(), nullptr);
    EXPECT_EQ(set.GetEffectCount(), 2u);
    EXPECT_EQ(set.HasEffect(1), 1);
    EXPECT_EQ(set.HasEffect(2), 0);
    EXPECT_EQ(set.GetEffectWord(1), 0xE1u);
    // The leaf without groups adds nothing and does not stop the walk before 103.
    EXPECT_EQ(WalkAll(set), (std::vector<uint32_t>{100, 101, 102, 103, 200}));

    // The walk left the cursor on effect 1, the last one it could select, so the test goes back to
    // effect 0 first.
    ASSERT_EQ(set.SelectEffect(0), 1);
    const LckEffectRecord* effect = set.SelectedEffect();
    ASSERT_EQ(effect->timeKeyCount, 2u);
    EXPECT_EQ(effect->timeKeys.At<LckTimeKey>(1)->value2, 4u);
    ASSERT_EQ(set.SelectEmitter(1), 1);
    EXPECT_EQ(set.SelectedEmitter()->id, 11u);
    EXPECT_STREQ(set.SelectedEmitter()->nodeName.Get<char>(), "Arm_L");
    EXPECT_EQ(set.SelectedEmitter()->links.At<LckEmitterLink>(0)->flags, 1u);
    ASSERT_EQ(set.SelectLeaf(0), 1);
    EXPECT_EQ(set.FindGroup(-1), nullptr);  // a leaf without groups
    EXPECT_EQ(*set.SelectedLeaf()->lists[0].entries.At<uint32_t>(0), 2u);
}

TEST(LckDataSetWalkTest, EachSelectClearsTheLevelsBelowAndOutOfRangeKeepsTheSelection) {
    Bytes chunk = WriteEffectData(WalkEffects());
    LckDataSet set(chunk.data(), chunk.size());
    EXPECT_NE(set.SelectedEffect(), nullptr);  // effect 0 from the start
    ASSERT_EQ(set.SelectEffect(1), 1);
    const LckEffectRecord* second = set.SelectedEffect();
    // With two effects, index 2 is the first one out of range. The call returns 0 and the pointer
    // taken before still matches.
    EXPECT_EQ(set.SelectEffect(2), 0);
    EXPECT_EQ(set.SelectedEffect(), second);

    ASSERT_EQ(set.SelectEffect(0), 1);
    ASSERT_EQ(set.SelectEmitter(0), 1);
    ASSERT_EQ(set.SelectLeaf(0), 1);
    ASSERT_NE(set.FindGroup(-1), nullptr);
    // The key -1 means the first group of the leaf, here key 5, while other keys must match
    // exactly.
    EXPECT_EQ(set.FindGroup(-1)->key, 5u);
    EXPECT_EQ(set.FindGroup(9)->key, 9u);
    EXPECT_EQ(set.FindGroup(4), nullptr);
    EXPECT_EQ(set.GetGroupModuleCount(-1), 2u);
    EXPECT_EQ(set.GetGroupModuleCount(4), 0u);
    // Two ways to fail: the leaf has no group 4, and group 9 has a single module, so its index 1
    // is out of range.
    EXPECT_EQ(set.SelectModule(4, 0), 0);
    EXPECT_EQ(set.SelectModule(9, 1), 0);
    ASSERT_EQ(set.SelectModule(-1, 1), 1);
    EXPECT_EQ(set.SelectedModule()->typeId, 101u);
    EXPECT_EQ(set.SelectLeaf(1), 0);  // one leaf: the selection stays
    EXPECT_NE(set.SelectedModule(), nullptr);

    // A successful select drops everything below it. Otherwise the leaf and module of emitter 0
    // would still be selected under emitter 1.
    ASSERT_EQ(set.SelectEmitter(1), 1);
    EXPECT_EQ(set.SelectedLeaf(), nullptr);
    EXPECT_EQ(set.SelectedModule(), nullptr);
    ASSERT_EQ(set.SelectLeaf(1), 1);
    ASSERT_EQ(set.SelectModule(-1, 0), 1);
    ASSERT_EQ(set.SelectEffect(1), 1);
    EXPECT_EQ(set.SelectedEmitter(), nullptr);
    EXPECT_EQ(set.SelectedLeaf(), nullptr);
    EXPECT_EQ(set.SelectedModule(), nullptr);
    // Effect 1 has a single emitter, although index 1 was valid in effect 0.
    EXPECT_EQ(set.SelectEmitter(1), 0);
}

TEST(LckDataSetWalkTest, AChunkThatFailsToReadSelectsNothing) {
    EffectChunkOptions options;
    // A version that the reader refuses, with the rest of the chunk written as usual.
    options.version = 2005080901;
    Bytes chunk = WriteEffectData(WalkEffects(), options);
    const Bytes before = chunk;
    testing::internal::CaptureStderr();
    // The chunk is read inside the constructor, so the capture has to start before it.
    LckDataSet set(chunk.data(), chunk.size());
    EXPECT_NE(testing::internal::GetCapturedStderr().find("Version is incorrect"), std::string::npos);
    // A set whose chunk was refused can still be queried. It acts as if it held no effects, and
    // the calls below return 0 or null.
    EXPECT_EQ(set.GetEffectCount(), 0u);
    EXPECT_EQ(set.HasEffect(0), 0);
    EXPECT_EQ(set.SelectEffect(0), 0);
    EXPECT_EQ(set.SelectEmitter(0), 0);
    EXPECT_EQ(set.SelectedEffect(), nullptr);
    EXPECT_EQ(chunk, before);

    LckDataSet none(nullptr, 0);
    EXPECT_EQ(none.SelectEffect(0), 0);
}

// Reads through memcpy, so the offset need not be aligned.
uint32_t WalkWord(const Bytes& b, size_t at) {
    uint32_t v;
    std::memcpy(&v, b.data() + at, 4);
    return v;
}

void PutWalkWord(Bytes& b, size_t at, uint32_t v) { std::memcpy(b.data() + at, &v, 4); }

// The file offset held by element i of the pointer array that field `at` points to.
size_t WalkArrayElement(const Bytes& b, size_t at, uint32_t i) { return WalkWord(b, at) + 4 * i; }

TEST(LckDataSetWalkTest, RecordsOutsideTheChunkAreRefusedAndTheChunkLeftAsItCame) {
    struct Case {
        // Must match the word in the set's message exactly, as the expected text is built from it.
        const char* what;
        // Damages one field of a freshly written chunk, finding it through the offsets in the
        // layout.
        std::function<void(Bytes&, const EffectDataLayout&)> change;
    };
    const Case cases[] = {
        {"emitter list",
         [](Bytes& b, const EffectDataLayout& l) {
             // 0x01000000 is 16,777,216 entries. At 4 bytes each the list would take 64 MiB, far
             // more than the chunk holds.
             PutWalkWord(b, l.effects[0] + offsetof(LckEffectRecord, emitterCount), 0x01000000);
         }},
        {"time key list",
         [](Bytes& b, const EffectDataLayout& l) {
             // At 4 bytes an entry this count covers the size of the whole chunk, so a list that
             // begins after the chunk's first byte must run past its end.
             PutWalkWord(b, l.effects[0] + offsetof(LckEffectRecord, timeKeyCount), uint32_t(b.size() / 4));
         }},
        {"emitter record",
         [](Bytes& b, const EffectDataLayout& l) {
             // The record starts inside the chunk, 8 bytes before the end, but does not fit there.
             // Checking the start alone would let it pass.
             PutWalkWord(b, WalkArrayElement(b, l.effects[0] + offsetof(LckEffectRecord, emitters), 1),
                   uint32_t(b.size() - 8));
         }},
        {"leaf record",  // not 4-byte aligned
         [](Bytes& b, const EffectDataLayout& l) {
             // The shifted start is still inside the chunk, so this case depends on the alignment
             // check.
             PutWalkWord(b, WalkArrayElement(b, l.emitters[0] + offsetof(LckEmitterRecord, leaves), 0), l.leaves[0] + 2);
         }},
        {"link", [](Bytes& b, const EffectDataLayout& l) {
             PutWalkWord(b, WalkArrayElement(b, l.emitters[1] + offsetof(LckEmitterRecord, links), 0), uint32_t(b.size() - 4));
         }},
        {"module record",
         [](Bytes& b, const EffectDataLayout& l) {
             PutWalkWord(b, WalkArrayElement(b, l.groups[0] + offsetof(LckModuleGroup, modules), 1), uint32_t(b.size() - 12));
         }},
        {"module group list",
         [](Bytes& b, const EffectDataLayout& l) {
             // 0x40000000 entries of 4 bytes make exactly 2^32 bytes, which wraps to 0 in 32-bit
             // arithmetic. A size check done in 32 bits would accept this list.
             PutWalkWord(b, l.leaves[0] + offsetof(LckLeafRecord, groupCount), 0x40000000);
         }},
        {"resource index",
         [](Bytes& b, const EffectDataLayout& l) {
             const size_t list = l.leaves[0] + offsetof(LckLeafRecord, lists) + offsetof(LckResourceList, entries);
             // A 4-byte index that starts 2 bytes before the end would be read 2 bytes past it.
             PutWalkWord(b, WalkArrayElement(b, list, 1), uint32_t(b.size() - 2));
         }},
        {"node name",  // runs to the chunk's end without a terminating zero
         [](Bytes& b, const EffectDataLayout& l) {
             const size_t at = b.size() - 1;  // the last code of the offset list
             // In a lambda this returns from the lambda alone. The case then goes on with an
             // undamaged chunk and fails at the message check.
             ASSERT_NE(b[at], 0);
             PutWalkWord(b, l.emitters[1] + offsetof(LckEmitterRecord, nodeName), uint32_t(at));
         }},
    };
    // Time keys added until the offset list needs no padding: the chunk then
    // ends in a code byte, never 0.
    std::vector<EffectDesc> effects = WalkEffects();
    // A last byte of 0 means padding. Another time key changes the length of the offset list, and
    // the loop gives up after four tries.
    for (int i = 0; i < 4 && WriteEffectData(effects).back() == 0; ++i) effects[0].timeKeys.push_back({3.0f, 0, 0});
    for (const Case& c : cases) {
        EffectDataLayout layout;
        // Written anew for each case, so damage from one does not carry over to the next.
        Bytes chunk = WriteEffectData(effects, {}, &layout);
        c.change(chunk, layout);
        // Copied after the damage, so the comparison below checks that the refused read changed
        // nothing more.
        const Bytes before = chunk;
        testing::internal::CaptureStderr();
        LckDataSet set(chunk.data(), chunk.size());
        const std::string messages = testing::internal::GetCapturedStderr();
        // Compares the whole captured text, so a second message for the same fault would fail the
        // test as well.
        EXPECT_EQ(messages, std::string("[Lck][Err]LBDA effect 0: bad ") + c.what + ".\n") << c.what;
        EXPECT_EQ(set.GetEffectCount(), 0u) << c.what;
        EXPECT_EQ(set.SelectEffect(0), 0) << c.what;
        EXPECT_EQ(chunk, before) << c.what;
    }
}

TEST(LckDataSetWalkTest, BytesAfterADataPointer) {
    EffectDataLayout layout;
    Bytes chunk = WriteEffectData(WalkEffects(), {}, &layout);
    LckDataSet set(chunk.data(), chunk.size());
    ASSERT_NE(set.GetChunk(), nullptr);
    // The count runs from the pointer to the end of the chunk. The end itself, a pointer before
    // the start and null all give 0.
    EXPECT_EQ(set.BytesAfter(chunk.data() + layout.moduleData[0]), chunk.size() - layout.moduleData[0]);
    EXPECT_EQ(set.BytesAfter(chunk.data() + chunk.size()), 0u);
    EXPECT_EQ(set.BytesAfter(chunk.data() - 1), 0u);
    EXPECT_EQ(set.BytesAfter(nullptr), 0u);
}

}  // namespace
