// The rock wall from its records and by the manager: the variant table,
// the damage its pieces pass on and the model swap at a third of its life.
#include "game/gimmick/base/gim_placement.h"
#include "game/gimmick/rock_wall/gim_rock_wall.h"
#include "tests/game/stage/entity/placement_fixture.h"
#include "tests/support/debug_capture.h"
#include "tools/formats/gimmick_records.h"

namespace {

// Loads walls through a written placement file and checks what the variant number sets up and how
// the life falls under damage passed on by pieces. WallEntity builds the common record, with area
// 1, a hide record and the given life and variant; the tests write it to a file, load it and take
// the wall from the manager's index 0. Each loader is deleted before the next load, so that index
// 0 is again the wall of the current case.
GimEntityDesc WallEntity(int32_t life, int32_t variant) {
    GimEntityDesc e;
    e.className = "CGimRockWall";
    e.placement.pos[0] = 10.0f;
    e.placement.pos[1] = 4.0f;
    e.placement.anchor[1] = -1.0f;
    e.placement.area = 1;
    e.hasHide = true;
    e.hide.area = 1;
    e.parameter = GimWriteRockWallParam(life, variant);
    return e;
}

using RockWallTest = PlacementTest;

// Variants 9 and -2 have no row of their own and must come out exactly like variant 0, so a number
// out of range is harmless to load. Where -1 is expected for the anchor's y, it equals the value
// WallEntity placed; the other variants must replace it in the wall's record.
TEST_F(RockWallTest, TheVariantTable) {
    struct Case {
        int32_t variant;
        int32_t bank, pieces;
        float anchorY;
        bool damageable;
        int32_t aliveWord;
    } cases[] = {
        {0, 475, 64, -1.0f, true, 1},  {1, 477, 20, 24.0f, true, 1}, {3, 197, 64, -1.0f, true, 1},
        {4, 464, 1, 9.0f, false, 1},   {5, 464, 3, 9.0f, true, 1},   {6, 464, 30, 4.0f, true, 0},
        {9, 475, 64, -1.0f, true, 1},  {-2, 475, 64, -1.0f, true, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.variant);
        TEntityLoader* loader = LoadBytes(GimWritePlacementFile({WallEntity(9, c.variant)}));
        auto* wall = dynamic_cast<CGimRockWall*>(GimMgrGetAt(0));
        ASSERT_NE(wall, nullptr);
        EXPECT_EQ(wall->GetType(), GIM_TYPE_ROCK_WALL);
        EXPECT_EQ(wall->GetHideType(), 0);
        EXPECT_EQ(wall->GetBankNo(), c.bank);
        EXPECT_EQ(wall->GetPieceCount(), c.pieces);
        EXPECT_EQ(GimRecordFloat(wall->GetPlacement(), GIM_PLACEMENT_ANCHOR + 4), c.anchorY);
        EXPECT_EQ(wall->IsDamageable(), c.damageable);
        EXPECT_EQ(GimRecordWord(wall->GetPlacement(), GIM_PLACEMENT_ALIVE), c.aliveWord);
        EXPECT_EQ(wall->GetHp(), 9);
        EXPECT_EQ(wall->GetMaxHp(), 9);
        EXPECT_FLOAT_EQ(wall->GetRadius(), 16.0f);
        delete loader;
    }
}

// Maximum 9: the damaged model comes on the hit from 4 or more to 3 or
// less (t = 3.5), once; variant 4 takes its piece's damage although it is
// not damageable; at 0 the wall is no longer alive.
TEST_F(RockWallTest, PieceDamageAndTheModelSwap) {
    // For variant 0, 9 - 5 = 4 keeps the model, the next point makes 3 and swaps it, and at 2 it
    // stays swapped. A single hit may jump past the threshold (9 - 6 = 3) or below zero (3 - 9 =
    // -6). Variants 4 and 6 reach 0 and 3 without any swap.
    struct Case {
        int32_t variant;
        std::vector<int32_t> hits;
        std::vector<int32_t> lives;
        std::vector<int32_t> swapped;
    } cases[] = {
        {0, {5, 1, 1}, {4, 3, 2}, {0, 1, 1}},
        {0, {6, 9}, {3, -6}, {1, 1}},
        {4, {2, 7}, {7, 0}, {0, 0}},
        {6, {6}, {3}, {0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.variant);
        TEntityLoader* loader = LoadBytes(GimWritePlacementFile({WallEntity(9, c.variant)}));
        auto* wall = dynamic_cast<CGimRockWall*>(GimMgrGetAt(0));
        for (size_t i = 0; i < c.hits.size(); ++i) {
            // Shooter 0 brings no own-area limit into play, so the life may fall to 0 and below.
            wall->DamageFromPiece(c.hits[i], 0);
            EXPECT_EQ(wall->GetHp(), c.lives[i]) << i;
            EXPECT_EQ(wall->IsModelSwapped(), c.swapped[i]) << i;
        }
        EXPECT_EQ(wall->IsAlive(), wall->GetHp() > 0);
        // One more hit after the listed ones: a life already at 0 or -6 must stay as it is, while
        // walls still alive are not checked any further.
        wall->DamageFromPiece(5, 0);
        if (c.lives.back() <= 0) {
            EXPECT_EQ(wall->GetHp(), c.lives.back()) << "nothing below 0";
        }
        delete loader;
    }
}

TEST_F(RockWallTest, MissingRecordsAreRefused) {
    GimEntityDesc e = WallEntity(9, 0);
    e.parameter.clear();
    // The capture has to exist before the load, since the message is reported while the file is
    // being loaded.
    DebugCapture capture;
    TEntityLoader* loader = LoadBytes(GimWritePlacementFile({e}));
    EXPECT_TRUE(capture.Contains("CGimRockWall: entity without its records"));
    // The refused wall is still registered at index 0, only inactive, so code walking the manager
    // has to check IsActive.
    EXPECT_FALSE(GimMgrGetAt(0)->IsActive());
    delete loader;
}

}  // namespace
