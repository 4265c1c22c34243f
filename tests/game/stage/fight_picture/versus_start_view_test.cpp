// The player's view at the start of every versus round shows the rival: on
// every stage, rounds 1 and 2 (the sides change areas), the play cameras
// released as the game main releases them and the gun resting in the
// middle of the screen, a shot at the rival's chest strikes nothing in the
// near half of the way from the eye (what the player sees there). The
// rival hidden by his own cover stands behind something near him, which
// passes; a cover beside the player's own start base between him and the
// rival's base fills the player's view: on the ship's first round the view
// looked into the iron box, 25 to 47 before the eye, until the rival moved.
#include "game/flow/game_data/game_data.h"
#include "game/collision/hit_mgr/hit_collider.h"
#include "graphics/lib/math/qv_matrix.h"
#include "graphics/objects/camera/hy_camera.h"
#include "tests/game/stage/fight_picture/fight_picture_fixture.h"
#include "tests/support/game_main_scope.h"
#include "tests/support/undrawn_frame.h"

namespace {

constexpr int32_t kCharacter = 1;
constexpr int kFrames = 90;
constexpr int kReadEvery = 15;
// Below this share of the chest's distance what covers the chest stands in
// the near half of the way.
constexpr double kNearHalf = 0.5;

class VersusStartView : public FightPicture, public testing::WithParamInterface<int32_t> {
protected:
    VersusStartView() : FightPicture({1, 640, 480}) {}

    // How far from the eye a shot at the rival's chest pixel strikes
    // something else first, as a share of the chest's distance; 1 when it
    // strikes him, nothing, or the chest is off the window (the view does
    // not look at him: not this check's).
    double CoverShare(CZp* player, const CZp* rival, std::string* where) const {
        HyCamera* camera = GetPlayerCamera(0);
        if (camera == nullptr) return 1.0;
        QvMatrix part;
        rival->GetPartMatrix(&part, 0);
        const QvVector4 chest{part.m[12], part.m[13], part.m[14], 1.0f};
        int32_t x = -1, y = -1;
        if (ProjectToScreen(&x, &y, camera, &chest) == 0 || x < 0 || x >= m_width || y < 0 || y >= m_height)
            return 1.0;
        SHitQuery query;
        player->BuildAttackRecord(&query);
        SHitResult result{};
        CHitCollider* struck = nullptr;
        if (player->PickGun(float(x), float(y), &query, &struck, &result) == 0 || struck == nullptr ||
            struck->GetOwner() == rival->GetHandle())
            return 1.0;
        QvVector4 eye;
        camera->GetPosition(&eye);
        const double toChest = std::hypot(chest.x - eye.x, chest.y - eye.y, chest.z - eye.z);
        const double toCover = std::hypot(result.point.x - eye.x, result.point.y - eye.y, result.point.z - eye.z);
        char text[200];
        std::snprintf(text, sizeof text, "eye (%.1f %.1f %.1f), rival's chest (%.1f %.1f %.1f) %.1f away, covered %.1f away",
                      eye.x, eye.y, eye.z, chest.x, chest.y, chest.z, toChest, toCover);
        *where = text;
        return toChest > 0.0 ? toCover / toChest : 1.0;
    }

    // One round's start: the readings at which something in the near half
    // of the way covered the rival.
    std::vector<std::string> CoveredReadings(int32_t battle, int32_t round) {
        std::vector<std::string> covered;
        // The readings are the game's own (its camera and colliders), no
        // pixel: every frame undrawn.
        const UndrawnFrame undrawn;
        SceneRunner scene;
        if (!scene.StartVersus(kCharacter, battle)) return {"the round did not start"};
        GameDataSetStatus(GAME_STATUS_BATTLE_NUMBER, round);
        StartAndSettle(scene);
        if (HasFatalFailure()) return {"the set-up did not stand ready"};
        SceneRunner::SetPlayCameras();
        // The game main's camera director picks each frame's view from the
        // fighter's state (the follow view once he stands in the open).
        GameMainScope main(GAME_MAIN_STATE_PLAY);
        CZp* rival = SceneRunner::Fighter(1);
        if (SceneRunner::Fighter(0) == nullptr || rival == nullptr) return {"no fighters"};
        for (int32_t slot = 0; slot < 3; ++slot) {
            if (CZp* chara = SceneRunner::Fighter(slot)) chara->SetActive(1);
        }
        PlayerSync::SetSampling(0, 0);
        InputFrame gun{};
        gun.onScreen = 1;
        gun.x = 320;
        gun.y = 240;
        for (int i = 1; i <= kFrames; ++i) {
            PlayerSync::WriteInput(&gun, 0);
            AppFrame();
            main.Get()->DirectCamera(0);
            if (i % kReadEvery == 0) {
                std::string where;
                const double share = CoverShare(SceneRunner::Fighter(0), rival, &where);
                if (share < kNearHalf)
                    covered.push_back("frame " + std::to_string(i) + ": " + where);
            }
            HyFrameEnd();
        }
        scene.EndStage();
        return covered;
    }
};

// A moment's cover (the eye passing a prop while it settles) passes; covered
// at half the readings or more, the view stares at the cover.
TEST_P(VersusStartView, NothingNearTheEyeCoversTheRivalAtTheStart) {
    const int32_t battle = GetParam();
    for (int32_t round = 1; round <= 2; ++round) {
        const std::vector<std::string> covered = CoveredReadings(battle, round);
        std::string all;
        for (const std::string& c : covered) all += "\n  " + c;
        EXPECT_LT(covered.size(), size_t(kFrames / kReadEvery / 2))
            << "versus " << battle << " round " << round << ":" << all;
    }
}

INSTANTIATE_TEST_SUITE_P(EveryStage, VersusStartView, testing::Range(0, 8),
                         [](const testing::TestParamInfo<int32_t>& info) {
                             return "Versus" + std::to_string(info.param);
                         });

}  // namespace
