// The OpenAL output on a scripted fake of OpenAL.
#include <gtest/gtest.h>

#include <map>
#include <vector>

#include "sound/output/smp_sound_output_openal.h"

namespace {

// The fake does not play anything: a test sets processed and state by hand to say what OpenAL
// would report at the next Update.
struct FakeSource {
    std::vector<ALuint> queue;
    ALint processed = 0;
    ALint state = AL_INITIAL;
};

struct FakeAl {
    ALenum error = AL_NO_ERROR;
    // Sources and buffers share one run of names from 1, so 0 is not handed out, and a value still
    // at 1 shows that nothing was made.
    ALuint nextName = 1;
    std::map<ALuint, FakeSource> sources;
    std::map<ALuint, bool> buffers;
    int bufferDataCalls = 0;
    int failBufferDataAt = -1;  // call number that fails
    int stops = 0;
    int deletedBuffers = 0;
    int deletedSources = 0;
    int streamInits = 0;
    int streamFinishes = 0;
    int renders = 0;
    int32_t renderFrames = 128;
    bool device = true;  // the stream side opened a device
};

// The OpenAL functions take no context argument, so they reach the fake of the running test
// through this pointer. It is set in SetUp and null again after TearDown.
FakeAl* g = nullptr;

ALenum GetError() {
    const ALenum e = g->error;
    g->error = AL_NO_ERROR;
    return e;
}
void GenSources(ALsizei n, ALuint* s) {
    for (ALsizei i = 0; i < n; ++i) g->sources[s[i] = g->nextName++] = FakeSource{};
}
void DeleteSources(ALsizei n, const ALuint* s) {
    for (ALsizei i = 0; i < n; ++i) g->deletedSources += int(g->sources.erase(s[i]));
}
ALboolean IsSource(ALuint s) { return g->sources.count(s) ? AL_TRUE : AL_FALSE; }
void GenBuffers(ALsizei n, ALuint* b) {
    for (ALsizei i = 0; i < n; ++i) g->buffers[b[i] = g->nextName++] = true;
}
void DeleteBuffers(ALsizei n, const ALuint* b) {
    for (ALsizei i = 0; i < n; ++i) g->deletedBuffers += int(g->buffers.erase(b[i]));
}
ALboolean IsBuffer(ALuint b) { return g->buffers.count(b) ? AL_TRUE : AL_FALSE; }
void BufferData(ALuint, ALenum, const ALvoid*, ALsizei, ALsizei) {
    if (g->bufferDataCalls++ == g->failBufferDataAt) g->error = AL_INVALID_VALUE;
}
void Queue(ALuint s, ALsizei n, const ALuint* b) {
    for (ALsizei i = 0; i < n; ++i) g->sources[s].queue.push_back(b[i]);
}
// Takes the oldest buffers first. An empty queue raises an error and leaves the rest of b
// unwritten. processed goes down with each buffer but not below 0, and tests read it back to see
// how many were taken.
void Unqueue(ALuint s, ALsizei n, ALuint* b) {
    FakeSource& src = g->sources[s];
    for (ALsizei i = 0; i < n; ++i) {
        if (src.queue.empty()) {
            g->error = AL_INVALID_VALUE;
            return;
        }
        b[i] = src.queue.front();
        src.queue.erase(src.queue.begin());
        if (src.processed > 0) --src.processed;
    }
}
void FakePlay(ALuint s) { g->sources[s].state = AL_PLAYING; }
void FakeStop(ALuint s) {
    g->sources[s].state = AL_STOPPED;
    ++g->stops;
}
void FakePause(ALuint s) { g->sources[s].state = AL_PAUSED; }
void GetSourcei(ALuint s, ALenum p, ALint* v) {
    const FakeSource& src = g->sources[s];
    if (p == AL_SOURCE_STATE) *v = src.state;
    if (p == AL_BUFFERS_PROCESSED) *v = src.processed;
    if (p == AL_BUFFERS_QUEUED) *v = ALint(src.queue.size());
}
void Sourcei(ALuint, ALenum, ALint) {}
void Sourcef(ALuint, ALenum, ALfloat) {}
void Source3f(ALuint, ALenum, ALfloat, ALfloat, ALfloat) {}
void Listener3f(ALenum, ALfloat, ALfloat, ALfloat) {}

// Filled in by position, so the order must be that of AlFunctions. FakePlay, FakeStop and
// FakePause have the same signature, and a swap among them would still compile.
const AlFunctions kFake = {GetError, GenSources, DeleteSources, IsSource,   GenBuffers, DeleteBuffers,
                           IsBuffer, BufferData, Queue,         Unqueue,    FakePlay,   FakeStop,
                           FakePause,    GetSourcei, Sourcei, Sourcef,       Source3f,   Listener3f};

int32_t StreamInit() { return ++g->streamInits; }
void StreamFinish() { ++g->streamFinishes; }
bool HasDevice() { return g->device; }
const SmpOutputBackend kBackend = {&kFake, StreamInit, StreamFinish, HasDevice};

// Each channel has its own constant, so a mix-up of the two would show in the PCM. The buffers are
// filled in full whatever renderFrames says; the return value alone makes a block short.
int32_t Render(void*, int32_t channels, float** buffers, int32_t frames) {
    ++g->renders;
    for (int32_t c = 0; c < channels; ++c)
        for (int32_t f = 0; f < frames; ++f) buffers[c][f] = c == 0 ? 0.5f : -0.25f;
    return g->renderFrames;
}

class OutputTest : public ::testing::Test {
protected:
    void SetUp() override {
        g = &fake;
        SmpSoundOutputOpenAL::SetBackend(&kBackend);
    }
    // The output is one object that outlives the test, so it is shut down while the fake is still
    // in place; g goes last because the fake's functions use it. If the test had finalized the
    // output, GetInstance sets it up again and the Finalize here undoes that too.
    void TearDown() override {
        SmpSoundOutputOpenAL* out = SmpSoundOutputOpenAL::GetInstance();
        if (out != nullptr) {
            out->Stop();
            out->SetCallback(nullptr, nullptr);
            out->Finalize();
        }
        SmpSoundOutputOpenAL::SetBackend(nullptr);
        g = nullptr;
    }
    // Start renders nothing, so a test begins with an empty ring and a render count of 0.
    SmpSoundOutputOpenAL* Started() {
        SmpSoundOutputOpenAL* out = SmpSoundOutputOpenAL::GetInstance();
        EXPECT_NE(out, nullptr);
        out->SetCallback(Render, nullptr);
        EXPECT_EQ(out->Start(), 0);
        return out;
    }
    // operator[] adds a source for an unknown name, so use this on an initialised output;
    // otherwise a check of the map's size would count the extra entry.
    FakeSource& Source(SmpSoundOutputOpenAL* out, int i) { return fake.sources[out->Source(i)]; }
    FakeAl fake;
};

}  // namespace

// Inside the range the scale is 32767 with the fraction cut: -0.5 gives -16383.5 and so -16383.
// From -1 down the result is -32768, from 1 up 32767.
TEST(SmpSoundOutputConvert, SamplesToPcm) {
    struct Case {
        float x;
        int16_t pcm;
    } cases[] = {{1.0f, 32767}, {1.5f, 32767}, {-1.0f, -32768}, {-0.5f, -16383}, {0.0f, 0}, {-3.0f, -32768}};
    for (const Case& c : cases) EXPECT_EQ(SmpSoundOutputOpenAL::ToPcm(c.x), c.pcm) << c.x;
}

TEST_F(OutputTest, InitialisesTwoSourcesOfTenBuffers) {
    SmpSoundOutputOpenAL* out = SmpSoundOutputOpenAL::GetInstance();
    ASSERT_NE(out, nullptr);
    EXPECT_EQ(fake.streamInits, 1);
    EXPECT_EQ(fake.sources.size(), 2u);
    EXPECT_EQ(fake.buffers.size(), 20u);
    EXPECT_EQ(Source(out, 0).queue.size(), 10u);
    EXPECT_EQ(Source(out, 1).queue.size(), 10u);
    EXPECT_EQ(SmpSoundOutputOpenAL::GetInstance(), out);
    EXPECT_EQ(fake.streamInits, 1);
}

TEST_F(OutputTest, NoProcessedBuffersOnlyTopsUpTheRing) {
    SmpSoundOutputOpenAL* out = Started();
    out->Update();
    EXPECT_EQ(out->RingFilled(), 4);
    EXPECT_EQ(out->DirectRenders(), 0);
    EXPECT_EQ(fake.renders, 4);
    out->Update();
    out->Update();
    EXPECT_EQ(out->RingFilled(), 8);  // a full ring takes no more
    EXPECT_EQ(fake.renders, 8);
}

// Four buffers of two blocks make the 8 direct renders, and the total of 8 shows that this update
// adds nothing to the ring. Sample 255 is the last of 2 * 128; 0.5 * 32767 = 16383.5 is cut to
// 16383, and -0.25 gives -8191.
TEST_F(OutputTest, EmptyRingWithFourProcessedRendersEightDirectly) {
    SmpSoundOutputOpenAL* out = Started();
    Source(out, 0).processed = 4;
    Source(out, 1).processed = 4;
    out->Update();
    EXPECT_EQ(out->DirectRenders(), 8);
    EXPECT_EQ(out->RingFilled(), 0);
    EXPECT_EQ(fake.renders, 8);
    EXPECT_EQ(out->PcmBuffer(0)[0], 16383);
    EXPECT_EQ(out->PcmBuffer(1)[255], -8191);
    EXPECT_EQ(Source(out, 0).queue.size(), 10u);
}

// The two sources must stay in step, so each gets min(3, 5) = 3 buffers and source 1 keeps 2 for a
// later update.
TEST_F(OutputTest, RefillsTheSmallerProcessedCountOnBothSources) {
    SmpSoundOutputOpenAL* out = Started();
    out->Update();  // ring: 4 blocks
    Source(out, 0).processed = 3;
    Source(out, 1).processed = 5;
    fake.renders = 0;
    out->Update();
    // 3 buffers of two blocks: 4 from the ring, 2 direct; then 3 top-ups.
    EXPECT_EQ(Source(out, 0).processed, 0);
    EXPECT_EQ(Source(out, 1).processed, 2);
    EXPECT_EQ(out->DirectRenders(), 2);
    EXPECT_EQ(out->RingFilled(), 3);
    EXPECT_EQ(fake.renders, 2 + 3);
}

TEST_F(OutputTest, StopStopsBothSourcesAndEmptiesTheRing) {
    SmpSoundOutputOpenAL* out = Started();
    out->Update();
    ASSERT_EQ(out->RingFilled(), 4);
    // Stop lowers IsPlaying at once, while the sources and the ring are checked after one more
    // Update.
    out->Stop();
    EXPECT_FALSE(out->IsPlaying());
    out->Update();
    EXPECT_EQ(Source(out, 0).state, AL_STOPPED);
    EXPECT_EQ(Source(out, 1).state, AL_STOPPED);
    EXPECT_EQ(out->RingFilled(), 0);
}

// OpenAL stops a source that has run out of queued buffers, so an update has to play it again
// while the output is meant to run.
TEST_F(OutputTest, StoppedSourceWhilePlayingIsRestarted) {
    SmpSoundOutputOpenAL* out = Started();
    Source(out, 0).state = AL_STOPPED;
    out->Update();
    EXPECT_EQ(Source(out, 0).state, AL_PLAYING);
}

TEST_F(OutputTest, GetAfterFinalizeInitialisesAgain) {
    SmpSoundOutputOpenAL* out = Started();
    out->Finalize();
    EXPECT_FALSE(out->IsInitialised());
    EXPECT_EQ(fake.sources.size(), 0u);
    EXPECT_EQ(fake.buffers.size(), 0u);
    EXPECT_EQ(fake.streamFinishes, 1);
    SmpSoundOutputOpenAL* again = SmpSoundOutputOpenAL::GetInstance();
    ASSERT_EQ(again, out);
    EXPECT_TRUE(again->IsInitialised());
    EXPECT_EQ(fake.streamInits, 2);
    EXPECT_EQ(fake.sources.size(), 2u);
}

// Loads count from 0: 0 to 9 belong to source 0, and 12 is the third of source 1. The 20 buffers
// already exist when that load fails, so all 20 are deleted, and the one stream init gets its
// finish.
TEST_F(OutputTest, FailedBufferLoadFreesEverythingItMade) {
    // The third load of source 1's buffers fails.
    fake.failBufferDataAt = 10 + 2;
    testing::internal::CaptureStdout();
    EXPECT_EQ(SmpSoundOutputOpenAL::GetInstance(), nullptr);
    const std::string printed = testing::internal::GetCapturedStdout();
    EXPECT_NE(printed.find("SmpSoundOutput::OpenAL error[40963]. Failed to copy data."), std::string::npos)
        << printed;
    EXPECT_EQ(fake.sources.size(), 0u);
    EXPECT_EQ(fake.buffers.size(), 0u);
    EXPECT_EQ(fake.deletedBuffers, 20);
    EXPECT_EQ(fake.deletedSources, 2);
    EXPECT_EQ(fake.streamFinishes, 1);
    // The next get tries again.
    fake.failBufferDataAt = -1;
    EXPECT_NE(SmpSoundOutputOpenAL::GetInstance(), nullptr);
}

TEST_F(OutputTest, WithoutADeviceFailsQuietlyAndTriesAgainLater) {
    // The stream side has said that no device opens: no source is tried and
    // nothing more is printed.
    fake.device = false;
    testing::internal::CaptureStdout();
    EXPECT_EQ(SmpSoundOutputOpenAL::GetInstance(), nullptr);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
    EXPECT_EQ(fake.nextName, 1u);
    EXPECT_EQ(fake.streamInits, 1);
    EXPECT_EQ(fake.streamFinishes, 1);
    fake.device = true;
    EXPECT_NE(SmpSoundOutputOpenAL::GetInstance(), nullptr);
}

TEST_F(OutputTest, ShortBlocksAreReplacedByDirectRenders) {
    SmpSoundOutputOpenAL* out = Started();
    fake.renderFrames = 0;
    out->Update();  // four empty blocks in the ring
    fake.renderFrames = 128;
    // One buffer per source takes two blocks from the ring, both empty, so both are rendered again
    // directly. That leaves 4 - 2 = 2 blocks, and 3 top-ups make 5.
    Source(out, 0).processed = 1;
    Source(out, 1).processed = 1;
    out->Update();
    EXPECT_EQ(out->DirectRenders(), 2);
    EXPECT_EQ(out->RingFilled(), 2 + 3);
}
