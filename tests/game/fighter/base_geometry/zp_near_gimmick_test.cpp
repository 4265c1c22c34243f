// The character's gimmick near of a kind: the side search along its area
// row's hiding places from its own position (kind 2 the nearest).
#include <gtest/gtest.h>

#include "tests/game/fighter/zp/zp_fixture.h"
#include "tests/support/test_hide_place.h"

namespace {

using namespace ZpFixture;

class ZpNearGimmick : public ZpTest {};

TEST_F(ZpNearGimmick, TheSideSearchFromTheCharactersPosition) {
    // A row along x, each place facing +z: seen from one, a point at smaller
    // x lies on side 0, at larger x on side 1.
    TestHidePlace left(1, 1, 13, {-10.0f, 0, 0, 1.0f}, {-10.0f, 0, 10.0f, 1.0f});
    TestHidePlace middle(1, 2, 13, {0, 0, 0, 1.0f}, {0, 0, 10.0f, 1.0f});
    TestHidePlace right(1, 3, 13, {10.0f, 0, 0, 1.0f}, {10.0f, 0, 10.0f, 1.0f});
    TestHidePlace elsewhere(2, 2, 13, {4.0f, 0, 1.0f, 1.0f}, {4.0f, 0, 10.0f, 1.0f});
    LoggingZp* zp = Make({0, 0, 0, 0, 1, 0, 0});  // area 1
    struct Case {
        float x;
        int32_t kind;
        const CGimBase* found;
    };
    const Case cases[] = {
        {4.0f, 0, &right},   {4.0f, 1, &middle},   {4.0f, 2, &middle}, {-4.0f, 0, &middle},
        {-4.0f, 1, &left},   {14.0f, 0, nullptr},  {14.0f, 2, &right}, {-14.0f, 1, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.x << " kind " << c.kind);
        zp->SetLocalPosition({c.x, 0.0f, 1.0f, 1.0f});
        EXPECT_EQ(zp->FindNearGimmick(c.kind), c.found);
    }
}

TEST_F(ZpNearGimmick, NoneWithoutHidingPlacesInTheArea) {
    LoggingZp* zp = Make({0, 0, 0, 0, 3, 0, 0});  // area 3
    EXPECT_EQ(zp->FindNearGimmick(2), nullptr);
    TestHidePlace other(1, 1, 13, {1.0f, 0, 0, 1.0f}, {1.0f, 0, 10.0f, 1.0f});
    EXPECT_EQ(zp->FindNearGimmick(2), nullptr);
}

}  // namespace
