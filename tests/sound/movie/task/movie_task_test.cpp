// The movie task over the movie stand-in and a clock set by the test: rows
// from preparation to the end of their movie, stopping, preparing again, two
// rows at once, the finish test, looping, volume, pausing, the file list and
// the screen quad by mode and layout.
#include <gtest/gtest.h>

#include "engine/view/mode_stack.h"
#include "framework/core/debug.h"
#include "platform/movie_middleware/mw_sfd.h"
#include "tests/sound/movie/task/movie_task_fixture.h"
#include "tests/support/debug_capture.h"

namespace {

TEST_F(MovieTaskTest, ARowPreparesStartsPlaysAndEndsAtItsLastFrame) {
    MoviePrepare(0, 2, 0, 0);
    const MovieRow& r = Row(0);
    ASSERT_NE(r.player, nullptr);
    EXPECT_EQ(r.fileCount, 1);
    EXPECT_EQ(r.files[0], 2);
    EXPECT_STREQ(r.player->GetFileList()->name, "demo1.sfd");
    EXPECT_STREQ(r.player->GetFileList()->directory, "fsys+/sofdec");
    EXPECT_EQ(r.player->GetSortGroup(), 0xFFFF);
    EXPECT_EQ(r.player->GetPosition()[2], -1.0f);
    // The row's half of the work memory is the player's one direct area.
    const MlSfdMemoryEntry* area = r.player->GetDirectList();
    ASSERT_NE(area, nullptr);
    EXPECT_EQ(area->next, nullptr);
    EXPECT_EQ(area->size, MOVIE_ROW_WORK_SIZE);
    EXPECT_EQ(area->largest, MOVIE_ROW_WORK_SIZE);
    EXPECT_EQ(area->smallest, 4096u);
    EXPECT_EQ(area->priority, 127u);
    // A row counts as playing from its preparation on, while the frame and the frame count answer
    // -1 until it has started. A caller can therefore wait on MovieIsPlaying right after
    // MoviePrepare.
    EXPECT_EQ(MovieIsPlaying(0), 1);
    EXPECT_EQ(MovieGetFrame(0), -1.0f);
    EXPECT_EQ(MovieGetFrameCount(0), -1.0f);

    ASSERT_TRUE(FramesUntil([&] { return r.state != MOVIE_ROW_PREPARE; }));
    ASSERT_EQ(r.state, MOVIE_ROW_READY);
    // Started, paused, plane textures on, composition 17 in three planes.
    EXPECT_NE(r.player->GetFlags() & MLSFD_CONTROL_STARTED, 0u);
    EXPECT_EQ(r.player->IsPause(), 1);
    EXPECT_EQ(r.player->GetPlaneTextures(), 1);
    EXPECT_EQ(r.player->GetHandleParam()->compositionMode, 17);
    EXPECT_EQ(r.player->GetHandleParam()->bufferFormat, 3);
    EXPECT_EQ(r.player->GetHandleParam()->maxBitRate, 0x1E00000);
    // The decoder's work lies in the row's area.
    EXPECT_GE(static_cast<uint8_t*>(r.player->GetHandleParam()->work), area->address);
    EXPECT_EQ(MovieGetFrame(0), -1.0f);
    for (int i = 0; i < 3; ++i) Frame();  // nothing until the start
    EXPECT_EQ(r.state, MOVIE_ROW_READY);

    Start(0);
    EXPECT_EQ(r.player->IsPause(), 0);
    EXPECT_EQ(MovieGetFrameCount(0), float(kFrames));
    // Pictures count from 0, so the last one is kFrames - 1. The loop stops one short of it,
    // because reaching that picture already ends the movie for MovieIsPlaying and turns
    // MovieGetFrame back to -1.
    for (int64_t n = 0; n < kFrames - 1; ++n) {
        SCOPED_TRACE(n);
        PlayTo(0, n);
        EXPECT_EQ(MovieIsPlaying(0), 1);
        EXPECT_EQ(MovieGetFrame(0), float(n));
        EXPECT_NEAR(r.frame, float(n), 0.01f);  // 30 a second, frame step 1
    }
    PlayTo(0, kFrames - 1);
    EXPECT_EQ(MovieIsPlaying(0), 0);
    EXPECT_EQ(MovieGetFrame(0), -1.0f);
    // It stays in state 3 with its player until it is stopped.
    EXPECT_EQ(r.state, MOVIE_ROW_PLAYING);
    ASSERT_NE(r.player, nullptr);
}

TEST_F(MovieTaskTest, StopResetsAnIdleRowAndReleasesAPlayingRowsPlayer) {
    MoviePause(1, 1);
    MovieStop(1);
    EXPECT_EQ(Row(1).state, MOVIE_ROW_IDLE);
    EXPECT_EQ(Row(1).pauseRequested, 1);  // the pause flag is kept

    Ready(0, 3);
    Start(0);
    MlSfdPlayer* player = Row(0).player;
    const int32_t id = player->GetId();
    MovieStop(0);
    EXPECT_EQ(Row(0).player, nullptr);
    EXPECT_EQ(Row(0).state, MOVIE_ROW_IDLE);
    EXPECT_EQ(Row(0).startRequested, 0);
    EXPECT_EQ(MovieIsPlaying(0), 0);
    EXPECT_EQ(MovieGetFrameCount(0), -1.0f);
    // Release takes two steps: the stop clears the row at once, but the player stays registered
    // until MlSfdSystemServer runs.
    EXPECT_EQ(MlSfdSystemGet()->IsRegistered(id), 1);
    MlSfdSystemServer();
    EXPECT_EQ(MlSfdSystemGet()->IsRegistered(id), 0);
}

TEST_F(MovieTaskTest, PreparingAgainReleasesTheFirstPlayerAndTheSecondPlays) {
    MoviePrepare(0, 2, 0, 0);
    // The id is kept instead of the pointer, which must not be used once the row has been prepared
    // again.
    const int32_t first = Row(0).player->GetId();
    Ready(0, 4);
    EXPECT_EQ(MlSfdSystemGet()->IsRegistered(first), 0);
    EXPECT_STREQ(Row(0).player->GetFileList()->name, "demo3.sfd");
    Start(0);
    PlayTo(0, 2);
    EXPECT_EQ(MovieGetFrame(0), 2.0f);
}

TEST_F(MovieTaskTest, BothRowsPlayAtOnceInTheirOwnHalvesOfTheWorkMemory) {
    MoviePrepare(0, 6, 0, 0);
    MoviePrepare(1, 7, 0, 0);
    ASSERT_TRUE(FramesUntil([&] { return Row(0).state == MOVIE_ROW_READY && Row(1).state == MOVIE_ROW_READY; }));
    // Both starts come before the one Frame, and m_t0 is taken from the clock at that moment, so
    // the two movies share a zero time.
    MovieStart(0);
    MovieStart(1);
    m_t0 = m_clock.Peek();
    Frame();
    PlayTo(0, 3);
    // PlayTo was asked for row 0; row 1 stands at the same picture because one clock drives both.
    EXPECT_EQ(Row(1).player->GetFrameInfo()->frameNumber, 3u);
    const uint8_t* a = Row(0).player->GetDirectList()->address;
    const uint8_t* b = Row(1).player->GetDirectList()->address;
    EXPECT_EQ(b - a, ptrdiff_t(MOVIE_ROW_WORK_SIZE));
    EXPECT_EQ(MovieIsPlaying(0), 1);
    EXPECT_EQ(MovieIsPlaying(1), 1);
    MovieStop(0);
    PlayTo(1, 4);
    EXPECT_EQ(MovieGetFrame(1), 4.0f);
}

TEST_F(MovieTaskTest, AStalledMovieEndsThirtyFramesAfterItsFrameCount) {
    // The header claims 12 pictures, the stream holds 6: the frame number
    // within the file never reaches 11.
    WriteMovie("demo2.sfd", MovieTaskTestMovie(6, 12));
    Ready(0, 3);
    Start(0);
    PlayTo(0, 5);
    struct Case {
        double seconds;
        int playing;
    };
    // The row's own frame runs on with the clock at 30 a second, and the movie ends once it passes
    // 12 + 30 = 42. So 30 and 41 frames still play, 42.5 does not, and 3 seconds make 90. The half
    // keeps that case off the exact limit.
    const Case cases[] = {{1.0, 1}, {41.0 / 30.0, 1}, {42.5 / 30.0, 0}, {3.0, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.seconds);
        m_clock.Set(m_t0 + int64_t(c.seconds * 1e6));
        Frame();
        EXPECT_EQ(Row(0).player->GetFrameInfo()->frameInFile, 5u);
        EXPECT_EQ(MovieIsPlaying(0), c.playing);
    }
}

// The movie has 6 pictures, 0 to 5, so picture 6, due after 6 / 30 s or 200000 microseconds, falls
// in the second loop. The + 29 rounds the division up, so that a time which does not divide evenly
// would not land before its picture.
TEST_F(MovieTaskTest, ALoopingRowRestartsItsFrameAtEachLoop) {
    Ready(0, 6, 1);
    Start(0);
    PlayTo(0, 4);
    EXPECT_NEAR(Row(0).frame, 4.0f, 0.01f);
    EXPECT_EQ(Row(0).concatSeen, 0);
    // Picture 6 is the second loop's first: the row sees the new count.
    m_clock.Set(m_t0 + (6 * 1000000 + 29) / 30);
    Frame();
    Frame();
    EXPECT_EQ(Row(0).player->GetFrameInfo()->concatCount, 1);
    EXPECT_EQ(Row(0).concatSeen, 1);
    // Exactly 0, without a tolerance: the frame is set back when the new count is seen, where a
    // running count would stand near 6.
    EXPECT_EQ(Row(0).frame, 0.0f);
}

TEST_F(MovieTaskTest, TheVolumeLevelIsTakenAtTheStartOnly) {
    struct Case {
        int32_t level;
        int32_t volume;
    };
    const Case cases[] = {{0, 0}, {1, -60}, {2, -120}, {3, -150}, {4, -960}, {5, -960}, {-1, -960}};
    for (const Case& c : cases) {
        MovieSetVolumeLevel(c.level);
        EXPECT_EQ(MovieGetVolume(), c.volume) << c.level;
    }
    MovieSetVolumeLevel(4);
    // The player has its volume once the row is ready, before MovieStart. The change to level 0
    // therefore leaves this player at -960 and reaches the one that the second Ready prepares.
    Ready(0, 2);
    EXPECT_EQ(Row(0).player->GetOutVol(), -960);
    MovieSetVolumeLevel(0);
    Start(0);
    PlayTo(0, 1);
    EXPECT_EQ(Row(0).player->GetOutVol(), -960);
    Ready(0, 2);
    EXPECT_EQ(Row(0).player->GetOutVol(), 0);
}

TEST_F(MovieTaskTest, ARowPausesOnRequestAndWhileTheModeStackIsUp) {
    Ready(0, 2);
    Start(0);
    PlayTo(0, 1);
    struct Case {
        int32_t pauseRequest;
        bool modeUp;
        int32_t paused;
    };
    // Either cause alone is enough to pause. The last case has neither and shows that the row
    // resumes when the cause is gone.
    const Case cases[] = {{1, false, 1}, {0, true, 1}, {0, false, 0}};
    for (const Case& c : cases) {
        MoviePause(0, c.pauseRequest);
        if (c.modeUp) {
            ASSERT_EQ(ModeStack_Push(1), 1);
        }
        Frame();
        EXPECT_EQ(Row(0).player->IsPause(), c.paused);
        if (c.modeUp) ModeStack_Pop();
    }
    // A paused row's frame stands still; MovieStart clears the request.
    MoviePause(0, 1);
    Frame();
    const float frame = Row(0).frame;
    m_clock.Advance(500000);
    Frame();
    EXPECT_EQ(Row(0).frame, frame);
    MovieStart(0);
    EXPECT_EQ(Row(0).pauseRequested, 0);
}

TEST_F(MovieTaskTest, EnqueuedFilesJoinTheListUpToSixteen) {
    MovieEnqueue(0, 3);  // no player: nothing
    MoviePrepare(0, 2, 0, 0);
    MovieEnqueue(0, 9);  // no such file
    EXPECT_EQ(Row(0).fileCount, 1);
    // One file came with MoviePrepare, so fifteen more fill the list and index i holds file i %
    // MOVIE_FILE_COUNT. The remainder keeps each id valid, and the files repeat, so duplicates are
    // accepted.
    for (int32_t i = 1; i < MOVIE_ROW_FILES; ++i) MovieEnqueue(0, i % MOVIE_FILE_COUNT);
    EXPECT_EQ(Row(0).fileCount, MOVIE_ROW_FILES);
    EXPECT_EQ(Row(0).files[15], 15 % MOVIE_FILE_COUNT);
    DebugCapture out;
    MovieEnqueue(0, 3);
    EXPECT_EQ(Row(0).fileCount, MOVIE_ROW_FILES);
    EXPECT_TRUE(out.Contains("[mlsfd]war: movie row 0 holds 16 files already."));
    int entries = 0;
    // The player's list is counted apart from the row's fileCount, to show that the refused
    // seventeenth file reached neither.
    for (const MlSfdFileEntry* e = Row(0).player->GetFileList(); e != nullptr; e = e->next) ++entries;
    EXPECT_EQ(entries, MOVIE_ROW_FILES);
    EXPECT_STREQ(Row(0).player->GetFileList()->next->directory, "fsys+/sfd");
}

TEST_F(MovieTaskTest, RowsAndFilesOutsideTheirRangesAreIgnored) {
    MoviePrepare(2, 0, 0, 0);
    MoviePrepare(-1, 0, 0, 0);
    MoviePrepare(0, 9, 0, 0);
    MoviePrepare(0, -1, 0, 0);
    EXPECT_EQ(Row(0).player, nullptr);
    MovieStart(2);
    MoviePause(-1, 1);
    MovieStop(5);
    EXPECT_EQ(MovieIsPlaying(2), 0);
    EXPECT_EQ(MovieGetFrame(2), -1.0f);
    EXPECT_EQ(MovieGetFrameCount(-1), -1.0f);
    EXPECT_EQ(MovieTaskGet()->GetRow(2), nullptr);
}

// The start request does not force the state on: without the file the row stays in preparation
// through the 20 frames. It still counts as playing, so MovieIsPlaying alone cannot tell this from
// a slow load.
TEST_F(MovieTaskTest, AMissingFileKeepsTheRowPreparing) {
    std::filesystem::remove(m_dir.File("sofdec/staff.sfd"));
    MoviePrepare(0, 5, 0, 0);
    MovieStart(0);
    for (int i = 0; i < 20; ++i) Frame();
    EXPECT_EQ(Row(0).state, MOVIE_ROW_PREPARE);
    EXPECT_EQ(MovieIsPlaying(0), 1);
    EXPECT_EQ(MovieGetFrame(0), -1.0f);
}

// Mode 1 ignores the layout. In mode 7, layout 1 grows the quad by 96 at the top and at the
// bottom, 768 + 2 * 96 = 960, which makes 1280 x 960 or 4:3. Layout 2 grows it by 96 - 60 = 36,
// from -36 to 804.
TEST_F(MovieTaskTest, TheQuadFollowsTheScreenModeAndTheLayout) {
    struct Case {
        int32_t mode;
        int32_t layout;
        float left, top, right, bottom;
    };
    // Mode 7's window is 1280 x 768: a wide-screen offset of 96, a layout-2
    // reduction of 60.
    const Case cases[] = {
        {1, 0, 0, 48, 640, 432},      {1, 1, 0, 48, 640, 432},  {1, 2, 0, 48, 640, 432},
        {7, 0, 0, 0, 1280, 768},      {7, 1, 0, -96, 1280, 864}, {7, 2, 0, -36, 1280, 804},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mode * 10 + c.layout);
        // The screen mode is set before the task is made anew, so that the task and its quad
        // belong to the mode of this case. The quad is read right after MoviePrepare; no frame is
        // needed.
        ScreenModeInit(0, nullptr, c.mode, c.mode == 1 ? 640 : 800);
        NewTask();
        MoviePrepare(0, 2, 0, c.layout);
        const HyPrimVertex* q = Row(0).quad;
        const float expected[4][4] = {{c.left, c.top, 0, 0},
                                      {c.right, c.top, 1, 0},
                                      {c.left, c.bottom, 0, 1},
                                      {c.right, c.bottom, 1, 1}};
        for (int v = 0; v < 4; ++v) {
            EXPECT_EQ(q[v].x, expected[v][0]);
            EXPECT_EQ(q[v].y, expected[v][1]);
            EXPECT_EQ(q[v].u, expected[v][2]);
            EXPECT_EQ(q[v].v, expected[v][3]);
            EXPECT_EQ(q[v].z, -2.0f);
            EXPECT_EQ(q[v].colour, 0xFFFFFFFFu);
        }
    }
    EXPECT_EQ(MovieTaskGet()->GetWideOffset(), 96.0f);
    EXPECT_EQ(MovieTaskGet()->GetLayout2Reduction(), 60.0f);
}

TEST(MovieTaskAbsent, EveryFunctionIsQuietWithoutTheTask) {
    // A plain TEST has no fixture to make a task. The assertion stops here if one is left over,
    // since the calls below would then work on a real row.
    ASSERT_EQ(MovieTaskGet(), nullptr);
    MoviePrepare(0, 2, 0, 0);
    MovieEnqueue(0, 2);
    MovieStart(0);
    MoviePause(0, 1);
    MovieStop(0);
    EXPECT_EQ(MovieIsPlaying(0), 0);
    EXPECT_EQ(MovieGetFrame(0), -1.0f);
    EXPECT_EQ(MovieGetFrameCount(0), -1.0f);
}

}  // namespace
