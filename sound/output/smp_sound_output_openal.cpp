/*
 * Feeds two OpenAL sources from a render callback. Each Update takes back the buffers that both
 * sources have played, fills them from a ring of blocks rendered earlier, or straight from the
 * callback when the ring has none, queues them again and then renders further blocks into the
 * ring. Initialise, reached through GetInstance, sets the function table the other methods call
 * through, so it has to succeed before they are used. Start and Stop set the playing flag that
 * decides what Update does, and Finalize gives back the OpenAL objects and sample areas.
 */
#include "sound/output/smp_sound_output_openal.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "platform/sound_middleware/adx_stream_system.h"

namespace {

const SmpOutputBackend* DefaultBackend() {
    static const SmpOutputBackend backend = {&AlRealFunctions(), AdxStreamSystemInit,
                                             AdxStreamSystemFinish, AdxStreamSystemHasDevice};
    return &backend;
}

const SmpOutputBackend* g_backend = nullptr;

}  // namespace

SmpSoundOutputOpenAL* SmpSoundOutputOpenAL::GetInstance() {
    // The object is made once and kept, so a callback set earlier outlives Finalize and a failed
    // Initialise is tried again on the same object.
    static SmpSoundOutputOpenAL* instance = new SmpSoundOutputOpenAL();
    if (instance->m_initialised == 0 && !instance->Initialise()) return nullptr;
    return instance;
}

void SmpSoundOutputOpenAL::SetBackend(const SmpOutputBackend* backend) { g_backend = backend; }

// The scaled value is cut toward zero: 0.5 gives 16383. Exactly -1.0 falls through to -32768, as
// does a NaN, which fails both comparisons.
int16_t SmpSoundOutputOpenAL::ToPcm(float x) {
    if (x > 1.0f) return 32767;
    if (x > -1.0f) return int16_t(x * 32767.0f);
    return -32768;
}

bool SmpSoundOutputOpenAL::CheckError(const char* step) {
    // Reading the error also clears it, so each check covers the calls made since the one before.
    const ALenum error = m_al->getError();
    if (error == AL_NO_ERROR) return false;
    std::printf("SmpSoundOutput::OpenAL error[%d]. %s\n", int(error), step);
    std::fflush(stdout);
    return true;
}

void SmpSoundOutputOpenAL::ResetRing() {
    for (int32_t& f : m_ringFrames) f = 0;
    m_ringWrite = m_ringRead = m_ringFilled = 0;
}

void SmpSoundOutputOpenAL::RingPut() {
    // A full ring returns before the callback runs, so no rendered block is thrown away. Otherwise
    // the callback writes straight into the slot, and its answer is stored unchecked until Update
    // clamps it.
    if (m_ringFilled >= kRingBlocks) return;
    float* channels[kChannels];
    for (int c = 0; c < kChannels; ++c) channels[c] = m_ring[m_ringWrite][c];
    m_ringFrames[m_ringWrite] = m_callback(m_argument, kChannels, channels, kBlockFrames);
    ++m_ringFilled;
    m_ringWrite = (m_ringWrite + 1) % kRingBlocks;
}

bool SmpSoundOutputOpenAL::RingTake(float** channels, int32_t* frames) {
    if (m_ringFilled == 0) {
        for (int c = 0; c < kChannels; ++c) channels[c] = nullptr;
        *frames = 0;
        return false;
    }
    // The pointers lead into the ring slot itself, not to a copy. Update converts the samples
    // before it calls RingPut, which may fill the slot again.
    for (int c = 0; c < kChannels; ++c) channels[c] = m_ring[m_ringRead][c];
    *frames = m_ringFrames[m_ringRead];
    --m_ringFilled;
    m_ringRead = (m_ringRead + 1) % kRingBlocks;
    return true;
}

void SmpSoundOutputOpenAL::ReleaseSource(int i) {
    if (m_al->isBuffer(m_buffers[i][0])) m_al->deleteBuffers(kBuffersPerSource, m_buffers[i]);
    if (m_al->isSource(m_sources[i])) m_al->deleteSources(1, &m_sources[i]);
    std::free(m_pcm[i]);
    m_pcm[i] = nullptr;
}

bool SmpSoundOutputOpenAL::Initialise() {
    m_backend = g_backend != nullptr ? g_backend : DefaultBackend();
    m_al = m_backend->al;
    m_backend->streamInit();
    if (!m_backend->hasDevice()) {
        m_backend->streamFinish();
        return false;
    }
    // Drops an error left by earlier calls, so the first CheckError below speaks only for the
    // source creation.
    m_al->getError();

    // A buffer holds 256 mono samples of 2 bytes, which makes 512 bytes, or two render blocks of
    // 128 frames. At 48000 Hz it lasts about 5.3 ms, and the ten queued on a source about 53 ms.
    m_format = AL_FORMAT_MONO16;
    m_channelsPerBuffer = 1;
    m_rate = 48000;
    m_samplesPerBuffer = 256;
    m_bytesPerBuffer = 512;

    for (int i = 0; i < 2; ++i) {
        m_pcm[i] = static_cast<int16_t*>(std::malloc(size_t(m_bytesPerBuffer)));
        if (m_pcm[i] == nullptr) {
            std::printf("Can not allocate memory.\n");
            // When the first allocation fails this frees null, which does nothing; when the second
            // fails it frees the first area.
            std::free(m_pcm[0]);
            m_pcm[0] = nullptr;
            m_backend->streamFinish();
            return false;
        }
        std::memset(m_pcm[i], 0, size_t(m_bytesPerBuffer));
    }
    ResetRing();
    m_directRenders = 0;

    std::memset(m_sources, 0, sizeof(m_sources));
    std::memset(m_buffers, 0, sizeof(m_buffers));
    bool ok = true;
    m_al->genSources(2, m_sources);
    if (CheckError("Can not create source.")) ok = false;
    for (int i = 0; ok && i < 2; ++i) {
        m_al->genBuffers(kBuffersPerSource, m_buffers[i]);
        if (CheckError("Can not create buffer.")) {
            ok = false;
            break;
        }
        // The buffers are loaded with the zeroed samples, so each source begins with a full queue
        // of silence that Update can replace as it is played. A failed copy does not end the loop,
        // so each failure is printed.
        bool loaded = true;
        for (int b = 0; b < kBuffersPerSource; ++b) {
            m_al->bufferData(m_buffers[i][b], m_format, m_pcm[i], m_bytesPerBuffer, m_rate);
            if (CheckError("Failed to copy data.")) loaded = false;
        }
        if (!loaded) {
            ok = false;
            break;
        }
        m_al->sourceQueueBuffers(m_sources[i], kBuffersPerSource, m_buffers[i]);
        if (CheckError("Failed to queue buffer.")) ok = false;
    }
    if (!ok) {
        ReleaseSource(0);
        ReleaseSource(1);
        m_backend->streamFinish();
        return false;
    }
    m_al->listener3f(AL_POSITION, 0.0f, 0.0f, 0.0f);
    m_al->source3f(m_sources[0], AL_POSITION, -1.0f, 0.0f, 0.0f);
    m_al->source3f(m_sources[1], AL_POSITION, 1.0f, 0.0f, 0.0f);
    m_initialised = 1;
    return true;
}

void SmpSoundOutputOpenAL::SetCallback(SmpRenderCallback callback, void* argument) {
    m_callback = callback;
    m_argument = argument;
}

int SmpSoundOutputOpenAL::Start() {
    m_al->sourcePlay(m_sources[0]);
    CheckError("SmpSoundOutput::Start");
    m_al->sourcePlay(m_sources[1]);
    const bool failed = CheckError("SmpSoundOutput::Start");
    m_playing = 1;
    return failed ? 1 : 0;
}

void SmpSoundOutputOpenAL::Stop() { m_playing = 0; }

void SmpSoundOutputOpenAL::Update() {
    // While the flag is down each Update stops the sources and empties the ring, so a later Start
    // does not bring back blocks rendered before the stop.
    if (m_playing == 0) {
        m_al->sourceStop(m_sources[0]);
        m_al->sourceStop(m_sources[1]);
        ResetRing();
        return;
    }
    if (m_callback == nullptr) return;

    ALint state = 0;
    m_al->getSourcei(m_sources[0], AL_SOURCE_STATE, &state);
    if (CheckError("Failed to get source status.")) return;
    // A source stops by itself once its queue is played out, so this state with the flag still up
    // means the refill came too late. Source 0 is asked on behalf of both, and Start plays both
    // again.
    if (state == AL_STOPPED) {
        if (m_playing == 0) return;
        Start();
    }

    ALint processed[2] = {0, 0};
    for (int i = 0; i < 2; ++i) {
        m_al->getSourcei(m_sources[i], AL_BUFFERS_PROCESSED, &processed[i]);
        CheckError("Failed to processed buffers.");
    }
    int32_t n = 0;
    // The smaller count keeps the sources in step: with 3 and 2 buffers played, 2 pairs are
    // refilled. The larger one is used only if one count is negative.
    if (processed[0] >= 0 && processed[1] >= 0) {
        n = std::min(processed[0], processed[1]);
    } else if (processed[0] >= 0 || processed[1] >= 0) {
        n = std::max(processed[0], processed[1]);
    }
    // Four buffers take eight blocks, exactly what a full ring holds.
    n = std::min(n, kRefillLimit);
    m_directRenders = 0;

    for (int32_t k = 0; k < n; ++k) {
        ALuint buffer[2] = {0, 0};
        for (int i = 0; i < 2; ++i) {
            m_al->sourceUnqueueBuffers(m_sources[i], 1, &buffer[i]);
            CheckError("Failed to unqueue buffers.");
        }
        // Two blocks make one buffer, the second starting at sample 128. A ring block with zero
        // frames is replaced by a direct render, just as an empty ring is.
        for (int half = 0; half < 2; ++half) {
            float* channels[kChannels];
            int32_t frames = 0;
            if (!RingTake(channels, &frames) || frames == 0) {
                for (int c = 0; c < kChannels; ++c) channels[c] = m_direct[c];
                frames = m_callback(m_argument, kChannels, channels, kBlockFrames);
                ++m_directRenders;
            }
            // Keeps the callback's count within its half of the buffer: -5 becomes 0 and 200
            // becomes 128.
            frames = std::clamp(frames, 0, kBlockFrames);
            for (int32_t f = 0; f < frames; ++f) {
                m_pcm[0][half * kBlockFrames + f] = ToPcm(channels[0][f]);
                m_pcm[1][half * kBlockFrames + f] = ToPcm(channels[1][f]);
            }
        }
        for (int i = 0; i < 2; ++i) {
            m_al->bufferData(buffer[i], m_format, m_pcm[i], m_bytesPerBuffer, m_rate);
            m_al->sourceQueueBuffers(m_sources[i], 1, &buffer[i]);
        }
        CheckError("Failed to set queue buffers.");
    }

    // The more blocks were rendered directly, the fewer are rendered ahead: 0 or 1 allow four, 2
    // or 3 three, 4 or 5 two, 6 or 7 one, and 8 none. One Update thus calls the callback at most
    // eight times.
    if (m_directRenders < 2) RingPut();
    if (m_directRenders < 4) RingPut();
    if (m_directRenders < 6) RingPut();
    if (m_directRenders < 8) RingPut();
}

void SmpSoundOutputOpenAL::Finalize() {
    m_initialised = 0;
    for (int i = 0; i < 2; ++i) {
        ALint state = 0;
        m_al->getSourcei(m_sources[i], AL_SOURCE_STATE, &state);
        if (CheckError("Failed to get source status.")) return;
        // Stopping a playing source marks its whole queue as processed, which unqueuing needs, and
        // OpenAL refuses to delete buffers that are still queued. The stream side is finished last
        // because the deletions need its context.
        if (state != AL_STOPPED) m_al->sourceStop(m_sources[i]);
        ALuint unqueued[kBuffersPerSource];
        m_al->sourceUnqueueBuffers(m_sources[i], kBuffersPerSource, unqueued);
        if (m_al->isBuffer(m_buffers[i][0])) m_al->deleteBuffers(kBuffersPerSource, m_buffers[i]);
    }
    if (m_al->isSource(m_sources[0])) m_al->deleteSources(2, m_sources);
    std::free(m_pcm[0]);
    std::free(m_pcm[1]);
    m_pcm[0] = m_pcm[1] = nullptr;
    m_backend->streamFinish();
}
