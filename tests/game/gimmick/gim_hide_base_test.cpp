// Hiding places: the chain walks of an area, the hide-type sets, the yaw
// difference and the direction to a neighbour.
#include <cstring>
#include <algorithm>

#include "game/gimmick/hide/gim_hide_base.h"
#include "tests/game/gimmick/gimmick_fixture.h"

namespace {

// A code-created hiding place with its own hide record.
class TestHide : public CGimHideBase {
public:
    // OwnHideRecord comes first because the words and points below are written into m_hideRec. The
    // hide point lies 10 units towards -z from the base point, which the yaw test relies on.
    TestHide(MlTask* parent, int32_t area, int32_t seq, int32_t active, float x) : CGimHideBase(parent) {
        OwnHideRecord();
        Word(GIM_HIDE_AREA, area);
        Word(GIM_HIDE_SEQUENCE, seq);
        SetActive(active);
        m_pos = {x, 0.0f, 0.0f, 1.0f};
        SetPoint(GIM_HIDE_BASE_POINT, {x, 0.0f, 0.0f, 1.0f});
        SetPoint(GIM_HIDE_HIDE_POINT, {x, 0.0f, -10.0f, 1.0f});
    }
    void SetPoint(uint32_t offset, const QvVector4& p) { std::memcpy(m_hideRec + offset, &p, sizeof p); }

private:
    void Word(uint32_t offset, int32_t v) { std::memcpy(m_hideRec + offset, &v, sizeof v); }
};

class GimHideTest : public GimmickMgrTest {
protected:
    // An x of 0 means the default of 100 units per sequence number, so sequence 3 stands at 300.
    TestHide* Hide(int32_t seq, int32_t active = 1, float x = 0.0f, int32_t area = 1) {
        x = x == 0.0f ? float(seq) * 100.0f : x;
        auto* h = new TestHide(m_root, area, seq, active, x);
        CGimmickMgr::Register(h);
        // Activity changed after registration stays listed.
        if (active == 0) GimMgrGet()->GetList(area).Append(h);
        return h;
    }
};

// Places are created as 3, 4, 5, 1, so list order differs from sequence order and the walks must
// go by number. 4 is inactive and 2 is absent: from 3 the next is 5 and the previous is 1.
TEST_F(GimHideTest, ChainWalks) {
    TestHide* h3 = Hide(3);
    TestHide* h4 = Hide(4, 0);
    TestHide* h5 = Hide(5);
    TestHide* h1 = Hide(1);
    // An inactive successor is passed through its own walk.
    EXPECT_EQ(h3->GetNextHide(0), h5);
    EXPECT_EQ(h5->GetPrevHide(0), h3);
    // A gap: the nearest active sequence number; none past the end.
    EXPECT_EQ(h1->GetNextHide(0), h3);
    EXPECT_EQ(h3->GetPrevHide(0), h1);
    EXPECT_EQ(h5->GetNextHide(0), nullptr);
    EXPECT_EQ(h1->GetPrevHide(0), nullptr);
    EXPECT_EQ(h4->GetHideSeq(), 4);
}

// An argument of 1 makes the walk pass over a neighbour that stands too close: from 1 at x 100,
// place 2 at 110 is skipped for 3 at 300. With 0, place 2 is the answer.
TEST_F(GimHideTest, SkipNearPassesACloseNeighbour) {
    TestHide* h1 = Hide(1, 1, 100.0f);
    TestHide* h2 = Hide(2, 1, 110.0f);  // 10 units away
    TestHide* h3 = Hide(3, 1, 300.0f);
    EXPECT_EQ(h1->GetNextHide(1), h3);
    EXPECT_EQ(h1->GetNextHide(0), h2);
    EXPECT_EQ(h3->GetPrevHide(1), h2);  // 2 stands far from 3
    EXPECT_EQ(h2->GetPrevHide(1), nullptr);  // 1 is close: its own predecessor, none
}

TEST_F(GimHideTest, InactiveFartherPlaceDoesNotHideTheActiveOneInEitherOrder) {
    for (bool inactiveFirst : {true, false}) {
        SCOPED_TRACE(inactiveFirst ? "inactive listed first" : "active listed first");
        // Starts each round with an empty manager, so places of the round before are not found.
        // The pair keeps the framework's own SetUp and TearDown calls balanced.
        TearDown();
        SetUp();
        TestHide* h1 = Hide(1);
        TestHide* h4 = nullptr;
        if (inactiveFirst) {
            Hide(3, 0);
            h4 = Hide(4);
        } else {
            h4 = Hide(4);
            Hide(3, 0);
        }
        EXPECT_EQ(h1->GetNextHide(0), h4);
    }
}

// A walk stays inside its area: place 2 of area 2 has no predecessor although area 1 holds place
// 1.
TEST_F(GimHideTest, NoPredecessor) {
    TestHide* h1 = Hide(1);
    TestHide* h2 = Hide(2, 1, 0.0f, 2);  // alone in area 2
    EXPECT_EQ(h1->GetPrevHide(0), nullptr);
    EXPECT_EQ(h2->GetPrevHide(0), nullptr);
    // Sequence 0 and a place without its record answer none.
    TestHide* h0 = Hide(0);
    // None, although place 1 is active in the same area.
    EXPECT_EQ(h0->GetNextHide(0), nullptr);
}

// 0 asks for the next place and 1 for the previous; 2 gives null. The places stand at x 100 and
// 200, and the 100 units between them come out as a direction of length 1.
TEST_F(GimHideTest, NeighbourDirection) {
    TestHide* h1 = Hide(1);
    TestHide* h2 = Hide(2);
    const QvVector4* next = h1->GetNeighbourHideDir(0);
    ASSERT_NE(next, nullptr);
    EXPECT_FLOAT_EQ(next->x, 1.0f);
    EXPECT_FLOAT_EQ(next->z, 0.0f);
    const QvVector4* prev = h2->GetNeighbourHideDir(1);
    ASSERT_NE(prev, nullptr);
    EXPECT_FLOAT_EQ(prev->x, -1.0f);
    EXPECT_EQ(h2->GetNeighbourHideDir(0), nullptr);
    EXPECT_EQ(h1->GetNeighbourHideDir(2), nullptr);
}

TEST(GimHideTypes, SetMembership) {
    using Pred = bool (*)(int32_t);
    struct Set {
        char name;
        Pred in;
        std::vector<int32_t> members;
    };
    std::vector<int32_t> d;
    for (int32_t t = 0; t <= 24; ++t)
        if (t != 19 && t != 24) d.push_back(t);
    const Set sets[] = {
        {'A', GimHideTypeInSetA, {0, 2, 5, 6, 7, 8, 19, 23}},
        {'B', GimHideTypeInSetB, {1, 3, 4, 9, 10, 11, 12, 15, 16, 17, 18, 20, 21, 22, 24}},
        {'C', GimHideTypeInSetC, {2, 3, 7, 8, 9, 10, 19, 21, 22}},
        {'D', GimHideTypeInSetD, d},
        {'E', GimHideTypeInSetE, {0, 4, 5, 6, 11, 12, 23, 25}},
        {'F', GimHideTypeInSetF, {6, 8, 10, 12, 22}},
        {'G', GimHideTypeInSetG, {5, 7, 9, 11, 21}},
        {'H', GimHideTypeInSetH, {1, 18, 19, 21, 22, 23}},
    };
    for (const Set& s : sets) {
        // Runs one past both ends of the listed types, so a set that lets in -1 or 26 fails too.
        for (int32_t t = -1; t <= 26; ++t) {
            const bool member = std::find(s.members.begin(), s.members.end(), t) != s.members.end();
            EXPECT_EQ(s.in(t), member) << "set " << s.name << " type " << t;
        }
    }
}

TEST_F(GimHideTest, GimmickFormAndYaw) {
    TestHide* h = Hide(1);
    h->SetHideType(25);
    EXPECT_TRUE(GimHideTypeInSetE(h));
    EXPECT_FALSE(GimHideTypeInSetD(h));
    EXPECT_FALSE(GimHideTypeInSetA(static_cast<const CGimBase*>(nullptr)));
    // The hide point lies at -z of the base point.
    EXPECT_EQ(h->GetHideYaw() & 0xFFFF, 0x8000);
    // Angles count 65536 to a turn. This point is at +z of the base, opposite the hide point, so
    // the difference is half a turn, which a signed 16-bit angle holds as -0x8000.
    const QvVector4 behind{100.0f, 0.0f, 25.0f, 1.0f};
    EXPECT_EQ(h->CalcHideYawDiff(&behind), -0x8000);
    // At +x of the base, yaw 0x4000 against the hide yaw 0x8000 leaves -0x4000, a quarter turn.
    const QvVector4 beside{150.0f, 0.0f, 0.0f, 1.0f};
    EXPECT_EQ(h->CalcHideYawDiff(&beside), -0x4000);
    const QvVector4 a{0.0f, 0.0f, -1.0f, 1.0f}, b{0.0f, 0.0f, 1.0f, 1.0f}, c{0.0f, 0.0f, 0.0f, 1.0f};
    EXPECT_EQ(CalcYawDiff16(&a, &b, &c), -0x8000);
    // A plain gimmick is no hiding place.
    TestGimmick* plain = Add(1, 0);
    EXPECT_EQ(plain->GetHideType(), GIM_HIDE_TYPE_NONE);
}

}  // namespace
