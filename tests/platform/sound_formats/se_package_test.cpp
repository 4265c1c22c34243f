// SE packages made by our writer, read back with their length.
#include <gtest/gtest.h>

#include <vector>

#include "platform/sound_formats/se_package.h"
#include "tests/support/debug_capture.h"
#include "tools/formats/se_package_writer.h"

namespace {

// Bank key and entry words are built from the id and the key, so a value read from the wrong slot
// or entry shows up.
SePackageSlotSpec Slot(uint16_t id, std::vector<uint16_t> keys, bool extra,
                       std::vector<uint32_t> values = {}) {
    SePackageSlotSpec s;
    s.id = id;
    s.bankKey = 0xB0000000u + id;
    s.word = 0x00000000u;
    for (uint16_t k : keys) s.entries.push_back({k, uint32_t(0x40000000u + k), 0, 0});
    s.hasExtra = extra;
    s.extra = std::move(values);
    return s;
}

// Three shapes in one package: entries without an extra table, entries with one, and an empty
// table without entries. The ids 3, 9, 4 are out of order, so a search can't rely on sorting.
std::vector<uint8_t> Package() {
    SePackageWriter w("pack");
    w.AddSlot(Slot(3, {0x21, 0x02}, false));
    w.AddSlot(Slot(9, {0x05, 0x25, 0x45}, true, {10, 20}));
    w.AddSlot(Slot(4, {}, true, {}));
    return w.Build();
}

// Package words are little-endian, low byte first, unlike those of ADX.
void Set32(std::vector<uint8_t>& b, size_t at, uint32_t v) {
    for (int i = 0; i < 4; ++i) b[at + i] = uint8_t(v >> (8 * i));
}

}  // namespace

TEST(SePackage, ReadsSlotsEntriesAndExtraTables) {
    const std::vector<uint8_t> bytes = Package();
    SePackage p;
    ASSERT_TRUE(SePackageRead(bytes.data(), bytes.size(), &p));
    EXPECT_STREQ(p.name, "pack");
    ASSERT_EQ(p.slots.size(), 3u);
    // A slot of 2 entries without an extra table takes 48 bytes.
    EXPECT_EQ(p.slots[0].recordBytes, 48u);
    // 16 bytes for the slot, 16 for each of 3 entries, 4 for the table's count and 4 for each of 2
    // values, 76 in all. The last slot has only 16 + 4 = 20.
    EXPECT_EQ(p.slots[1].recordBytes, 16u + 48u + 4u + 8u);
    EXPECT_EQ(p.slots[1].record, p.slots[0].record + 48);
    EXPECT_EQ(p.slots[2].recordBytes, 20u);
    EXPECT_EQ(p.TotalSize(), bytes.size());

    const SePackageSlot* s = p.FindSlot(9);
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->bankKey, 0xB0000009u);
    EXPECT_EQ(s->word8 >> 16, 3u);  // the entry count shares the word at 8
    EXPECT_EQ(s->extraCount, 2u);
    EXPECT_EQ(s->ExtraValue(1), 20u);
    // An index past the table's end answers 0.
    EXPECT_EQ(s->ExtraValue(2), 0u);
    // Keys 0x05, 0x25 and 0x45 differ only in their upper bits, so all three fall in group 5, and
    // they come back in the order they were written.
    const auto group5 = s->EntriesOfGroup(5);
    ASSERT_EQ(group5.size(), 3u);
    EXPECT_EQ(group5[1]->key, 0x25);
    EXPECT_EQ(group5[2]->Priority(), 0x40);
    EXPECT_TRUE(p.FindSlot(3)->EntriesOfGroup(5).empty());
    EXPECT_EQ(p.FindSlot(1), nullptr);
}

// Cuts the package at every length in two ways, so that both the size check and the checks on the
// fields behind it are reached.
TEST(SePackage, TruncationAtEveryFieldIsRefused) {
    const std::vector<uint8_t> full = Package();
    DebugCapture capture;
    SePackage p;
    for (size_t cut = 0; cut < full.size(); ++cut) {
        // Fewer bytes than the header claims.
        EXPECT_FALSE(SePackageRead(full.data(), cut, &p)) << cut;
        // A body that claims only what is there.
        if (cut >= 40) {
            std::vector<uint8_t> shorter(full.begin(), full.begin() + cut);
            // The word at 4 is the body size. Making it match the cut gets past the size check, so
            // the refusal has to come from the slots themselves.
            Set32(shorter, 4, uint32_t(cut - 40));
            EXPECT_FALSE(SePackageRead(shorter.data(), shorter.size(), &p)) << cut;
        }
    }
    EXPECT_TRUE(SePackageRead(full.data(), full.size(), &p));
}

TEST(SePackage, RefusesBadHeaders) {
    struct Case {
        const char* what;
        size_t at;
        uint32_t value;
        const char* message;
    } cases[] = {
        {"no slot", 36, 0, "no slots"},
        {"129 slots", 36, 129, "more than 128"},
        {"short header", 8, 12, "header cut short"},
        {"magic", 0, 0x4B505341u + 1, "not a package"},
        {"extra table offset", 40 + 48 + 12, 4000, "extra table"},
    };
    for (const Case& c : cases) {
        std::vector<uint8_t> bytes = Package();
        Set32(bytes, c.at, c.value);
        DebugCapture capture;
        SePackage p;
        EXPECT_FALSE(SePackageRead(bytes.data(), bytes.size(), &p)) << c.what;
        // The message shows that the intended check refused the package and not another one.
        EXPECT_TRUE(capture.Contains(c.message)) << c.what << ": " << capture.Text();
    }
}

// An entry's bytes 8 to 15 are the package's own: whatever they hold, the
// package reads with every entry and nothing is said.
TEST(SePackage, EntryBytesEightToFifteenAreNeverJudged) {
    // The pairs run from all bits clear to all bits set, with mixed values between, and both
    // entries of the slot get the same pair.
    const uint32_t words[][2] = {{0, 0}, {0xFFFFFFFFu, 0xFFFFFFFFu}, {5000, 15}, {4, 6}, {0x12345678u, 0}};
    for (const auto& w : words) {
        SCOPED_TRACE(w[0]);
        SePackageSlotSpec s = Slot(5, {0x01, 0x02}, false);
        for (SePackageEntrySpec& e : s.entries) {
            e.word8 = w[0];
            e.word12 = w[1];
        }
        SePackageWriter writer("bytes");
        writer.AddSlot(std::move(s));
        const std::vector<uint8_t> bytes = writer.Build();
        DebugCapture capture;
        SePackage p;
        ASSERT_TRUE(SePackageRead(bytes.data(), bytes.size(), &p)) << capture.Text();
        ASSERT_NE(p.FindSlot(5), nullptr);
        ASSERT_EQ(p.FindSlot(5)->entries.size(), 2u);
        EXPECT_EQ(p.FindSlot(5)->entries[1].key, 0x02);
        // Reading must succeed silently: even a warning about these bytes would fail here.
        EXPECT_EQ(capture.Text(), "");
    }
}
