// The portraits and cabinet icons: the scene row and mirroring by kind,
// portrait index and model variant, the frames they wait, the opponent's
// scale by the extra value, and the switches they draw under.
#include "game/sprite/portrait/tc_spr_chara_icon.h"

#include <gtest/gtest.h>

#include <cmath>

#include "tests/game/sprite/hud_play_fixture.h"

namespace {

// Builds portrait icons under the fixture's task root, steps them frame by frame, then checks the
// scene row, the mirroring and the recorded quads. An icon reaches step 3 on its third frame, so
// each test runs frames before it looks at the result. Widths come from the recorder, where a draw
// that writes no list counts as width 0.
class TCSprCharaIconTest : public HudPlayTest {
protected:
    TCSprCharaIcon* Make(int32_t kind, int32_t index) {
        const float info[4] = {100.0f, 117.0f, 5000.0f, 0.0f};
        const int32_t record[2] = {kind, index};
        return new TCSprCharaIcon(m_root, info, record);
    }
    // The width of the first quad one Draw of the icon writes.
    float DrawnWidth(TCSprCharaIcon* icon) {
        // Lists from earlier draws would otherwise be measured in place of this one.
        m_recorder->lists.clear();
        icon->Draw();
        if (m_recorder->lists.empty()) return 0.0f;
        const auto& v = m_recorder->lists.at(0).batches.at(0).vertices;
        // The absolute value keeps the width positive whichever corner lies further left.
        return std::fabs(v.at(1).x - v.at(0).x);
    }
};

TEST_F(TCSprCharaIconTest, KindAndIndexChooseTheRowAndTheMirroring) {
    const struct {
        int32_t kind, index, variant0, variant1;
        int32_t scene;
        bool mirrored;
    } cases[] = {
        {2, 0, 0, 0, 39, false},  {3, 0, 0, 0, 40, false},  {4, 1, 0, 0, 94, false},
        {4, 6, 0, 0, 100, false}, {4, 7, 0, 0, 102, false}, {4, 7, 1, 0, 103, true},
        {5, 3, 0, 0, 97, true},   {5, 1, 0, 0, 95, false},  {5, 6, 0, 0, 101, false},
        {5, 9, 0, 0, 108, false}, {5, 10, 0, 0, 105, true}, {5, 7, 0, 0, 102, true},
        {5, 7, 0, 1, 103, false}, {5, 13, 0, 0, 109, true},
    };
    // Kind 4 follows slot 0's variant and kind 5 slot 1's: index 7 moves from row 102 to 103 when
    // that variant is 1, and the mirroring flips too.
    for (const auto& c : cases) {
        m_charas.reset();
        AddChara(0, ZpAction::BaseWait, c.variant0);
        AddChara(1, ZpAction::BaseWait, c.variant1);
        TCSprCharaIcon* icon = Make(c.kind, c.index);
        Frame();
        Frame();
        EXPECT_EQ(icon->GetStep(), 2) << "waits two frames";
        Frame();
        ASSERT_EQ(icon->GetStep(), 3) << c.kind << " " << c.index;
        EXPECT_EQ(icon->GetSceneItem(), c.scene) << c.kind << " " << c.index << " " << c.variant1;
        EXPECT_EQ(icon->GetPlayer()->GetFlipX() != 0, c.mirrored) << c.kind << " " << c.index;
        EXPECT_EQ(icon->GetPlayer()->IsTimerOn(), 1);
        icon->Kill();
        Frame();
    }
}

TEST_F(TCSprCharaIconTest, IndicesWithoutAPortraitBuildNothing) {
    // 13 is left out because kind 5 finds row 109 for it above.
    for (int32_t index : {0, 12, 14, -1}) {
        TCSprCharaIcon* icon = Make(4, index);
        Frames(5);
        EXPECT_EQ(icon->GetStep(), 2) << index;
        EXPECT_EQ(DrawnWidth(icon), 0.0f);
        icon->Kill();
        Frame();
    }
}

TEST_F(TCSprCharaIconTest, TheOpponentPortraitIsScaledByTheExtraValue) {
    TCSprCharaIcon* own = Make(4, 2);
    TCSprCharaIcon* rival = Make(5, 2);
    rival->SetExtra(0.7f);
    Frames(4);  // built on the third frame, evaluated on the fourth
    const float ownWidth = DrawnWidth(own), rivalWidth = DrawnWidth(rival);
    ASSERT_GT(ownWidth, 0.0f);
    // Same index on both sides, so the art's size cancels out: 40 wide against 28 gives 0.7.
    EXPECT_NEAR(rivalWidth / ownWidth, 0.7f, 1e-4f);
    own->Hide();
    EXPECT_EQ(DrawnWidth(own), 0.0f);
    TCSpr::HideAll();
    EXPECT_EQ(DrawnWidth(rival), 0.0f);
    // Lifts the hide-all first, so the last zero comes from the manager's switch alone.
    TCSpr::ShowAll();
    THudMgr::SetDrawEnabled(0);
    EXPECT_EQ(DrawnWidth(rival), 0.0f);
}

}  // namespace
