/*
 * Turns ADX bytes into samples and plays them through a few recycled OpenAL buffers. Feed gathers
 * bytes until the header is complete, then decodes whole groups into m_pcm. Serve takes back
 * played buffers, refills them from m_pcm and starts or pauses the source, so it has to be called
 * regularly while sound runs. Wants tells the caller when more bytes are useful.
 */
#include "platform/movie_middleware/movie_audio.h"

#include <algorithm>
#include <cmath>

#include "platform/sound_middleware/adx_stream_system.h"
#include "platform/sound_middleware/al_functions.h"

MovieAudio::MovieAudio() {
    if (!AdxStreamSystemHasDevice()) return;
    if (!AlGenStreamSource(AlRealFunctions(), &m_source, m_buffers, kBuffers)) return;
    m_hasSource = true;
    for (int i = 0; i < kBuffers; ++i) m_free[i] = m_buffers[i];
    m_freeCount = kBuffers;
    AlRealFunctions().sourcei(m_source, AL_SOURCE_RELATIVE, AL_TRUE);
}

MovieAudio::~MovieAudio() {
    // Stopping detaches the buffers first; OpenAL refuses to delete a buffer still attached to a
    // source.
    Stop();
    if (!m_hasSource) return;
    const AlFunctions& al = AlRealFunctions();
    al.deleteSources(1, &m_source);
    al.deleteBuffers(kBuffers, m_buffers);
    al.getError();
}

void MovieAudio::NewStream() {
    m_bytes.clear();
    m_used = 0;
    m_headerDone = false;
    m_streamEnded = false;
    m_samplesLeft = 0;
}

void MovieAudio::Stop() {
    NewStream();
    m_pcm.clear();
    m_pcmAt = 0;
    if (!m_hasSource) return;
    const AlFunctions& al = AlRealFunctions();
    al.sourceStop(m_source);
    // Setting buffer 0 on the stopped source empties its queue, which is why all buffers count as
    // free below.
    al.sourcei(m_source, AL_BUFFER, 0);
    al.getError();
    for (int i = 0; i < kBuffers; ++i) m_free[i] = m_buffers[i];
    m_freeCount = kBuffers;
}

void MovieAudio::SetVolume(int32_t volume) {
    // A volume of -200 gives a gain of 0.1.
    if (m_hasSource) AlRealFunctions().sourcef(m_source, AL_GAIN, float(std::pow(10.0, volume / 200.0)));
}

bool MovieAudio::Feed(const uint8_t* data, size_t size) {
    if (m_streamEnded) return true;
    m_bytes.insert(m_bytes.end(), data, data + size);
    if (!m_headerDone) {
        const int32_t h = AdxPeekHeaderLength(m_bytes.data(), m_bytes.size());
        // Under 4 bytes the header may just be incomplete; with more, a negative length is a
        // refusal.
        if (h < 0) return m_bytes.size() < 4;
        if (m_bytes.size() < size_t(h) + 4) return true;
        if (!AdxReadHeader(m_bytes.data(), m_bytes.size(), &m_header)) return false;
        m_decoder.Reset(m_header);
        m_headerDone = true;
        m_used = m_header.dataOffset;
        m_samplesLeft = m_header.totalSamples;
        // Samples still in m_pcm are counted by the old channel number, so the layout changes only
        // when it is empty.
        if (m_pcm.empty()) {
            m_channels = m_decoder.Channels();
            m_rate = m_header.sampleRate;
        }
    }
    const uint32_t group = m_decoder.GroupBytes();
    const uint32_t frames = m_decoder.FramesPerGroup();
    int16_t out[2 * 1024];
    if (group == 0 || frames * m_decoder.Channels() > sizeof(out) / sizeof(out[0])) return false;
    while (!m_streamEnded && m_bytes.size() - m_used >= group) {
        const uint32_t got = m_decoder.DecodeGroup(m_bytes.data() + m_used, out);
        m_used += group;
        // Cuts the padding of the last group: 32 frames decoded with 20 left keeps 20 and ends the
        // stream.
        const uint64_t keep = std::min<uint64_t>(got, m_samplesLeft);
        m_samplesLeft -= keep;
        if (got == 0 || m_samplesLeft == 0) m_streamEnded = true;
        // Only streams of the first stream's layout are heard.
        if (m_hasSource && m_decoder.Channels() == m_channels)
            m_pcm.insert(m_pcm.end(), out, out + keep * m_channels);
    }
    // A partial group stays at the front for the next Feed.
    m_bytes.erase(m_bytes.begin(), m_bytes.begin() + std::ptrdiff_t(m_used));
    m_used = 0;
    return true;
}

bool MovieAudio::Wants() const {
    return m_hasSource && !m_streamEnded && m_pcm.size() / m_channels - m_pcmAt < size_t(kBuffers) * kBufferFrames;
}

void MovieAudio::Serve(bool playing) {
    if (!m_hasSource) return;
    const AlFunctions& al = AlRealFunctions();
    ALint processed = 0;
    al.getSourcei(m_source, AL_BUFFERS_PROCESSED, &processed);
    while (processed-- > 0 && m_freeCount < kBuffers) {
        ALuint b = 0;
        al.sourceUnqueueBuffers(m_source, 1, &b);
        m_free[m_freeCount++] = b;
    }
    const size_t framesHeld = m_pcm.size() / m_channels - m_pcmAt;
    size_t offer = framesHeld;
    // Short buffers are queued only at the stream's end. Of 5000 frames, two buffers take 4096 and
    // 904 wait for more data.
    while (m_freeCount > 0 && offer > 0 && (offer >= kBufferFrames || m_streamEnded)) {
        const size_t n = std::min<size_t>(offer, kBufferFrames);
        const ALuint b = m_free[--m_freeCount];
        al.bufferData(b, m_channels == 2 ? AL_FORMAT_STEREO16 : AL_FORMAT_MONO16, m_pcm.data() + m_pcmAt * m_channels,
                      ALsizei(n * m_channels * sizeof(int16_t)), ALsizei(m_rate));
        al.sourceQueueBuffers(m_source, 1, &b);
        m_pcmAt += n;
        offer -= n;
    }
    // Erasing moves all remaining samples, so it waits until enough have been used.
    if (m_pcmAt > 0 && m_pcmAt * m_channels >= 65536) {
        m_pcm.erase(m_pcm.begin(), m_pcm.begin() + std::ptrdiff_t(m_pcmAt * m_channels));
        m_pcmAt = 0;
    }
    ALint state = 0;
    al.getSourcei(m_source, AL_SOURCE_STATE, &state);
    ALint queued = 0;
    al.getSourcei(m_source, AL_BUFFERS_QUEUED, &queued);
    // A source that ran dry stops by itself, so it is started again here once buffers are queued.
    if (playing && state != AL_PLAYING && queued > 0) al.sourcePlay(m_source);
    if (!playing && state == AL_PLAYING) al.sourcePause(m_source);
    al.getError();
}
