// The staff roll on the sample "staff" bank and a short staff movie under
// the movie task: START during the movie shows the skip card, START after
// the movie ended changes nothing, and the end a little over 90 frames
// after the card's end whatever the frame step.
#include "game/flow/staff_roll/staff_roll.h"

#include <chrono>
#include <filesystem>

#include "engine/data_bank/data_bank.h"
#include "engine/fade/fade.h"
#include "sound/manager/sound_manager.h"
#include "sound/movie/ml_sfd_system.h"
#include "sound/movie/task/movie_task.h"
#include "tests/game/flow/rival_appear/scripted_screen_fixture.h"
#include "tests/sound/movie/player/movie_padding.h"
#include "tests/support/movie_files.h"

namespace {

// Plays the staff roll against a real movie file in a temporary directory, served to the movie
// system through the "fsys+" device. MovieFrame moves the file servers, the tasks and the movie
// system on together, and the helpers repeat it until the roll plays or finishes. Each test brings
// the roll to state 3 first, then differs in when START is pressed and what it measures.
class StaffRollTest : public ScriptedScreenTest {
protected:
    void SetUp() override {
        ScriptedScreenTest::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        std::filesystem::create_directories(m_dir.File("sofdec"));
        ASSERT_TRUE(MovieTestWrite(m_dir.File("sofdec/staff.sfd"), MoviePadded(MovieTestBars(6, 64, 48, 0.0))));
        ASSERT_EQ(PlFileServerAssign("fsys+", PLFS_DEVICE_HOST, m_dir.Path().c_str(), 1), 1);
        ASSERT_EQ(MlSfdSystemCreate(60.0f, 1), 1);
        TMovieTask::Create(m_root);
        ASSERT_NE(MovieTaskGet(), nullptr);
        Fade_Create();
        // Set last, so TearDown takes down the movie side only when each step above succeeded.
        m_movie = true;
    }
    void TearDown() override {
        if (m_movie) {
            // The tasks using the movie system are killed and then deleted by a frame while that
            // system still exists; only then is it destroyed, and the file device goes last.
            m_root->KillDescendants();
            Frame();
            MlSfdSystemServer();
            MlSfdSystemDestroy();
            TMovieTask::ReleaseProgram();
            Fade_Destroy();
            PlFileServerUnassign("fsys+");
        }
        ScriptedScreenTest::TearDown();
    }
    void MovieFrame(bool start = false) {
        // The file servers run before the tasks and the movie system after them, so a request made
        // in Step is served in the same frame.
        PlFileServerExecute();
        PlAdxServerExecute();
        Step(start);
        MlSfdSystemServer();
    }
    bool RunToPlay(Staff::TRoot* s) {
        // The limit keeps a roll that never loads from hanging the test; going past state 3 also
        // counts as failure.
        for (int i = 0; i < 100 && s->GetState() < 3; ++i) MovieFrame();
        return s->GetState() == 3;
    }
    // Frames until the roll finishes; the count (-1 when it does not).
    int FramesToEnd(Staff::TRoot* s, bool start = false) {
        for (int n = 1; n <= 2000; ++n) {
            // START, when asked for, is held on every frame of the wait, not pressed once.
            MovieFrame(start);
            if (Finished(s)) return n;
        }
        return -1;
    }

    bool m_movie = false;
};

TEST_F(StaffRollTest, StartDuringTheMovieShowsTheSkipCard) {
    Staff::TRoot* s = Staff::TRoot::Create(m_root);
    ASSERT_TRUE(RunToPlay(s));
    EXPECT_NE(s->GetStatusWord() & ML_TASK_STATUS_READY, 0u);
    int32_t music = 0;
    EXPECT_EQ(SoundGetCurrentBgm(&music), 1);
    EXPECT_EQ(music, 18);
    // Without this START might fall outside the movie, where it has no effect.
    ASSERT_EQ(MovieIsPlaying(0), 1) << "the movie row prepares or plays";
    MovieFrame(true);
    EXPECT_EQ(s->IsSkipped(), 1);
    EXPECT_EQ(s->IsMovieOver(), 0);
    EXPECT_GT(s->GetSkipCard().GetFrame(), 0.0f) << "the skip card plays at once";
    EXPECT_EQ(s->GetEndCard().GetFrame(), 0.0f);
    const int frames = FramesToEnd(s);
    // The count starts after the frame with START: the card's own length, then 90 frames of fade,
    // with 2 either way for the changes of state.
    EXPECT_GE(frames, int(STAFF_SPR_CARD_FRAMES) + 90 - 2);
    EXPECT_LE(frames, int(STAFF_SPR_CARD_FRAMES) + 90 + 2);
    EXPECT_EQ(s->IsMovieOver(), 0) << "a skipped movie is never over";
    s->Kill();
    Frame();
    EXPECT_EQ(DataBank_GetRefCount(Staff::TRoot::kBank), 0) << "released";
}

TEST_F(StaffRollTest, StartAfterTheMovieEndedChangesNothing) {
    Staff::TRoot* s = Staff::TRoot::Create(m_root);
    ASSERT_TRUE(RunToPlay(s));
    // The limit is in real time because the number of frames the movie takes is not fixed.
    const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (s->IsMovieOver() == 0 && std::chrono::steady_clock::now() < limit) MovieFrame();
    ASSERT_EQ(s->IsMovieOver(), 1);
    EXPECT_EQ(FramesToEnd(s, true) > 0, true);
    EXPECT_EQ(s->IsSkipped(), 0) << "START after the movie changes nothing";
    EXPECT_GT(s->GetEndCard().GetFrame(), 0.0f);
}

TEST_F(StaffRollTest, ItEndsALittleOverNinetyFramesAfterTheCardWhateverTheStep) {
    for (float step : {1.0f, 3.0f}) {
        SCOPED_TRACE(step);
        SetFrameStep(step);
        Staff::TRoot* s = Staff::TRoot::Create(m_root);
        ASSERT_TRUE(RunToPlay(s));
        // Skipping the movie leads to the fade through the card, with no wait for playback.
        MovieFrame(true);
        int frames = 0;
        while (s->IsFading() == 0 && frames < 500) {
            MovieFrame();
            ++frames;
        }
        ASSERT_EQ(s->IsFading(), 1);
        const int fade = FramesToEnd(s);
        // The fade is measured in steps, not frames: at step 1 it may take 90 to 92 frames, at
        // step 3 30 to 32, which is 90 to 96 steps.
        EXPECT_GE(float(fade) * step, 90.0f);
        EXPECT_LE(float(fade) * step, 90.0f + 2.0f * step);
        // The old roll must be gone before the next step value creates its own under the same
        // root.
        s->Kill();
        Frame();
    }
}

}  // namespace
