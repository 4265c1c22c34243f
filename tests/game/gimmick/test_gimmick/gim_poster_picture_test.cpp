// The poster test object under Xvfb on the generated Japan stage: its morph,
// loaded from the data set's test files "st06_poster_test.lnf"/".lng", played
// to its end frame once its owner is down, draws the poster moved by the
// target's shift: the same picture as the unmorphed poster placed that far
// along +x and +y, and another than the unmorphed poster in its place.
#include <gtest/gtest.h>

#include <GL/gl.h>

#include <cstdlib>
#include <vector>

#include "engine/archive/bank_stems.h"
#include "engine/data_bank/data_bank.h"
#include "engine/job_queue/data_bank_request.h"
#include "engine/job_queue/job_que.h"
#include "framework/file/file_server.h"
#include "game/gimmick/test_gimmick/gim_poster_test.h"
#include "game/stage/scene/scene_table.h"
#include "graphics/objects/morph/hy_morph.h"
#include "tests/engine/game_frame_fixture.h"
#include "tests/game/gimmick/frame_picture.h"
#include "tests/game/gimmick/gimmick_stage.h"
#include "tools/formats/bank_writer.h"
#include "tools/formats/poster_test_files.h"
#include "tools/formats/quad_model.h"

namespace {

constexpr int32_t kPosterStage = 4;
constexpr float kPosterQuadHalf = 1.0f;
// Drawn this many times its model's size.
constexpr float kPosterScale = 20.0f;

// The poster's owner, whose hit points the test sets.
class PosterOwner : public CGimBase {
public:
    explicit PosterOwner(MlTask* parent) : CGimBase(parent) { m_hp = 1; }
    void SetHp(int32_t hp) { m_hp = hp; }
};

// A poster made by code at a point.
class PosterAt : public CGimPosterTest {
public:
    PosterAt(MlTask* parent, CGimBase* owner, const QvVector4& at) : CGimPosterTest(parent, owner) {
        MoveTo(at);
        m_scale = {kPosterScale, kPosterScale, kPosterScale, 1.0f};
    }
    void MoveTo(const QvVector4& at) { m_pos = at; }
};

class PosterPictureTest : public GameFrameTest {
protected:
    // The poster's bank in the data set: the quad as object 0, no morph
    // items (the morph comes from the test files).
    void SetUp() override {
        GameFrameTest::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        BankWriter w;
        ModelDesc quad = QuadModel(kPosterQuadHalf, 0.9f, 0.8f, 0.2f);
        quad.flags = 1;  // drawn in the opaque object pass
        w.AddModel(0, quad);
        ASSERT_TRUE(w.WriteFile("../fs/test/" + std::string(DataBankStem(CGimPosterTest::kBank)) + ".bnk"));
    }
    void TearDown() override {
        PlFileServerUnassign(GIM_POSTER_TEST_ASSIGN);
        GameFrameTest::TearDown();
    }
    static constexpr const char* kRequester = "poster picture";
    static std::vector<uint8_t> Picture() { return GimFramePicture(kW, kH); }
    static int Differing(const std::vector<uint8_t>& a, const std::vector<uint8_t>& b) {
        return GimDifferingPixels(a, b);
    }
};

TEST_F(PosterPictureTest, TheMorphAtItsEndFrameDrawsThePosterMovedByTheTargetsShift) {
    GimmickStage stage;
    ASSERT_TRUE(stage.StartVersusOn(kPosterStage));
    // The poster's bank, which nothing on the stage loads.
    DataBank_RequestLoad(kRequester, CGimPosterTest::kBank);
    CJobQue::DoAllJobs();
    SetSceneResultArg(1);
    GimMgrEnableDraw();
    stage.Frames(3);
    // High above the stage's furniture, facing the camera along +z.
    const QvVector4 at{0.0f, 60.0f, 0.0f, 1.0f};
    auto* owner = new PosterOwner(stage.Runner().Root());
    auto* morphed = new PosterAt(stage.Runner().Root(), owner, at);
    auto* plain = new PosterAt(stage.Runner().Root(), nullptr, at);
    int32_t loaded = 0;
    for (int f = 0; f < 200 && (loaded != 1 || morphed->GetTestState() != 1 || plain->GetTestState() != 1); ++f) {
        loaded = morphed->LoadTestData();
        PlFileServerExecute();
        stage.Frame();
    }
    ASSERT_EQ(loaded, 1) << "the test files load";
    ASSERT_EQ(morphed->GetTestState(), 1);
    ASSERT_EQ(plain->GetTestState(), 1);
    ASSERT_NE(morphed->GetMorphMotion(), nullptr);
    ASSERT_EQ(morphed->GetMorphEnd(), SAMPLE_POSTER_MORPH_FRAMES);
    // The owner goes down: the morph plays to its end frame and stays.
    owner->SetHp(0);
    stage.Frames(int(SAMPLE_POSTER_MORPH_FRAMES) + 5);
    ASSERT_EQ(morphed->GetMorphFrame(), SAMPLE_POSTER_MORPH_FRAMES);
    ASSERT_EQ(plain->GetMorphFrame(), 0.0f);
    ASSERT_TRUE(stage.LookAt({at.x, at.y, at.z + 150.0f, 1.0f}, at));
    stage.Frame();

    morphed->SetVisible(1);
    plain->SetVisible(0);
    const std::vector<uint8_t> end = Picture();
    morphed->SetVisible(0);
    plain->SetVisible(1);
    const std::vector<uint8_t> start = Picture();
    const float shift = SAMPLE_POSTER_SHIFT * kPosterScale;
    plain->MoveTo({at.x + shift, at.y + shift, at.z, 1.0f});
    const std::vector<uint8_t> moved = Picture();
    plain->SetVisible(0);
    const std::vector<uint8_t> none = Picture();

    morphed->Kill();
    plain->Kill();
    stage.Frame();
    DataBank_RequestRelease(kRequester, CGimPosterTest::kBank);
    CJobQue::DoAllJobs();
    EXPECT_GT(Differing(start, none), 2000) << "the poster is in the picture";
    EXPECT_GT(Differing(end, start), 1000) << "the morph moved it";
    EXPECT_LT(Differing(end, moved), 40) << "by the target's shift along +x and +y";
}

}  // namespace
