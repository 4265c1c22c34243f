// The hit shake over the camera task: amplitude by strength, the roll
// pattern undone, the diagonal pattern returned exactly, and a cycle
// completed after the reaction stops.
#include "game/stage/camera/camera_vec.h"
#include "game/stage/camera/hit_shake.h"
#include "tests/game/stage/camera/camera_fixture.h"

namespace CameraFixture {
namespace {

// Drives the overlay shake through a real camera task and checks it from outside. A test requests
// state 5 with a strength and a pattern number, steps frames, then reads the shake state and the
// game camera's eye, target and up vector. The shake also depends on the slot 0 character's
// action, so the fixture puts him in BaseDamage and a test ends the reaction by switching him to
// BaseWait.
class HitShakeTest : public CameraTest {
protected:
    TCamera* MakeCamera() {
        TCamera* camera = AddCamera(0);
        m_own = AddChara(0, 0, 0, 0);
        m_own->action = ZpAction::BaseDamage;  // hit-reacting
        Frame();
        PlaceCamera(camera, CamVec::Make(0, 10, 50), CamVec::Make(0, 10, 0));
        return camera;
    }
    static TCamStateHitShake* Shake(TCamera* camera) {
        return dynamic_cast<TCamStateHitShake*>(camera->GetOverlayState());
    }
    TestChara* m_own = nullptr;
};

TEST_F(HitShakeTest, AmplitudeGrowsWithTheStrength) {
    TCamera* camera = MakeCamera();
    const struct {
        int32_t strength;
        float amplitude;
    } cases[] = {{0, 0.2f}, {900, 0.8f}, {300, 0.4f}};
    for (const auto& c : cases) {
        camera->RequestState(5, c.strength, 1);
        Frame();
        ASSERT_NE(Shake(camera), nullptr);
        EXPECT_FLOAT_EQ(Shake(camera)->GetAmplitude(), c.amplitude) << c.strength;
    }
}

TEST_F(HitShakeTest, ARollPatternRollsInPlaceAndTheDestructorSetsTheUpVectorUpright) {
    TCamera* camera = MakeCamera();
    const QvVector4 eye = Eye(camera->GetGameCamera()), target = Target(camera->GetGameCamera());
    camera->RequestState(5, 900, 2);
    Frames(2);
    QvVector4 up;
    camera->GetGameCamera()->GetUpVector(&up);
    EXPECT_GT(std::fabs(up.x), 1e-3f);
    EXPECT_NEAR(CamVec::Distance(Eye(camera->GetGameCamera()), eye), 0.0f, 1e-4f);
    EXPECT_NEAR(CamVec::Distance(Target(camera->GetGameCamera()), target), 0.0f, 1e-4f);
    camera->RequestState(0, 0, 0);
    Frame();
    camera->GetGameCamera()->GetUpVector(&up);
    EXPECT_NEAR(up.x, 0.0f, 1e-6f);
    EXPECT_NEAR(up.y, 1.0f, 1e-6f);
}

TEST_F(HitShakeTest, ADiagonalPatternMovesSideAndUpEquallyAndReturnsExactly) {
    TCamera* camera = MakeCamera();
    const QvVector4 eye = Eye(camera->GetGameCamera());
    camera->RequestState(5, 900, 7);
    Frames(2);
    TCamStateHitShake* shake = Shake(camera);
    ASSERT_NE(shake, nullptr);
    EXPECT_NE(shake->GetSideShift(), 0.0f);
    EXPECT_FLOAT_EQ(shake->GetSideShift(), shake->GetUpShift());
    const QvVector4 moved = Eye(camera->GetGameCamera());
    // The view runs along -z, so the side shift shows in world x and the up shift in world y. Only
    // magnitudes are compared, as the side axis may point either way.
    EXPECT_NEAR(std::fabs(moved.x - eye.x), std::fabs(moved.y - eye.y), 1e-4f);
    // Without this, an eye that never moved would pass the equality above.
    EXPECT_GT(std::fabs(moved.y - eye.y), 1e-3f);
    camera->RequestState(0, 0, 0);
    Frame();
    const QvVector4 back = Eye(camera->GetGameCamera());
    EXPECT_NEAR(back.x, eye.x, 1e-5f);
    EXPECT_NEAR(back.y, eye.y, 1e-5f);
    EXPECT_NEAR(back.z, eye.z, 1e-5f);
}

TEST_F(HitShakeTest, AReactionThatStopsEarlyStillCompletesItsCycle) {
    TCamera* camera = MakeCamera();
    camera->RequestState(5, 100, 3);
    Frame();  // made and first step: 60 degrees of six frames
    m_own->action = ZpAction::BaseWait;
    // Steps two to six: the count must still be 0 before each, and the sixth reaches 360 degrees.
    for (int frame = 2; frame <= 6; ++frame) {
        ASSERT_NE(Shake(camera), nullptr) << frame;
        EXPECT_EQ(Shake(camera)->GetCycles(), 0) << frame;
        Frame();
    }
    ASSERT_NE(Shake(camera), nullptr);
    EXPECT_EQ(Shake(camera)->GetCycles(), 1);
    EXPECT_NE(Shake(camera)->GetStatusWord() & ML_TASK_STATUS_FINISHED, 0u);
    // 400 / 1200 * 0.8 is about 0.267; the completed cycle scales it by 0.8 again, to about 0.213.
    EXPECT_FLOAT_EQ(Shake(camera)->GetAmplitude(), (100 + 300) / 1200.0f * 0.8f * 0.8f);
    // The finished state stays readable as the overlay for one frame, and this next frame removes
    // it.
    Frame();
    EXPECT_EQ(camera->GetOverlayState(), nullptr);
}

TEST_F(HitShakeTest, WhileTheCharacterReactsTheShakeRunsOnAndAnUnknownPatternDoesNotMove) {
    TCamera* camera = MakeCamera();
    const QvVector4 eye = Eye(camera->GetGameCamera());
    camera->RequestState(5, 100, 15);
    // Thirteen steps are two cycles of six plus one step into the third.
    Frames(13);
    ASSERT_NE(Shake(camera), nullptr);
    EXPECT_EQ(Shake(camera)->GetCycles(), 2);
    EXPECT_EQ(Shake(camera)->GetStatusWord() & ML_TASK_STATUS_FINISHED, 0u);
    EXPECT_NEAR(CamVec::Distance(Eye(camera->GetGameCamera()), eye), 0.0f, 1e-6f);
    m_own->action = ZpAction::BaseWait;
    Frame();
    // With whole cycles already behind it, the shake finishes on the next step, mid-cycle.
    EXPECT_NE(Shake(camera)->GetStatusWord() & ML_TASK_STATUS_FINISHED, 0u);
}

}  // namespace
}  // namespace CameraFixture
