// The two test objects: the swing test on the ship bank (no swing with the
// manager's zero roll settings) and the poster test, which loads its morph
// from the test files through the "a+" assign and plays it once its owner
// is down.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <unistd.h>

#include "framework/file/file_server.h"
#include "game/gimmick/test_gimmick/gim_poster_test.h"
#include "game/gimmick/test_gimmick/gim_swing_test.h"
#include "graphics/objects/morph/hy_morph.h"
#include "tests/game/gimmick/cover_fixture.h"
#include "tools/formats/bank_writer.h"
#include "tools/formats/poster_test_files.h"
#include "tools/formats/quad_model.h"

namespace {

// A gimmick whose hit points the test sets.
class Owner : public CGimBase {
public:
    // One hit point counts as standing: the poster holds its morph back until the test calls
    // SetHp(0).
    explicit Owner(MlTask* parent) : CGimBase(parent) { m_hp = 1; }
    void SetHp(int32_t hp) { m_hp = hp; }
};

class TestGimmicksTest : public CoverTest {
protected:
    void SetUp() override {
        CoverTest::SetUp();
        // A failed assertion or a skip in the base set-up only returns from that function, so it
        // has to be asked for here before going on.
        if (HasFatalFailure() || IsSkipped()) return;
        // The poster's bank: the quad as object 0, no morph items.
        BankWriter w;
        w.AddModel(0, QuadModel(1.0f));
        Put(CGimPosterTest::kBank, w);
        // The poster's bank has to be put before this loop loads it. A failed load leaves SetUp
        // here, with the working folder not yet changed.
        for (int32_t bank : {474, int32_t(CGimPosterTest::kBank)}) {
            DataBank_AddRef(bank);
            ASSERT_GT(LoadFrames(bank, 5000), 0) << "bank " << bank;
        }
        // "../fs/test" from a working folder inside the test's folder.
        m_work = m_dir.File("work");
        m_testFiles = m_dir.File("fs/test");
        std::filesystem::create_directories(m_work);
        std::filesystem::create_directories(m_testFiles);
        // Stored just before the switch, so that a non-empty m_oldWork means the process's folder
        // has to be put back.
        m_oldWork = std::filesystem::current_path();
        std::filesystem::current_path(m_work);
    }
    void TearDown() override {
        // The working folder belongs to the whole process: left changed, it would carry over into
        // later tests. After an early return from SetUp the path is empty and nothing is restored.
        if (!m_oldWork.empty()) std::filesystem::current_path(m_oldWork);
        PlFileServerUnassign(GIM_POSTER_TEST_ASSIGN);
        CoverTest::TearDown();
    }
    // Calls the load with the file server running until it answers 1 (at
    // most `limit` calls); the answers.
    static std::vector<int32_t> Load(CGimPosterTest* poster, int limit = 100) {
        std::vector<int32_t> answers;
        // The answer is stored before it is tested, so a finished load ends the list with its 1.
        // With a limit of at least 1 the list is never empty and back() can be read.
        for (int i = 0; i < limit; ++i) {
            answers.push_back(poster->LoadTestData());
            if (answers.back() == 1) break;
            PlFileServerExecute();
        }
        return answers;
    }

    std::string m_work, m_testFiles;
    std::filesystem::path m_oldWork;
};

TEST_F(TestGimmicksTest, TheSwingTestStandsStillWithTheManagersZeroRoll) {
    auto* swing = new CGimSwingTest(m_root);
    Frames(2);
    EXPECT_EQ(swing->GetType(), GIM_TYPE_HK_BG_WALL);
    EXPECT_EQ(swing->GetTestState(), 2);
    EXPECT_NE(swing->GetHitColl(), nullptr);
    EXPECT_NE(swing->GetWallColl(), nullptr);
    // Further frames give a swing the time to show; the angle must still be exactly 0.
    Frames(5);
    EXPECT_EQ(swing->GetRotX(), 0);
    EXPECT_EQ(GimMgrGetCount(), 0) << "made by code, not registered";
}

TEST_F(TestGimmicksTest, ThePosterLoadsItsMorphFromTheTestFilesAndPlaysItOnceItsOwnerIsDown) {
    ASSERT_TRUE(PosterTestFilesWrite(m_testFiles));
    auto* owner = new Owner(m_root);
    auto* poster = new CGimPosterTest(m_root, owner);
    Frame();
    ASSERT_EQ(poster->GetTestState(), 1);
    // With no morph from the bank, the motion found after the load can only come from the test
    // files.
    EXPECT_EQ(poster->GetMorphMotion(), nullptr) << "the bank has no morph items";
    const std::vector<int32_t> answers = Load(poster);
    ASSERT_FALSE(answers.empty());
    EXPECT_EQ(answers.front(), 0) << "0 while the files load";
    ASSERT_EQ(answers.back(), 1);
    // A call after the load has finished still answers 1.
    EXPECT_EQ(poster->LoadTestData(), 1);
    EXPECT_NE(poster->GetStatusWord() & ML_TASK_STATUS_READY, 0u);
    ASSERT_NE(poster->GetMorphMotion(), nullptr);
    ASSERT_NE(poster->GetMorphTarget(), nullptr);
    EXPECT_EQ(poster->GetMorphEnd(), SAMPLE_POSTER_MORPH_FRAMES);
    // The morph is loaded and ready by now, so only the standing owner can hold it at frame 0.
    Frames(3);
    EXPECT_FALSE(poster->IsPlaying()) << "the owner still stands";
    EXPECT_EQ(poster->GetMorphFrame(), 0.0f);
    owner->SetHp(0);
    // This frame only starts the morph. The first step shows in the next one, which is why
    // frames[0] is 1.0, and frames[19], the twentieth, is the end. The three frames after it show
    // that the morph stays there instead of wrapping round.
    Frame();
    EXPECT_TRUE(poster->IsPlaying());
    std::vector<float> frames;
    for (int i = 0; i < 23; ++i) {
        Frame();
        frames.push_back(poster->GetMorphFrame());
    }
    EXPECT_EQ(frames[0], 1.0f);
    EXPECT_EQ(frames[19], SAMPLE_POSTER_MORPH_FRAMES);
    EXPECT_EQ(frames.back(), SAMPLE_POSTER_MORPH_FRAMES);
}

TEST_F(TestGimmicksTest, ThePosterRefusesMissingOrBrokenTestFiles) {
    struct Case {
        const char* what;
        bool write;
        bool corrupt;
    };
    for (const Case& c : {Case{"no files", false, false}, Case{"garbage in the target file", true, true}}) {
        SCOPED_TRACE(c.what);
        // The folder is emptied for each case, so that files of an earlier case cannot make a load
        // succeed.
        std::filesystem::remove_all(m_testFiles);
        std::filesystem::create_directories(m_testFiles);
        if (c.write) {
            ASSERT_TRUE(PosterTestFilesWrite(m_testFiles));
        }
        // Both valid files are written first and then the target alone is overwritten, so the
        // refusal comes from the target's contents and not from a missing file.
        if (c.corrupt) std::ofstream(m_testFiles + "/" + GIM_POSTER_TEST_TARGET, std::ios::trunc) << "not a morph";
        auto* poster = new CGimPosterTest(m_root, nullptr);
        Frame();
        // A refused load answers 0 just as one in progress does, so only using up the calls tells
        // them apart: the loop runs to its limit of 30.
        const std::vector<int32_t> answers = Load(poster, 30);
        EXPECT_EQ(answers.back(), 0);
        EXPECT_EQ(poster->GetMorphMotion(), nullptr);
        EXPECT_EQ(poster->GetStatusWord() & ML_TASK_STATUS_READY, 0u);
        // The poster goes before the next case, with a frame for the task tree to act on it.
        poster->Kill();
        Frame();
    }
}

}  // namespace
