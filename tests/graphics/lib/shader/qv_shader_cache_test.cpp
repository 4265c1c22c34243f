// Variant keys and the variant cache (no GL: ARB-kind records carry names
// that are never deleted without a context).
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "graphics/lib/shader/qv_shader_cache.h"
#include "graphics/lib/shader/qv_shader_key.h"
#include "tests/graphics/lib/shader/shader_options.h"

namespace {

std::string Text(const QvShaderKey& k) {
    char t[kQvShaderKeyTextBytes];
    qvShaderKeyText(t, k);
    return t;
}

// Options that are all zero do not make an all-zero key, since words[1] comes out nonzero. A plain
// key therefore has to come from the key functions, not from clearing a record.
TEST(QvShaderKey, AllZeroAndBaseKeys) {
    const QvShaderOptions zero = Opts({});
    const QvShaderKey k = qvShaderMakeKey(&zero);
    EXPECT_EQ(k.words[0], 0u);
    EXPECT_EQ(k.words[1], 0x036DB6D8u);
    EXPECT_EQ(k.words[2], 0u);
    EXPECT_EQ(k.words[3], 0u);
    // The text prints the words from last to first, eight hex digits each: words[1] is the third
    // group and words[0] the fourth. That is why the base option is looked for from character 24
    // on.
    EXPECT_EQ(Text(k), "0000000000000000036db6d800000000");
    const QvShaderOptions base = Opts({{6, 1}});
    EXPECT_EQ(Text(qvShaderMakeKey(&base)).substr(24), "00000200");
}

TEST(QvShaderKey, RoundTripOverEveryRangeAndOutOfRangeValuesStayInTheirField) {
    struct Range {
        int lo, hi;
    };
    // Inclusive limits per field. Fields not named below are flags of 0 or 1; the eight fields 30
    // to 37 also take negative values, which the key must bring back with their sign.
    Range ranges[QV_OPT_FIELDS];
    for (int f = 0; f < QV_OPT_FIELDS; ++f) ranges[f] = {0, 1};
    ranges[3] = ranges[4] = ranges[5] = ranges[7] = {0, 3};
    ranges[23] = {0, 2};
    for (int f = 30; f <= 37; ++f) ranges[f] = {-3, 4};
    ranges[38] = {0, 63};
    ranges[39] = {0, 127};
    ranges[40] = {0, 7};
    for (int f = 0; f < QV_OPT_FIELDS; ++f) {
        for (int v = ranges[f].lo; v <= ranges[f].hi; ++v) {
            // The neighbours hold their extremes so that a spill would show.
            QvShaderOptions o = Opts({});
            // Each neighbour switches between its low and high limit as v steps by one. Every
            // range has at least two values, so each field is tested beside both extremes.
            for (int g = 0; g < QV_OPT_FIELDS; ++g) o.field[g] = (g + v) % 2 ? ranges[g].hi : ranges[g].lo;
            o.field[f] = v;
            const QvShaderOptions back = qvShaderKeyDecode(qvShaderMakeKey(&o));
            for (int g = 0; g < QV_OPT_FIELDS; ++g) {
                ASSERT_EQ(back.field[g], o.field[g]) << "field " << f << " = " << v << ", field " << g;
            }
        }
    }
    // A value outside its range never changes another field.
    const int outside[][2] = {{6, 2}, {0, -1}, {30, 5}, {38, 1000}, {39, -7}, {40, 0x7FFFFFFF}};
    for (const auto& c : outside) {
        QvShaderOptions o = Opts({});
        o.field[c[0]] = c[1];
        const QvShaderOptions back = qvShaderKeyDecode(qvShaderMakeKey(&o));
        for (int g = 0; g < QV_OPT_FIELDS; ++g) {
            // The field itself is left out of the comparison, because its value is cut to fit and
            // need not come back.
            if (g != c[0]) {
                EXPECT_EQ(back.field[g], o.field[g]) << "field " << c[0] << " spilled into " << g;
            }
        }
        const QvShaderKey k = qvShaderMakeKey(&o);
        // The fields end at bit 10 of words[2]; everything above stays zero whatever the options
        // hold.
        EXPECT_EQ(k.words[2] >> 11, 0u);
        EXPECT_EQ(k.words[3], 0u);
    }
}

// Gives the cache a buffer owned by the fixture. A test has to call Bind before it uses the cache,
// and pointers taken from the cache are good for as long as that buffer is.
class QvShaderCacheTest : public ::testing::Test {
protected:
    void Bind(int32_t capacity) {
        // The buffer is exactly the size for the capacity plus 64 guard bytes. The record area is
        // filled with 0xAB too, so the cache cannot count on getting zeroed memory.
        memory_.assign(qvShaderProgramRecordSize(capacity) + 64, 0xAB);
        QvShaderProfile p;
        qvShaderProfileInit(&p);
        qvShaderCacheBind(&p, memory_.data(), capacity);
        capacityBytes_ = qvShaderProgramRecordSize(capacity);
    }
    bool CanaryIntact() const {
        return std::all_of(memory_.begin() + long(capacityBytes_), memory_.end(),
                           [](uint8_t b) { return b == 0xAB; });
    }
    static QvShaderPrograms Arb(uint32_t v, uint32_t f) { return {QV_VARIANT_ARB, 0, v, f}; }
    // Checks the layout that the cache keeps: built variants come first, in strictly ascending key
    // order and therefore without duplicates, and the separate key list matches the records index
    // by index.
    void ExpectSortedPrefix() {
        const QvShaderKey* keys = qvShaderKeyList();
        for (int32_t i = 0; i < qvShaderBuiltCount(); ++i) {
            EXPECT_TRUE(qvShaderKeyEqual(keys[i], qvShaderVariantAt(i)->key)) << i;
            EXPECT_NE(qvShaderVariantAt(i)->kind, QV_VARIANT_PENDING) << i;
            if (i > 0) {
                EXPECT_LT(qvShaderKeyCompare(keys[i - 1], keys[i]), 0) << i;
            }
        }
    }
    std::vector<uint8_t> memory_;
    size_t capacityBytes_ = 0;
};

TEST_F(QvShaderCacheTest, BindRegistersSixStandardVariantsPlainFirst) {
    Bind(16);
    QvShaderOptions next;
    // The answer is the number of pending variants, and the options of the first pending one are
    // written out.
    EXPECT_EQ(qvShaderNextVariant(&next), 6);
    EXPECT_EQ(qvShaderRegisteredCount(), 6);
    EXPECT_EQ(qvShaderBuiltCount(), 0);
    const QvShaderOptions zero = Opts({});
    EXPECT_TRUE(qvShaderKeyEqual(qvShaderMakeKey(&next), qvShaderMakeKey(&zero)));
    // No lookup succeeds while nothing is built, even the first pending key.
    EXPECT_EQ(qvShaderFindVariant(qvShaderPlainKey()), nullptr);
    // Registering again answers the same index.
    EXPECT_EQ(qvShaderRegisterKey(qvShaderLitPrimKey(1, 1, 1)), 5);
    EXPECT_EQ(qvShaderRegisterKey(qvShaderLitPrimKey(1, 1, 1)), 5);
    EXPECT_EQ(qvShaderRegisteredCount(), 6);
}

TEST_F(QvShaderCacheTest, AddingProgramsKeepsTheBuiltPrefixSortedAndPendingInPlace) {
    Bind(16);
    // Build the fourth pending (lit) before the others: the first pending
    // record moves into its slot.
    const QvShaderOptions lit = Opts({{0, 1}});
    const QvShaderPrograms p1 = Arb(11, 12);
    // As the first built variant it lands at index 0, whatever its place among the pending ones
    // was.
    EXPECT_EQ(qvShaderAddProgram(&p1, &lit), 0);
    EXPECT_EQ(qvShaderBuiltCount(), 1);
    EXPECT_EQ(qvShaderPendingCount(), 5);
    QvShaderOptions next;
    ASSERT_EQ(qvShaderNextVariant(&next), 5);
    const QvShaderKey* keys = qvShaderKeyList();
    std::vector<std::string> pending;
    for (int32_t i = 1; i < 6; ++i) pending.push_back(Text(keys[i]));
    // The lit variant was at index 3 and the plain one at index 0. After the swap the plain key is
    // at index 3, which is pending[2] because the copy starts at index 1.
    EXPECT_EQ(pending[2], Text(qvShaderPlainKey()));  // moved into the lit variant's slot

    // Build every remaining one in an order unlike the key order.
    for (int round = 0; qvShaderNextVariant(&next) > 0; ++round) {
        const QvShaderPrograms p = Arb(100 + round, 200 + round);
        qvShaderAddProgram(&p, &next);
        ExpectSortedPrefix();
    }
    EXPECT_EQ(qvShaderBuiltCount(), 6);
    const QvShaderVariant* found = qvShaderFindVariant(qvShaderMakeKey(&lit));
    ASSERT_NE(found, nullptr);
    // Later insertions may have shifted the record, so it is found by key and not by its old
    // index. The 11 shows that the programs moved along with their key.
    EXPECT_EQ(found->vertexProgram, 11u);
    for (int32_t i = 0; i < 6; ++i) {
        EXPECT_EQ(qvShaderFindVariant(qvShaderVariantAt(i)->key), qvShaderVariantAt(i));
    }

    // Options never registered: registered and built at once.
    const QvShaderOptions fresh = Opts({{6, 1}, {7, 2}});
    const QvShaderPrograms p2 = Arb(21, 22);
    qvShaderAddProgram(&p2, &fresh);
    EXPECT_EQ(qvShaderRegisteredCount(), 7);
    EXPECT_EQ(qvShaderBuiltCount(), 7);
    ExpectSortedPrefix();
    // Replacing a built variant keeps its position.
    const int32_t at = int32_t(qvShaderFindVariant(qvShaderMakeKey(&lit)) - qvShaderVariantAt(0));
    const QvShaderPrograms p3 = Arb(31, 32);
    EXPECT_EQ(qvShaderAddProgram(&p3, &lit), at);
    EXPECT_EQ(qvShaderVariantAt(at)->vertexProgram, 31u);
    EXPECT_EQ(qvShaderBuiltCount(), 7);
    EXPECT_EQ(qvShaderFindVariant(qvShaderMakeKey(P(Opts({{1, 1}})))), nullptr);

    // Restart forgets pending only; release makes every built variant pending.
    qvShaderRegisterOptions(P(Opts({{9, 1}})));
    // Registering one more option set made eight records, seven built and one pending; the restart
    // drops the pending one.
    qvShaderCacheRestart();
    EXPECT_EQ(qvShaderRegisteredCount(), 7);
    qvShaderReleaseAll();
    EXPECT_EQ(qvShaderBuiltCount(), 0);
    // Release keeps the keys, so all seven can be built again, but lookups fail until that is
    // done.
    EXPECT_EQ(qvShaderPendingCount(), 7);
    EXPECT_EQ(qvShaderFindVariant(qvShaderMakeKey(&lit)), nullptr);
}

// The six standard variants fill a capacity of six, so both ways of adding a seventh must fail
// without touching the counts or the guard bytes.
TEST_F(QvShaderCacheTest, AFullCacheAnswersMinusOneAndWritesNothing) {
    Bind(6);
    EXPECT_EQ(qvShaderRegisteredCount(), 6);
    const QvShaderOptions extra = Opts({{8, 1}});
    EXPECT_EQ(qvShaderRegisterOptions(&extra), -1);
    const QvShaderPrograms p = Arb(1, 2);
    EXPECT_EQ(qvShaderAddProgram(&p, &extra), -1);
    EXPECT_EQ(qvShaderBuiltCount(), 0);
    EXPECT_TRUE(CanaryIntact());
    // A cache bound without memory registers nothing.
    QvShaderProfile prof;
    qvShaderProfileInit(&prof);
    qvShaderCacheBind(&prof, nullptr, 0);
    EXPECT_EQ(qvShaderRegisteredCount(), 0);
    EXPECT_EQ(qvShaderAddProgram(&p, &extra), -1);
}

// Failed records sit behind the pending ones and still take up capacity. Keeping them is what lets
// a repeated registration find the key instead of queueing it again.
TEST_F(QvShaderCacheTest, AFailedVariantLeavesThePendingListAndIsNotQueuedAgain) {
    Bind(8);
    QvShaderOptions next;
    qvShaderNextVariant(&next);
    qvShaderMarkFirstPendingFailed();  // the plain variant
    EXPECT_EQ(qvShaderPendingCount(), 5);
    EXPECT_EQ(qvShaderFailedCount(), 1);
    ASSERT_EQ(qvShaderNextVariant(&next), 5);
    const QvShaderOptions base = Opts({{6, 1}});
    EXPECT_TRUE(qvShaderKeyEqual(qvShaderMakeKey(&next), qvShaderMakeKey(&base)));
    // Registering the failed key again finds it; it does not become pending.
    EXPECT_EQ(qvShaderRegisterKey(qvShaderPlainKey()), 5);
    EXPECT_EQ(qvShaderPendingCount(), 5);
    // New registrations keep the failed record.
    EXPECT_EQ(qvShaderRegisterOptions(P(Opts({{8, 1}}))), 5);
    EXPECT_EQ(qvShaderVariantAt(6)->kind, QV_VARIANT_FAILED);
    EXPECT_TRUE(qvShaderKeyEqual(qvShaderVariantAt(6)->key, qvShaderPlainKey()));
    EXPECT_EQ(qvShaderRegisterOptions(P(Opts({{9, 1}}))), 6);
    EXPECT_EQ(qvShaderRegisterOptions(P(Opts({{13, 1}}))), -1);  // 6 + 1 failed + 1 = full
    EXPECT_TRUE(CanaryIntact());
    // Programs given later (a precompiled pair) make it built after all.
    const QvShaderPrograms p = Arb(5, 6);
    const QvShaderOptions zero = Opts({});
    // The record is found by its key among the failed ones and joins the sorted built prefix, so
    // the failed count drops to 0.
    qvShaderAddProgram(&p, &zero);
    EXPECT_EQ(qvShaderFailedCount(), 0);
    ASSERT_NE(qvShaderFindVariant(qvShaderPlainKey()), nullptr);
    ExpectSortedPrefix();
}

}  // namespace
