// The wall with windows standing in front of player 0's fighter on the
// generated test stage, run through the game's frame: player 0's shots
// shatter its panes, whose pieces fade out, and through the broken pane the
// stage behind shows again.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <vector>

#include "game/chara/chara_mgr/chara_mgr.h"
#include "game/gimmick/wall_window/gim_wall_window.h"
#include "sound/manager/sound_state.h"
#include "tests/game/gimmick/cover_stage_fixture.h"
#include "tools/formats/sample_cover_layout.h"

namespace {

constexpr float kWallAhead = 30.0f;  // the wall's front, toward player 0's camera

class WallWindowStageTest : public CoverStageTest {
protected:
    // The 37-pane wall of 1 hit point a pane, pane 3 straight in front of
    // the fighter, in the fighter's own area (his cover); player 0's camera
    // behind it, level with pane 3's middle, looking at the fighter.
    CGimWallWindow* Wall() {
        CCharaMgr::Get()->Pause();  // the fighter stays where it stands
        const QvVector4 feet = Feet();
        float c[3];
        SampleBoxCentre(SampleWallPaneBox(3), c);
        const QvVector4 at{feet.x - c[0], feet.y, feet.z + kWallAhead, 1.0f};
        GimWallForgetLastChoice();
        auto* wall = Place<CGimWallWindow>(
            Entity("CGimWallWindow", at, SceneRunner::Fighter(0)->GetAreaNo(), true, {1, 0}));
        if (wall == nullptr) return nullptr;
        m_eye = {feet.x, feet.y + c[1], feet.z + 200.0f, 1.0f};
        if (!m_stage->LookAt(m_eye, {feet.x, feet.y + c[1], feet.z, 1.0f})) return nullptr;
        m_stage->Frame();
        return wall;
    }
    // A point on a pane's front face, at a height share of its box.
    static QvVector4 PaneFront(const CGimWallWindow* wall, int32_t pane, float height = 0.5f) {
        const SampleBox box = SampleWallPaneBox(pane);
        const QvVector4* p = wall->GetPosition();
        return {p->x + wall->GetPaneOffset(pane) + 0.5f * (box.min[0] + box.max[0]),
                p->y + box.min[1] + height * (box.max[1] - box.min[1]), p->z + box.max[2], 1.0f};
    }
    static std::vector<TGimDebrisTask*> Debris(const CGimWallWindow* wall) {
        std::vector<TGimDebrisTask*> out;
        for (MlTask* t = wall->GetFirstChild(); t != nullptr; t = t->GetNext())
            if (auto* d = dynamic_cast<TGimDebrisTask*>(t)) out.push_back(d);
        return out;
    }
    QvVector4 m_eye{};
};

TEST_F(WallWindowStageTest, ShotsShatterThePanesInFrontOfTheFighterAndThePiecesFade) {
    ASSERT_TRUE(Start());
    CGimWallWindow* wall = Wall();
    ASSERT_NE(wall, nullptr);
    ASSERT_EQ(wall->GetWallState(), 2);
    EXPECT_LT(Feet().z, wall->GetPosition()->z) << "the fighter stands behind the wall";
    const int32_t life = m_stage->Trace().back().life[0];

    // A shot at pane 3 takes 23 and 24 along.
    SoundRecentCuesReset();
    EXPECT_EQ(m_stage->Shoot(PaneFront(wall, 3)), wall->GetPaneHit(3));
    m_stage->Frame();
    std::vector<int32_t> broken;
    for (int32_t i = 0; i < CGimWallWindow::kPanes; ++i)
        if (!wall->IsPaneIntact(i)) broken.push_back(i);
    EXPECT_EQ(broken, (std::vector<int32_t>{3, 23, 24}));
    EXPECT_EQ(wall->GetPaneHit(3), nullptr) << "a broken pane takes no more shots";
    bool glass = false;
    for (const SoundRecentCue* at = SoundStateGet().recentUsed; at != nullptr; at = at->next)
        glass = glass || at->cue == CGimWallWindow::kCueGlass;
    EXPECT_TRUE(glass) << "the glass cue was let through";

    // Each broken pane's pieces play their motion, then fade for 100 frames.
    std::map<const TGimDebrisTask*, int> fadeFrom, goneAt;
    for (const TGimDebrisTask* d : Debris(wall)) fadeFrom[d] = -1;
    ASSERT_EQ(fadeFrom.size(), 3u);
    for (int f = 1; f <= 400 && goneAt.size() < fadeFrom.size(); ++f) {
        m_stage->Frame();
        const std::vector<TGimDebrisTask*> pieces = Debris(wall);
        for (auto& [d, from] : fadeFrom) {
            const bool here = std::find(pieces.begin(), pieces.end(), d) != pieces.end();
            if (!here && goneAt.count(d) == 0) goneAt[d] = f;
            if (here && from < 0 && d->GetAlpha() < 1.0f) from = f;
        }
    }
    ASSERT_EQ(goneAt.size(), 3u) << "the pieces are gone";
    for (const auto& [d, from] : fadeFrom) {
        EXPECT_GT(from, 0);
        EXPECT_NEAR(goneAt[d] - from, 100, 1);
    }
    EXPECT_EQ(m_stage->Trace().back().life[0], life) << "glass hurts nobody";
    wall->RequestBreak();
    m_stage->Frame();
}

// Player 0's camera looks through pane 3's upper half: the stage behind
// the wall, the intact pane drawn over it, and once the pane is shot the
// stage again (its pieces are the lower half); pane 10 above it stays.
TEST_F(WallWindowStageTest, PictureOfABrokenPaneShowingTheStageBehind) {
    ASSERT_TRUE(Start());
    GimMgrEnableDraw();
    CGimWallWindow* wall = Wall();
    ASSERT_NE(wall, nullptr);
    const std::vector<std::pair<int, int>> pixels = {PixelOf(PaneFront(wall, 3, 0.85f)),
                                                     PixelOf(PaneFront(wall, 10, 0.15f))};
    wall->SetVisible(0);
    const std::vector<std::vector<int>> behind = Picture(pixels);
    wall->SetVisible(1);
    const std::vector<std::vector<int>> intact = Picture(pixels);
    EXPECT_NE(intact[0], behind[0]) << "the pane is drawn over the stage";
    EXPECT_NE(intact[1], behind[1]);
    ASSERT_EQ(m_stage->Shoot(PaneFront(wall, 3)), wall->GetPaneHit(3));
    m_stage->Frame();
    ASSERT_FALSE(wall->IsPaneIntact(3));
    const std::vector<std::vector<int>> broken = Picture(pixels);
    for (int c = 0; c < 3; ++c) {
        EXPECT_NEAR(broken[0][size_t(c)], behind[0][size_t(c)], 8) << "through pane 3, channel " << c;
        EXPECT_EQ(broken[1][size_t(c)], intact[1][size_t(c)]) << "pane 10, channel " << c;
    }
    wall->RequestBreak();
    m_stage->Frame();
}

}  // namespace
