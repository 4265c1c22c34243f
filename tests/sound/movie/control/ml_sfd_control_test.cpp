// The movie control object against a recording middleware: which calls a
// start, a server pass and the settings make, and what each failure of a
// start leaves behind.
#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "framework/file/adx_partition.h"
#include "framework/file/adx_system.h"
#include "framework/file/file_server.h"
#include "sound/movie/control/ml_sfd_control.h"
#include "sound/movie/ml_sfd_system.h"
#include "sound/movie/work/ml_sfd_work.h"
#include "tests/sound/movie/control/recording_mw.h"
#include "tests/support/debug_capture.h"
#include "tests/support/test_heap.h"
#include "tools/formats/movie_writer.h"

namespace {

using Calls = std::vector<std::string>;

// A control object with the work part and an output that only writes down
// what it is asked, in the middleware's call list.
class TestControl : public MlSfdWork {
public:
    explicit TestControl(RecordingMw* mw) : m_mw(mw) {}
    // The handle is released here and not left to a base destructor, because by then virtual calls
    // would no longer reach this class's DestroyOutput.
    ~TestControl() override { ReleaseHandle(); }
    int CreateOutput() override {
        m_mw->calls.push_back("CreateOutput");
        return outputResult;
    }
    void OutputFrame(MWPLY, MlSfdFrameInfo* frame) override {
        m_mw->calls.push_back("output " + std::to_string(frame->frameNumber));
    }
    void DestroyOutput() override { m_mw->calls.push_back("DestroyOutput"); }

    // What CreateOutput reports: 1 lets a start go on, 0 makes it fail at the output step.
    int outputResult = 1;

private:
    // Not owned. It is written to even while this object is destroyed, so the recorder has to
    // outlive it.
    RecordingMw* m_mw;
};

// The closing 640 x 480 is the size passed to create when no header was analysed. Composition 17
// takes no luminance key, and channel 2 is the first audio channel refused with these settings.
constexpr MlSfdPlayParam kPlay = {0x1E00000, 5, 1, 17, 3, 0, 0, 1, 640, 480};
// Both bits are set by a successful start. The first shown frame clears BUSY and leaves STARTED,
// so the pair tells a start still waiting for its picture from one that is showing.
constexpr uint32_t kStartFlags = MLSFD_CONTROL_BUSY | MLSFD_CONTROL_STARTED;

MlSfdPlayParam WithSound(int32_t soundType) {
    MlSfdPlayParam p = kPlay;
    p.soundType = soundType;
    return p;
}

MlSfdPlayParam WithFormat(int32_t bufferFormat) {
    MlSfdPlayParam p = kPlay;
    p.bufferFormat = bufferFormat;
    return p;
}

// Brings up the file server, the ADX system and the movie system around one control object that
// talks to a recording middleware. Table tests replace m_control for each case and call
// m_mw.Reset(), so cases share the systems and the partition but not the control object or its
// call log.
class MlSfdControlTest : public ::testing::Test {
public:
    void SetUp() override {
        PlFileServerCreate();
        PlAdxSystemConfig config{};
        config.maxHandles = 4;
        PlAdxSystemInit(&config, 0);
        ASSERT_EQ(MlSfdSystemCreate(60.0f, 1), 1);
        m_control = std::make_unique<TestControl>(&m_mw);
        // The 7 identifies the partition: it comes back as the first number in recorded calls such
        // as entryAfs 7 3, where 3 is the file.
        const PlAdxPartitionDesc desc{7, 4, nullptr};
        m_partition = std::make_unique<PlAdxPartition>("/movies", "set.afs", &desc);
    }
    void TearDown() override {
        // The control object goes first, while the systems it was created on are still up; the
        // rest is taken down in the reverse order of SetUp.
        m_control.reset();
        m_partition.reset();
        MlSfdSystemDestroy();
        PlAdxSystemFinish();
        PlFileServerDestroy();
    }

    // The first frame shown: busy cleared, frame-shown set.
    void StartAndShow(const MlSfdPlayParam& param) {
        // A failed ASSERT leaves only this helper, not the test that called it, so the test would
        // go on with a movie that is not showing.
        ASSERT_EQ(m_control->AddFile("/movies", "a.sfd"), 1);
        ASSERT_EQ(m_control->Start(&param, 0), 1);
        m_mw.Queue(1);
        m_control->Server();
        ASSERT_EQ(m_control->GetFlags() & (kStartFlags | MLSFD_CONTROL_SHOWN),
                  MLSFD_CONTROL_STARTED | MLSFD_CONTROL_SHOWN);
    }

    // The framework heap of the test: a work beyond it cannot be had.
    TestHeap m_heap{16u << 20};
    // Declared before m_control and so destroyed after it, which keeps the log alive for the calls
    // made by the control object's destructor.
    RecordingMw m_mw;
    DebugCapture m_out;
    // Memory the allocation failure case takes from its registered area. It is kept here because
    // the setup lambda takes it and the loop of the test gives it back.
    void* m_block = nullptr;
    std::unique_ptr<TestControl> m_control;
    std::unique_ptr<PlAdxPartition> m_partition;
};

// Each case runs its setup, empties the call log and then runs act, so the expected calls are
// those of act alone. To add a case, put whatever should not be compared into setup.
TEST_F(MlSfdControlTest, CallsOfStartsServerPassesAndSettings) {
    struct Case {
        const char* what;
        std::function<void(MlSfdControlTest&, TestControl&)> setup;
        std::function<int(TestControl&)> act;
        int result;
        Calls calls;
        // Only the flag bits in flagsMask are compared with flags; a mask of 0 with flags 0 leaves
        // them unchecked.
        uint32_t flagsMask, flags;
    };
    // What a start does before it opens its source when no memory area was registered: the
    // middleware gets an allocator and create gets no work. The case with a registered area lists
    // its calls in full because there setAllocator is missing and create is given 4096 bytes.
    const Calls begin = {"DestroyOutput", "CreateOutput", "setAllocator", "create 640x480 work none",
                         "setAudioCh 0", "setVideoCh 0"};
    auto with = [&](Calls tail) {
        Calls all = begin;
        all.insert(all.end(), tail.begin(), tail.end());
        return all;
    };
    auto oneFile = [](MlSfdControlTest&, TestControl& c) { ASSERT_EQ(c.AddFile("/movies", "a.sfd"), 1); };
    auto shown = [](MlSfdControlTest& t, TestControl&) { t.StartAndShow(kPlay); };
    // Leaves the low 11 bits out of the comparison and checks all the others, so an unexpected
    // flag above them also fails the case.
    const uint32_t all = 0xFFFFF800u;
    const Case cases[] = {
        {"one file with loop: the looping start", oneFile,
         [](TestControl& c) { return c.Start(&kPlay, 1); }, 1,
         with({"startFnameLp /movies/a.sfd"}), all, kStartFlags | MLSFD_CONTROL_LOOP},
        {"one file without loop", oneFile, [](TestControl& c) { return c.Start(&kPlay, 0); }, 1,
         with({"startFname /movies/a.sfd"}), all, kStartFlags},
        {"two files without loop: seamless with flag 0",
         [](MlSfdControlTest&, TestControl& c) {
             ASSERT_EQ(c.AddFile("/movies", "a.sfd"), 1);
             // A null directory does not reuse the one of the file before: the entry is recorded
             // as /b.sfd, not /movies/b.sfd.
             ASSERT_EQ(c.AddFile(nullptr, "b.sfd"), 1);
         },
         [](TestControl& c) { return c.Start(&kPlay, 0); }, 1,
         with({"entryFname /movies/a.sfd", "entryFname /b.sfd", "setLpFlg 0", "startSeamless"}), all,
         kStartFlags},
        {"an archive entry in a list enters its own partition and file",
         [](MlSfdControlTest& t, TestControl& c) {
             ASSERT_EQ(c.AddFile("/movies", "a.sfd"), 1);
             // Files and archive entries may share a list. Two entries make the start seamless,
             // and each is entered by the call that fits its own type.
             ASSERT_EQ(c.AddAfs(t.m_partition.get(), 3), 1);
         },
         [](TestControl& c) { return c.Start(&kPlay, 1); }, 1,
         with({"entryFname /movies/a.sfd", "entryAfs 7 3", "setLpFlg 1", "startSeamless"}), all,
         kStartFlags | MLSFD_CONTROL_LOOP},
        {"a single archive file",
         [](MlSfdControlTest& t, TestControl& c) { ASSERT_EQ(c.AddAfs(t.m_partition.get(), 3), 1); },
         [](TestControl& c) { return c.Start(&kPlay, 1); }, 1, with({"startAfsLp 7 3"}), all,
         kStartFlags | MLSFD_CONTROL_LOOP},
        {"a registered area takes the decoder work",
         [](MlSfdControlTest&, TestControl& c) {
             // Static because the area is still used after this lambda returns: the start in act
             // takes its decoder work from it.
             static uint8_t area[8192];
             ASSERT_EQ(c.RegistMemory(area, sizeof(area), sizeof(area), 0, 127), 1);
             ASSERT_EQ(c.AddFile("/movies", "a.sfd"), 1);
         },
         [](TestControl& c) { return c.Start(&kPlay, 0); }, 1,
         {"DestroyOutput", "CreateOutput", "create 640x480 work 4096", "setAudioCh 0", "setVideoCh 0",
          "startFname /movies/a.sfd"},
         all, kStartFlags},
        {"the same audio channel: 1 without a call", shown, [](TestControl& c) { return c.SetAudioCh(0); },
         1, {}, 0, 0},
        {"another audio channel below the count", shown, [](TestControl& c) { return c.SetAudioCh(1); },
         1, {"setAudioCh 1"}, 0, 0},
        {"an audio channel at the count once shown", shown,
         [](TestControl& c) { return c.SetAudioCh(2); }, 0, {}, 0, 0},
        {"an audio channel with sound type 1",
         [](MlSfdControlTest&, TestControl& c) {
             // Channel 1 is accepted with the sound type of kPlay, so the refusal here comes from
             // the sound type and not from the channel number.
             const MlSfdPlayParam p = WithSound(MLSFD_SOUND_AHX);
             ASSERT_EQ(c.AddFile("/movies", "a.sfd"), 1);
             ASSERT_EQ(c.Start(&p, 0), 1);
         },
         [](TestControl& c) { return c.SetAudioCh(1); }, 0, {}, 0, 0},
        {"volume below -960 passes -960", shown,
         [](TestControl& c) {
             c.SetOutVol(-2000);
             return 1;
         },
         1, {"setOutVol -960"}, 0, 0},
        {"volume above 0 passes 0", shown,
         [](TestControl& c) {
             c.SetOutVol(100);
             return 1;
         },
         1, {"setOutVol 0"}, 0, 0},
        {"status 3: play ended, frame-shown kept, nothing fetched",
         [](MlSfdControlTest& t, TestControl&) {
             t.StartAndShow(kPlay);
             // The status changes only after frame 1 was shown. The next server pass must then
             // fetch nothing, so act still reads frame number 1, while the started bit gives way
             // to the ended bit.
             t.m_mw.status = MWSFD_STAT_PLAYEND;
         },
         [](TestControl& c) {
             c.Server();
             return int(c.GetFrameInfo()->frameNumber);
         },
         1, {}, all, MLSFD_CONTROL_SHOWN | MLSFD_CONTROL_ENDED},
        {"stop while playing", shown,
         [](TestControl& c) {
             // Stopping clears the started bit but does not set the ended bit, which tells a stop
             // from a movie that ran out.
             c.Stop();
             return 1;
         },
         1, {"stop"}, all, MLSFD_CONTROL_SHOWN},
        {"release loop of a single looping file",
         [](MlSfdControlTest&, TestControl& c) {
             ASSERT_EQ(c.AddFile("/movies", "a.sfd"), 1);
             ASSERT_EQ(c.Start(&kPlay, 1), 1);
         },
         [](TestControl& c) {
             // Two calls but one recorded releaseLp: the first clears the loop flag, and the
             // second finds nothing left to release.
             c.ReleaseLoop();
             c.ReleaseLoop();
             return 1;
         },
         1, {"releaseLp"}, MLSFD_CONTROL_LOOP, 0},
        {"no luminance key with composition 17", shown,
         [](TestControl& c) {
             c.SetLumiKey(10, 20, 30);
             return 1;
         },
         1, {}, 0, 0},
        {"luminance key clamped with composition 49",
         [](MlSfdControlTest& t, TestControl&) {
             MlSfdPlayParam p = kPlay;
             // The same setup as kPlay except for the composition mode, so the mode alone decides
             // whether the key reaches the middleware.
             p.compositionMode = MLSFD_COMPO_ALPHA_LUMI;
             t.StartAndShow(p);
         },
         [](TestControl& c) {
             // Covers each outcome of the clamp to 0..255: -5 becomes 0, 300 becomes 255 and 7
             // passes unchanged.
             c.SetLumiKey(-5, 300, 7);
             return 1;
         },
         1, {"setLumiKey 0 255 7"}, 0, 0},
        {"files are refused once started", shown,
         [](TestControl& c) { return c.AddFile("/movies", "b.sfd") + c.AddMemory(&c, 100); }, 0, {}, 0,
         0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        m_mw.Reset();
        m_control = std::make_unique<TestControl>(&m_mw);
        c.setup(*this, *m_control);
        // Throws away the calls made by setup. On the first pass this also drops what the object
        // from SetUp logged when the assignment above replaced it.
        m_mw.Take();
        EXPECT_EQ(c.act(*m_control), c.result);
        EXPECT_EQ(m_mw.Take(), c.calls);
        EXPECT_EQ(m_control->GetFlags() & c.flagsMask, c.flags);
        // Destroyed now, so that the calls of its release are wiped by the next Reset and do not
        // show up in the next case.
        m_control.reset();
    }
}

// Format 2 asks whether the next frame is ready and, if not, does nothing more that pass. If it
// is, the current frame is released before the new one is fetched, and the new one again after
// output. Formats 0 and 3 fetch without asking, even though nextReady is 0.
TEST_F(MlSfdControlTest, BufferFormatTwoTakesAFrameOnlyWhenTheNextIsReady) {
    struct Case {
        int32_t format;
        int32_t nextReady;
        Calls calls;
    };
    const Case cases[] = {
        {2, 0, {"isNextFrmReady"}},
        {2, 1, {"isNextFrmReady", "relCurFrm", "getCurFrm", "output 2", "relCurFrm"}},
        {3, 0, {"getCurFrm", "output 2", "relCurFrm"}},
        {0, 0, {"getCurFrm", "output 2", "relCurFrm"}},
    };
    for (const Case& c : cases) {
        // Packs both inputs into one number: 21 is format 2 with the next frame ready.
        SCOPED_TRACE(c.format * 10 + c.nextReady);
        m_mw.Reset();
        m_control = std::make_unique<TestControl>(&m_mw);
        StartAndShow(WithFormat(c.format));
        m_mw.Queue(2);
        // Set only after the first frame was shown, so it governs just the server pass that is
        // measured below.
        m_mw.nextReady = c.nextReady;
        m_mw.Take();
        m_control->Server();
        EXPECT_EQ(m_mw.Take(), c.calls);
    }
}

// Each case makes the start fail at a different step, checks that neither start bit remains, then
// removes the cause and, where that is possible, starts the same object again.
TEST_F(MlSfdControlTest, AFailureAtAnyStepOfStartLeavesItNeitherBusyNorStarted) {
    struct Case {
        const char* what;
        std::function<void(MlSfdControlTest&, TestControl&)> setup;
        MlSfdPlayParam param;
        // Null when the case does not check for a message.
        const char* message;
    };
    const Case cases[] = {
        {"no file", [](MlSfdControlTest&, TestControl&) {}, kPlay, nullptr},
        {"the work cannot be had",
         [](MlSfdControlTest& t, TestControl& c) {
             // An area almost full, and a work too large for the test heap.
             static uint8_t area[64];
             ASSERT_EQ(c.RegistMemory(area, UINT32_MAX, UINT32_MAX, 0, 1), 1);
             // Takes all but 4096 bytes of the declared area size. The work of 0x7FFFFFFF bytes
             // asked for next fits neither that remainder nor the 16 MB test heap.
             t.m_block = c.Alloc(UINT32_MAX - 4096, 1);
             ASSERT_NE(t.m_block, nullptr);
             t.m_mw.workSize = 0x7FFFFFFF;
         },
         kPlay, "[mlsfd]err: work alloc fail."},
        {"the output cannot be made", [](MlSfdControlTest&, TestControl& c) { c.outputResult = 0; }, kPlay,
         nullptr},
        {"the handle cannot be made", [](MlSfdControlTest& t, TestControl&) { t.m_mw.createFails = true; },
         kPlay, nullptr},
        {"multichannel sound without a sound work", [](MlSfdControlTest&, TestControl&) {},
         WithSound(MLSFD_SOUND_MULTI), "not support MultiChannel on Windows, Linux(OpenAL)."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        m_mw.Reset();
        m_control = std::make_unique<TestControl>(&m_mw);
        // The case is recognised by its text, here and at the second start, so rewording "no file"
        // in the table means changing both comparisons.
        if (std::string(c.what) != "no file") {
            ASSERT_EQ(m_control->AddFile("/movies", "a.sfd"), 1);
        }
        c.setup(*this, *m_control);
        // Clears earlier output, so a message found below was written by this start.
        m_out.Clear();
        EXPECT_EQ(m_control->Start(&c.param, 1), 0);
        EXPECT_EQ(m_control->GetFlags() & kStartFlags, 0u);
        if (c.message != nullptr) {
            EXPECT_TRUE(m_out.Contains(c.message)) << m_out.Text();
        }
        // The owner may start again once the cause is gone.
        m_mw.createFails = false;
        // All three causes are undone whichever case ran; 4096 is also the work size in the
        // recorded create call for a registered area.
        m_mw.workSize = 4096;
        m_control->outputResult = 1;
        // Two cases are left out because their cause remains: the multichannel parameter is passed
        // again, and the object without a file still has none.
        if (c.param.soundType == MLSFD_SOUND_ADX && std::string(c.what) != "no file") {
            EXPECT_EQ(m_control->Start(&c.param, 1), 1);
        }
        // Given back while the object that handed it out still exists. Clearing the pointer keeps
        // the next case from passing it to a different object.
        if (m_block != nullptr) m_control->Free(m_block);
        m_block = nullptr;
        m_control.reset();
    }
}

TEST_F(MlSfdControlTest, FileListRefusalsAndTheKeyCode) {
    EXPECT_EQ(m_control->GetAnalyzeBufferSize(), -1);
    EXPECT_EQ(m_control->AddFile("/movies", nullptr), 0);
    EXPECT_EQ(m_control->AddAfs(nullptr, 1), 0);
    EXPECT_EQ(m_control->AddMemory(nullptr, 100), 0);
    // The pointer is good here, so the size of 0 alone causes the refusal.
    EXPECT_EQ(m_control->AddMemory(m_control.get(), 0), 0);
    // Refused entries leave nothing behind: after four refusals the list is still empty.
    EXPECT_EQ(m_control->GetFileList(), nullptr);
    uint8_t bytes[16] = {};
    ASSERT_EQ(m_control->AddMemory(bytes, sizeof(bytes)), 1);
    // With a memory entry in the list the answer changes from -1 to 0, although no analysis has
    // run.
    EXPECT_EQ(m_control->GetAnalyzeBufferSize(), 0);

    // The key code is cut at 32 characters, so the closing "tail" is dropped.
    m_control->SetKeyCode("0123456789abcdef0123456789ABCDEFtail");
    EXPECT_STREQ(m_control->GetKeyCode(), "0123456789abcdef0123456789ABCDEF");
    m_control->SetKeyCode(nullptr);
    EXPECT_STREQ(m_control->GetKeyCode(), "");

    // A directory that does not resolve puts the object in error.
    EXPECT_EQ(m_control->AddFile("nodevice+/sfd", "a.sfd"), 0);
    EXPECT_TRUE(m_control->IsError());
    // The memory entry added earlier is still the only one, so the start below is refused because
    // of the error state and not for want of a file.
    EXPECT_EQ(m_control->GetFileList()->next, nullptr);
    EXPECT_EQ(m_control->Start(&kPlay, 0), 0);
}

TEST_F(MlSfdControlTest, TheAllocatorPairServesTheHandleFromTheWorkPart) {
    ASSERT_EQ(m_control->AddFile("/movies", "a.sfd"), 1);
    ASSERT_EQ(m_control->Start(&kPlay, 0), 1);
    // The cast through MlSfdControl matters: a base class may sit at a different address than the
    // whole object, and a void pointer keeps no type to correct that.
    ASSERT_EQ(m_mw.user, static_cast<void*>(static_cast<MlSfdControl*>(m_control.get())));
    void* piece = m_mw.allocate(m_mw.user, 1000);
    ASSERT_NE(piece, nullptr);
    // The request of 1000 bytes is no multiple of 64, yet the piece must start on a 64-byte
    // boundary.
    EXPECT_EQ(reinterpret_cast<uintptr_t>(piece) % 64, 0u);
    EXPECT_EQ(m_control->GetWorkList()->address, piece);
    m_out.Clear();
    // Freeing a null pointer must be reported and survived, because the valid piece is freed right
    // after it.
    m_mw.free(m_mw.user, nullptr);
    EXPECT_TRUE(m_out.Contains("[mlsfd]err: illegal function call.\n"));
    EXPECT_TRUE(m_out.Contains("is not exist."));
    m_mw.free(m_mw.user, piece);
    EXPECT_EQ(m_control->GetWorkList(), nullptr);
}

}  // namespace

namespace {

// A movie's first bytes: a writer-made header of width x height (0: none,
// the bytes are garbage), padded to the analysed size.
std::vector<uint8_t> HeaderBytes(int32_t width, int32_t height) {
    // Filled with 0x5A so that, for width 0, the analysis meets bytes that are not a movie header.
    std::vector<uint8_t> bytes(20480, 0x5A);
    if (width == 0) return bytes;
    MovieHeader h;
    h.fileType = 2;
    h.width = width;
    h.height = height;
    // Muxed without any streams, so the result carries the header alone, and zeros fill the rest
    // up to 20480 bytes.
    const std::vector<uint8_t> movie = MovieMux(h, {}, {});
    bytes.assign(movie.begin(), movie.end());
    bytes.resize(20480, 0);
    return bytes;
}

TEST_F(MlSfdControlTest, StartTakesTheSizesOfAPlayableAnalysisOnly) {
    struct Case {
        int32_t width, height;
        int result;
        Calls calls;
    };
    // A refused header still costs one DestroyOutput, because the start clears the old output
    // before it looks at the analysis; no new output is made.
    const Case cases[] = {
        {0, 0, 0, {"DestroyOutput"}},
        {320, 240, 1,
         {"DestroyOutput", "CreateOutput", "setAllocator", "create 320x240 work none", "setAudioCh 0",
          "setVideoCh 0", "startMem 20480"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.width);
        m_mw.Reset();
        std::vector<uint8_t> bytes = HeaderBytes(c.width, c.height);
        m_control = std::make_unique<TestControl>(&m_mw);
        ASSERT_EQ(m_control->AddMemory(bytes.data(), uint32_t(bytes.size())), 1);
        ASSERT_EQ(m_control->PrepareSystem(), 1);
        EXPECT_NE(m_control->GetFlags() & MLSFD_CONTROL_BUSY, 0u);
        EXPECT_EQ(m_control->Start(&kPlay, 0), 0);  // busy while the analysis runs
        // One server pass is enough to finish the analysis and clear the busy bit, after which a
        // start is judged by its result.
        m_control->Server();
        EXPECT_EQ(m_control->GetFlags() & MLSFD_CONTROL_BUSY, 0u);
        m_out.Clear();
        m_mw.Take();
        // kPlay asks for 640 x 480, but a playable analysis wins: the expected create call has the
        // header's 320 x 240.
        EXPECT_EQ(m_control->Start(&kPlay, 0), c.result);
        EXPECT_EQ(m_mw.Take(), c.calls);
        // Compares two truth values, so the message must appear when the start is refused and must
        // be absent when it succeeds.
        EXPECT_EQ(m_out.Contains("[mlsfd]err: header refused.<playable 0, 0 x 0>"), c.result == 0)
            << m_out.Text();
        // Destroyed before bytes goes out of scope, since the object was started on a pointer into
        // that buffer.
        m_control.reset();
    }
}

}  // namespace
