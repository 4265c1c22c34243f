// Model objects on writer-made banks: holding and looping at the end of a
// motion, the end-minus-one rule, cross-fades, the material motion, node
// queries and an object that was never bound.
#include "game/chara/model_obj/model_obj.h"

#include <gtest/gtest.h>

#include "graphics/objects/object/hy_object.h"
#include "tests/game/chara/motion/motion_bank_fixture.h"

namespace {

using namespace MotionFixture;

// Drives CModelObj through the motions of the bank fixture and checks frame counting, blending,
// the material motion and node matrices. A test binds a model first and a motion second, then
// steps time with Update, which moves the frame on by the speed, 1 unless set. Expected numbers
// come from motions 10 frames long, so the frame equals the number of updates until the end, a
// loop or a fade steps in.
class ModelObjTest : public Banks {
protected:
    // The model must come first, since an object without one ignores SetMotion. A failed ASSERT
    // returns from this helper only, and the calling test runs on.
    void Bind(CModelObj& obj, int32_t motion = kWalk) {
        obj.SetModel(kBodyBank, 0);
        ASSERT_NE(obj.GetObject(), nullptr);
        obj.SetMotion(kBodyBank, motion);
    }
    static void Updates(CModelObj& obj, int n) {
        for (int i = 0; i < n; ++i) obj.Update();
    }
};

TEST_F(ModelObjTest, AMotionWithoutLoopHoldsAtItsEnd) {
    struct Case {
        int32_t endMinusOne;
        float frameCount;
        int updatesToEnd;
    };
    for (const Case c : {Case{0, 10.0f, 10}, Case{1, 9.0f, 9}}) {
        SCOPED_TRACE(c.endMinusOne);
        CModelObj obj;
        Bind(obj);
        obj.SetEndMinusOne(c.endMinusOne);
        EXPECT_EQ(obj.GetFrameCount(), c.frameCount);
        // One update short of the end: with end-minus-one set, 8 updates reach frame 8 of 9 and
        // the end is not yet reported.
        Updates(obj, c.updatesToEnd - 1);
        EXPECT_EQ(obj.IsMotionEnd(), 0);
        obj.Update();
        EXPECT_EQ(obj.IsMotionEnd(), 1);
        EXPECT_EQ(obj.GetFrame(), c.frameCount);
        Updates(obj, 3);
        EXPECT_EQ(obj.GetFrame(), c.frameCount);  // held
        EXPECT_EQ(obj.IsMotionEnd(), 1);
    }
}

TEST_F(ModelObjTest, LoopSubtractsTheLastFrame) {
    CModelObj obj;
    Bind(obj);
    obj.SetLoop(1);
    obj.SetFrame(9.5f);
    obj.Update();
    // 9.5 + 1 = 10.5, less the length 10, gives 0.5; the overshoot is kept rather than reset to 0.
    EXPECT_FLOAT_EQ(obj.GetFrame(), 0.5f);
    obj.SetSpeed(2.0f);
    obj.SetFrame(9.0f);
    obj.Update();
    EXPECT_FLOAT_EQ(obj.GetFrame(), 1.0f);
    // The root node travels with the frame: (0, 0, 10) over frames 0 to 10.
    QvMatrix root;
    obj.GetNodeLocalMatrix(&root, 1);
    QvMatrix at5;
    obj.GetNodeLocalMatrixAt(&at5, 1, 5.0f);
    // The root's z equals the frame, so frame 5 against the current frame 1 differs by 5 - 1 = 4.
    EXPECT_NEAR(at5.m[14] - root.m[14], 4.0f, 1e-4f);
}

TEST_F(ModelObjTest, CrossFadeFreezesTheFrameAndCompletesInTime) {
    struct Case {
        float frames;
        int updates;
    };
    // A fade of 0 frames still needs one update to complete, just as a fade of 1 does.
    for (const Case c : {Case{0.0f, 1}, Case{1.0f, 1}, Case{10.0f, 10}}) {
        SCOPED_TRACE(c.frames);
        CModelObj obj;
        Bind(obj);
        Updates(obj, 3);
        obj.BlendMotion(kBodyBank, kStand, c.frames, 4.0f);
        EXPECT_EQ(obj.IsBlending(), 1);
        Updates(obj, c.updates - 1);
        EXPECT_EQ(obj.IsBlending(), 1);
        if (c.updates > 1) {
            EXPECT_EQ(obj.GetFrame(), 3.0f);  // frozen
        }
        obj.Update();
        EXPECT_EQ(obj.IsBlending(), 0);
        // The update that ends the fade only switches to the target at frame 4; the next one
        // advances it to 5.
        EXPECT_EQ(obj.GetFrame(), 4.0f);  // the target from its start frame
        EXPECT_EQ(obj.GetObject()->GetDrawBlock().blendMotion, nullptr);
        obj.Update();
        EXPECT_EQ(obj.GetFrame(), 5.0f);
    }
}

TEST_F(ModelObjTest, MaterialMotionWrapsAtItsEnd) {
    CModelObj obj;
    obj.SetModelWithMaterial(kBodyBank, 0, kBodyBank, kMaterial);
    ASSERT_NE(obj.GetObject(), nullptr);
    // Progress is a fraction of the length: 0.5 of 10 frames is frame 5, and three updates at
    // speed 2 then reach 11.
    obj.SetMaterialProgress(0.5f);
    EXPECT_EQ(obj.GetMaterialFrame(), 5.0f);
    obj.SetMaterialSpeed(2.0f);
    Updates(obj, 3);
    EXPECT_FLOAT_EQ(obj.GetMaterialFrame(), 1.0f);  // 11 - 10
    obj.ReleaseModel();
    EXPECT_EQ(obj.GetObject(), nullptr);
}

TEST_F(ModelObjTest, NodeMatricesFollowTheWorldMatrix) {
    CModelObj obj;
    Bind(obj);
    obj.SetFrame(10.0f);
    QvMatrix world = kQvMtxIdentity;
    world.m[12] = 5.0f;
    obj.SetMatrix(world);
    QvMatrix node;
    obj.GetNodeMatrix(&node, 1);
    // x comes from the world matrix and z from the root's travel at frame 10, so both must be
    // combined.
    EXPECT_NEAR(node.m[12], 5.0f, 1e-4f);
    EXPECT_NEAR(node.m[14], 10.0f, 1e-4f);
    float position[4];
    obj.GetPosition(position);
    EXPECT_EQ(position[0], 5.0f);
    ASSERT_NE(obj.GetNodeMatrixArray(), nullptr);  // the base pose was copied in
}

TEST_F(ModelObjTest, AnUnboundObjectAnswersNeutrally) {
    CModelObj obj;
    obj.SetMotion(kBodyBank, kWalk);
    obj.SetSpeed(3.0f);
    obj.Update();
    obj.Draw();
    EXPECT_EQ(obj.GetFrameCount(), 0.0f);
    EXPECT_EQ(obj.GetFrame(), 0.0f);
    EXPECT_EQ(obj.IsMotionEnd(), 0);
    EXPECT_EQ(obj.IsBlending(), 0);
    // The speed of 3 was not taken, because no model is bound.
    EXPECT_EQ(obj.GetSpeed(), 1.0f);
    EXPECT_EQ(obj.GetNodeMatrixArray(), nullptr);
    QvMatrix world = kQvMtxIdentity;
    world.m[13] = 2.0f;
    obj.SetMatrix(world);
    QvMatrix out;
    obj.GetNodeMatrix(&out, 1);
    // Without a model the node matrix falls back to the world matrix, while the local one carries
    // no translation.
    EXPECT_EQ(out.m[13], 2.0f);
    obj.GetNodeLocalMatrix(&out, 1);
    EXPECT_EQ(out.m[13], 0.0f);
    obj.SetModel(kBodyBank, 40);  // no such object
    EXPECT_EQ(obj.GetObject(), nullptr);
}

}  // namespace
