// A morph bound to a writer-made quad and drawn through its model holder:
// with the target's weight at 1 the quad's outline moves where the target
// says; the skinned vertex set draws the blended copy as well.
#include <gtest/gtest.h>

#include <GL/gl.h>

#include <vector>

#include "framework/memory/heap.h"
#include "graphics/objects/model/hy_model.h"
#include "graphics/objects/model/hy_model_holder.h"
#include "graphics/objects/morph/hy_morph.h"
#include "graphics/objects/pose/hy_pose.h"
#include "graphics/objects/render_attr/hy_render_stats.h"
#include "tests/graphics/objects/model/std_shader_picture.h"
#include "tests/graphics/objects/model/quad_model.h"

namespace {

using HyMorphPicture = StdShaderPictureTest;

// Runs three draws from one bound morph, so the weight and the vertex set are the only things that
// differ between the pictures.
TEST_F(HyMorphPicture, TheFullWeightMovesTheOutlineWhereTheTargetSays) {
    if (qvgl::glCreateProgramObjectARB == nullptr) GTEST_SKIP() << "no GLSL program objects";
    StartStdShader();
    const std::vector<uint8_t> modelFile = ChunkFileWrite({ModelWriteChunk(QuadModel(0.5f, 0.2f, 0.6f, 1.0f))});
    auto* model = new HyModel(modelFile.data(), modelFile.size(), 0);
    ASSERT_EQ(model->GetState(), HY_RESOURCE_READY);
    MorphSetBuilder set(1);  // the one target moves the quad right by 0.5
    set.Add(QuadShift(0.5f, 0));
    const std::vector<uint8_t> targetFile = ChunkFileWrite({MorphSetWriteChunk(set)});
    auto* target = new HyMorphTarget(targetFile.data(), targetFile.size());
    auto* morph = new HyMorph;
    morph->SetBaseModel(model->GetModelObject());
    ASSERT_EQ(morph->Bind(target), 1);

    const HyModelHolder* holder = model->GetHolder();
    const uint32_t bytes = HyNodeMatrices::GetWorkSize(model);
    // This block belongs to the test and goes back through PlHeapFree at the end; Init and
    // PrepareBase must fill it before DrawMorphed reads it.
    auto* work = static_cast<HyNodeMatrices*>(PlHeapAllocAligned(bytes, 16, 0));
    ASSERT_NE(work, nullptr);
    work->Init(model);
    work->words[0] = 0;  // node 0 visible
    holder->PrepareBase(nullptr, nullptr, work);

    // The quad spans -0.5 to 0.5 in x and the full shift takes it to 0 to 1, so kLeft is covered
    // only before the move and kRight only after it.
    constexpr PictureRect kLeft = {9, 12, 5, 8}, kRight = {26, 12, 4, 8};
    struct Case {
        float weight;
        bool withSet;
        bool left, right;
    };
    // The last two cases must give the same picture, once without a vertex set and once with the
    // skinned one.
    for (const Case& c : {Case{0.0f, false, true, false}, Case{1.0f, false, false, true},
                          Case{1.0f, true, false, true}}) {
        SCOPED_TRACE(c.weight);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        HyStatsReset();
        // Setting the weights alone moves nothing; ApplyMorph has to blend them into the work copy
        // before the draw.
        morph->SetAllWeights(c.weight);
        ASSERT_EQ(holder->ApplyMorph(morph), 1);
        holder->DrawMorphed(morph, work, c.withSet ? morph->GetVertexSet() : nullptr);
        ASSERT_EQ(glGetError(), GLenum(GL_NO_ERROR));
        // The quad's colour 0.2, 0.6, 1.0 times 255 gives 51, 153, 255; an uncovered patch keeps
        // the black clear colour.
        EXPECT_TRUE(PictureMatchesColour(kLeft, c.left ? 51 : 0, c.left ? 153 : 0, c.left ? 255 : 0, 4));
        EXPECT_TRUE(PictureMatchesColour(kRight, c.right ? 51 : 0, c.right ? 153 : 0, c.right ? 255 : 0, 4));
        QvDrawStats stats;
        HyStatsGet(&stats);
        // The count is per draw because HyStatsReset runs in each pass; without it the second pass
        // would add to the first.
        EXPECT_EQ(stats.vertices, 6u);
    }
    // Unbinds the program so that later drawing in this process does not run through the standard
    // shader.
    if (qvgl::glUseProgramObjectARB != nullptr) qvgl::glUseProgramObjectARB(0);
    PlHeapFree(work, 0);
    morph->Release();
    target->Release();
    model->Release();
}

}  // namespace
