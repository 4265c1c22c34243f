// One-shot model effects: a falling item on a flat floor and without one,
// and a spark's motion and fade.
#include <gtest/gtest.h>

#include <list>
#include <memory>
#include <vector>

#include "game/collision/hit_mesh/hit_mesh.h"
#include "game/collision/stage/coll_mgr.h"
#include "game/stage/model_fx/model_fx.h"
#include "game/stage/model_fx/model_fx2.h"
#include "game/stage/model_fx/model_fx_hit.h"
#include "graphics/lib/motion/qv_motion_key.h"
#include "graphics/objects/model/hy_model.h"
#include "graphics/objects/object/hy_object.h"
#include "sound/manager/sound_manager.h"
#include "sound/manager/sound_state.h"
#include "tests/graphics/objects/draw_command/headless_graphics.h"
#include "tests/support/sound_test_manager.h"
#include "tools/formats/hit_mesh_writer.h"
#include "tools/formats/model_writer.h"
#include "tools/formats/motion_writer.h"

namespace {

// Steps three kinds of one-shot effect through their lives: an item that falls and bounces, a
// streak and a spark. The tests call Main themselves rather than run the task system, so each loop
// count is a count of frames. A falling item takes its floor from the global ground list, which
// AddFloor fills before the item is dropped. An effect that ends is only marked killed, so its
// state can still be read until DeleteKilled removes it in TearDown.
class ModelFxTest : public ::testing::Test {
protected:
    void TearDown() override {
        m_system.KillAll();
        m_system.DeleteKilled();
        // The collision lists are global and refer to meshes whose bytes belong to this fixture,
        // so they are emptied before m_meshes is destroyed.
        CCollMgr::RemoveAll(31);
    }
    // A floor of half-size 200 at height y in the ground list.
    void AddFloor(float y) {
        m_meshes.push_back(
            WriteHitMesh({HitMeshQuad({-200, y, 200, 1}, {200, y, 200, 1}, {200, y, -200, 1}, {-200, y, -200, 1}, 1)}));
        // The bytes stay in m_meshes because the mesh is used long after this function returns. A
        // list never moves its elements, so adding another floor leaves earlier blocks in place.
        std::vector<uint8_t>& block = m_meshes.back();
        SHitMesh* mesh = HitMesh::Prepare(block.data(), uint32_t(block.size()));
        ASSERT_NE(mesh, nullptr);
        CCollMgr::Add(1, new CCollMgr::NearestCollider(mesh));
    }
    TModelFx* Drop(float x, float y, float z) {
        QvMatrix m = kQvMtxIdentity;
        // Elements 12 to 14 are the translation, here the item's starting point.
        m.m[12] = x;
        m.m[13] = y;
        m.m[14] = z;
        TModelFx* fx = TModelFx::Create(m_root, {161, 0, &m});
        // ASSERT_NE would not compile here, as it returns without a value; callers get the null
        // pointer after the failure is recorded.
        EXPECT_NE(fx, nullptr);
        return fx;
    }

    MlTaskSystem m_system;
    // Initialised after m_system, as members follow their declaration order.
    MlTask* m_root = new MlTask(&m_system);
    std::list<std::vector<uint8_t>> m_meshes;
};

TEST_F(ModelFxTest, AShellLandsOnTheFirstMainThatReachesTheFloorSoundsOnceAndBouncesAtATenth) {
    SoundTestManager sound;
    sound.LoadCommonSheet({TModelFx::kLandCue});
    AddFloor(0.0f);
    TModelFx* fx = Drop(0.0f, 1.0f, 0.0f);
    // Start velocity and spin are checked by range only, so the loop reads the real velocity back.
    EXPECT_GE(fx->GetVelocity(), 5.0f);
    EXPECT_LE(fx->GetVelocity(), 14.0f);
    EXPECT_GE(fx->GetSpinSpeed(), 0.1f);
    EXPECT_LT(fx->GetSpinSpeed(), 0.4f);
    int landings = 0, landedOn = -1;
    std::vector<uint32_t> cues;
    for (int main = 1; main < 90 && !fx->IsKilled(); ++main) {
        // The height this Main computes.
        const float t = float(fx->GetAirFrames()) / 60.0f;
        // Computed before Main, which changes the inputs. With velocity 10 and 6 air frames, t is
        // 0.1, v is 10 - 9.8 = 0.2 and the item rises by about 0.0033.
        const float v = fx->GetVelocity() - 980.0f * t * t;
        const float y = fx->GetPosition().y + (1.0f / 60.0f) * v;
        fx->Main();
        // Taking the cues empties the record, so played holds this Main's cues alone while cues
        // gathers them all.
        const std::vector<uint32_t> played = sound.TakeCues(SoundStateGet().effectPlayer);
        cues.insert(cues.end(), played.begin(), played.end());
        if (y <= fx->GetGround().y) {
            ++landings;
            // The item is set exactly onto the ground, not left at the computed height below it.
            ASSERT_EQ(fx->GetPosition().y, fx->GetGround().y) << "Main " << main;
            ASSERT_NEAR(fx->GetGround().y, 0.0f, 1e-4f);
            ASSERT_EQ(fx->GetAirFrames(), 1);
            // The fall speed turns round at a tenth: landing at v = -40 starts the next rise at 4.
            ASSERT_FLOAT_EQ(fx->GetVelocity(), -v * 0.1f);
            EXPECT_EQ(fx->IsFirstBounce(), 0);
            if (landedOn < 0) {
                landedOn = main;
                EXPECT_EQ(played, (std::vector<uint32_t>{TModelFx::kLandCue}));
                EXPECT_NEAR(fx->GetMatrix().m[13], 0.2f, 1e-4f) << "on the floor, raised by its offset";
            }
        } else {
            ASSERT_FLOAT_EQ(fx->GetPosition().y, y) << "Main " << main;
            if (landedOn < 0) {
                EXPECT_EQ(fx->IsFirstBounce(), 1);
            }
        }
        for (int i = 0; i < 5; ++i) SoundFrame();
    }
    EXPECT_GT(landedOn, 1) << "it rises first";
    // Without a second landing, the single cue expected next would not show that later ones are
    // silent.
    EXPECT_GE(landings, 2);
    EXPECT_EQ(cues, (std::vector<uint32_t>{TModelFx::kLandCue})) << "later landings are silent";
}

TEST_F(ModelFxTest, WithoutGroundAShellHangsUntilItsLifetimeEnds) {
    TModelFx* fx = Drop(3.0f, 50.0f, -2.0f);
    // Main 89 is the last one survived; the call after the loop is the 90th and ends the item.
    for (int main = 1; main < 90; ++main) {
        fx->Main();
        ASSERT_FALSE(fx->IsKilled()) << main;
    }
    EXPECT_EQ(fx->GetPosition().y, 50.0f);
    EXPECT_EQ(fx->GetMatrix().m[13], 50.0f) << "the matrix keeps its start";
    fx->Main();
    EXPECT_TRUE(fx->IsKilled());
    EXPECT_EQ(fx->IsEnding(), 1);
    const QvVector4 p{0, 0, 0, 1};
    // Each of these three calls lacks one pointer it needs and gets null back instead of a task.
    EXPECT_EQ(TModelFx::Create(nullptr, {161, 0, &kQvMtxIdentity}), nullptr) << "no parent";
    EXPECT_EQ(TModelFx::CreateFromVectors(m_root, {161, 0, &p, &p, nullptr}), nullptr);
    EXPECT_EQ(TModelFx2::Create(m_root, {&p, nullptr, 0, 2}), nullptr);
}

TEST_F(ModelFxTest, AStreakLivesOneHundredAndOneMainsAndTypeTwoStretchesByItsLength) {
    const QvVector4 origin{0, 0, 0, 1}, start{0, 0, 100, 1};
    TModelFx2* at = TModelFx2::CreateAt(m_root, {&origin, &start, 161, 2});
    QvMatrix m = kQvMtxIdentity;
    m.m[14] = 100.0f;
    // The matrix's translation is the same start point, 100 from the origin, so both streaks have
    // the same length and differ only in the stretch factor.
    TModelFx2* from = TModelFx2::Create(m_root, {&origin, &m, 161, 2});
    ASSERT_NE(at, nullptr);
    ASSERT_NE(from, nullptr);
    EXPECT_EQ(at->GetLength(), 100.0f);
    // 100 * 0.125 * 0.6 = 7.5 for CreateAt, against 100 * 0.125 * 0.9 = 11.25 for Create.
    EXPECT_FLOAT_EQ(at->GetScaleZ(), 100.0f * 0.125f * 0.6f);
    EXPECT_FLOAT_EQ(from->GetScaleZ(), 100.0f * 0.125f * 0.9f);
    for (int main = 1; main <= 100; ++main) {
        at->Main();
        ASSERT_FALSE(at->IsKilled()) << main;
    }
    at->Main();
    EXPECT_TRUE(at->IsKilled());
    EXPECT_NE(at->GetStatusWord() & ML_TASK_STATUS_FINISHED, 0u);
}

// A spark object: a one-node model with a motion ending at frame 31.
class ModelFxHitTest : public HeadlessGraphics {
protected:
    void SetUp() override {
        HeadlessGraphics::SetUp();
        ModelDesc d;
        d.nodes.resize(1);
        d.nodes[0].parent = -1;
        const std::vector<uint8_t> file = ModelWriteFile(d);
        m_model = new HyModel(file.data(), file.size(), 0);
        MotionBuilder b(QV_MOTION_NODE | QV_MOTION_PLAY_CLAMP, 0, 31);
        b.Add<QvMotionKeyWord>({QV_CHANNEL_TRANSLATE_Y, QV_KEY_LINEAR, 0}, {{0, {.f = 0}}, {31, {.f = 1}}});
        // The builder is kept in a member so that the motion data lasts as long as the motion made
        // from it.
        m_motionData = b;
        m_motion = new HyMotion(m_motionData.Build());
        m_object = new HyObject(m_model, m_motion);
    }
    void TearDown() override {
        // Sparks refer to m_object, so the tasks are deleted first; then the object goes before
        // the motion and model it was built from.
        m_system.KillAll();
        m_system.DeleteKilled();
        m_object->Release();
        m_motion->Release();
        m_model->Release();
        HeadlessGraphics::TearDown();
    }
    MlTaskSystem m_system;
    MlTask* m_root = new MlTask(&m_system);
    HyModel* m_model = nullptr;
    HyMotion* m_motion = nullptr;
    HyObject* m_object = nullptr;
    MotionBuilder m_motionData{QV_MOTION_NODE, 0, 1};
};

TEST_F(ModelFxHitTest, ASparkEndsItsMotionAtThirtyThenFadesByAHundredthAMain) {
    const QvVector4 up{0, 1, 0, 0};
    // The lifetime of 1000 is far beyond the roughly 130 Mains of motion and fade, so it cannot be
    // what ends this spark.
    TModelFxHit* spark = TModelFxHit::Create(m_root, {m_object, 1, 40, 2, 1, &up, 1, 1.0f}, 1000);
    ASSERT_NE(spark, nullptr);
    // One less than the motion's end frame of 31.
    EXPECT_EQ(spark->GetLastFrame(), 30.0f);
    spark->Main();  // the first Main only looks for the motion
    EXPECT_EQ(spark->GetState(), 1);
    EXPECT_EQ(spark->GetFrame(), 0.0f);
    // These 29 Mains bring the frame to 29; the one after the loop reaches 30.
    for (int main = 1; main < 30; ++main) {
        spark->Main();
        ASSERT_EQ(spark->IsEnded(), 0) << main;
        ASSERT_EQ(spark->GetAlpha(), 1.0f);
    }
    spark->Main();
    EXPECT_EQ(spark->GetFrame(), 30.0f);
    EXPECT_EQ(spark->IsEnded(), 1);
    EXPECT_FLOAT_EQ(spark->GetAlpha(), 0.99f) << "fading starts in the Main that ends the motion";
    // Starts at 1 because the Main above already took the first hundredth. The limit of 200 keeps
    // a spark that never ends from hanging the test.
    int mains = 1;
    while (!spark->IsKilled() && mains < 200) {
        spark->Main();
        ++mains;
    }
    EXPECT_TRUE(spark->IsKilled());
    // About 100 steps of 0.01 use up an alpha of 1; float rounding may shift the last step by one
    // either way.
    EXPECT_GE(mains, 99);
    EXPECT_LE(mains, 101);
    EXPECT_EQ(spark->GetDirection().y, 1.0f) << "the direction was copied";
}

TEST_F(ModelFxHitTest, WithoutFadeASparkEndsWhenItsLifetimeRunsOut) {
    TModelFxHit* spark = TModelFxHit::Create(m_root, {nullptr, 0, 0, 0, 1, nullptr, 0, 1.0f}, 5);
    // A lifetime of 5 allows five whole Mains; the sixth kills the spark.
    for (int main = 1; main <= 5; ++main) {
        spark->Main();
        ASSERT_FALSE(spark->IsKilled()) << main;
    }
    spark->Main();
    EXPECT_TRUE(spark->IsKilled());
    EXPECT_EQ(spark->IsEnded(), 1);
    // A null direction is accepted and leaves a zero instead of failing the creation.
    EXPECT_EQ(spark->GetDirection().x, 0.0f);
}

}  // namespace
