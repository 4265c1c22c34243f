// SE packages of the audio-port layer: setting, selecting and releasing
// them, slot queries, the bank-key lookup and voice allocation by priority.
#include <gtest/gtest.h>

#include <vector>

#include "sound/port/ar_se_bank_table.h"
#include "sound/port/ar_se_packages.h"
#include "tests/support/debug_capture.h"
#include "tests/support/test_heap.h"
#include "tools/formats/se_package_writer.h"

namespace {

// Slot 1: one entry per priority in `priorities`, keyed by the priority
// itself; slot 2: an extra table.
std::vector<uint8_t> Package(const char* name, std::vector<uint8_t> priorities = {}) {
    SePackageWriter w(name);
    SePackageSlotSpec one;
    one.id = 1;
    one.bankKey = 0x101;
    // The priority sits in the top byte of the entry's second field, so 10 is written as
    // 0x0A000000. The cast comes before the shift because a plain uint8_t would promote to signed
    // int, and a priority of 128 or more would then reach the sign bit.
    for (uint8_t p : priorities) one.entries.push_back({p, uint32_t(p) << 24, 0, 0});
    w.AddSlot(one);
    SePackageSlotSpec two;
    two.id = 2;
    two.bankKey = 0x202;
    two.entries.push_back({0x21, 0x7F000000u, 0, 0});
    two.hasExtra = true;
    two.extra = {11, 22, 33};
    w.AddSlot(two);
    return w.Build();
}

}  // namespace

TEST(ArSePackages, SetSelectAndRelease) {
    // Declared outside the inner scope so that the holder's destructor has run by the time the
    // used blocks are counted.
    TestHeap heap(1u << 20);
    {
        ArSePackageHolder holder;
        const std::vector<uint8_t> a = Package("alpha", {1, 2});
        const std::vector<uint8_t> b = Package("beta");
        DebugCapture capture(3);
        const uint32_t idA = holder.Set(a.data(), a.size());
        EXPECT_EQ(idA, 1u);
        EXPECT_TRUE(capture.Contains("[Ar] Set new SE package 'alpha', slot num = 2."));
        const uint32_t idB = holder.Set(b.data(), b.size());
        EXPECT_EQ(idB, 2u);
        // The latest successful Set becomes the current package, which is why idA has to be
        // selected explicitly before its slots are queried.
        EXPECT_EQ(holder.CurrentId(), idB);
        EXPECT_EQ(holder.PackageCount(), 2);
        EXPECT_EQ(holder.SlotCount(idA), 2);
        EXPECT_EQ(holder.SlotCount(99), 0);

        // Slot queries on the current package, which is a copy.
        EXPECT_TRUE(holder.Select(idA));
        const SePackageSlot* slot = holder.FindSlot(1);
        ASSERT_NE(slot, nullptr);
        EXPECT_EQ(slot->bankKey, 0x101u);
        EXPECT_EQ(slot->entries.size(), 2u);
        // The record has to lie outside the caller's image: pointers handed out by the holder
        // refer to its own storage, not to the buffer given to Set.
        EXPECT_TRUE(slot->record < a.data() || slot->record >= a.data() + a.size());  // a copy
        uint32_t count = 0;
        const uint8_t* extra = holder.ExtraTable(2, &count);
        ASSERT_NE(extra, nullptr);
        EXPECT_EQ(count, 3u);
        // The count is in elements while the pointer is in bytes. Each value takes four bytes with
        // the low byte first, so 11 is at byte 0 and 22 at byte 4.
        EXPECT_EQ(extra[4], 22);
        EXPECT_EQ(holder.ExtraTable(1, &count), nullptr);
        // A failed Select leaves the selection alone: idA is still current for the key lookup and
        // the release below.
        EXPECT_FALSE(holder.Select(77));

        ArSeBankTable table;
        ASSERT_TRUE(table.Add(0x202, 9));
        std::vector<int32_t> values;
        // The result counts the keys that were found, while the vector gets one value per slot in
        // slot order. Slot 1 has key 0x101, which the table lacks, and gives -1; slot 2 has key
        // 0x202 and gives 9.
        EXPECT_EQ(holder.LookUpBankKeys(table, &values), 1);
        EXPECT_EQ(values, (std::vector<int32_t>{-1, 9}));

        // Releasing the current package does not fall back to another one: beta is still held, yet
        // the current id becomes 0 and slot queries return null until a new Select or Set.
        holder.Release(idA);  // the current one
        EXPECT_EQ(holder.CurrentId(), 0u);
        EXPECT_EQ(holder.FindSlot(1), nullptr);
        EXPECT_EQ(holder.PackageCount(), 1);
        holder.Release(12345);
        EXPECT_EQ(holder.PackageCount(), 1);
        holder.Set(a.data(), a.size());
        // Id 0 stands for every package here, so no package may ever be given that id.
        holder.Release(0);  // all
        EXPECT_EQ(holder.PackageCount(), 0);
        EXPECT_EQ(holder.CurrentId(), 0u);
        // Left unreleased so that the block count below also covers the destructor.
        holder.Set(a.data(), a.size());  // freed with the holder
    }
    EXPECT_EQ(heap.UsedBlocks(), 0u);
}

TEST(ArSePackages, RefusedImagesChangeNothing) {
    ArSePackageHolder holder;
    const std::vector<uint8_t> good = Package("good", {4});
    // This package stays in the holder throughout and shows whether a refused image disturbs the
    // count, the current id or the id counter.
    const uint32_t id = holder.Set(good.data(), good.size());
    ASSERT_NE(id, 0u);

    std::vector<uint8_t> notAspk = good;
    notAspk[0] = 'X';
    std::vector<uint8_t> noSlots = good;
    // Byte 36 carries the slot count, 2 in this image; clearing it gives a package that claims no
    // slots but is otherwise intact.
    noSlots[36] = 0;
    // One byte is missing at the end, so the length passed to Set falls short of the size the
    // image itself states.
    const std::vector<uint8_t> truncated(good.begin(), good.end() - 1);
    struct Case {
        const char* what;
        const std::vector<uint8_t>* image;
        size_t length;
    };
    // Each row spoils one thing. The header-only row passes the intact image with a length of 20,
    // so the refusal has to come from the length and not from the contents.
    const Case cases[] = {
        {"not ASPK", &notAspk, notAspk.size()},
        {"0 slots", &noSlots, noSlots.size()},
        {"shorter than it claims", &truncated, truncated.size()},
        {"header only", &good, 20},
        {"null", nullptr, 0},
    };
    DebugCapture capture;
    for (const Case& c : cases) {
        EXPECT_EQ(holder.Set(c.image != nullptr ? c.image->data() : nullptr, c.length), 0u) << c.what;
        EXPECT_EQ(holder.PackageCount(), 1) << c.what;
        EXPECT_EQ(holder.CurrentId(), id) << c.what;
    }
    // The id counter did not move either.
    EXPECT_EQ(holder.Set(good.data(), good.size()), id + 1);
}

TEST(ArSePackages, IdsSkipZeroWhenTheyWrap) {
    ArSePackageHolder holder;
    const std::vector<uint8_t> p = Package("wrap");
    // After 0xFFFFFFFF a plain increment would give 0. That value already means a refused Set, no
    // current package and, for Release, all packages, so the counter has to go on to 1.
    holder.SetNextId(0xFFFFFFFFu);
    EXPECT_EQ(holder.Set(p.data(), p.size()), 0xFFFFFFFFu);
    EXPECT_EQ(holder.Set(p.data(), p.size()), 1u);
    EXPECT_EQ(holder.PackageCount(), 2);
}

TEST(ArSePackages, VoiceAllocationByPriority) {
    // Three voices; each case first fills voices with requests of the given
    // priorities (0: left free), then asks for one of priority `want`.
    struct Case {
        const char* what;
        uint8_t held[3];
        uint16_t want;  // the entry key, equal to its priority; 0x99 is no entry
        // The index of the voice that the final request must receive, or -1 if it must be turned
        // away.
        int32_t voice;
    };
    // A free voice wins, lowest index first. Otherwise the voice with the lowest priority is
    // taken, provided it is strictly below the request, and the first one wins a tie. With {5, 7,
    // 3} held, a request of 10 takes voice 2; with {20, 30, 10} it gets -1, since an equal
    // priority does not give way.
    const Case cases[] = {
        {"all free", {0, 0, 0}, 10, 0},
        {"a free voice first", {5, 0, 0}, 10, 1},
        {"the lowest below the request", {5, 7, 3}, 10, 2},
        {"the first of a tie", {5, 3, 3}, 10, 1},
        {"none below", {20, 30, 10}, 10, -1},
        {"one below", {20, 9, 30}, 10, 1},
        {"no such entry", {0, 0, 0}, 0x99, -1},
    };
    // Every priority used in the table needs an entry here, or filling the voices would fail; 0x99
    // is left out on purpose.
    const std::vector<uint8_t> image = Package("voices", {3, 5, 7, 9, 10, 20, 30});
    for (const Case& c : cases) {
        ArSePackageHolder holder;
        ASSERT_NE(holder.Set(image.data(), image.size()), 0u);
        holder.SetVoiceLimit(3);
        uint32_t serial = 1;
        for (int v = 0; v < 3; ++v) {
            // Voices are handed out from index 0, so the zeros in a row must come after the held
            // priorities. A zero in front would put the next request on an earlier voice and trip
            // the assertion below.
            if (c.held[v] == 0) continue;
            // The fields are the voice (-1 while it has none), the serial, the slot id and the
            // entry key.
            ArSeVoiceRequest r{-1, serial++, 1, c.held[v]};
            holder.AllocateVoice(&r);
            ASSERT_EQ(r.voice, v) << c.what;
        }
        ArSeVoiceRequest request{-1, 100, 1, c.want};
        holder.AllocateVoice(&request);
        EXPECT_EQ(request.voice, c.voice) << c.what;
        if (c.voice >= 0) {
            EXPECT_EQ(holder.VoicePriority(c.voice), c.want) << c.what;
            // The filling requests use serials 1 to 3, so 100 proves that the new request took
            // over the voice, even where priorities could be confused.
            EXPECT_EQ(holder.Voice(c.voice)->serial, 100u) << c.what;
        }
    }
}

TEST(ArSePackages, VoiceQueriesAndStops) {
    ArSePackageHolder holder;
    const std::vector<uint8_t> image = Package("stops", {3, 9, 20});
    ASSERT_NE(holder.Set(image.data(), image.size()), 0u);
    ArSeVoiceRequest low{-1, 1, 1, 3}, mid{-1, 2, 1, 9}, high{-1, 3, 1, 20};
    holder.AllocateVoice(&low);
    holder.AllocateVoice(&mid);
    holder.AllocateVoice(&high);
    EXPECT_EQ(high.voice, 2);
    // A request that holds its voice keeps it.
    holder.AllocateVoice(&mid);
    EXPECT_EQ(mid.voice, 1);
    // The package has slots 1 and 2 only; a request for slot 7 gets no voice although its entry
    // key 3 exists in slot 1.
    ArSeVoiceRequest unknownSlot{-1, 4, 7, 3};
    holder.AllocateVoice(&unknownSlot);
    EXPECT_EQ(unknownSlot.voice, -1);

    EXPECT_EQ(holder.VoiceStatus(mid), 0);
    EXPECT_EQ(holder.VoicePriority(-1), -1);
    // Valid indices run from 0 to 159, so 160 is the first one past the end. It answers -1 just as
    // a free voice does.
    EXPECT_EQ(holder.VoicePriority(160), -1);
    EXPECT_EQ(holder.VoicePriority(5), -1);  // free
    // The bound is inclusive: priorities 3 and 9 are stopped, and 20 plays on.
    holder.StopVoices(9);
    EXPECT_EQ(holder.VoicePriority(0), -1);
    EXPECT_EQ(holder.VoicePriority(1), -1);
    EXPECT_EQ(holder.VoicePriority(2), 20);
    holder.StopAllVoices();
    EXPECT_EQ(holder.VoicePriority(2), -1);

    holder.SetVoiceLimit(161);
    EXPECT_EQ(holder.VoiceLimit(), 160);
    // With a single voice the two requests below must compete for it; 20 is above 3, so the second
    // one replaces the first.
    holder.SetVoiceLimit(1);
    ArSeVoiceRequest a{-1, 5, 1, 3}, b{-1, 6, 1, 20};
    holder.AllocateVoice(&a);
    holder.AllocateVoice(&b);  // takes voice 0 from the lower priority
    EXPECT_EQ(b.voice, 0);
    EXPECT_EQ(holder.VoicePriority(0), 20);
    EXPECT_EQ(holder.Voice(0)->serial, 6u);
}

TEST(ArSeBankTable, KeysAndTheList) {
    TestHeap heap(1u << 16);
    {
        ArSeBankTable table;
        // Keys 1, 9 and 17 lie 8 apart, as does the absent 25, so a lookup must compare the whole
        // key and not just the bucket it falls in.
        for (uint32_t key : {1u, 9u, 17u, 2u}) ASSERT_TRUE(table.Add(key, int32_t(key * 10)));
        EXPECT_EQ(table.Lookup(9), 90);
        EXPECT_EQ(table.Lookup(17), 170);
        EXPECT_EQ(table.Lookup(25), -1);  // same bucket, no entry
        // Adding a key again replaces its value as far as Lookup can tell: 9 now gives 5 instead
        // of 90.
        table.Add(9, 5);
        EXPECT_EQ(table.Lookup(9), 5);
        // The list is destroyed with both items still in it; the block count after the scope shows
        // that its destructor frees them.
        ArList list;
        list.Push(1);
        list.Push(2);
        EXPECT_EQ(list.Count(), 2);
    }
    EXPECT_EQ(heap.UsedBlocks(), 0u);
}
