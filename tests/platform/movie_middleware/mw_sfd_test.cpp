// The movie middleware stand-in over writer-made movies, timed by the fake
// clock: the header query, pictures handed out when due, pause, loops,
// seamless lists, the end, damaged files and the picture planes.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "framework/core/fake_clock.h"
#include "framework/file/afs_reader.h"
#include "platform/movie_middleware/movie_file_form.h"
#include "platform/movie_middleware/mw_sfd.h"
#include "tests/support/movie_files.h"
#include "tests/support/debug_capture.h"
#include "tests/support/temp_dir.h"
#include "tools/formats/afs_writer.h"
#include "tools/formats/movie_writer.h"

namespace {

// Time of picture n at 30 a second, in microseconds (rounded up).
int64_t PictureUsec(int64_t n) { return (n * 1000000 + 29) / 30; }

// Shared fixture for the tests that need a live handle. Each test calls Create(), starts a movie
// from memory, a file, an archive or a list, then moves the fake clock and calls Take() or
// PlayPictures(). Time stands still unless a test sets it, so a picture is due at an exact
// microsecond, counted from `start`, and no test waits in real time.
class MovieHandle : public ::testing::Test {
protected:
    // The library must be set up before a handle is created, so this runs ahead of every Create().
    void SetUp() override {
        MlSfdInitParam init = {60.0f, 1, 2, 1, {}};
        mwPlySfdInit(&init);
    }
    void TearDown() override {
        // The handle goes before the library is finished. `ply` is null here when a test made no
        // handle in it or when creation failed.
        if (ply != nullptr) mwPlyDestroy(ply);
        mwPlySfdFinish();
    }
    // Call it once per test: the result overwrites `ply`, and TearDown destroys only the handle
    // held there. The size arguments are the largest picture the handle accepts, not the size of
    // the movie.
    MWPLY Create(int32_t width = 64, int32_t height = 48) {
        MlSfdHandleParam p = {};
        p.fileType = 1;
        p.maxWidth = width;
        p.maxHeight = height;
        p.framePool = 5;
        p.maxStreams = 1;
        p.compositionMode = 17;
        p.bufferFormat = 3;
        ply = mwPlyCreateSofdec(&p);
        return ply;
    }
    // The picture handed out now, or -1 (its record in `frame`).
    int64_t Take() {
        // Cleared first, so a buffer left from the previous picture can't be taken for a new one.
        frame = {};
        mwPlyGetCurFrm(ply, &frame);
        if (frame.buffer == nullptr) return -1;
        // Release is paired with a picture that was really handed out; the -1 path above returns
        // without it. The record stays in `frame` for the caller to check.
        mwPlyRelCurFrm(ply);
        return frame.frameNumber;
    }
    // Runs the handle until its status leaves 1 (files are read without waiting).
    int32_t Prepare() {
        int32_t status = mwPlyGetStat(ply);
        // Asking for the status is what lets the reading go forward. The limit of 2000 turns a
        // file that never gets ready into a failed status check instead of a hang, and the fake
        // clock doesn't move meanwhile, so the number of polls can't shift the picture times.
        for (int i = 0; i < 2000 && status == MWSFD_STAT_PREP; ++i) status = mwPlyGetStat(ply);
        return status;
    }
    std::string WriteMovie(const TempDir& dir, const std::string& name, const std::vector<uint8_t>& bytes) {
        const std::string path = dir.File(name);
        EXPECT_TRUE(MovieTestWrite(path, bytes));
        return path;
    }
    // Takes pictures at their times until `count` were handed out or the
    // handle stops playing; answers their numbers.
    std::vector<int64_t> PlayPictures(int count, std::vector<MlSfdFrameInfo>* records = nullptr) {
        std::vector<int64_t> got;
        for (int64_t n = 0; int(got.size()) < count && n < 400; ++n) {
            clock.Set(start + PictureUsec(n));
            // A due picture may not be read yet, so each time step asks repeatedly before moving
            // on. At most one picture is taken per step.
            for (int tries = 0; tries < 200; ++tries) {
                const int64_t picture = Take();
                if (picture >= 0) {
                    got.push_back(picture);
                    if (records != nullptr) records->push_back(frame);
                    break;
                }
                // Checked only after an empty Take(), so pictures still waiting are collected
                // before the end or an error is noticed.
                if (mwPlyGetStat(ply) != MWSFD_STAT_PLAYING) return got;
            }
        }
        return got;
    }

    // The clock starts at the same value as `start`, so a movie begun before any Set() has its
    // picture 0 due at once.
    PlFakeClock clock{1000000000};
    const int64_t start = 1000000000;
    MWPLY ply = nullptr;
    MlSfdFrameInfo frame = {};
};

}  // namespace

// The first decode shows that the header is valid as it stands. Each case further down then spoils
// one field of a copy, so a refusal can only come from that field.
TEST(MovieFileForm, HeaderFieldsRoundTripAndOutOfRangeValuesAreRefused) {
    MovieHeader h;
    h.fileType = 1;
    h.width = 640;
    h.height = 480;
    h.frameRate1000 = 29970;
    h.frameCount = 1234;
    h.audioFrequency = 44100;
    h.audioChannels = 2;
    const std::vector<uint8_t> bytes = MovieHeaderEncode(h);
    MovieHeader back;
    ASSERT_TRUE(MovieHeaderDecode(bytes.data(), bytes.size(), &back));
    EXPECT_EQ(back.fileType, 1);
    EXPECT_EQ(back.width, 640);
    EXPECT_EQ(back.height, 480);
    EXPECT_EQ(back.frameRate1000, 29970);
    EXPECT_EQ(back.frameCount, 1234);
    EXPECT_EQ(back.audioFrequency, 44100);
    EXPECT_EQ(back.audioChannels, 2);
    // One byte less than a whole header must be refused.
    EXPECT_FALSE(MovieHeaderDecode(bytes.data(), bytes.size() - 1, &back));

    // The values sit where a single rule catches them: 0 and 4096 are both multiples of 16, so
    // only the range can refuse those widths, and 40 is a multiple of 8 but not of 16. The sound
    // case keeps its 44100 Hz and loses only its channels.
    struct Case {
        const char* what;
        void (*change)(MovieHeader*);
    } cases[] = {
        {"width below 16", [](MovieHeader* m) { m->width = 0; }},
        {"width above 4095", [](MovieHeader* m) { m->width = 4096; }},
        {"height not a multiple of 16", [](MovieHeader* m) { m->height = 40; }},
        {"rate 0", [](MovieHeader* m) { m->frameRate1000 = 0; }},
        {"negative count", [](MovieHeader* m) { m->frameCount = -1; }},
        {"file type 4", [](MovieHeader* m) { m->fileType = 4; }},
        {"sound without channels", [](MovieHeader* m) { m->audioChannels = 0; }},
    };
    for (const Case& c : cases) {
        MovieHeader bad = h;
        c.change(&bad);
        const std::vector<uint8_t> b = MovieHeaderEncode(bad);
        EXPECT_FALSE(MovieHeaderDecode(b.data(), b.size(), &back)) << c.what;
    }
}

// Rate, sound frequency and channel count are not set here, so the expected 30000, 48000 and 1 are
// the defaults of the test movie options.
TEST(MovieFileForm, TheHeaderQueryReadsAWriterMadeMovieAndRefusesOtherBytes) {
    MovieTestOptions o;
    o.width = 640;
    o.height = 480;
    o.frames = 3;
    const std::vector<uint8_t> movie = MovieMakeTest(o);
    ASSERT_FALSE(movie.empty());
    MlSfdHeaderInfo info;
    // The query sees only the start of the movie, at most 20480 bytes; the minimum keeps it from
    // being told of more bytes than a small movie has.
    mwPlyGetHdrInf(movie.data(), int32_t(std::min<size_t>(movie.size(), 20480)), &info);
    EXPECT_EQ(info.playable, 1);
    EXPECT_EQ(info.fileType, 1);
    EXPECT_EQ(info.width, 640);
    EXPECT_EQ(info.height, 480);
    EXPECT_EQ(info.frameRate1000, 30000);
    EXPECT_EQ(info.frameCount, 3);
    EXPECT_EQ(info.audioFrequency, 48000);
    EXPECT_EQ(info.audioChannels, 1);

    std::vector<uint8_t> garbage(20480, 0xA5);
    // `info` still says playable from the good movie, so the 0 below shows that the query
    // overwrites it on failure.
    mwPlyGetHdrInf(garbage.data(), int32_t(garbage.size()), &info);
    EXPECT_EQ(info.playable, 0);
    // Cut inside the header packet.
    mwPlyGetHdrInf(movie.data(), 40, &info);
    EXPECT_EQ(info.playable, 0);
}

TEST(MovieFileForm, PlanePitchesAreTheCodedWidthAndItsHalf) {
    MlSfdPlaneLayout layout;
    // The widths don't depend on the buffer, so a null one is enough to ask for them.
    mwPlyCalcYccPlane(nullptr, 640, 480, &layout);
    EXPECT_EQ(layout.yWidth, 640);
    EXPECT_EQ(layout.cbWidth, 320);
    EXPECT_EQ(layout.crWidth, 320);
    // Three planes lie one after another: 307200 bytes of luma, then two of 76800, together
    // 460800. That puts cb at 307200 and cr at 384000.
    std::vector<uint8_t> buffer(640 * 480 * 3 / 2);
    mwPlyCalcYccPlane(buffer.data(), 640, 480, &layout);
    EXPECT_EQ(layout.cb, buffer.data() + 640 * 480);
    EXPECT_EQ(layout.cr, buffer.data() + 640 * 480 + 320 * 240);
}

// Walks the clock to both sides of each picture's due time. Movies in memory are playing right
// after the start call, so no Prepare() is needed.
TEST_F(MovieHandle, EachPictureIsHandedOutOnceWhenItIsDue) {
    const std::vector<uint8_t>& movie = MovieTestBars(10);
    ASSERT_NE(Create(), nullptr);
    mwPlyStartMem(ply, movie.data(), int32_t(movie.size()));
    EXPECT_EQ(mwPlyGetStat(ply), MWSFD_STAT_PLAYING);
    EXPECT_EQ(mwPlyGetTotalFrmNum(ply), 10);
    for (int64_t n = 0; n < 10; ++n) {
        // One microsecond early. For picture 1 that is 33333, just under the exact 33333.3, which
        // is why PictureUsec rounds up.
        clock.Set(start + PictureUsec(n) - 1);
        if (n > 0) {
            EXPECT_EQ(Take(), -1) << "picture " << n << " before its time";
        }
        clock.Set(start + PictureUsec(n));
        // The ready query must not use the picture up: the Take() after it still gets n.
        EXPECT_EQ(mwPlyIsNextFrmReady(ply), 1);
        ASSERT_EQ(Take(), n);
        EXPECT_EQ(frame.frameInFile, uint32_t(n));
        EXPECT_EQ(frame.concatCount, 0);
        EXPECT_EQ(frame.time, n * frame.timeUnit / 30);
        EXPECT_EQ(frame.width, 64);
        EXPECT_EQ(frame.height, 48);
        EXPECT_EQ(Take(), -1) << "picture " << n << " twice";
    }
    EXPECT_EQ(mwPlyGetNumDropFrm(ply), 0);
    // The end comes once the last picture's time has passed.
    EXPECT_EQ(mwPlyGetStat(ply), MWSFD_STAT_PLAYING);
    // Picture 9 keeps its thirtieth of a second, so the movie ends at 333334 microseconds and not
    // when its last picture is taken.
    clock.Set(start + PictureUsec(10));
    EXPECT_EQ(mwPlyGetStat(ply), MWSFD_STAT_PLAYEND);
    EXPECT_EQ(Take(), -1);
}

// The clock jumps from picture 0 to picture 6. The newest due picture is handed out, and 1 to 5
// are skipped and counted, which makes five.
TEST_F(MovieHandle, PicturesPassedOverCountAsDropped) {
    const std::vector<uint8_t>& movie = MovieTestBars(10);
    ASSERT_NE(Create(), nullptr);
    mwPlyStartMem(ply, movie.data(), int32_t(movie.size()));
    EXPECT_EQ(Take(), 0);
    clock.Set(start + PictureUsec(6));
    EXPECT_EQ(Take(), 6);
    EXPECT_EQ(mwPlyGetNumDropFrm(ply), 5);
    EXPECT_EQ(Take(), -1);
}

// Play time is clock time less the time spent paused, so it stands at 50000 while the clock runs
// on to 5000000.
TEST_F(MovieHandle, PauseStopsThePlayTime) {
    const std::vector<uint8_t>& movie = MovieTestBars(10);
    ASSERT_NE(Create(), nullptr);
    mwPlyStartMem(ply, movie.data(), int32_t(movie.size()));
    EXPECT_EQ(Take(), 0);
    clock.Set(start + 50000);
    mwPlyPause(ply, 1);
    EXPECT_EQ(mwPlyIsPause(ply), 1);
    clock.Set(start + 5000000);
    int32_t time = 0, unit = 0;
    mwPlyGetTime(ply, &time, &unit);
    // Time comes as a fraction, time over unit. The tolerance of 10 microseconds covers its
    // rounding.
    EXPECT_NEAR(int64_t(time) * 1000000 / unit, 50000, 10);
    EXPECT_EQ(Take(), 1);  // due at 33 ms, before the pause
    EXPECT_EQ(Take(), -1);
    mwPlyPause(ply, 0);
    // Play time goes on from 50000 when the clock reads 5000000. Picture 2 is due at 66667, which
    // is 16667 later, so at clock offset 5016667.
    clock.Set(start + 5000000 + PictureUsec(2) - 50000);
    EXPECT_EQ(Take(), 2);
    mwPlyGetTime(ply, &time, &unit);
    EXPECT_NEAR(int64_t(time) * 1000000 / unit, PictureUsec(2), 10);
}

TEST_F(MovieHandle, TimeIsZeroOverOneBeforePlaying) {
    ASSERT_NE(Create(), nullptr);
    // Filled with 5 so that the call has to write both. A unit of 1 lets a caller divide by it
    // before anything plays.
    int32_t time = 5, unit = 5;
    mwPlyGetTime(ply, &time, &unit);
    EXPECT_EQ(time, 0);
    EXPECT_EQ(unit, 1);
    EXPECT_EQ(mwPlyGetStat(ply), MWSFD_STAT_STOP);
}

// The picture number runs on over the loop while the number and time in the file start again.
// Picture 23 of a 10-picture file is number 3 in the third pass, with a concatenation count of 2.
TEST_F(MovieHandle, ALoopRaisesTheConcatenationCountAndRestartsTheFileNumbers) {
    TempDir dir;
    const std::string path = WriteMovie(dir, "loop.sfd", MovieTestBars(10));
    ASSERT_NE(Create(), nullptr);
    mwPlyStartFnameLp(ply, path.c_str());
    ASSERT_EQ(Prepare(), MWSFD_STAT_PLAYING);
    std::vector<MlSfdFrameInfo> records;
    const std::vector<int64_t> got = PlayPictures(25, &records);
    ASSERT_EQ(got.size(), 25u);
    for (int i = 0; i < 25; ++i) {
        EXPECT_EQ(got[i], i);
        EXPECT_EQ(records[i].frameInFile, uint32_t(i % 10)) << i;
        EXPECT_EQ(records[i].concatCount, i / 10) << i;
        EXPECT_EQ(records[i].timeInFile, (i % 10) * records[i].timeUnit / 30) << i;
    }
    // Released, the loop plays to the file's end.
    mwPlyReleaseLp(ply);
    // 25 pictures are gone and the third pass is under way, so pictures 25 to 29 remain.
    const std::vector<int64_t> rest = PlayPictures(100);
    EXPECT_EQ(rest.size(), 5u);
    clock.Set(start + PictureUsec(31));
    EXPECT_EQ(mwPlyGetStat(ply), MWSFD_STAT_PLAYEND);
}

// Files play in the order they were entered, and the loop flag of 0 makes the list end after the
// last one.
TEST_F(MovieHandle, ASeamlessPairPlaysBothFilesThenEnds) {
    TempDir dir;
    const std::string first = WriteMovie(dir, "a.sfd", MovieTestBars(10));
    const std::string second = WriteMovie(dir, "b.sfd", MovieTestBars(6));
    ASSERT_NE(Create(), nullptr);
    mwPlyEntryFname(ply, first.c_str());
    mwPlyEntryFname(ply, second.c_str());
    mwPlySetLpFlg(ply, 0);
    mwPlyStartSeamless(ply);
    ASSERT_EQ(Prepare(), MWSFD_STAT_PLAYING);
    std::vector<MlSfdFrameInfo> records;
    const std::vector<int64_t> got = PlayPictures(100, &records);
    ASSERT_EQ(got.size(), 16u);
    EXPECT_EQ(records[9].concatCount, 0);
    EXPECT_EQ(records[10].concatCount, 1);
    EXPECT_EQ(records[10].frameInFile, 0u);
    EXPECT_EQ(records[15].frameNumber, 15u);
    // The total is that of the file played last, 6, and not the 16 of the whole list.
    EXPECT_EQ(mwPlyGetTotalFrmNum(ply), 6);
    clock.Set(start + PictureUsec(16));
    EXPECT_EQ(mwPlyGetStat(ply), MWSFD_STAT_PLAYEND);
}

// One handle is started three times without being destroyed: a single archive file, a looped one,
// then a list. File 0 has 6 pictures and file 1 has 10.
TEST_F(MovieHandle, ArchiveFilesPlayAloneLoopedAndInASeamlessList) {
    TempDir dir;
    AfsWriter w;
    w.AddFile(MovieTestBars(6));
    w.AddFile(MovieTestBars(10));
    ASSERT_TRUE(w.WriteFile(dir.File("movies.afs")));
    std::vector<uint8_t> info(AfsPartitionInfoSize(2, false));
    AfsPartitionLoadRequest request;
    // Partition number 5 is how the start and entry calls below name this archive; their last
    // argument is the file's index in it.
    request.ptid = 5;
    const std::string path = dir.File("movies.afs");
    request.name = path.c_str();
    request.info = info.data();
    request.infoBytes = uint32_t(info.size());
    ASSERT_EQ(AfsPartitionLoadWait(request), 0);
    ASSERT_NE(Create(), nullptr);

    mwPlyStartAfs(ply, 5, 1);
    ASSERT_EQ(Prepare(), MWSFD_STAT_PLAYING);
    EXPECT_EQ(mwPlyGetTotalFrmNum(ply), 10);
    EXPECT_EQ(PlayPictures(100).size(), 10u);

    // PlayPictures counts from `start`, so the clock is set back before each new start to make
    // picture 0 due at that moment.
    clock.Set(start);
    mwPlyStartAfsLp(ply, 5, 0);
    ASSERT_EQ(Prepare(), MWSFD_STAT_PLAYING);
    std::vector<MlSfdFrameInfo> records;
    ASSERT_EQ(PlayPictures(13, &records).size(), 13u);
    // Picture 12 of a 6-picture file opens the third pass, so the count is 2 and the number in the
    // file 0.
    EXPECT_EQ(records[12].concatCount, 2);
    EXPECT_EQ(records[12].frameInFile, 0u);

    // The list is entered while the loop above is still on; the start call below then switches to
    // it. It plays 10 pictures and then 6, so a round is 16.
    mwPlyEntryAfs(ply, 5, 1);
    mwPlyEntryAfs(ply, 5, 0);
    mwPlySetLpFlg(ply, 1);
    clock.Set(start);
    mwPlyStartSeamless(ply);
    ASSERT_EQ(Prepare(), MWSFD_STAT_PLAYING);
    records.clear();
    ASSERT_EQ(PlayPictures(20, &records).size(), 20u);
    EXPECT_EQ(records[10].concatCount, 1);
    EXPECT_EQ(records[16].concatCount, 2);  // the list starts again
    EXPECT_EQ(records[16].frameInFile, 0u);
    // Released, the list ends after its last file.
    mwPlyReleaseSeamless(ply);
    // 20 of the second round's pictures up to number 31 are taken, so 20 to 31 remain, which makes
    // 12.
    EXPECT_EQ(PlayPictures(100).size(), 12u);
    // The partition is released only after the handle has played to its end and needs nothing more
    // from it.
    AfsPartitionRelease(5);
}

TEST_F(MovieHandle, ADamagedOrMissingFileEndsInStatus4) {
    DebugCapture capture;
    const std::vector<uint8_t>& movie = MovieTestBars(10);
    ASSERT_NE(Create(), nullptr);
    // Cut inside a packet after the first pictures.
    const std::vector<uint8_t> cut(movie.begin(), movie.begin() + std::ptrdiff_t(movie.size() * 2 / 3 + 7));
    mwPlyStartMem(ply, cut.data(), int32_t(cut.size()));
    // How many pictures come out doesn't matter here, only that playing runs into the cut.
    PlayPictures(100);
    EXPECT_EQ(mwPlyGetStat(ply), MWSFD_STAT_ERROR);

    std::vector<uint8_t> garbage(4096, 0x11);
    mwPlyStartMem(ply, garbage.data(), int32_t(garbage.size()));
    EXPECT_EQ(mwPlyGetStat(ply), MWSFD_STAT_ERROR);

    mwPlyStartFname(ply, "/nonexistent/movie.sfd");
    EXPECT_EQ(mwPlyGetStat(ply), MWSFD_STAT_ERROR);
}

TEST_F(MovieHandle, APictureOfAnotherSizeThanTheHeaderIsRefused) {
    DebugCapture capture;
    // The header says 32x32; the pictures are 64x48.
    MovieTestOptions o;
    o.width = 64;
    o.height = 48;
    o.frames = 2;
    o.toneHz = 0;
    std::vector<uint8_t> video;
    // The callback draws nothing, because only the picture size matters in this test.
    ASSERT_TRUE(MovieEncodeVideo(64, 48, 30000, 2, [](int32_t, uint8_t*, uint8_t*, uint8_t*) {}, &video));
    MovieHeader h = MovieTestHeader(o);
    h.width = 32;
    h.height = 32;
    const std::vector<uint8_t> movie = MovieMux(h, video, {});
    // The handle is large enough for the 64x48 pictures, so the refusal comes from their
    // difference to the header and not from the handle's maximum.
    ASSERT_NE(Create(64, 48), nullptr);
    mwPlyStartMem(ply, movie.data(), int32_t(movie.size()));
    EXPECT_EQ(Take(), -1);
    EXPECT_EQ(mwPlyGetStat(ply), MWSFD_STAT_ERROR);

    // Pictures larger than the handle's maximum are refused at the header.
    const std::vector<uint8_t>& big = MovieTestBars(2, 96, 48);
    mwPlyStartMem(ply, big.data(), int32_t(big.size()));
    EXPECT_EQ(mwPlyGetStat(ply), MWSFD_STAT_ERROR);
}

// Each colour is a new movie on the same handle, and the three planes are compared sample by
// sample.
TEST_F(MovieHandle, SolidColourPicturesDecodeToTheirPlaneValues) {
    struct Colour {
        uint8_t y, cb, cr;
    } colours[] = {{81, 90, 240}, {145, 54, 34}, {41, 240, 110}, {235, 128, 128}};
    ASSERT_NE(Create(), nullptr);
    for (const Colour& c : colours) {
        MovieTestOptions o;
        o.width = 64;
        o.height = 48;
        o.frames = 3;
        o.toneHz = 0;
        o.solid = true;
        o.y = c.y;
        o.cb = c.cb;
        o.cr = c.cr;
        const std::vector<uint8_t> movie = MovieMakeTest(o);
        clock.Set(start);
        mwPlyStartMem(ply, movie.data(), int32_t(movie.size()));
        std::vector<MlSfdFrameInfo> records;
        for (int64_t n = 0; n < 3; ++n) {
            clock.Set(start + PictureUsec(n));
            ASSERT_EQ(Take(), n);
            MlSfdPlaneLayout l;
            mwPlyCalcYccPlane(frame.buffer, 64, 48, &l);
            int worst = 0;
            // The luma pitch equals the width of 64 and the chroma pitch is 32, so the planes have
            // no gaps and one running index covers them.
            for (int i = 0; i < 64 * 48; ++i) worst = std::max(worst, std::abs(l.y[i] - c.y));
            for (int i = 0; i < 32 * 24; ++i) {
                worst = std::max(worst, std::abs(l.cb[i] - c.cb));
                worst = std::max(worst, std::abs(l.cr[i] - c.cr));
            }
            // The video coding is lossy, so a difference of up to 2 per sample is allowed.
            EXPECT_LE(worst, 2) << "colour " << int(c.y) << "/" << int(c.cb) << "/" << int(c.cr) << " picture " << n;
        }
    }
}

// Uses its own handles and leaves `ply` null, so TearDown has nothing to destroy.
TEST_F(MovieHandle, WorkComesFromTheParametersOrTheAllocatorPair) {
    MlSfdHandleParam p = {};
    p.maxWidth = 640;
    p.maxHeight = 480;
    p.bufferFormat = 3;
    const int32_t need = mwPlyCalcWorkCprmSfd(&p);
    // The work area must hold at least one whole picture, 460800 bytes at this size.
    EXPECT_GE(need, 640 * 480 * 3 / 2);
    // One byte short of the stated need, which must make the creation fail.
    std::vector<uint8_t> work(size_t(need) - 1);
    p.work = work.data();
    p.workSize = need - 1;
    EXPECT_EQ(mwPlyCreateSofdec(&p), nullptr);

    struct Counts {
        int allocs = 0, frees = 0;
    } counts;
    mwPlySetAllocator(
        [](void* user, uint32_t size) -> void* {
            ++static_cast<Counts*>(user)->allocs;
            return ::operator new(size);
        },
        [](void* user, void* address) {
            ++static_cast<Counts*>(user)->frees;
            ::operator delete(address);
        },
        &counts);
    // Without a work area in the parameters the handle takes its memory from the allocator pair,
    // in one piece, and gives it back when destroyed.
    p.work = nullptr;
    p.workSize = 0;
    MWPLY h = mwPlyCreateSofdec(&p);
    ASSERT_NE(h, nullptr);
    EXPECT_EQ(counts.allocs, 1);
    mwPlyDestroy(h);
    EXPECT_EQ(counts.frees, 1);
    // `counts` is a local, so the pair must be taken out before the test returns and TearDown
    // calls the library again.
    mwPlySetAllocator(nullptr, nullptr, nullptr);
}

// The range is -960 to 0: values outside go to the nearer end, and -150 is kept as it is.
TEST_F(MovieHandle, OutputVolumeIsClampedToItsRange) {
    ASSERT_NE(Create(), nullptr);
    mwPlySetOutVol(ply, -2000);
    EXPECT_EQ(mwPlyGetOutVol(ply), -960);
    mwPlySetOutVol(ply, 50);
    EXPECT_EQ(mwPlyGetOutVol(ply), 0);
    mwPlySetOutVol(ply, -150);
    EXPECT_EQ(mwPlyGetOutVol(ply), -150);
}

// A file that ends before its header (only an end code, or nothing but a pack
// and a system header) has no pictures: the handle stops, it never spins.
TEST_F(MovieHandle, AFileThatEndsBeforeItsHeaderEndsInStatus4) {
    DebugCapture capture;
    TempDir dir;
    const std::vector<uint8_t>& movie = MovieTestBars(6);
    const std::vector<uint8_t> endOnly = {0x00, 0x00, 0x01, 0xB9};
    const std::string good = WriteMovie(dir, "a.sfd", movie);
    const std::string bad = WriteMovie(dir, "b.sfd", endOnly);
    ASSERT_NE(Create(), nullptr);

    mwPlyStartMem(ply, endOnly.data(), int32_t(endOnly.size()));
    // A handle that kept waiting for a header would use up Prepare()'s polls and still answer
    // MWSFD_STAT_PREP, failing here.
    EXPECT_EQ(Prepare(), MWSFD_STAT_ERROR);

    // The second file of a list is not checked before it plays.
    clock.Set(start);
    mwPlyEntryFname(ply, good.c_str());
    mwPlyEntryFname(ply, bad.c_str());
    mwPlySetLpFlg(ply, 0);
    mwPlyStartSeamless(ply);
    ASSERT_EQ(Prepare(), MWSFD_STAT_PLAYING);
    // The good file's six pictures are all handed out before the bad one stops the handle.
    EXPECT_EQ(PlayPictures(100).size(), 6u);
    EXPECT_EQ(mwPlyGetStat(ply), MWSFD_STAT_ERROR);
}
