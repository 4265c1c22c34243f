// The factory's lift board over the sample factory bank: rigid with
// background matrix 1, the offset it hands the hiding place leaning on it
// every frame, shots that only mark it, and a board without its records.
#include <gtest/gtest.h>

#include "engine/data_bank/data_bank.h"
#include "game/gimmick/hide_position/gim_hide_position.h"
#include "game/gimmick/lift_board/gim_lift_board.h"
#include "graphics/lib/math/qv_matrix_rotate.h"
#include "tests/game/gimmick/factory_ring/factory_fixture.h"

namespace {

// Checks that the lift board follows background matrix 1 as a rigid body, keeps the hide position
// leaning on it at a zero offset, and survives shots that use up its life. BoardAndHide picks the
// board by class name and the hide position as the last sample entity, then relies on Place
// returning them in that order for its casts. Tests change the area matrix, the hide offset or the
// board's life, run a frame, and read the outcome from the objects.
class LiftBoardTest : public FactoryTest {
protected:
    // The sample factory's lift board and the hide position leaning on it.
    std::pair<CGimLiftBoard*, CGimHidePosition*> BoardAndHide() {
        std::vector<GimEntityDesc> pair;
        for (const GimEntityDesc& e : SampleFactoryEntities())
            if (e.className == "CGimLiftBoard") pair.push_back(e);
        pair.push_back(SampleFactoryEntities().back());
        const std::vector<CGimBase*> made = Place(pair, 3);
        if (made.size() != 2) return {nullptr, nullptr};
        return {dynamic_cast<CGimLiftBoard*>(made[0]), dynamic_cast<CGimHidePosition*>(made[1])};
    }
};

TEST_F(LiftBoardTest, MovesRigidlyWithMatrixOne) {
    BareBackground();
    struct Case {
        const char* what;
        QvVector shift;
        QvAngle yaw;
    } cases[] = {
        {"the identity", {0, 0, 0}, 0},
        {"raised and moved back", {0, 120, -300}, 0},
        {"turned a quarter", {10, 0, 0}, 0x4000},
    };
    // The first entity only gives the variable a starting value; the loop replaces it with the
    // lift board's description.
    GimEntityDesc e = SampleFactoryEntities()[0];
    for (const GimEntityDesc& d : SampleFactoryEntities())
        if (d.className == "CGimLiftBoard") e = d;
    // A position off the origin and a quarter turn make the order of the transforms matter, so a
    // board that combined matrix 1 and its own placement the wrong way round would not match.
    e.placement.pos[0] = 30.0f;
    e.placement.pos[1] = 5.0f;
    e.placement.pos[2] = -40.0f;
    e.placement.rotation[1] = 90.0f;
    CGimLiftBoard* board = PlaceOne<CGimLiftBoard>(e, 3);
    ASSERT_NE(board, nullptr);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The matrix is rebuilt from the identity for each case, so shifts and turns do not add up
        // from one case to the next. In the second case the board's origin goes from (30, 5, -40)
        // to (30, 125, -340).
        qvMtxTranslate(AreaMatrix(1), &kQvMtxIdentity, &c.shift);
        qvMtxRotateZYXSelf(AreaMatrix(1), 0, c.yaw, 0);
        Frame();
        // Any point of the board is matrix 1 applied to where it stands on
        // the board placed in the lift's own frame.
        for (const QvVector4& local : {QvVector4{0, 0, 0, 1}, QvVector4{10, 2, 3, 1}}) {
            // The expected point goes through the board's placement first and matrix 1 second. The
            // origin checks the position alone, and the point (10, 2, 3) also checks the turn. The
            // yaw is read back from the board, so this tests how the transforms combine, not how
            // the placement's rotation is converted.
            QvMatrix placed;
            const QvVector at{30.0f, 5.0f, -40.0f};
            qvMtxTranslate(&placed, &kQvMtxIdentity, &at);
            qvMtxRotateZYXSelf(&placed, 0, board->GetRotY(), 0);
            QvVector4 onBoard{}, expected{}, actual{};
            qvMtxTransformPoint(&onBoard, &placed, &local);
            qvMtxTransformPoint(&expected, AreaMatrix(1), &onBoard);
            qvMtxTransformPoint(&actual, board->GetMatrix(), &local);
            EXPECT_NEAR(actual.x, expected.x, 1e-3f);
            EXPECT_NEAR(actual.y, expected.y, 1e-3f);
            EXPECT_NEAR(actual.z, expected.z, 1e-3f);
        }
    }
}

TEST_F(LiftBoardTest, TheHidingPlaceLeaningOnItReceivesTheOriginEveryFrame) {
    auto [board, hide] = BoardAndHide();
    ASSERT_NE(board, nullptr);
    ASSERT_NE(hide, nullptr);
    EXPECT_EQ(board->GetAttachedHide(), hide);
    EXPECT_EQ(hide->GetHolder(), board);
    for (int frame = 0; frame < 3; ++frame) {
        // The offset is spoiled again before each frame. A board that wrote it only at placement
        // or on the first frame would leave (7, 8, 9) behind and fail in a later pass.
        const QvVector4 stray{7.0f, 8.0f, 9.0f, 1.0f};
        hide->SetHideOffset(&stray);
        Frame();
        const QvVector4 offset = hide->GetHideOffset();
        EXPECT_EQ(offset.x, 0.0f);
        EXPECT_EQ(offset.y, 0.0f);
        EXPECT_EQ(offset.z, 0.0f);
        EXPECT_EQ(offset.w, 1.0f);
    }
}

TEST_F(LiftBoardTest, AShotLowersItsLifeAndMarksItButNeverBreaksIt) {
    auto [board, hide] = BoardAndHide();
    ASSERT_NE(board, nullptr);
    EXPECT_EQ(board->GetDrawObject(), DataBank_GetObject(469, CGimLiftBoard::kObject));
    EXPECT_NE(board->GetWallColl(), nullptr);
    EXPECT_NE(board->GetSightColl(), nullptr);
    EXPECT_EQ(board->GetBodyColl(), nullptr);
    EXPECT_EQ(board->KeepsTask(), 1);
    const int32_t hp = board->GetHp();
    Shoot(board->GetHitColl(), 30.0f);
    Frame();
    EXPECT_EQ(board->GetHp(), hp - 30);
    EXPECT_EQ(board->GetState(), 1);
    // With the first shot this makes six hits of 30, 180 in all, so the sample board must have at
    // most 180 hit points for the check below to hold. Running out of life must neither request a
    // break nor change the lift state from 2.
    for (int shot = 0; shot < 5; ++shot) {
        Shoot(board->GetHitColl(), 30.0f);
        Frame();
    }
    EXPECT_LE(board->GetHp(), 0);
    EXPECT_EQ(board->GetState(), 1);
    EXPECT_EQ(board->IsBreakRequested(), 0);
    EXPECT_EQ(board->GetLiftState(), 2);
}

TEST_F(LiftBoardTest, WithoutItsParameterRecordItStaysInert) {
    // Without parameter words the object is still made and returned, but it stays at lift state 0,
    // with no hit collider and not visible.
    GimEntityDesc e = Entity("CGimLiftBoard", {}, false);
    auto* board = PlaceOne<CGimLiftBoard>(e);
    ASSERT_NE(board, nullptr);
    EXPECT_EQ(board->GetLiftState(), 0);
    EXPECT_EQ(board->GetHitColl(), nullptr);
    EXPECT_EQ(board->IsVisible(), 0);
}

}  // namespace
