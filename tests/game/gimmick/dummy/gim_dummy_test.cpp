// The dummy hiding place from its records: the hide point by area, the type
// by its drum word, its own break, and refused records.
#include "game/gimmick/base/gim_placement.h"
#include "game/gimmick/dummy/gim_dummy.h"
#include "tests/game/stage/entity/placement_fixture.h"
#include "tests/support/debug_capture.h"
#include "tools/formats/gimmick_records.h"

namespace {

// Every entity stands at the same point, (40, 2, -30), and its hide record shares its area, so the
// differences between tests come from the area and the dummy's own record.
GimEntityDesc DummyEntity(int32_t area, const GimDummyDesc& d) {
    GimEntityDesc e;
    e.className = "CGimDummy";
    e.placement.pos[0] = 40.0f;
    e.placement.pos[1] = 2.0f;
    e.placement.pos[2] = -30.0f;
    e.placement.area = area;
    e.hasHide = true;
    e.hide.area = area;
    e.hide.sequence = 1;
    e.parameter = GimWriteDummyParam(d);
    return e;
}

using DummyTest = PlacementTest;

TEST_F(DummyTest, HidePointByAreaAndTypeByTheDrumWord) {
    struct Case {
        int32_t area;
        int32_t drum;
        float hideZ;
        int32_t type;
    } cases[] = {{1, 0, -40.0f, GIM_TYPE_ROCK_WALL}, {2, 1, -20.0f, GIM_TYPE_DRUM}, {3, 0, -30.0f, GIM_TYPE_ROCK_WALL}};
    // The hide point moves along z from the base at -30 by area: area 1 gives -40, area 2 gives
    // -20, and area 3 leaves it on the base.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.area);
        GimDummyDesc d;
        d.drum = c.drum;
        d.variant = 7;  // outside 0..2: the first shape
        TEntityLoader* loader = LoadBytes(GimWritePlacementFile({DummyEntity(c.area, d)}));
        auto* dummy = dynamic_cast<CGimDummy*>(GimMgrGetAt(0));
        ASSERT_NE(dummy, nullptr);
        EXPECT_EQ(dummy->GetType(), c.type);
        EXPECT_EQ(dummy->GetBasePos()->z, -30.0f);
        EXPECT_EQ(dummy->GetHidePos()->x, 40.0f);
        EXPECT_EQ(dummy->GetHidePos()->z, c.hideZ);
        // Four bytes into the anchor is its second float, the y of 2 given in the placement.
        EXPECT_EQ(GimRecordFloat(dummy->GetPlacement(), GIM_PLACEMENT_ANCHOR + 4), 2.0f);
        EXPECT_EQ(dummy->GetHideType(), 0);
        EXPECT_EQ(dummy->GetBankNo(), GIM_DUMMY_BANK);
        EXPECT_EQ(dummy->GetHp(), 0);
        EXPECT_EQ(dummy->GetLife(), 1);
        EXPECT_EQ(dummy->GetVariant(), 0);
        // Deleting the loader clears its dummy away, so that the next case finds its own at index
        // 0.
        delete loader;
    }
}

// Its own break: inactive, out of the area searches, the manager's flag
// raised, its break request untouched.
TEST_F(DummyTest, ItsOwnBreak) {
    TEntityLoader* loader = LoadBytes(GimWritePlacementFile({DummyEntity(1, GimDummyDesc{})}));
    CGimBase* dummy = GimMgrGetAt(0);
    ASSERT_TRUE(dummy->IsActive());
    // The flag is cleared after loading, so that a value of 1 below can only come from the break
    // request.
    GimMgrClearBreakFlag();
    dummy->RequestBreak();
    EXPECT_FALSE(dummy->IsActive());
    EXPECT_EQ(GimMgrGetBreakFlag(), 1);
    EXPECT_EQ(dummy->IsBreakRequested(), 0);
    EXPECT_EQ(dummy->GetHitColl(), nullptr);
    EXPECT_EQ(dummy->GetWallColl(), nullptr);
    delete loader;
}

TEST_F(DummyTest, MissingRecordsAreRefused) {
    GimEntityDesc e = DummyEntity(1, GimDummyDesc{});
    // Only the parameter is emptied; the hide record stays, so one missing record is enough for a
    // refusal.
    e.parameter.clear();
    // The capture has to exist before the load, which is when the message is written.
    DebugCapture capture;
    TEntityLoader* loader = LoadBytes(GimWritePlacementFile({e}));
    EXPECT_TRUE(capture.Contains("CGimDummy: entity without its records"));
    // The refused dummy still takes its place in the manager's list, but inactive and without a
    // hide point.
    EXPECT_FALSE(GimMgrGetAt(0)->IsActive());
    EXPECT_EQ(GimMgrGetAt(0)->GetHidePos(), nullptr);
    delete loader;
}

}  // namespace
