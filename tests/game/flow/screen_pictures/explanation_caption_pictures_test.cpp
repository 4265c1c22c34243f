// What a player sees of the game explanation's captions in display modes 1
// and 7: a caption (held, as the script holds it) stands on its dark panel
// with its text in white inside it, whatever the 3-D scene behind it shows.
#include <gtest/gtest.h>

#include "engine/data_bank/data_bank.h"
#include "engine/helpers/spr_bank_items.h"
#include "engine/job_queue/data_bank_request.h"
#include "game/flow/game_exp/game_exp_ctrl.h"
#include "game/sprite/handle/spr_anim.h"
#include "graphics/sprite/player/spr_tex_list.h"
#include "tests/game/flow/screen_pictures/screen_picture_fixture.h"
#include "tools/formats/scripted_screen_banks.h"

namespace {

using PlayerSees = ScreenPicture;

// Holds one caption of the explanation's bank and draws it.
class CaptionHolder : public MlTask {
public:
    CaptionHolder(MlTask* parent, int32_t item) : MlTask(parent) {
        m_anim.Init();
        m_texList = SprNewTexListFromBank(ADVTS_EXP_BANK, 20);
        if (m_texList != nullptr) m_texList->SetTexture(SprTextureFromBank(ADVTS_EXP_BANK, 21));
        m_anim.Create(ADVTS_EXP_BANK, m_texList, item, 100);
        m_anim.Play(1);
    }
    ~CaptionHolder() override {
        m_anim.Term();
        delete m_texList;
    }
    void Main() override { m_anim.Update(); }
    void Draw() override { m_anim.Draw(nullptr); }

private:
    CSprAnim m_anim{};
    CSprTexList* m_texList = nullptr;
};

TEST_P(PlayerSees, AnExplanationCaptionStandsOnItsPanel) {
    ASSERT_EQ(DataBank_RequestLoad("caption picture", ADVTS_EXP_BANK), 1);
    ASSERT_TRUE(StepUntil([] { return DataBank_IsReady(ADVTS_EXP_BANK); }, 300));
    auto* holder = new CaptionHolder(m_root, 4);
    for (int i = 0; i < 5; ++i) Step();
    Shoot();
    const float* p = GAME_EXP_CAPTION_PANEL;
    // The panel laid out for the screen of the mode (it stood 1:1 in the
    // top-left 640 x 480 pixels of the wide screen): its edge strips (clear
    // of the text) in its colour, the text's ink inside it.
    EXPECT_GT(Share(ScreenRect{p[0], p[1], p[2], 6}, GAME_EXP_CAPTION_PANEL_COLOUR, 0), 0.9) << "the panel's top";
    EXPECT_GT(Share(ScreenRect{p[0] + p[2] - 12, p[1], 12, p[3]}, GAME_EXP_CAPTION_PANEL_COLOUR, 0), 0.9)
        << "its right end";
    EXPECT_GT(Bright(ScreenRect{p[0] + 16, p[1] + 8, 8 * 2 * 8, 16 * 2}), 200) << "the caption in white";
    holder->Kill();
    Step();
    DataBank_RequestRelease("caption picture", ADVTS_EXP_BANK);
}

}  // namespace
