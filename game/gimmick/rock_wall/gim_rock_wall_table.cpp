// The rock wall's variant and piece tables.
#include "game/gimmick/rock_wall/gim_rock_wall_table.h"

#include <array>
#include <vector>

namespace {

// Holds the fixed data of the eight rock walls and expands their short piece layouts into full row
// tables. The tables are built together on the first request, and callers get pointers into them
// that stay valid while the program runs. Both constant arrays are indexed by the variant number,
// so a variant's entry must sit at the same place in each.
constexpr int32_t kBossBank = 464;

// A row count may not exceed GIM_ROCK_MAX_PIECES, where GimRockPieceCount stops counting.
const GimRockVariant kVariants[GIM_ROCK_VARIANTS] = {
    {GIM_ROCK_SOUKO_BANK, 64, 0.0f, false, true, false, 23, 24, 379, -1, 368, -1, -1, true},
    {477, 20, 20.0f, true, true, false, 43, 65, 273, -1, 238, -1, -1, true},
    {kBossBank, 20, 20.0f, true, true, false, 100, 101, 405, -1, 405, -1, -1, true},
    {GIM_ROCK_TUTORIAL_BANK, 64, 0.0f, false, true, false, 11, 12, -1, 260, 261, -1, 78, true},
    {kBossBank, 1, 5.0f, true, false, false, 97, -1, -1, -1, -1, 384, -1, false},
    {kBossBank, 3, 5.0f, true, true, false, 106, 107, -1, -1, -1, -1, -1, false},
    {kBossBank, 30, 0.0f, true, true, true, 102, -1, -1, -1, -1, -1, -1, false},
    {kBossBank, 30, 0.0f, true, true, true, 104, -1, -1, -1, -1, -1, -1, false},
};

// How a variant's pieces are laid out in its bank: the debris object and
// motion they share and the first of their consecutive collider items;
// the piece of row i is node i + 1 of the wall model.
struct PieceLayout {
    int32_t debrisObject, debrisMotion, firstCollider, yawOffset;
};
const PieceLayout kLayouts[GIM_ROCK_VARIANTS] = {
    {GIM_ROCK_SOUKO_DEBRIS, GIM_ROCK_SOUKO_DEBRIS_MOTION, GIM_ROCK_SOUKO_FIRST_COLLIDER, 0},
    {66, 67, 280, -8192},
    {108, 109, 410, 0},
    {13, 14, 270, 49152},
    {98, 99, 385, 0},
    {110, 111, 390, 0},
    {112, 113, 440, 0},
    {114, 115, 470, 0},
};

// Variant 1 gives 20 rows with colliders 280 to 299 and nodes 1 to 20, all sharing debris object
// 66 and motion 67.
std::vector<GimRockPieceRow> MakeTable(int32_t variant) {
    const PieceLayout& l = kLayouts[variant];
    std::vector<GimRockPieceRow> rows;
    for (int32_t i = 0; i < kVariants[variant].rows; ++i)
        rows.push_back({0, l.debrisObject, l.debrisMotion, l.firstCollider + i, i + 1, l.yawOffset});
    // The end row: debris object -1 stops the count, and collider 0 would leave a piece made from
    // it without colliders.
    rows.push_back({0, -1, -1, 0, -1, 0});
    return rows;
}

}  // namespace

const GimRockVariant& GimRockVariantOf(int32_t variant) {
    return kVariants[variant >= 0 && variant < GIM_ROCK_VARIANTS ? variant : 0];
}

const GimRockPieceRow* GimRockPieceTable(int32_t variant) {
    static const std::array<std::vector<GimRockPieceRow>, GIM_ROCK_VARIANTS> tables = [] {
        std::array<std::vector<GimRockPieceRow>, GIM_ROCK_VARIANTS> t;
        for (int32_t v = 0; v < GIM_ROCK_VARIANTS; ++v) t[size_t(v)] = MakeTable(v);
        return t;
    }();
    return tables[size_t(variant >= 0 && variant < GIM_ROCK_VARIANTS ? variant : 0)].data();
}

// The limit is tested before the row is read, so a table is not read past its 64th row.
int32_t GimRockPieceCount(const GimRockPieceRow* table) {
    int32_t n = 0;
    while (n < GIM_ROCK_MAX_PIECES && table[n].debrisObject != -1) ++n;
    return n;
}
