// What a player sees of the game explanation: the attract cycle's control,
// its game main and script run in process on the sample data.
#include <algorithm>
#include <cmath>
#include <string>

#include "board/backup/backup_mgr.h"
#include "game/flow/game_exp/game_exp_ctrl.h"
#include "game/flow/game_exp/game_exp_play.h"
#include "game/flow/game_exp/game_exp_script.h"
#include "tests/game/stage/fight_picture/fight_picture_fixture.h"
#include "game/fighter/types/zp_skeleton.h"
#include "graphics/objects/camera/hy_camera.h"
#include "tests/support/png_picture.h"
#include "tests/support/undrawn_frame.h"
#include "tools/formats/scripted_screen_banks.h"

namespace {

// Pixels where the channel stands well above the other two (a figure's
// colour under the stage's light): count and mean x as a window fraction.
// The board's settings for the window's size: the screen's aspect class
// picks the explanation's banks for the screen.
struct BoardForScreen {
    BoardForScreen(int width, int height) {
        CBackupMgr::Create(uint32_t(width), uint32_t(height));
        CBackupMgr::Load();
    }
    ~BoardForScreen() { CBackupMgr::Destroy(); }
    BoardForScreen(const BoardForScreen&) = delete;
    BoardForScreen& operator=(const BoardForScreen&) = delete;
};

struct Dominant {
    int64_t count = 0;
    double middle = 0;
};
Dominant DominantPixels(const std::vector<uint8_t>& p, int width, int height, int channel) {
    Dominant figure;
    double sumX = 0;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            const uint8_t* c = &p[(size_t(y) * size_t(width) + size_t(x)) * 3];
            const int others = std::max(c[(channel + 1) % 3], c[(channel + 2) % 3]);
            if (c[channel] < 60 || c[channel] * 2 < others * 3) continue;
            ++figure.count;
            sumX += x;
        }
    if (figure.count > 0) figure.middle = sumX / double(figure.count) / width;
    return figure;
}

// The explanation made, ready, its shader variants built (as the attract
// cycle's earlier screens leave them) and started. The set-up's frames vary
// with the pace of the shader builds and draw from the generators, and the
// demonstration programs' coin flips pick the runs between covers: both
// generators are seeded at the start, so that the set-up does not pick them.
void StartExplanation(SceneRunner& scene, TAdvtsGameExpCtrl** made, uint32_t seed = SceneRunner::kPlaySeed) {
    TAdvtsGameExpCtrl* ctrl = TAdvtsGameExpCtrl::Create(scene.Root());
    ASSERT_NE(ctrl, nullptr);
    *made = ctrl;
    // No picture is read before the explanation starts: undrawn frames.
    const UndrawnFrame undrawn;
    for (int i = 0; i < 3000 && (ctrl->GetStatusWord() & ADVTS_EXP_READY) == 0; ++i) scene.Frame();
    ASSERT_NE(ctrl->GetStatusWord() & ADVTS_EXP_READY, 0u);
    for (int i = 0; i < 3000 && (i < 200 || qvShaderPendingCount() != 0); ++i) scene.Frame();
    SceneRunner::SeedRandom(seed);
    ctrl->SetStatusWord(ctrl->GetStatusWord() | ADVTS_EXP_GO);
}

// A caption of the opening stands on its dark panel over the stage with the
// rival (blue) across it and the player's fighter (red) near the camera; once the demonstration fighters
// take cover both stand on the floor in their colours on the screen (they
// fell through the warehouse floor, the camera after them, when the
// characters' collision list had no floor).
TEST_P(PlayerSees, TheExplanationShowsBothFightersAndItsCaption) {
    const BoardForScreen board(m_width, m_height);
    SceneRunner scene;
    TAdvtsGameExpCtrl* ctrl = nullptr;
    ASSERT_NO_FATAL_FAILURE(StartExplanation(scene, &ctrl));
    const auto script = [ctrl]() -> TAdvtsGameExpScript* {
        TAdvtsGameExpPlay* play = ctrl->GetPlay();
        return play != nullptr ? play->GetScript() : nullptr;
    };
    // Runs to the step undrawn; then 30 frames, the last drawn, before the
    // picture (the window shows the game pass of the frame before).
    const auto runToStep = [&](int32_t step) {
        const UndrawnFrame undrawn;
        for (int i = 0; i < 3000; ++i) {
            if (script() != nullptr && script()->GetState() == 2 && script()->GetMainStep() >= step) return true;
            scene.Frame();
        }
        return false;
    };
    const auto settleDrawn = [&] {
        {
            const UndrawnFrame undrawn;
            scene.Frames(29);
        }
        scene.Frame();
    };
    const int64_t pixels = int64_t(m_width) * m_height;
    // Each picture read is kept as build/pictures/explanation_mode<N>_<what>.png.
    const auto keep = [this](const std::vector<uint8_t>& picture, const char* what) {
        const std::string file = BuildPicturePath("explanation_mode" + std::to_string(m_mode) + "_" + what);
        if (file.empty()) return;
        EXPECT_TRUE(WritePngPicture(file, picture, m_width, m_height)) << file;
    };

    // The opening view (its caption shown from step 1).
    ASSERT_TRUE(runToStep(1));
    settleDrawn();
    AppFrame();
    std::vector<uint8_t> p = Picture();
    HyFrameEnd();
    keep(p, "opening");
    // The caption's panel (GAME_EXP_CAPTION_PANEL, laid out for 640 x 480 and
    // widened on the wide screen) at the same share of the window in both
    // modes (it stood unscaled in the top-left 640 x 480 pixels of mode 7):
    // dark clear of the text on its right, the text's white on its left.
    const double across = 640.0;
    const float* box = GAME_EXP_CAPTION_PANEL;
    const double top = (box[1] + 6) / 480.0, bottom = (box[1] + box[3] - 6) / 480.0;
    const std::array<double, 3> panel =
        Mean(p, (box[0] + box[2] - 160) / across, top, (box[0] + box[2] - 16) / across, bottom);
    EXPECT_LT(panel[0] + panel[1] + panel[2], 150.0) << "the caption's panel is dark";
    int64_t ink = 0;
    for (int y = int(top * m_height); y < int(bottom * m_height); ++y)
        for (int x = int((box[0] + 8) / across * m_width); x < int((box[0] + 170) / across * m_width); ++x) {
            const uint8_t* c = &p[(size_t(y) * size_t(m_width) + size_t(x)) * 3];
            if (c[0] > 160 && c[1] > 160 && c[2] > 160) ++ink;
        }
    EXPECT_GT(ink, pixels / 1000) << "the caption's text in white";
    CZp* player = SceneRunner::Fighter(0);
    CZp* rival = SceneRunner::Fighter(1);
    ASSERT_NE(player, nullptr);
    ASSERT_NE(rival, nullptr);
    const Dominant opening = DominantPixels(p, m_width, m_height, 2);
    EXPECT_GT(opening.count, pixels / 3000) << "the rival in its colour";
    EXPECT_GT(DominantPixels(p, m_width, m_height, 0).count, pixels / 200) << "the player's fighter in red";

    // The think programs have sent both to cover.
    ASSERT_TRUE(runToStep(10));
    // They run there, at the run's pace (0.4 units a frame ready to fire),
    // and on between covers as their programs choose: the picture once
    // player 0's fighter stands at a cover, his camera looking over him
    // across the stage.
    {
        const UndrawnFrame undrawn;
        for (int i = 0; i < 1200 && !player->IsWaiting(); ++i) scene.Frame();
    }
    ASSERT_TRUE(player->IsWaiting()) << "player 0's fighter at a cover";
    settleDrawn();
    for (CZp* fighter : {player, rival}) {
        QvVector4 at;
        fighter->GetWorldPosition(&at);
        EXPECT_NEAR(at.y, 0.0f, 1.0f) << "fighter " << fighter->GetCharaType() << " on the floor";
    }
    AppFrame();
    p = Picture();
    HyFrameEnd();
    keep(p, "in_cover");
    EXPECT_GT(DominantPixels(p, m_width, m_height, 0).count, pixels / 200) << "the player's fighter in red";
    const Dominant far = DominantPixels(p, m_width, m_height, 2);
    EXPECT_GT(far.count, pixels / 3000) << "the rival across the stage";
    EXPECT_GT(far.middle, 0.2);
    EXPECT_LT(far.middle, 0.8);

    // The lessons (script states 3 to 6) end with player 0's fighter back at
    // its cover: its camera's eye at the fighter's head, as a player looks
    // over it (the eye stood at the chest, the figure's back filling the
    // view and hiding the rival), the rival in sight beyond it.
    for (int i = 0; i < 6000 && script() != nullptr && script()->GetState() < 7; ++i) scene.Frame();
    ASSERT_TRUE(script() != nullptr && script()->GetState() >= 7) << "the lessons end";
    // He may still be running back: the picture once he stands there, while
    // the closing view lasts.
    for (int i = 0; i < 1200 && script()->GetState() == 7 && !player->IsWaiting(); ++i) scene.Frame();
    ASSERT_TRUE(player->IsWaiting()) << "player 0's fighter back at his cover";
    AppFrame();
    p = Picture();
    HyFrameEnd();
    keep(p, "lessons_end");
    QvMatrix head;
    player->GetBoneWorldMatrix(&head, ZpSkeleton::kHead);
    QvVector4 eye{};
    ASSERT_NE(GetPlayerCamera(0), nullptr);
    GetPlayerCamera(0)->GetPosition(&eye);
    EXPECT_GT(eye.y, head.m[13] - 1.0f) << "the eye at the head's height";
    EXPECT_GT(DominantPixels(p, m_width, m_height, 2).count, pixels / 6000) << "the rival beyond the fighter";
    ctrl->Kill();
    scene.Frame();
}

// Player 0's fighter two thirds into the lesson (script state), or later
// once he stands at a cover: his program moves him between covers.
CZp* PlayerLateInLesson(SceneRunner& scene, TAdvtsGameExpCtrl* ctrl, int32_t lesson) {
    CZp* player = nullptr;
    for (int i = 0; i < 6000; ++i) {
        TAdvtsGameExpPlay* play = ctrl->GetPlay();
        const TAdvtsGameExpScript* script = play != nullptr ? play->GetScript() : nullptr;
        player = SceneRunner::Fighter(0);
        if (script != nullptr && script->GetState() > lesson) break;
        if (script != nullptr && script->GetState() == lesson &&
            script->GetTimer() >= TAdvtsGameExpScript::kLessonFrames * 2.0f / 3.0f &&
            (player == nullptr || !player->IsMoving()))
            break;
        scene.Frame();
    }
    return player;
}

// Standing at his cover, within 10 of its base point, not in a run.
void ExpectAtCover(const CZp* player, int32_t lesson) {
    ASSERT_NE(player, nullptr);
    EXPECT_FALSE(player->IsMoving()) << "lesson state " << lesson << ": player 0 still running (state "
                                     << player->GetActionState() << ") when the lesson ended";
    QvVector4 at;
    player->GetWorldPosition(&at);
    const QvVector4* base = player->GetBasePoint();
    EXPECT_LT(std::hypot(at.x - base->x, at.z - base->z), 10.0f) << "lesson state " << lesson << ": at its base";
}

// The two aim lessons (script states 4 and 6) are shown from player 0's
// cover: its fighter has run its opening moves and waits at its base, a
// figure in front of the camera, not a body filling the view (it stood
// still in its run while ready to fire, then crawled a quarter unit a frame
// and was still running, the camera following the move, when lesson 1 ended).
TEST_P(PlayerSees, TheAimLessonsAreShownFromThePlayersCover) {
    const BoardForScreen board(m_width, m_height);
    SceneRunner scene;
    TAdvtsGameExpCtrl* ctrl = nullptr;
    ASSERT_NO_FATAL_FAILURE(StartExplanation(scene, &ctrl));
    const int64_t pixels = int64_t(m_width) * m_height;
    for (const int32_t lesson : {4, 6}) {
        const CZp* player = PlayerLateInLesson(scene, ctrl, lesson);
        ExpectAtCover(player, lesson);
        AppFrame();
        const std::vector<uint8_t> p = Picture();
        HyFrameEnd();
        const int64_t red = DominantPixels(p, m_width, m_height, 0).count;
        EXPECT_GT(red, pixels / 200) << "lesson state " << lesson << ": the player's fighter";
        EXPECT_LT(red, pixels / 5) << "lesson state " << lesson << ": the player's fighter under a fifth";
    }
    ctrl->Kill();
    scene.Frame();
}

// On these seeds player 0's program reverses his run along the chain in
// lesson 4: he starts just past the cover he leaves, the path's first leg
// is a hop sideways whose corner the curve cuts, and no step's point of the
// look-ahead lay near him; the look point fell back to the path's start,
// behind him, and he circled it for the rest of the lesson. The runs do not
// depend on the display mode: played in mode 1 only.
TEST_P(PlayerSees, TheDemonstrationsReversedRunEndsAtItsCover) {
    if (m_width != 640) GTEST_SKIP() << "the runs are the same in every display mode";
    const BoardForScreen board(m_width, m_height);
    // No picture is read: every frame undrawn.
    const UndrawnFrame undrawn;
    for (const uint32_t seed : {2u, 9u}) {
        SCOPED_TRACE(testing::Message() << "random seed " << seed);
        SceneRunner scene;
        TAdvtsGameExpCtrl* ctrl = nullptr;
        ASSERT_NO_FATAL_FAILURE(StartExplanation(scene, &ctrl, seed));
        ExpectAtCover(PlayerLateInLesson(scene, ctrl, 4), 4);
        ctrl->Kill();
        scene.Frame();
    }
}

}  // namespace
