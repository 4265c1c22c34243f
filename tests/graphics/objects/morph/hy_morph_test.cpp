/*
 * Binds morph targets to a quad model and checks the blended vertex positions, the weights and the
 * reported errors, with no picture drawn. Small builders write target sets and a weight motion as
 * chunk files in memory, which the resources then load. A morph first needs a base model, then
 * Bind with a target, and only then does the model holder's ApplyMorph or ApplyMorphMotion write
 * blended vertices into the morph's work copy. The fixture keeps one quad model and one object
 * manager alive for each test.
 */
#include "graphics/objects/morph/hy_morph.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "graphics/lib/model/qv_object.h"
#include "graphics/lib/motion/qv_motion_key.h"
#include "graphics/objects/model/hy_model.h"
#include "graphics/objects/model/hy_model_holder.h"
#include "graphics/objects/resource/hy_object_manager.h"
#include "graphics/objects/shader/hy_std_shader.h"
#include "graphics/objects/system/hy_error.h"
#include "tests/support/debug_capture.h"
#include "tests/support/test_heap.h"
#include "tests/graphics/objects/model/quad_model.h"

namespace {

// Target i moves every vertex by i + 1 along x.
MorphSetBuilder Targets(int32_t count) {
    // With two targets, the full weight of target 0 adds 1 to x and that of target 1 adds 2, so a
    // sum of weights can be told apart in the result.
    MorphSetBuilder set(1);
    for (int32_t i = 0; i < count; ++i) set.Add(QuadShift(float(i + 1), 0));
    return set;
}

// Weight of target 1 rising from 0 at frame 0 to 1 at frame 10.
MotionBuilder WeightMotion() {
    MotionBuilder b(QV_MOTION_MORPH | QV_MOTION_PLAY_CLAMP, 0, 10);
    // The last number of the channel is the target index. Linear keys make the weight a tenth of
    // the frame, so frame 5 gives 0.5.
    b.Add<QvMotionKeyWord>({QV_CHANNEL_MORPH_WEIGHT, QV_KEY_LINEAR, 1}, {{0, {.f = 0}}, {10, {.f = 1}}});
    return b;
}

// Gives the work copy's positions as packed x, y, z floats, so p[3] is the x of the second vertex.
// It relies on positions being the first attribute of the first vertex buffer, and on Bind having
// made the work object.
const float* WorkPositions(const HyMorphBinding* morph) {
    const QvVertexBuffer* vb = qvEntryRecord<const QvVertexBuffer>(&qvObjectVertexBuffers(morph->GetWork())[0]);
    return reinterpret_cast<const float*>(qvVertexAttribData(&qvVertexBufferAttribs(vb)[0]));
}

// Needs no window: a non-null word given to HySetShaderBuildDeferred holds back the shader build
// while the model loads, and the fixture's own address serves as that word.
class HyMorphTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_FALSE(heap_.IsFailed());
        HyObjectManager_Reset();
        ASSERT_EQ(HyObjectManager_Create(heap_.Heap()), 1);
        HySetShaderBuildDeferred(this);
        const std::vector<uint8_t> file = ChunkFileWrite({ModelWriteChunk(QuadModel(1.0f))});
        model_ = new HyModel(file.data(), file.size(), 0);
        ASSERT_NE(model_->GetModelObject(), nullptr);
    }
    void TearDown() override {
        // The model was made under the manager, so it is released before the manager is destroyed.
        model_->Release();
        HyObjectManager_Destroy();
        HySetShaderBuildDeferred(nullptr);
    }
    // The file bytes are freed when this returns, so the tests rely on the loaded resource not
    // pointing back into them. The caller owns the result and must release it.
    static HyMorphTarget* Target(const MorphSetBuilder& set) {
        const std::vector<uint8_t> file = ChunkFileWrite({MorphSetWriteChunk(set)});
        return new HyMorphTarget(file.data(), file.size());
    }
    static HyMorphMotion* Motion(const MotionBuilder& motion) {
        const std::vector<uint8_t> file = ChunkFileWrite({MotionWriteChunk("QKMO", motion)});
        return new HyMorphMotion(file.data(), file.size());
    }
    TestHeap heap_{8 << 20};
    HyModel* model_ = nullptr;
};

// Binding twice must replace the work set instead of adding a second one, and must also drop the
// weights set in between.
TEST_F(HyMorphTest, BindingGivesOneZeroWeightPerTargetAndRebindingKeepsOneWorkSet) {
    HyMorphTarget* target = Target(Targets(3));
    ASSERT_FALSE(target->IsFailed());
    EXPECT_EQ(target->GetTag(), PlMakeTag("HMRT"));
    auto* morph = new HyMorph;
    EXPECT_EQ(morph->GetTag(), PlMakeTag("HMRP"));
    EXPECT_EQ(morph->GetState(), 1);
    morph->SetBaseModel(model_->GetModelObject());
    ASSERT_EQ(morph->Bind(target), 1);
    ASSERT_EQ(morph->GetTargetCount(), 3);
    for (int32_t i = 0; i < 3; ++i) EXPECT_EQ(morph->GetWeight(i), 0.0f);
    EXPECT_NE(morph->GetWork(), nullptr);
    EXPECT_NE(morph->GetVertexSet(), nullptr);
    EXPECT_EQ(morph->SetAllWeights(0.5f), 1);
    for (int32_t i = 0; i < 3; ++i) EXPECT_EQ(morph->GetWeight(i), 0.5f);

    // Taken after the first Bind, so an equal count after the second shows that the new set took
    // the place of the old.
    const uint32_t blocks = heap_.UsedBlocks();
    ASSERT_EQ(morph->Bind(target), 1);
    EXPECT_EQ(heap_.UsedBlocks(), blocks);  // the first set was freed
    EXPECT_EQ(morph->GetWeight(1), 0.0f);    // weights restart at 0
    morph->Release();
    target->Release();
}

// Follows the vertices themselves: weights from the caller, then weights from a motion, both
// blended from the same base quad.
TEST_F(HyMorphTest, AppliedWeightsMoveTheWorkCopyAndLeaveTheModel) {
    HyMorphTarget* target = Target(Targets(2));
    auto* morph = new HyMorph;
    morph->SetBaseModel(model_->GetModelObject());
    ASSERT_EQ(morph->Bind(target), 1);
    const HyModelHolder* holder = model_->GetHolder();
    morph->SetWeight(0, 1.0f);   // +1
    morph->SetWeight(1, 0.25f);  // +0.5
    ASSERT_EQ(holder->ApplyMorph(morph), 1);
    const float* p = WorkPositions(morph);
    // The shift is 1 x 1 + 0.25 x 2 = 1.5, so x goes from -1 to 0.5 for the first vertex and from
    // 1 to 2.5 for the second; y stays at -1.
    EXPECT_FLOAT_EQ(p[0], -1 + 1.5f);
    EXPECT_FLOAT_EQ(p[3], 1 + 1.5f);
    EXPECT_FLOAT_EQ(p[1], -1.0f);
    morph->SetAllWeights(0.0f);  // blending starts from the base each time
    holder->ApplyMorph(morph);
    EXPECT_FLOAT_EQ(WorkPositions(morph)[0], -1.0f);

    HyMorphMotion* motion = Motion(WeightMotion());
    ASSERT_FALSE(motion->IsFailed());
    EXPECT_EQ(motion->GetTag(), PlMakeTag("HMMT"));
    EXPECT_EQ(motion->GetEndFrame(), 10.0f);
    motion->SetBaseModel(model_->GetModelObject());
    ASSERT_EQ(motion->Bind(target), 1);
    // Evaluates the motion at the frame, stores the weights and blends in one call. Only target 1
    // has a channel, so target 0 keeps its zero weight from Bind.
    ASSERT_EQ(holder->ApplyMorphMotion(motion, 5.0f), 1);
    EXPECT_FLOAT_EQ(motion->GetWeights()[1], 0.5f);
    EXPECT_FLOAT_EQ(WorkPositions(motion)[0], -1 + 1.0f);  // target 1 (+2) at half weight

    auto* unbound = new HyMorph;
    EXPECT_EQ(holder->ApplyMorph(unbound), 0);
    for (HyResource* r : std::initializer_list<HyResource*>{unbound, motion, morph, target}) r->Release();
}

// Covers the three refusals by code: 68 for target data, 69 for motion data and 70 for a bind. A
// refused resource still exists as an object and must be released.
TEST_F(HyMorphTest, BadDataAndBadBindsAreRefusedWithTheirErrors) {
    DebugCapture quiet(0);
    // A target set whose count runs past its chunk.
    MorphSetBuilder set = Targets(1);
    std::vector<size_t> offsets;
    const std::vector<uint8_t> file = ChunkFileWrite({MorphSetWriteChunk(set)}, &offsets);
    const int32_t huge = 0x1000000;
    std::vector<uint8_t> longCount = file;
    // offsets[0] is where the chunk's data starts in the file, and the target count is its first
    // word.
    std::memcpy(&longCount[offsets[0]], &huge, 4);
    std::vector<uint8_t> notChunks = file;
    std::memcpy(notChunks.data(), "QKIX", 4);

    for (const std::vector<uint8_t>* bad : {&longCount, &notChunks}) {
        auto* target = new HyMorphTarget(bad->data(), bad->size());
        EXPECT_TRUE(target->IsFailed());
        EXPECT_EQ(HyErrorLastReport().code, 68);
        EXPECT_EQ(target->GetTargetSet(), nullptr);
        target->Release();
    }

    MotionBuilder motion = WeightMotion();
    std::vector<uint8_t> motionFile = ChunkFileWrite({MotionWriteChunk("QKMO", motion)}, &offsets);
    const int32_t channels = 1000;
    // The file holds one channel, so a count of 1000 runs past the chunk.
    std::memcpy(&motionFile[offsets[0] + offsetof(QvMotion, channelCount)], &channels, 4);
    auto* badMotion = new HyMorphMotion(motionFile.data(), motionFile.size());
    EXPECT_TRUE(badMotion->IsFailed());
    EXPECT_EQ(HyErrorLastReport().code, 69);
    EXPECT_EQ(badMotion->GetEndFrame(), 0.0f);

    HyMorphTarget* target = Target(Targets(1));
    badMotion->SetBaseModel(model_->GetModelObject());
    auto* noBase = new HyMorph;
    auto* noTarget = new HyMorph;
    noTarget->SetBaseModel(model_->GetModelObject());
    struct Case {
        HyMorphBinding* morph;
        const HyMorphTarget* target;
    };
    // Each row lacks one need of Bind: usable motion data, a base model, or a target. The work set
    // must stay null in all three.
    for (const Case& c : {Case{badMotion, target}, Case{noBase, target}, Case{noTarget, nullptr}}) {
        EXPECT_EQ(c.morph->Bind(c.target), 0);
        EXPECT_EQ(HyErrorLastReport().code, 70);
        EXPECT_EQ(c.morph->GetWork(), nullptr);
    }

    // A target with one float of positions for the model's four vertices.
    MorphSetBuilder shorter(1);
    // Four vertices need 12 floats. The set is well formed by itself and loads; the mismatch can
    // only show when Bind compares it with the model.
    shorter.Add(MorphTarget(0, {MorphAttrib(QV_ATTR_POSITION, true, QuadFloats({1}))}));
    HyMorphTarget* wrongModel = Target(shorter);
    ASSERT_FALSE(wrongModel->IsFailed());
    EXPECT_EQ(noTarget->Bind(wrongModel), 0);
    EXPECT_EQ(HyErrorLastReport().code, 70);
    for (HyResource* r : std::initializer_list<HyResource*>{badMotion, noBase, noTarget, target, wrongModel}) {
        r->Release();
    }
}

// DataMoved with a null on either side is ignored without a report, while two real addresses give
// a not-implemented report.
TEST_F(HyMorphTest, HeldDataCannotMoveAndTheSpareOperationsAreNotImplemented) {
    DebugCapture quiet(0);
    HyMorphTarget* target = Target(Targets(1));
    auto* morph = new HyMorph;
    // Supplies two distinct non-null addresses and holds no resource data.
    int dummy[2];
    const uint32_t before = HyErrorLastReport().count;
    target->DataMoved(nullptr, &dummy[1]);
    morph->DataMoved(&dummy[0], nullptr);
    EXPECT_EQ(HyErrorLastReport().count, before);
    for (HyResource* r : std::initializer_list<HyResource*>{target, morph}) {
        r->DataMoved(&dummy[0], &dummy[1]);
        EXPECT_EQ(HyErrorLastReport().code, HY_ERR_NOT_IMPLEMENTED);
    }
    EXPECT_EQ(HyErrorLastReport().count, before + 2);
    // Both calls answer 1 although they do nothing but report, so the return value does not tell a
    // caller that the weights are unchanged.
    EXPECT_EQ(morph->SetWeightTable(nullptr, 0), 1);
    EXPECT_EQ(morph->AddWeight(0, 1.0f), 1);
    EXPECT_EQ(HyErrorLastReport().count, before + 4);
    morph->Release();
    target->Release();
}

}  // namespace
