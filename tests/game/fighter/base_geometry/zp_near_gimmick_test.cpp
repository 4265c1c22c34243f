// The character's nearest gimmick of a kind: among the active gimmicks of
// its own area row only, whatever nearer gimmicks of other kinds there are.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "tests/game/fighter/zp/zp_fixture.h"
#include "tests/support/test_hide_place.h"

namespace {

using namespace ZpFixture;

class ZpNearGimmick : public ZpTest {
protected:
    void TearDown() override {
        m_places.clear();
        ZpTest::TearDown();
    }
    // A gimmick of the type in the area whose base position lies x along
    // the x axis.
    TestHidePlace* Place(int32_t area, int32_t type, float x) {
        const QvVector4 at{x, 0, 0, 1.0f};
        m_places.push_back(std::make_unique<TestHidePlace>(area, int32_t(m_places.size()) + 1, 0, at, at));
        m_places.back()->SetType(type);
        return m_places.back().get();
    }
    std::vector<std::unique_ptr<TestHidePlace>> m_places;
};

TEST_F(ZpNearGimmick, TheNearestOfTheKindInTheOwnArea) {
    LoggingZp* zp = Make({0, 0, 0, 0, 1, 0, 0});  // area 1, at the origin
    TestHidePlace* plain = Place(1, 0, 10.0f);
    TestHidePlace* farDrum = Place(1, 2, 80.0f);
    TestHidePlace* drum = Place(1, 2, 50.0f);
    Place(2, 2, 5.0f);                          // another area's
    Place(1, 2, 20.0f)->SetActive(0);           // not active
    TestHidePlace* wall = Place(1, 1, -30.0f);  // behind the character
    EXPECT_EQ(zp->FindNearGimmick(2), drum) << "a nearer one of another kind hides nothing";
    EXPECT_EQ(zp->FindNearGimmick(0), plain);
    EXPECT_EQ(zp->FindNearGimmick(1), wall);
    EXPECT_EQ(zp->FindNearGimmick(7), nullptr);
    zp->SetLocalPosition({90.0f, 0, 0, 1.0f});
    EXPECT_EQ(zp->FindNearGimmick(2), farDrum) << "from the character's position";
}

TEST_F(ZpNearGimmick, NoneWithoutGimmicksOfTheArea) {
    LoggingZp* zp = Make({0, 0, 0, 0, 3, 0, 0});  // area 3
    EXPECT_EQ(zp->FindNearGimmick(0), nullptr);
    Place(1, 0, 1.0f);
    EXPECT_EQ(zp->FindNearGimmick(0), nullptr);
}

}  // namespace
