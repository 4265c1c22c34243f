// The game's virtual resource table: ids split into kind, class and number,
// the variant rule that sends kind-10 variant numbers to kind 20, and the
// entries the effects of the game data name.
#include <gtest/gtest.h>

#include "engine/effect_scene/virtual_resource_table.h"

namespace {

// Which row's list an entry lies in (-1: none).
int32_t RowKindOf(const VirtualResourceEntry* e) {
    const VirtualResourceTable& t = VirtualResourceTable_Get();
    for (int32_t r = 0; r < t.rowCount; ++r) {
        for (int32_t c = 0; c < VIRTUAL_RESOURCE_CLASSES; ++c) {
            const VirtualResourceEntry* list = t.rows[r].lists[c];
            if (e >= list && e < list + t.rows[r].lengths[c]) return t.rows[r].kind;
        }
    }
    return -1;
}

TEST(VirtualResourceTable, IdsResolveByKindClassAndNumberWithTheVariantRule) {
    struct Case {
        int32_t id, variant;
        bool found;
        int32_t rowKind, bank, item;
    };
    const Case cases[] = {
        {10010001, -1, true, 10, 161, 5},   // kind 10, texture list 1: the sample effect's list
        {10000001, -1, true, 10, 161, 63},  // kind 10, model 1
        {10010501, -1, true, 10, 107, 16},  // texture list 501 of kind 10
        {10010501, 0, true, 20, -1, -1},    // variant 0: 501 is looked up in kind 20
        {10000501, 0, true, 20, -1, -1},
        {10000501, -1, true, 10, -1, -1},
        {10000601, 100, true, 20, -1, -1},  // variant + 501
        {10000702, 1, true, 20, -1, -1},    // variant + 701
        {10000902, 1, true, 20, -1, -1},    // variant + 901
        {10000502, 0, true, 10, -1, -1},    // not a number of the variant
        {10020000, 5, true, 10, 161, 89},   // only models and lists of the variant move
        {20020000, -1, true, 20, 161, 89},
        {28000000, -1, true, 28, 475, 99},
        {50030001, -1, true, 50, 188, 10},
        {73010102, -1, true, 73, 0, 0},
        {99000001, -1, false, 0, 0, 0},     // no row of kind 99
        {10030000, -1, false, 0, 0, 0},     // kind 10 has no cameras
        {10005000, -1, false, 0, 0, 0},     // no such number
        {10040001, -1, false, 0, 0, 0},     // class 4
        {2147483647, 2147483000, false, 0, 0, 0},
    };
    const VirtualResourceTable& table = VirtualResourceTable_Get();
    for (const Case& c : cases) {
        const VirtualResourceEntry* e = VirtualResourceFind(table, VirtualResourceSplit(c.id, c.variant));
        ASSERT_EQ(e != nullptr, c.found) << c.id << " variant " << c.variant;
        if (e == nullptr) continue;
        EXPECT_EQ(RowKindOf(e), c.rowKind) << c.id << " variant " << c.variant;
        EXPECT_EQ(e->bank, c.bank) << c.id;
        EXPECT_EQ(e->item, c.item) << c.id;
    }
}

TEST(VirtualResourceTable, FifteenRowsWithTheirListLengths) {
    const int32_t shapes[15][5] = {
        {10, 80, 39, 1, 0}, {20, 87, 47, 1, 0}, {21, 1, 1, 0, 0},   {22, 1, 1, 0, 0},   {28, 19, 19, 0, 0},
        {29, 16, 16, 0, 0}, {30, 3, 3, 0, 0},   {50, 14, 14, 4, 9}, {60, 14, 14, 0, 0}, {61, 25, 25, 0, 0},
        {70, 0, 5, 0, 0},   {71, 0, 25, 0, 0},  {72, 0, 19, 0, 0},  {73, 0, 6, 0, 0},   {75, 0, 28, 0, 0},
    };
    const VirtualResourceTable& t = VirtualResourceTable_Get();
    ASSERT_EQ(t.rowCount, 15);
    for (int32_t r = 0; r < 15; ++r) {
        EXPECT_EQ(t.rows[r].kind, shapes[r][0]);
        for (int32_t c = 0; c < 4; ++c) {
            EXPECT_EQ(t.rows[r].lengths[c], shapes[r][c + 1]) << "kind " << shapes[r][0] << " class " << c;
            // Numbers are unique in a list, so the first match is the only one.
            for (int32_t i = 0; i < t.rows[r].lengths[c]; ++i) {
                for (int32_t j = i + 1; j < t.rows[r].lengths[c]; ++j) {
                    EXPECT_NE(t.rows[r].lists[c][i].number, t.rows[r].lists[c][j].number);
                }
            }
        }
    }
}

}  // namespace
