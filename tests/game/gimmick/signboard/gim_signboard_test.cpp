// The signboard over the sample Hong Kong bank: its hiding points by area,
// its parts by variant (registered, inactive, its children), its hit
// points the record's whatever the parts suffer, and the refusals of an
// entity without its records and of a part index past its class's tables.
#include <gtest/gtest.h>

#include <typeinfo>

#include "game/gimmick/sign_part/gim_sign_part0.h"
#include "game/gimmick/sign_part/gim_sign_part1.h"
#include "game/gimmick/sign_part/gim_sign_part2.h"
#include "game/gimmick/sign_part/gim_sign_part3.h"
#include "game/gimmick/sign_part/gim_sign_part4.h"
#include "tests/game/gimmick/sign_part/sign_fixture.h"

namespace {

using SignboardTest = SignTest;

// Places signboards through the fixture and reads back what they built: points, parts, hit points
// and refusals. Parts are reached through their board's slots, while this helper looks them up by
// address in the manager's list, so a part can be shown to be registered and yet inactive. Most
// checks need the frames run by the placing helpers, because parts take their state after
// construction. The last test builds parts directly on a board, to give them indices a board would
// not use.
bool Registered(const CGimBase* g) {
    for (int32_t i = 0, n = GimMgrGetCount(); i < n; ++i)
        if (GimMgrGetAt(i) == g) return true;
    return false;
}

TEST_F(SignboardTest, HidingPointsBesideItByArea) {
    struct Case {
        int32_t area;
        float hideDx;
    };
    // Area 1 puts the board at x = 170 and its hiding point at 160, area 2 at 220 and 230, area 3
    // at 270 with no shift. These whole numbers are exact as floats, so plain equality holds.
    for (const Case& c : {Case{1, -10.0f}, Case{2, 10.0f}, Case{3, 0.0f}}) {
        SCOPED_TRACE(c.area);
        const QvVector4 at = {120.0f + 50.0f * float(c.area), 3.0f, 60.0f, 1.0f};
        CGimSignboard* board = Board(5, 4, c.area, at);
        ASSERT_NE(board, nullptr);
        EXPECT_EQ(board->GetType(), GIM_TYPE_SIGNBOARD);
        EXPECT_EQ(board->GetHideType(), 0);
        const QvVector4* hide = board->GetHidePos();
        const QvVector4* base = board->GetBasePos();
        ASSERT_NE(hide, nullptr);
        ASSERT_NE(base, nullptr);
        EXPECT_EQ(hide->x, at.x + c.hideDx);
        EXPECT_EQ(hide->y, at.y);
        EXPECT_EQ(hide->z, at.z);
        EXPECT_EQ(base->x, at.x);
        EXPECT_EQ(base->y, at.y + 5.0f);
        EXPECT_EQ(board->GetMatrix()->m[12], 0.0f) << "its own matrix stays the identity";
        EXPECT_EQ(board->GetSignMatrix().m[12], at.x);
    }
}

TEST_F(SignboardTest, PartsByVariant) {
    struct Case {
        int32_t variant;
        int32_t parts;
        const std::type_info* type;
    };
    // Variants 5 and -1 lie on either side of the valid range: the board is still made and ready,
    // but has no parts. Their null type is not dereferenced, since the loop skips empty slots
    // first.
    const Case cases[] = {{0, 1, &typeid(CGimSignPart0)}, {1, 1, &typeid(CGimSignPart1)},
                          {2, 3, &typeid(CGimSignPart2)}, {3, 3, &typeid(CGimSignPart3)},
                          {4, 6, &typeid(CGimSignPart4)}, {5, 0, nullptr},
                          {-1, 0, nullptr}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.variant);
        CGimSignboard* board = Board(c.variant, 7);
        ASSERT_NE(board, nullptr);
        EXPECT_EQ(board->IsReady(), 1);
        for (int32_t i = 0; i < GIM_SIGNBOARD_MAX_PARTS; ++i) {
            CGimSignPart* part = board->GetPart(i);
            // This checks both directions: the first slots must be filled without gaps and the
            // remaining ones must be null.
            ASSERT_EQ(part != nullptr, i < c.parts) << "part " << i;
            if (part == nullptr) continue;
            // typeid on the dereferenced pointer gives the dynamic type, so a class derived from
            // the expected one would fail too.
            EXPECT_EQ(typeid(*part), *c.type);
            EXPECT_EQ(part->GetType(), GIM_TYPE_SIGN_PART);
            EXPECT_EQ(part->GetParent(), board);
            EXPECT_TRUE(Registered(part));
            EXPECT_FALSE(part->IsActive()) << "in no area list";
            EXPECT_EQ(part->GetAreaNo(), 1);
            EXPECT_EQ(part->GetBlastDamage(), 30);
            EXPECT_EQ(part->GetHp(), 7);
            EXPECT_EQ(part->GetMainState(), 1);
        }
    }
}

TEST_F(SignboardTest, ItsHitPointsAreTheRecordsWhateverThePartsSuffer) {
    CGimSignboard* board = Board(2, 9);
    ASSERT_NE(board, nullptr);
    // Part 1 goes from 9 to 5 and stays up; part 2 loses all 9 below and drops. Neither loss may
    // reach the board or part 0.
    Hit(board->GetPart(1), 4.0f);
    EXPECT_EQ(board->GetPart(1)->GetHp(), 5);
    Hit(board->GetPart(2), 9.0f);
    EXPECT_EQ(board->GetPart(2)->IsDropped(), 1);
    EXPECT_EQ(board->GetHp(), 9);
    EXPECT_EQ(board->GetMaxHp(), 9);
    EXPECT_EQ(board->GetPart(0)->GetHp(), 9);
}

TEST_F(SignboardTest, AnEntityWithoutItsRecordsOrAPartPastItsTablesIsRefused) {
    GimEntityDesc e = Entity("CGimSignboard", {}, true);  // no parameter record
    e.parameter.clear();
    CGimSignboard* bare = PlaceOne<CGimSignboard>(e, 3);
    ASSERT_NE(bare, nullptr);
    EXPECT_EQ(bare->GetVariant(), -1);
    EXPECT_EQ(bare->GetPart(0), nullptr);
    EXPECT_EQ(bare->GetHp(), 0);
    EXPECT_EQ(bare->GetHidePos(), nullptr);

    CGimSignboard* board = Board(0, 3);
    ASSERT_NE(board, nullptr);
    struct Case {
        int32_t signClass, index;
    };
    // Indices 1, 3 and 6 are the first ones past the tables of classes 0, 2 and 4, which hold 1, 3
    // and 6 parts. Index -1 tests the lower bound and 7 lies well past the three parts of class 3.
    for (const Case& c : {Case{0, 1}, Case{1, -1}, Case{2, 3}, Case{3, 7}, Case{4, 6}}) {
        SCOPED_TRACE(c.signClass);
        CGimSignPart* part = nullptr;
        switch (c.signClass) {
        case 0: part = new CGimSignPart0(board, c.index); break;
        case 1: part = new CGimSignPart1(board, c.index); break;
        case 2: part = new CGimSignPart2(board, c.index); break;
        case 3: part = new CGimSignPart3(board, c.index); break;
        default: part = new CGimSignPart4(board, c.index); break;
        }
        Frames(2);
        EXPECT_TRUE(part->IsRefused());
        // A refused part stays in state 0 even after frames have run, where an accepted one has
        // reached 1.
        EXPECT_EQ(part->GetMainState(), 0);
        EXPECT_EQ(part->GetDrawObject(), nullptr);
        EXPECT_EQ(part->GetHitColl(), nullptr);
        EXPECT_EQ(part->GetLightCode(), CGimSignPart::kLightDark);
    }
}

}  // namespace
