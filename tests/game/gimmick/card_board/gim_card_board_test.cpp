// The cardboard stack: see-through exactly while its view mesh stands
// between player 0's camera and character, by the mesh's attribute.
#include <gtest/gtest.h>

#include "engine/data_bank/data_bank.h"
#include "game/gimmick/card_board/gim_card_board.h"
#include "tests/game/gimmick/warehouse_fixture.h"

namespace {

class CardBoardTest : public WarehouseTest {
protected:
    CGimCardBoard* Box(int32_t variant, float yaw = 0.0f) {
        GimEntityDesc e = Entity("CGimCardBoard", {variant}, false);
        e.placement.pos[2] = 0.0f;
        e.placement.rotation[1] = yaw;
        return PlaceOne<CGimCardBoard>(e);
    }
};

// The camera looks down the z axis from z = 100 at the stack about the
// origin; the character stands behind it, in front of it or beside it.
TEST_F(CardBoardTest, SeeThroughOnlyWhileItHidesTheCharacterWithNoFade) {
    LookAt({0.0f, 20.0f, 100.0f}, {0.0f, 20.0f, 0.0f});
    CGimCardBoard* box = Box(0);
    ASSERT_NE(box, nullptr);
    ASSERT_EQ(box->GetBoxState(), 2);
    EXPECT_EQ(box->GetDrawObject(), DataBank_GetObject(475, SAMPLE_CARD_BOARD_OBJECT));
    EXPECT_EQ(box->GetType(), GIM_TYPE_CARD_BOARD);
    EXPECT_EQ(box->GetAliveWord(), 0);
    EXPECT_EQ(box->GetSeeThroughAlpha(), 1.0f);
    struct Step {
        const char* what;
        QvVector4 chara;
        float alpha;
    };
    const Step steps[] = {
        {"behind the stack", {0.0f, 0.0f, -100.0f, 1.0f}, 0.2f},
        {"in front: opaque the same frame", {0.0f, 0.0f, 60.0f, 1.0f}, 1.0f},
        {"behind again: see-through at once", {5.0f, 10.0f, -60.0f, 1.0f}, 0.2f},
        {"off to the side", {200.0f, 0.0f, -100.0f, 1.0f}, 1.0f},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.what);
        Player(s.chara);
        Frame();
        EXPECT_EQ(box->GetSeeThroughAlpha(), s.alpha);
        EXPECT_EQ(box->GetState(), 0);
    }
}

TEST_F(CardBoardTest, WithoutCameraOrCharacterTheAlphaStays) {
    CGimCardBoard* box = Box(1);
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->GetDrawObject(), DataBank_GetObject(475, SAMPLE_CARD_BOARD_OBJECT + 1));
    // No character yet: nothing tested.
    LookAt({0.0f, 20.0f, 100.0f}, {0.0f, 20.0f, 0.0f});
    Frames(2);
    EXPECT_EQ(box->GetSeeThroughAlpha(), 1.0f);
    Player({0.0f, 0.0f, -100.0f, 1.0f});
    Frame();
    EXPECT_EQ(box->GetSeeThroughAlpha(), 0.2f);
    // The camera gone: the last answer holds.
    m_cameras.reset();
    Player({0.0f, 0.0f, 60.0f, 1.0f});
    Frame();
    EXPECT_EQ(box->GetSeeThroughAlpha(), 0.2f);
}

// A mesh of another attribute is hit but never turns the stack see-through.
class CardBoardOtherAttributeTest : public CardBoardTest {
protected:
    CardBoardOtherAttributeTest() { m_viewAttribute = 5; }
};

TEST_F(CardBoardOtherAttributeTest, AHitOfAnotherAttributeIsOpaque) {
    LookAt({0.0f, 20.0f, 100.0f}, {0.0f, 20.0f, 0.0f});
    CGimCardBoard* box = Box(0);
    ASSERT_NE(box, nullptr);
    Player({0.0f, 0.0f, -100.0f, 1.0f});
    Frames(3);
    EXPECT_EQ(box->GetSeeThroughAlpha(), 1.0f);
}

}  // namespace
