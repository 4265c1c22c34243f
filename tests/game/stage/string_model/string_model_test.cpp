// Text models: the load task always runs, a loaded bank is not requested
// again, the display task comes in the Main after the load finished, and it
// forgets an owner that was killed.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "engine/data_bank/data_bank.h"
#include "engine/job_queue/data_bank_request.h"
#include "engine/job_queue/job_que.h"
#include "framework/core/fake_clock.h"
#include "game/stage/string_model/string_model.h"
#include "tests/support/bank_services.h"
#include "tests/support/task_frame.h"
#include "tests/support/temp_dir.h"
#include "tools/formats/bank_writer.h"

namespace {

// Runs text models through a task system against a bank file written to a temporary directory, and
// follows them from the load task to the display task. Task frames advance the models, but a
// queued bank load is carried out only when a test calls CJobQue::DoAllJobs, so a test can hold a
// text in its waiting state for as long as it likes. The billboard matrix is checked apart,
// without the fixture.
class StringModelTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(m_services.Start(m_dir.Path()));
        CJobQue_Create();
        BankWriter w;  // the bank's items are not read here
        for (int i = 0; i < 4; ++i) w.AddEmpty(0);
        // The name comes from the bank table and the directory is the one the services were
        // started on, so a load by bank number can find the file.
        ASSERT_TRUE(w.WriteFile(m_dir.File(std::string(DataBank_GetName(CStringModel::kTextBank)) + ".bnk")));
    }
    void TearDown() override {
        // Tasks are killed and deleted first, while the job queue and the bank services they use
        // still exist.
        m_system.KillAll();
        m_system.DeleteKilled();
        CJobQue_Delete();
        m_services.Stop();
    }
    static void LoadText() {
        ASSERT_EQ(DataBank_RequestLoad("test", CStringModel::kTextBank), 1);
        // Runs the queued load on the spot, so the bank is ready without a task frame.
        CJobQue::DoAllJobs();
        ASSERT_TRUE(DataBank_IsReady(CStringModel::kTextBank));
    }
    CStringModel* Make(int32_t kind) { return new CStringModel(m_root, {{1, 2, 3, 1}, 2.0f, kind}); }

    // Members are built in this order and destroyed in reverse, so the clock outlasts the others,
    // and m_system exists before m_root takes its address.
    PlFakeClock m_clock{1000000000, 1000};
    TempDir m_dir;
    BankServices m_services;
    MlTaskSystem m_system;
    MlTask* m_root = new MlTask(&m_system);
};

TEST_F(StringModelTest, ALoadedTextStillPassesTheLoadTaskAndShowsInTheMainAfter) {
    LoadText();
    CStringModel* text = Make(2);
    EXPECT_EQ(text->IsVisible(), 1);
    EXPECT_EQ(text->GetKind(), 2);
    EXPECT_EQ(text->GetScale(), 2.0f);
    int frame = 0;
    // Stops right after the frame in which the load task finishes. The limit lets at most nine
    // frames run, and the display task must still be missing before each one.
    while (text->GetLoadTask() == nullptr || (text->GetLoadTask()->GetStatusWord() & ML_TASK_STATUS_FINISHED) == 0) {
        ASSERT_LT(++frame, 10);
        EXPECT_EQ(text->GetDisplayTask(), nullptr);
        TaskSystemFrame(m_system);
    }
    EXPECT_EQ(text->GetLoadTask()->GetRequests(), 0) << "a loaded bank is not requested";
    EXPECT_EQ(text->GetState(), CStringModel::STATE_WAIT);
    EXPECT_EQ(text->GetDisplayTask(), nullptr);
    // One more frame lets the text's Main see the finished load and create the display; it is not
    // counted in frame.
    TaskSystemFrame(m_system);
    EXPECT_EQ(text->GetState(), CStringModel::STATE_RUNNING);
    ASSERT_NE(text->GetDisplayTask(), nullptr);
    EXPECT_EQ(text->GetDisplayTask()->GetParent(), text);
    EXPECT_GE(frame, 3) << "at least three frames";
}

TEST_F(StringModelTest, AnUnloadedTextRequestsItsBankOnceAndWaits) {
    CStringModel* text = Make(0);
    // No job is run during these frames, so the bank stays unloaded and the request count shows
    // that waiting does not ask again.
    for (int frame = 0; frame < 6; ++frame) TaskSystemFrame(m_system);
    ASSERT_NE(text->GetLoadTask(), nullptr);
    EXPECT_EQ(text->GetLoadTask()->GetRequests(), 1);
    EXPECT_EQ(text->GetState(), CStringModel::STATE_WAIT) << "it waits without limit";
    CJobQue::DoAllJobs();
    ASSERT_TRUE(DataBank_IsReady(CStringModel::kTextBank));
    // Two frames: the load task first has to finish on the ready bank, then the text's Main adds
    // the display.
    TaskSystemFrame(m_system);
    TaskSystemFrame(m_system);
    EXPECT_EQ(text->GetState(), CStringModel::STATE_RUNNING);
    EXPECT_EQ(text->GetLoadTask()->GetRequests(), 1);
    DataBank_RequestRelease("test", CStringModel::kTextBank);
}

TEST_F(StringModelTest, TheDisplayForgetsAKilledOwnerAndTextsOutsideTheTableShowNothing) {
    LoadText();
    // Kind 7 still gets a display task, but its table entry has object -1, so the display stays in
    // STATE_FETCH even with the bank loaded.
    CStringModel* text = Make(7);
    for (int frame = 0; frame < 6; ++frame) TaskSystemFrame(m_system);
    TStringModelDisp* display = text->GetDisplayTask();
    ASSERT_NE(display, nullptr);
    EXPECT_EQ(display->GetState(), TStringModelDisp::STATE_FETCH) << "text 7 has no object";
    EXPECT_EQ(StringModelTextOf(7).object, -1);
    EXPECT_EQ(StringModelTextOf(3).object, 3);
    EXPECT_EQ(StringModelTextOf(3).bank, 459);
    text->Hide();
    EXPECT_EQ(text->IsVisible(), 0);
    text->Show();
    EXPECT_EQ(text->IsVisible(), 1);
    text->Kill();
    // Called by hand straight after Kill, with no frame between, so the change to STATE_ORPHAN
    // comes from this one call.
    display->Prepare();
    EXPECT_EQ(display->GetState(), TStringModelDisp::STATE_ORPHAN);
}

TEST(StringModelBillboard, TheTextFacesTheEyeFromEverySide) {
    const QvVector4 target{0, 0, 0, 1}, at{5, 6, 7, 1};
    const QvVector4 eyes[] = {{0, 0, 300, 1}, {300, 0, 0, 1}, {-200, 100, -50, 1}, {10, -80, 40, 1}};
    for (const QvVector4& eye : eyes) {
        const QvMatrix m = StringModelBillboard(eye, target, at, 2.0f);
        // The direction runs from the camera's target to the eye, not from the text's own place.
        // For the eye (300, 0, 0) the length is 300 and the expected axis (2, 0, 0).
        const float dx = eye.x - target.x, dy = eye.y - target.y, dz = eye.z - target.z;
        const float len = std::sqrt(dx * dx + dy * dy + dz * dz);
        // The text's +z axis (column 2) points at the eye, scaled by 2.
        EXPECT_NEAR(m.m[8], 2.0f * dx / len, 0.01f) << eye.x << " " << eye.y << " " << eye.z;
        EXPECT_NEAR(m.m[9], 2.0f * dy / len, 0.01f);
        EXPECT_NEAR(m.m[10], 2.0f * dz / len, 0.01f);
        // The position is compared exactly, since the scale of 2 must not touch it.
        EXPECT_EQ(m.m[12], 5.0f);
        EXPECT_EQ(m.m[14], 7.0f);
    }
}

}  // namespace
