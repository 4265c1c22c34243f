// The model effects in the game frame under Xvfb: a type-6 streak bound to
// bank 139's effect travels from its start and starts again from its origin
// once it has passed its length; a fading spark draws at its alpha and
// fades a thousandth each draw.
#include <gtest/gtest.h>

#include <vector>

#include "engine/effect_scene/obj_cache.h"
#include "engine/render_pass/render_pass_mgr.h"
#include "framework/task/task.h"
#include "game/stage/model_fx/model_fx2.h"
#include "game/stage/model_fx/model_fx_hit.h"
#include "graphics/objects/draw_context/hy_draw_context.h"
#include "graphics/objects/draw_context/hy_draw_packet.h"
#include "graphics/objects/model/hy_model.h"
#include "graphics/objects/object/hy_object.h"
#include "graphics/objects/render_attr/hy_render_attr.h"
#include "tests/engine/effect_scene/effect_scene_fixture.h"
#include "tools/formats/quad_model.h"

namespace {

class ModelFxDrawnTest : public EffectSceneTest {
protected:
    void TearDown() override {
        m_system.KillAll();
        m_system.DeleteKilled();
        EffectSceneTest::TearDown();
    }
    MlTaskSystem m_system;
    MlTask* m_root = new MlTask(&m_system);
};

TEST_F(ModelFxDrawnTest, ATypeSixStreakStartsAgainFromItsOriginOnceItHasPassedItsLength) {
    // Bank 139 with effects 0 to 6: the streak binds effect 6.
    BankWriter w;
    w.AddChunk(0, SceneEffectData(7));
    w.AddChunk(0, SceneResourceList({}));
    PutBank(TModelFx2::kZp07Bank, w);
    LoadBank(TModelFx2::kZp07Bank);
    ObjCache_Acquire(TModelFx2::kZp07Bank, 0, 1);  // as the game-play set-up does

    const QvVector4 origin{0, 0, 0, 1}, start{0, 0, 100, 1};
    TModelFx2* streak = TModelFx2::CreateAt(m_root, {&origin, &start, 0, 6});
    ASSERT_NE(streak, nullptr);
    ASSERT_NE(streak->GetEffect(), nullptr) << "bound to bank 139's effect 6";
    // Along z the facing angles are 0: the streak travels toward +z from its
    // start, 50 a frame; the point ahead lies 50, then 150 from the start.
    streak->Draw();
    streak->Finish();
    EXPECT_EQ(streak->GetTravel(), 50.0f);
    EXPECT_EQ(streak->GetStart().z, 100.0f) << "50 is within the length of 100";
    streak->Draw();
    streak->Finish();
    EXPECT_EQ(streak->GetTravel(), 0.0f) << "150 is beyond the length";
    EXPECT_EQ(streak->GetStart().x, origin.x);
    EXPECT_EQ(streak->GetStart().y, origin.y);
    EXPECT_EQ(streak->GetStart().z, origin.z);
    streak->Kill();
    m_system.DeleteKilled();
    ObjCache_Release(TModelFx2::kZp07Bank, 0);
}

TEST_F(ModelFxDrawnTest, AFadingSparkDrawsAtItsAlphaAndFadesAThousandthEachDraw) {
    const std::vector<uint8_t> file = ModelWriteFile(QuadModel(5.0f));
    HyModel* model = new HyModel(file.data(), file.size(), 0);
    HyObject* object = new HyObject(model, static_cast<HyMotion*>(nullptr));
    const QvVector4 up{0, 1, 0, 0};
    TModelFxHit* spark = TModelFxHit::Create(m_root, {object, 0, 40, 0, 1, &up, 1, 1.0f}, 1000);
    ASSERT_NE(spark, nullptr);
    HyDrawContext* pass = RenderPassMgr_Get(TModelFxHit::kPass);
    ASSERT_NE(pass, nullptr);
    for (int draw = 0; draw < 3; ++draw) {
        const float alpha = spark->GetAlpha();
        const int32_t before = pass->PacketCount();
        spark->Draw();
        ASSERT_GT(pass->PacketCount(), before) << draw;
        const HyDrawPacket* packet = pass->Packet(pass->PacketCount() - 1);
        ASSERT_NE(packet->attr, nullptr);
        EXPECT_FLOAT_EQ(packet->attr->stageValue, alpha) << draw;
        EXPECT_NE(packet->attr->flags & HY_ATTR_STAGE3, 0u) << draw;
        EXPECT_FLOAT_EQ(spark->GetAlpha(), alpha - TModelFxHit::kFadePerDraw) << draw;
        EXPECT_EQ(pass->CurrentAttr()->flags & HY_ATTR_STAGE3, 0u) << "the pass's attributes restored";
        EXPECT_EQ(pass->CurrentAttr()->stageValue, 0.0f);
    }
    spark->Kill();
    m_system.DeleteKilled();
    object->Release();
    model->Release();
}

}  // namespace
