// The module frame's checked reads: a parameter block and a key list whose
// every entry and record lies inside the data chunk, and each way out of it
// failing the module with one warning.
#include "effects/modules/catalogue/lck_module_frame.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "tests/effects/modules/module_leaf_rig.h"
#include "tests/support/lck_runtime_scope.h"
#include "tools/formats/effect_block_writer.h"

namespace {

// Changes one word of a valid data chunk at a time and checks that the module frame either reads
// everything or refuses. CheckedModule writes a block and a key list and notes where the parts
// lie. Check builds a rig from them, lets a patch overwrite the chunk, selects the module and
// constructs a CheckingModule on the result. That class does its reads in its constructor, so its
// stopped state, failed flag and key count show the outcome at once.
struct TestBlock {
    // Stays the first member: one patch rewrites this pointer by writing at the block's own
    // offset.
    LckDataPtr keys;
    float values[3];
};
// Twelve bytes long, so a record that starts 4 bytes before the chunk's end has room for its first
// float only.
struct TestKey {
    float a, b, c;
};

// Reads its block and key list at construction.
class CheckingModule : public LckModFrame {
public:
    CheckingModule(LckEffectContext* e, LckEmitterContext* m, LckRenderSlot* s) : LckModFrame(e, m, s, PlMakeTag("TEST")) {
        block = CheckedBlock<TestBlock>();
        // The list's pointer sits in the block, so with no block there is nothing to follow and
        // the keys stay empty.
        if (block != nullptr) keys = CheckedKeys(block->keys, sizeof(TestKey));
    }
    // Points at data the module does not own; null if the block was refused.
    const TestBlock* block = nullptr;
    LckModKeys keys;
};

constexpr uint32_t kKeyCount = 3;

// The block's offsets in the chunk: block, key list head, entries.
struct Offsets {
    // CheckedModule fills these relative to the module's data, leaving block at 0; Check adds the
    // data's base to turn them into chunk offsets.
    uint32_t block, head, array, entry0;
};

EffectModuleDesc CheckedModule(Offsets* at) {
    EffectBlockWriter w;
    TestBlock block{};
    block.values[0] = 7.0f;
    w.Put(block);
    std::vector<TestKey> keys;
    // The first float is the key's index, so Check can tell the records apart and see their order.
    for (uint32_t i = 0; i < kKeyCount; ++i) keys.push_back({float(i), 1.0f, 2.0f});
    at->head = w.KeyList(0, keys);
    // The list head takes 8 bytes, then comes one 4-byte pointer for each key, then the entries:
    // with three keys the first entry lies 20 bytes after the head.
    at->array = at->head + 8;
    at->entry0 = at->array + 4 * kKeyCount;
    return w.Module(1);
}

// Copies the bytes because the chunk is a plain byte vector; four bytes from the offset on must
// lie inside it.
void PutWord(std::vector<uint8_t>& chunk, uint32_t at, uint32_t value) { std::memcpy(&chunk[at], &value, 4); }

class LckModuleFrameTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(m_runtime.Ok()); }

    // A module made over the rig's data after `patch(chunk, offsets)`.
    template <class Patch>
    void Check(const char* name, Patch patch, bool inside) {
        Offsets at{};
        // Building the description also fills the offsets, so it has to happen before the rig
        // calls the patch.
        const EffectDesc effect = RigEffect({CheckedModule(&at)});
        ModuleLeafRig rig(effect, 0, [&](std::vector<uint8_t>& chunk, const EffectDataLayout& layout) {
            ASSERT_EQ(layout.moduleData.size(), 1u);
            const uint32_t base = layout.moduleData[0];
            patch(chunk, Offsets{base, base + at.head, base + at.array, base + at.entry0},
                  layout.modules[0]);
        });
        ASSERT_NE(rig.Leaf(), nullptr) << name;
        // Makes the patched module the selected one before the constructor below reads its data.
        ASSERT_EQ(rig.effect.dataSet->SelectModule(-1, 0), 1) << name;
        CheckingModule m(&rig.effect, &rig.emitter, &rig.Leaf()->slot);
        EXPECT_EQ(m.IsStopped(), !inside) << name;
        EXPECT_EQ(m.GetFlags() & LCK_OBJECT_FAILED, inside ? 0 : LCK_OBJECT_FAILED) << name;
        if (inside) {
            ASSERT_NE(m.block, nullptr) << name;
            EXPECT_EQ(m.block->values[0], 7.0f) << name;
            ASSERT_EQ(m.keys.Count(), kKeyCount) << name;
            for (uint32_t i = 0; i < kKeyCount; ++i) EXPECT_EQ(m.keys.Key<TestKey>(i)->a, float(i)) << name;
        } else {
            // A refusal at any stage leaves no keys, even if the block itself was read.
            EXPECT_EQ(m.keys.Count(), 0u) << name;
        }
    }

    LckRuntimeScope m_runtime;
};

TEST_F(LckModuleFrameTest, BlocksAndKeyListsAreReadOnlyWhollyInsideTheChunk) {
    using Chunk = std::vector<uint8_t>;
    // Pointer words are listed for the fix-up: they hold chunk offsets here.
    Check("as written", [](Chunk&, const Offsets&, uint32_t) {}, true);
    // At 4 bytes a pointer this count asks for 0x80000000 bytes.
    Check("key list counting past the chunk",
          [](Chunk& c, const Offsets& at, uint32_t) { PutWord(c, at.head, 0x20000000); }, false);
    Check("key list counting one entry too many", [](Chunk& c, const Offsets& at, uint32_t) {
        // The division gives the number of whole pointers that fit between the array and the
        // chunk's end; one more crosses it.
        PutWord(c, at.head, uint32_t((c.size() - at.array) / 4 + 1));
    }, false);
    // The word 4 bytes into the first entry is its record pointer; the record cases all change
    // this one.
    Check("record starting 4 bytes before the end",
          [](Chunk& c, const Offsets& at, uint32_t) { PutWord(c, at.entry0 + 4, uint32_t(c.size() - 4)); }, false);
    Check("record pointer at the chunk's end",
          [](Chunk& c, const Offsets& at, uint32_t) { PutWord(c, at.entry0 + 4, uint32_t(c.size())); }, false);
    Check("key list pointer at the last word", [](Chunk& c, const Offsets& at, uint32_t) {
        // Only 4 bytes are left there, and the list head needs 8.
        PutWord(c, at.block, uint32_t(c.size() - 4));
    }, false);
    Check("short block at the chunk's end", [](Chunk& c, const Offsets&, uint32_t module) {
        // Moves the module record's data pointer. The block's three floats alone need 12 bytes,
        // and 8 remain.
        PutWord(c, module + offsetof(LckModuleRecord, data), uint32_t(c.size() - 8));
    }, false);
    Check("misaligned record", [](Chunk& c, const Offsets& at, uint32_t) {
        uint32_t word;
        std::memcpy(&word, &c[at.entry0 + 4], 4);
        // One byte further on, the record no longer starts on a 4-byte boundary.
        PutWord(c, at.entry0 + 4, word + 1);
    }, false);
}

// No data is given to the module, so the block read finds nothing and stops it. The tag is still
// there, since it is passed to the base class before the read.
TEST_F(LckModuleFrameTest, AModuleWithoutABlockIsStopped) {
    EffectModuleDesc module;
    module.record.typeId = 1;
    ModuleLeafRig rig(std::vector<EffectModuleDesc>{module});
    ASSERT_NE(rig.Leaf(), nullptr);
    ASSERT_EQ(rig.effect.dataSet->SelectModule(-1, 0), 1);
    CheckingModule m(&rig.effect, &rig.emitter, &rig.Leaf()->slot);
    EXPECT_TRUE(m.IsStopped());
    EXPECT_EQ(m.block, nullptr);
    EXPECT_EQ(m.GetTag(), PlMakeTag("TEST"));
}

}  // namespace
