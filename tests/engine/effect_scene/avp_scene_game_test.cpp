// Effect scenes playing through the game's frame under Xvfb: the sample
// data's effect acquired from the shared cache (its bank loaded on the spot)
// shows its texture's colour at the screen centre while it is placed,
// advanced, executed and drawn each frame in the "Game" pass, and the clear
// colour once it is released.
#include <gtest/gtest.h>

#include "effects/base/maths/lck_matrix.h"
#include "engine/effect_scene/avp_scene.h"
#include "engine/effect_scene/obj_cache.h"
#include "tests/engine/effect_scene/effect_scene_fixture.h"
#include "tests/support/debug_capture.h"
#include "tools/formats/sample_banks.h"

namespace {

using AvpSceneGame = EffectSceneTest;

int Channel(uint32_t rgba, int shift) { return int((rgba >> shift) & 0xFF); }

TEST_F(AvpSceneGame, TheSampleEffectShowsItsTextureAtThePlacementUntilReleased) {
    ASSERT_FALSE(DataBank_IsReady(SAMPLE_BANK_COMMON));
    CAvpDiamante* scene = nullptr;
    {
        DebugCapture capture(3);
        ObjCache_Acquire(SAMPLE_BANK_COMMON, SAMPLE_EFFECT_DATA_ITEM, SAMPLE_EFFECT_RESOURCE_ITEM);
        scene = ObjCache_Find(SAMPLE_BANK_COMMON, SAMPLE_EFFECT_DATA_ITEM);
        ASSERT_NE(scene, nullptr) << capture.Text();
    }
    EXPECT_TRUE(DataBank_IsReady(SAMPLE_BANK_COMMON));
    EXPECT_EQ(DataBank_GetRefCount(SAMPLE_BANK_COMMON), 1);
    ASSERT_EQ(scene->GetResourceCount(), 1);
    EXPECT_EQ(scene->GetResourceTag(0), PlMakeTag("QKTL"));
    ASSERT_EQ(scene->GetInstanceCount(), 1);

    LckMatrix placement;
    LckMtxIdentity(&placement);  // the origin, which the "Game" pass camera looks at
    for (int frame = 0; frame < 12; ++frame) {
        if (frame > 0) EndFrame();
        ASSERT_NE(RenderPassMgr_SetCurrent(RENDER_PASS_GAME), nullptr);
        scene->SetMatrix(&placement);
        scene->Advance();
        scene->Execute();
        scene->Draw();
        Frame();
    }
    const uint32_t centre = GlGraphics::Pixel(kW / 2, kH / 2);
    EXPECT_NEAR(Channel(centre, 24), SAMPLE_EFFECT_COLOUR[0], 3) << std::hex << centre;
    EXPECT_NEAR(Channel(centre, 16), SAMPLE_EFFECT_COLOUR[1], 3) << std::hex << centre;
    EXPECT_NEAR(Channel(centre, 8), SAMPLE_EFFECT_COLOUR[2], 3) << std::hex << centre;
    EXPECT_EQ(scene->IsFinished(), 0);  // endless
    const uint32_t corner = GlGraphics::Pixel(4, 4);

    ObjCache_Release(SAMPLE_BANK_COMMON, SAMPLE_EFFECT_DATA_ITEM);
    EXPECT_EQ(ObjCache_Find(SAMPLE_BANK_COMMON, -1), nullptr);
    EndFrame();
    Frame();
    EXPECT_EQ(GlGraphics::Pixel(kW / 2, kH / 2), corner);
}

}  // namespace
