/*
 * Builds the whole table at compile time and looks ids up in it. The row shapes give the length of
 * each list; an entry starts with a default number and no bank, and a named entry of the same
 * kind, class and number then fills in the bank and item. The entries lie in one flat array that
 * the rows point into, so both builders must walk rows and classes in the same order. At run time
 * an id is split into its parts first, then found by a linear scan.
 */
#include "engine/effect_scene/virtual_resource_table.h"

#include <array>

namespace {

// Rows, with the lengths of their model, texture-list, motion and camera
// lists.
struct RowShape {
    int32_t kind;
    int32_t lengths[VIRTUAL_RESOURCE_CLASSES];
};

// A kind may stand in one row only, because the lookup stops at the first row of its kind.
constexpr RowShape kRowShapes[] = {
    {10, {80, 39, 1, 0}}, {20, {87, 47, 1, 0}}, {21, {1, 1, 0, 0}},   {22, {1, 1, 0, 0}},
    {28, {19, 19, 0, 0}}, {29, {16, 16, 0, 0}}, {30, {3, 3, 0, 0}},   {50, {14, 14, 4, 9}},
    {60, {14, 14, 0, 0}}, {61, {25, 25, 0, 0}}, {70, {0, 5, 0, 0}},   {71, {0, 25, 0, 0}},
    {72, {0, 19, 0, 0}},  {73, {0, 6, 0, 0}},   {75, {0, 28, 0, 0}},
};
constexpr int32_t kRowCount = int32_t(sizeof kRowShapes / sizeof kRowShapes[0]);

// Sizes the flat array, so a changed length above needs no second edit.
constexpr int32_t EntryTotal() {
    int32_t total = 0;
    for (const RowShape& r : kRowShapes) {
        for (int32_t n : r.lengths) total += n;
    }
    return total;
}

// The entries that name bank items: {kind, class, number, bank, item}.
struct NamedEntry {
    int32_t kind, cls, number, bank, item;
};
// A line takes effect only if DefaultNumber yields its number for that kind and class; any other
// number matches nothing and is dropped without an error.
constexpr NamedEntry kNamedEntries[] = {
    {10, VIRTUAL_CLASS_MODEL, 1, 161, 63},      // "common"
    {10, VIRTUAL_CLASS_MODEL, 2, 107, 0},       // the story characters' bodies: "ch2_zp01a"
    {10, VIRTUAL_CLASS_MODEL, 3, 112, 0},       // "ch2_zp02a"
    {10, VIRTUAL_CLASS_MODEL, 4, 118, 0},       // "ch2_zp03a"
    {10, VIRTUAL_CLASS_MODEL, 5, 124, 0},       // "ch2_zp04a"
    {10, VIRTUAL_CLASS_MODEL, 6, 129, 0},       // "ch2_zp05a"
    {10, VIRTUAL_CLASS_MODEL, 7, 135, 0},       // "ch2_zp06a"
    {10, VIRTUAL_CLASS_TEX_LIST, 1, 161, 5},    // the sample effect's texture list
    {10, VIRTUAL_CLASS_TEX_LIST, 501, 107, 16},  // "ch2_zp01a"
    {10, VIRTUAL_CLASS_MOTION, 0, 161, 89},
    {20, VIRTUAL_CLASS_MOTION, 0, 161, 89},
    {28, VIRTUAL_CLASS_MODEL, 0, 475, 99},   // "stage_souko"
    // The stages' background models the mission events draw (the models
    // of the stage banks' part-list objects).
    {28, VIRTUAL_CLASS_MODEL, 1, 475, 102},  // the warehouse
    {28, VIRTUAL_CLASS_MODEL, 2, 475, 103},
    {28, VIRTUAL_CLASS_MODEL, 3, 475, 111},
    {28, VIRTUAL_CLASS_MODEL, 4, 475, 115},
    {28, VIRTUAL_CLASS_MODEL, 5, 475, 114},
    {28, VIRTUAL_CLASS_MODEL, 6, 470, 81},   // Hong Kong
    {28, VIRTUAL_CLASS_MODEL, 7, 470, 85},
    {28, VIRTUAL_CLASS_MODEL, 8, 470, 165},
    {28, VIRTUAL_CLASS_MODEL, 9, 470, 167},
    {28, VIRTUAL_CLASS_MODEL, 10, 464, 105},  // the boss's hall
    {28, VIRTUAL_CLASS_MODEL, 11, 464, 107},
    {28, VIRTUAL_CLASS_MODEL, 12, 464, 111},
    {28, VIRTUAL_CLASS_MODEL, 13, 464, 6},
    {28, VIRTUAL_CLASS_MODEL, 14, 464, 9},
    {28, VIRTUAL_CLASS_MODEL, 15, 464, 112},
    {28, VIRTUAL_CLASS_MODEL, 16, 477, 73},   // the subway
    {28, VIRTUAL_CLASS_MODEL, 17, 477, 75},
    {28, VIRTUAL_CLASS_MODEL, 18, 477, 74},
    {29, VIRTUAL_CLASS_MODEL, 0, 467, 5},     // the desert
    {29, VIRTUAL_CLASS_MODEL, 1, 467, 13},
    {29, VIRTUAL_CLASS_MODEL, 2, 467, 22},
    {29, VIRTUAL_CLASS_MODEL, 3, 467, 21},
    {29, VIRTUAL_CLASS_MODEL, 4, 472, 40},    // Japan
    {29, VIRTUAL_CLASS_MODEL, 5, 472, 48},
    {29, VIRTUAL_CLASS_MODEL, 6, 472, 49},
    {29, VIRTUAL_CLASS_MODEL, 7, 472, 50},
    {29, VIRTUAL_CLASS_MODEL, 8, 469, 33},    // the factory
    {29, VIRTUAL_CLASS_MODEL, 9, 469, 38},
    {29, VIRTUAL_CLASS_MODEL, 10, 469, 39},
    {29, VIRTUAL_CLASS_MODEL, 11, 469, 36},
    {29, VIRTUAL_CLASS_MODEL, 12, 469, 34},
    {29, VIRTUAL_CLASS_MODEL, 13, 469, 40},
    {29, VIRTUAL_CLASS_MODEL, 14, 469, 35},
    {30, VIRTUAL_CLASS_MODEL, 0, 474, 6},     // the ship
    {30, VIRTUAL_CLASS_MODEL, 1, 474, 54},
    {30, VIRTUAL_CLASS_MODEL, 2, 474, 96},
    {50, VIRTUAL_CLASS_MODEL, 0, 188, 11},   // "event00": the win event's stand-in of the winner
    {50, VIRTUAL_CLASS_CAMERA, 1, 188, 10},  // "event00"
    {73, VIRTUAL_CLASS_TEX_LIST, 102, 0, 0},  // "DDM_boss"
};

// Numbers of the unnamed entries: the character rows (kinds 10 and 20) end
// their model and texture lists with the variant numbers; the texture-bank
// rows (kinds 70 and up) count from 100; the others count from 0.
constexpr int32_t kVariantNumbers[] = {501, 502, 601, 602, 701, 702, 901, 902};
constexpr int32_t kVariantCount = int32_t(sizeof kVariantNumbers / sizeof kVariantNumbers[0]);

// For example, the texture list of kind 10 has 39 entries: indexes 0 to 30 are their own numbers,
// 31 gives 501 and 38 gives 902. In kind 73, index 2 gives 102.
constexpr int32_t DefaultNumber(int32_t kind, int32_t cls, int32_t index, int32_t length) {
    if ((kind == 10 || kind == 20) && cls <= VIRTUAL_CLASS_TEX_LIST && index >= length - kVariantCount) {
        return kVariantNumbers[index - (length - kVariantCount)];
    }
    return kind >= 70 ? 100 + index : index;
}

constexpr std::array<VirtualResourceEntry, EntryTotal()> BuildEntries() {
    std::array<VirtualResourceEntry, EntryTotal()> entries{};
    int32_t at = 0;
    for (const RowShape& r : kRowShapes) {
        for (int32_t cls = 0; cls < VIRTUAL_RESOURCE_CLASSES; ++cls) {
            for (int32_t i = 0; i < r.lengths[cls]; ++i) {
                VirtualResourceEntry e{DefaultNumber(r.kind, cls, i, r.lengths[cls]), -1, -1};
                for (const NamedEntry& n : kNamedEntries) {
                    // The scan runs on after a match, so of two lines for the same entry the later
                    // one wins.
                    if (n.kind == r.kind && n.cls == cls && n.number == e.number) e = {n.number, n.bank, n.item};
                }
                entries[size_t(at++)] = e;
            }
        }
    }
    return entries;
}

// Must keep static storage, because kRows holds pointers into it.
constexpr std::array<VirtualResourceEntry, EntryTotal()> kEntries = BuildEntries();

constexpr std::array<VirtualResourceRow, kRowCount> BuildRows() {
    std::array<VirtualResourceRow, kRowCount> rows{};
    int32_t at = 0;
    for (int32_t r = 0; r < kRowCount; ++r) {
        rows[size_t(r)].kind = kRowShapes[r].kind;
        for (int32_t cls = 0; cls < VIRTUAL_RESOURCE_CLASSES; ++cls) {
            // The lists of the first row start at 0, 80, 119 and 120, and the second row starts at
            // 120 as well, since the camera list before it is empty. An empty list still gets a
            // pointer, in the last row one past the array's end, so the length must be checked
            // before reading.
            rows[size_t(r)].lists[cls] = kEntries.data() + at;
            rows[size_t(r)].lengths[cls] = kRowShapes[r].lengths[cls];
            at += kRowShapes[r].lengths[cls];
        }
    }
    return rows;
}

constexpr std::array<VirtualResourceRow, kRowCount> kRows = BuildRows();
constexpr VirtualResourceTable kTable = {kRows.data(), kRowCount};

}  // namespace

const VirtualResourceTable& VirtualResourceTable_Get() { return kTable; }

// Id 10010501 splits into kind 10, class 1, number 501; with variant 0 it becomes kind 20, class
// and number unchanged. A negative id gives parts of zero or below, and the table has no such
// kind.
VirtualResourceId VirtualResourceSplit(int32_t id, int32_t variant) {
    VirtualResourceId v{id / 1000000, (id % 1000000) / 10000, id % 10000};
    if (variant >= 0 && v.kind == 10) {
        for (int32_t base : {501, 601, 701, 901}) {
            // The sum is taken in 64 bits so that a very large variant cannot overflow.
            if (v.number == int64_t(variant) + base) v.kind = 20;
        }
    }
    return v;
}

const VirtualResourceEntry* VirtualResourceFind(const VirtualResourceTable& table, const VirtualResourceId& id) {
    // A split id can carry a class up to 99 or a negative one, so this test must come before the
    // class indexes the lists.
    if (id.cls < 0 || id.cls >= VIRTUAL_RESOURCE_CLASSES) return nullptr;
    for (int32_t r = 0; r < table.rowCount; ++r) {
        const VirtualResourceRow& row = table.rows[r];
        if (row.kind != id.kind) continue;
        for (int32_t i = 0; i < row.lengths[id.cls]; ++i) {
            // An entry without a bank is returned like any other, so the caller has to test its
            // bank.
            if (row.lists[id.cls][i].number == id.number) return &row.lists[id.cls][i];
        }
        return nullptr;  // the first row of the kind only
    }
    return nullptr;
}
