// The subway boards placed from writer-made files over the sample subway
// bank: the parts by area, their hit points, silent contacts, the hit cue,
// and the break with its piece and cue.
#include "game/gimmick/subway_board/gim_subway_board.h"

#include <gtest/gtest.h>

#include <vector>

#include "engine/data_bank/data_bank.h"
#include "tests/game/gimmick/cover_fixture.h"

namespace {

using Part = CGimSubwayBoardPart;

// Places boards whose parameter record is made by the writer and checks the parts that hang under
// them. The board itself is not alive; hit points, colliders, cues and the break belong to its
// parts, which the tests fetch as child tasks. The fixture loads the bank before any placement,
// and its Board helper runs three frames so that parts exist with their colliders. Hits are queued
// first and take effect in the next frame, after which cues and states are read.
class SubwayBoardTest : public CoverTest {
protected:
    void SetUp() override {
        CoverTest::SetUp();
        // A fatal failure or skip in the base set-up only returns from that function, so it has to
        // be checked here before the bank is touched.
        if (HasFatalFailure() || IsSkipped()) return;
        DataBank_AddRef(CGimSubwayBoard::kBank);
        ASSERT_GT(LoadFrames(CGimSubwayBoard::kBank, 5000), 0);
    }
    // The board and its parts, loaded (parts made, models and colliders).
    CGimSubwayBoard* Board(int32_t area, int32_t hp, float rotY = 0.0f) {
        // Hit points travel in the parameter record, while area and yaw are part of the placement.
        // The result may be null, so callers assert it.
        GimEntityDesc e = Entity("CGimSubwayBoard", {}, false);
        e.parameter = GimWriteSubwayBoardParam(hp);
        e.placement.area = area;
        e.placement.rotation[1] = rotY;
        return PlaceOne<CGimSubwayBoard>(e, 3);
    }
};

TEST_F(SubwayBoardTest, PartsByArea) {
    struct Case {
        int32_t area;
        std::vector<int32_t> indices;
    };
    // Area 2 takes the first half of the row and area 1 the second. Any other area gives a board
    // without parts, which is still placed and reaches the same state.
    const Case cases[] = {{2, {0, 1, 2, 3}}, {1, {4, 5, 6, 7}}, {3, {}}, {0, {}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.area);
        const int32_t before = GimMgrGetCount();
        CGimSubwayBoard* board = Board(c.area, 5, 90.0f);
        ASSERT_NE(board, nullptr);
        EXPECT_EQ(board->GetBoardState(), 2);
        EXPECT_EQ(board->IsAlive(), false);
        const std::vector<Part*> parts = Children<Part>(board);
        ASSERT_EQ(parts.size(), c.indices.size());
        // For area 2 the manager's count must grow by 1 + 4 = 5, the board and its four parts.
        EXPECT_EQ(GimMgrGetCount(), before + 1 + int32_t(parts.size())) << "each part registered";
        for (size_t i = 0; i < parts.size(); ++i) {
            Part* p = parts[i];
            EXPECT_EQ(p->GetIndex(), c.indices[i]);
            EXPECT_EQ(p->GetType(), GIM_TYPE_SUBWAY_BOARD);
            EXPECT_EQ(p->GetHp(), 5);
            EXPECT_FALSE(p->IsActive());
            EXPECT_EQ(p->GetAreaNo(), c.area);
            EXPECT_EQ(p->GetRotY(), board->GetRotY());
            // The part's position does not tell its place in the row; the area point does, taken
            // from the anchor of its index.
            EXPECT_EQ(p->GetPosition()->x, 0.0f);
            EXPECT_EQ(p->GetAreaPoint()->x, GIM_SUBWAY_BOARD_ROW[c.indices[i]].anchor.x);
            EXPECT_EQ(p->GetPartState(), 2);
            EXPECT_NE(p->GetHitColl(), nullptr);
            EXPECT_NE(p->GetBodyColl(), nullptr);
            EXPECT_NE(p->GetSightColl(), nullptr);
        }
        board->RequestBreak();
        Frame();
    }
}

// Contacts wound silently, shots that leave it standing sound, and the
// breaking frame plays only the break cue whatever broke it.
TEST_F(SubwayBoardTest, HitsContactsAndTheBreak) {
    struct Step {
        bool contact;
        bool shot;
        float damage;
    };
    struct Case {
        const char* what;
        int32_t hp;
        std::vector<Step> steps;
        // One list of cues for each step, in the same order. It is indexed without a bounds check,
        // so both vectors must have the same length, with an empty list for a silent step.
        std::vector<std::vector<uint32_t>> cues;
        bool broken;
    };
    const Case cases[] = {
        {"a shot that leaves it standing", 5, {{false, true, 2}}, {{Part::kCueHit}}, false},
        {"a contact is silent", 5, {{true, false, 2}}, {{}}, false},
        {"a shot with a contact is silent", 5, {{true, true, 1}}, {{}}, false},
        {"the breaking shot plays only the break cue",
         3,
         {{false, true, 1}, {false, true, 2}},
         {{Part::kCueHit}, {Part::kCueBreak}},
         true},
        {"a contact breaks it too", 2, {{true, false, 5}}, {{Part::kCueBreak}}, true},
        {"after the break nothing more",
         1,
         {{false, true, 1}, {false, false, 0}},
         {{Part::kCueBreak}, {}},
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CGimSubwayBoard* board = Board(2, c.hp);
        ASSERT_NE(board, nullptr);
        // Area 2 holds parts 0 to 3 in order, so child 1 is row entry 1, whose anchor the contact
        // below uses.
        Part* p = Children<Part>(board).at(1);
        for (size_t i = 0; i < c.steps.size(); ++i) {
            const Step& s = c.steps[i];
            if (s.contact) Touch(GIM_SUBWAY_BOARD_ROW[1].anchor, 3.0f, s.damage);
            // A broken part has given up its collider, so a later step may find none to shoot.
            if (s.shot && p->GetHitColl() != nullptr) Shoot(p->GetHitColl(), s.damage);
            Frame();
            // With 3 hit points, a shot of 1 leaves 2 and sounds the hit cue; the next shot of 2
            // reaches zero and must give the break cue alone.
            EXPECT_EQ(LastCues(), c.cues[i]) << "step " << i;
        }
        EXPECT_EQ(p->GetPartState() == 3, c.broken);
        if (c.broken) {
            EXPECT_EQ(p->IsVisible(), 0);
            EXPECT_EQ(p->GetHitColl(), nullptr);
            ASSERT_NE(p->GetDebris(), nullptr);
            EXPECT_NE(p->GetBrokenObject(), nullptr);
            EXPECT_EQ(p->GetState(), 1) << "broken by a hit";
        }
        EXPECT_EQ(Children<Part>(board).at(0)->GetPartState(), 2) << "its neighbour stands";
        board->RequestBreak();
        Frame();
    }
}

TEST_F(SubwayBoardTest, ABoardOfNoHitPointsBreaksAtOnce) {
    CGimSubwayBoard* board = Board(1, 0);
    ASSERT_NE(board, nullptr);
    // No hit is given: with zero hit points the parts break within the frames that Board runs.
    // State 0 tells this from a break by a hit, which leaves 1.
    for (Part* p : Children<Part>(board)) {
        EXPECT_EQ(p->GetPartState(), 3);
        EXPECT_EQ(p->GetState(), 0) << "broken without a hit";
    }
}

TEST_F(SubwayBoardTest, RefusesAnEntityWithoutItsHitPoints) {
    GimEntityDesc e = Entity("CGimSubwayBoard", {}, false);
    e.parameter.clear();
    // Area 2 would normally give four parts, so the empty list below comes from the missing record
    // and not from the area.
    e.placement.area = 2;
    CGimSubwayBoard* board = PlaceOne<CGimSubwayBoard>(e, 3);
    ASSERT_NE(board, nullptr);
    EXPECT_EQ(board->GetPlacement(), nullptr);
    EXPECT_TRUE(Children<Part>(board).empty());
}

}  // namespace
