// The movie header analyser: memory blocks parsed at once, files read
// without waiting through the kit file device, the buffer kinds and their
// release, and files that cannot be read.
#include "sound/movie/ml_sfd_analyze.h"
#include "sound/movie/ml_sfd_system.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "framework/file/adx_system.h"
#include "framework/file/file_server.h"
#include "framework/memory/heap.h"
#include "tests/support/debug_capture.h"
#include "tests/support/movie_files.h"
#include "tests/support/temp_dir.h"
#include "tests/support/test_heap.h"

namespace {

// A writer-made movie padded to at least `size` bytes.
std::vector<uint8_t> PaddedMovie(size_t size) {
    std::vector<uint8_t> movie = MovieTestBars(4, 640, 480);
    // Grows the movie with zeros but never cuts it, so the result may be longer than asked; the
    // tests pass the analyser an explicit size.
    if (movie.size() < size) movie.resize(size, 0);
    return movie;
}

// Maps a temporary directory to the "movie+" partition, starts the ADX system and writes one movie
// of 30 frames. Reads move on only as the servers are called, which Run does.
class MovieAnalyzeFiles : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_EQ(PlFileServerCreate(), 1);
        ASSERT_EQ(PlFileServerAssign("movie+", PLFS_DEVICE_HOST, m_dir.Path().c_str(), 1), 1);
        PlAdxSystemConfig config{};
        config.maxHandles = 16;
        ASSERT_EQ(PlAdxSystemInit(&config, 1), 1);
        ASSERT_TRUE(MovieTestWrite(m_dir.File("demo.sfd"), MovieTestBars(30, 640, 480)));
    }
    void TearDown() override {
        PlAdxSystemFinish();
        PlFileServerDestroy();
    }
    // Frame services and analyser polls until done (or the limit).
    int Run(MlSfdAnalyze* analyze, int limit = 300) {
        int frames = 0;
        // The result is tested before each pass, so an analyser that is already done gives 0. A
        // return equal to the limit is the sign of one that did not finish in time.
        for (; frames < limit && analyze->GetResult() == nullptr; ++frames) {
            // Both servers run before the analyser's poll, so the poll sees what this pass has
            // delivered.
            PlFileServerExecute();
            PlAdxServerExecute();
            analyze->Server();
        }
        return frames;
    }
    TempDir m_dir;
};

}  // namespace

TEST(MovieAnalyzeMemory, AWholeHeaderInMemoryIsDoneAtOnceAShortOneIsInError) {
    std::vector<uint8_t> movie = PaddedMovie(20480);
    // 20480 bytes is the least that is accepted for a memory block; the block one byte shorter
    // further down is refused.
    MlSfdAnalyze analyze(movie.data(), 20480);
    EXPECT_EQ(analyze.GetTag(), uint32_t(MLSFD_TAG_ANALYZE));
    // A memory block is ready from construction, but there is no result until Start has parsed it.
    EXPECT_EQ(analyze.GetFlags() & MLSFD_ANALYZE_READY, uint32_t(MLSFD_ANALYZE_READY));
    EXPECT_EQ(analyze.GetResult(), nullptr);
    EXPECT_EQ(analyze.Start(), 1);
    const MlSfdHeaderInfo* result = analyze.GetResult();
    ASSERT_NE(result, nullptr);
    EXPECT_EQ(result->playable, 1);
    EXPECT_EQ(result->width, 640);
    EXPECT_EQ(result->height, 480);
    EXPECT_EQ(result->frameCount, 4);
    EXPECT_EQ(analyze.GetBuffer(), nullptr);
    // Starting an analyser that is already done is accepted and answers 1 again.
    EXPECT_EQ(analyze.Start(), 1);

    MlSfdAnalyze shortBlock(movie.data(), 20479);
    // The error is set by the constructor, and from then on both Start and PrepareSystem answer 0.
    EXPECT_NE(shortBlock.GetFlags() & MLSFD_ANALYZE_ERROR, 0u);
    EXPECT_EQ(shortBlock.Start(), 0);
    EXPECT_EQ(shortBlock.PrepareSystem(), 0);
    MlSfdAnalyze none(nullptr, 20480);
    EXPECT_NE(none.GetFlags() & MLSFD_ANALYZE_ERROR, 0u);
}

TEST(MovieAnalyzeMemory, BytesWithoutAHeaderAreAnalysedAsNotPlayable) {
    std::vector<uint8_t> bytes(20480, 0x5A);
    MlSfdAnalyze analyze(bytes.data(), uint32_t(bytes.size()));
    // Start answers 1 because the analysis itself ran to its end; that no header was found is told
    // only by playable being 0.
    EXPECT_EQ(analyze.Start(), 1);
    ASSERT_NE(analyze.GetResult(), nullptr);
    EXPECT_EQ(analyze.GetResult()->playable, 0);
}

TEST(MovieAnalyzeMemory, MissingNameOrPartitionIsAnError) {
    // An incomplete name is caught by the constructor, before any read. A complete name whose file
    // does not exist is treated differently: it is tried again.
    MlSfdAnalyze byName("movie+", nullptr);
    EXPECT_NE(byName.GetFlags() & MLSFD_ANALYZE_ERROR, 0u);
    MlSfdAnalyze byArchive(nullptr, 3);
    EXPECT_NE(byArchive.GetFlags() & MLSFD_ANALYZE_ERROR, 0u);
    EXPECT_EQ(byArchive.PrepareSystem(), 0);
}

TEST_F(MovieAnalyzeFiles, AFileIsReadWithoutWaitingAndItsBufferFreedOnceDone) {
    MlSfdAnalyze analyze("movie+", "demo.sfd");
    EXPECT_EQ(analyze.Start(), 0);  // no buffer yet
    // A file needs a buffer first, then Start, then server passes until the result appears. Asking
    // for the buffer a second time is accepted.
    ASSERT_EQ(analyze.PrepareSystem(), 1);
    EXPECT_EQ(analyze.PrepareSystem(), 1);
    EXPECT_NE(analyze.GetFlags() & MLSFD_ANALYZE_OWNED, 0u);
    ASSERT_EQ(analyze.Start(), 1);
    EXPECT_NE(analyze.GetFlags() & MLSFD_ANALYZE_READING, 0u);
    // A second start while reading queues nothing: one read completes.
    EXPECT_EQ(analyze.Start(), 1);
    EXPECT_EQ(analyze.GetResult(), nullptr);
    EXPECT_NE(analyze.GetBuffer(), nullptr);
    Run(&analyze);
    const MlSfdHeaderInfo* result = analyze.GetResult();
    ASSERT_NE(result, nullptr);
    EXPECT_EQ(result->playable, 1);
    EXPECT_EQ(result->frameCount, 30);
    EXPECT_EQ(analyze.GetBuffer(), nullptr);
    // Both flags go down together with the buffer, so the analyser no longer claims memory or a
    // read in progress.
    EXPECT_EQ(analyze.GetFlags() & (MLSFD_ANALYZE_OWNED | MLSFD_ANALYZE_READING), 0u);
}

TEST_F(MovieAnalyzeFiles, AHeapBufferGoesBackToItsHeapACallersBufferStaysTheCallers) {
    TestHeap heap(256 * 1024);
    ASSERT_FALSE(heap.IsFailed());
    const uint32_t before = heap.UsedBlocks();
    {
        MlSfdAnalyze analyze("movie+", "demo.sfd");
        ASSERT_EQ(analyze.PrepareHeap(heap.Heap()), 1);
        EXPECT_EQ(heap.UsedBlocks(), before + 1);
        ASSERT_EQ(analyze.Start(), 1);
        Run(&analyze);
        ASSERT_NE(analyze.GetResult(), nullptr);
        // Checked inside the scope on purpose: the block goes back when the analysis is done, not
        // when the analyser is destroyed.
        EXPECT_EQ(heap.UsedBlocks(), before);
    }
    void* block = heap.Heap()->Alloc(20480, 0);
    ASSERT_NE(block, nullptr);
    {
        MlSfdAnalyze analyze("movie+", "demo.sfd");
        ASSERT_EQ(analyze.PrepareBuffer(block), 1);
        // Without the OWNED flag the analyser uses the block but does not free it.
        EXPECT_EQ(analyze.GetFlags() & MLSFD_ANALYZE_OWNED, 0u);
        ASSERT_EQ(analyze.Start(), 1);
        Run(&analyze);
        ASSERT_NE(analyze.GetResult(), nullptr);
        EXPECT_EQ(analyze.GetResult()->playable, 1);
        // The analyser has dropped its pointer while the block stays allocated. The count after
        // the scope shows that its destructor leaves the block alone too.
        EXPECT_EQ(analyze.GetBuffer(), nullptr);
    }
    EXPECT_EQ(heap.UsedBlocks(), before + 1);  // still the caller's
    heap.Heap()->Free(block, 0);
    EXPECT_EQ(heap.Check(), 1);
}

TEST_F(MovieAnalyzeFiles, AMissingFileIsTriedAgainAndStaysUnfinished) {
    DebugCapture capture;
    MlSfdAnalyze analyze("movie+", "missing.sfd");
    ASSERT_EQ(analyze.PrepareSystem(), 1);
    ASSERT_EQ(analyze.Start(), 1);
    // All 60 passes are used up, since the loop ends early only when there is a result.
    EXPECT_EQ(Run(&analyze, 60), 60);
    EXPECT_EQ(analyze.GetResult(), nullptr);
    // A file that cannot be opened does not count as an error: the analyser stays in the reading
    // state for the next try, so a caller that waits for a result needs a limit of its own.
    EXPECT_EQ(analyze.GetFlags() & MLSFD_ANALYZE_ERROR, 0u);
    EXPECT_NE(analyze.GetFlags() & MLSFD_ANALYZE_READING, 0u);
}
