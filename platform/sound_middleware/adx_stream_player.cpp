/*
 * Moves a compressed stream through a byte ring, a decoder and a staging buffer into an OpenAL
 * source's queue. Serve drives it in passes: it reclaims played buffers, then ReadMore fills the
 * ring, ParseHeader sets up the decoder, Produce stages frames and Queue hands them over. A step
 * that lacks data returns and is tried again on the next pass. EndOfData decides between looping,
 * the next list entry and the end. Stopping drops the stream at once, but the source may still
 * fade, and its buffers come back only through ReleaseQueue.
 */
#include <algorithm>
#include <cmath>
#include <cstring>

#include "framework/file/afs_reader.h"
#include "platform/sound_middleware/adx_stream_player_state.h"
#include "platform/sound_middleware/adx_stream_system.h"
#include "platform/sound_middleware/al_functions.h"

namespace {

const AlFunctions& Al() { return AlRealFunctions(); }

}  // namespace

AdxStreamPlayer::AdxStreamPlayer(int32_t maxChannels_, bool positioned_, uint8_t* ring,
                                 uint32_t ringBytes)
    : maxChannels(maxChannels_), positioned(positioned_), m_ring(ring), m_ringBytes(ringBytes) {
    // Without a device or source the player still works: m_hasSource stays false, and Queue
    // discards the decoded frames.
    if (!AdxStreamSystemHasDevice()) return;
    if (!AlGenStreamSource(Al(), &m_source, m_buffers, kBufferCount)) return;
    m_hasSource = true;
    for (int i = 0; i < kBufferCount; ++i) m_free[i] = m_buffers[i];
    m_freeCount = kBufferCount;
    ApplyVolume();
    ApplyPan();
}

AdxStreamPlayer::~AdxStreamPlayer() {
    Stop();
    // Stop may only have started a fade. The queue must be detached before the deletes below,
    // since OpenAL refuses to delete buffers still attached to a source.
    if (m_fade.Active()) ReleaseQueue();
    if (m_hasSource) {
        const AlFunctions& al = Al();
        al.deleteSources(1, &m_source);
        al.deleteBuffers(kBufferCount, m_buffers);
        al.getError();
    }
}

void AdxStreamPlayer::ApplyVolume() {
    // Volume is in tenths of a decibel, so gain is 10^(volume / 200): 0 gives 1.0 and -200 gives
    // 0.1. During a fade the gain is left alone; FadeOutDone applies the volume afterwards.
    if (m_hasSource && !m_fade.Active()) Al().sourcef(m_source, AL_GAIN, float(std::pow(10.0, volume / 200.0)));
}

void AdxStreamPlayer::ApplyPan() {
    if (!m_hasSource) return;
    // Maps -15..15 to -1..1 on the x axis, so a pan of -6 gives -0.4. OpenAL positions mono
    // buffers only, so stereo streams are unaffected.
    const float x = pan[0] == ADXT_PAN_AUTO ? 0.0f : float(pan[0]) / 15.0f;
    Al().source3f(m_source, AL_POSITION, x, 0.0f, 0.0f);
}

void AdxStreamPlayer::ApplyPause() {
    if (!m_hasSource) return;
    ALint state = 0;
    Al().getSourcei(m_source, AL_SOURCE_STATE, &state);
    // Only a playing source is paused and only a paused one resumed; starting a source that is
    // initial or stopped is left to Serve.
    if (paused != 0 && state == AL_PLAYING) Al().sourcePause(m_source);
    if (paused == 0 && state == AL_PAUSED) Al().sourcePlay(m_source);
}

// Drops the staged frames and starts the fade-out, or releases the queue at once if no fade
// starts. A fade already running is left to finish. m_rate still belongs to the old stream here,
// because ResetStream does not touch it.
void AdxStreamPlayer::ResetSource() {
    m_staged = 0;
    if (!m_hasSource || m_fade.Active()) return;
    if (!m_fade.Start(Al(), m_source, m_rate)) ReleaseQueue();
}

void AdxStreamPlayer::ReleaseQueue() {
    m_fade.End();
    const AlFunctions& al = Al();
    al.sourceStop(m_source);
    // A stopped source lets go of its whole queue at once.
    al.sourcei(m_source, AL_BUFFER, 0);
    al.getError();
    // Detaching returned every buffer, so the free list is rebuilt whole instead of unqueueing one
    // by one.
    for (int i = 0; i < kBufferCount; ++i) m_free[i] = m_buffers[i];
    m_freeCount = kBufferCount;
}

bool AdxStreamPlayer::FadeOutDone() {
    if (!m_fade.Done(Al(), m_source)) return false;
    ReleaseQueue();
    ApplyVolume();
    return true;
}

// Forgets the stream but leaves the source, its queue and the staged frames alone, which lets
// StartEntry move to the next file while earlier audio still plays. The file is owned and closed
// here; memory is only borrowed.
void AdxStreamPlayer::ResetStream() {
    if (m_file != nullptr) {
        AfsFileClose(m_file);
        m_file = nullptr;
    }
    m_memory = nullptr;
    m_memorySize = 0;
    m_streamBytes = 0;
    m_readByte = 0;
    m_pendingSectors = 0;
    m_readDone = false;
    m_head = m_fill = m_skip = 0;
    m_headerDone = false;
    m_groupFrames = m_groupAt = 0;
    m_samplePosition = 0;
    m_discard = 0;
    m_decodeEnded = false;
}

void AdxStreamPlayer::Stop() {
    ResetStream();
    ResetSource();
    status = ADXT_STAT_STOP;
}

// Clears the stream and source as well as setting the status, so callers must check for
// ADXT_STAT_ERROR before going on with the pass. The notification comes last, when the state is
// already consistent.
void AdxStreamPlayer::Fail(int32_t code) {
    errorCode = code;
    ResetStream();
    ResetSource();
    status = ADXT_STAT_ERROR;
    AdxStreamNotifyError(code == ADXT_ERR_FORMAT ? "E_ADXT: stream refused" : "E_ADXT: stream read failed");
}

void AdxStreamPlayer::StartFile(AfsFile* file, bool loopWhole) {
    Stop();
    loopCount = 0;
    errorCode = ADXT_ERR_OK;
    if (file == nullptr) {
        Fail(ADXT_ERR_FILE);
        return;
    }
    framesQueued = 0;
    m_file = file;
    m_streamBytes = uint64_t(adxf_GetFsizeByte64(file));
    m_loopWhole = loopWhole;
    status = ADXT_STAT_DECINFO;
}

void AdxStreamPlayer::StartMemory(const uint8_t* data, bool loopWhole) {
    Stop();
    loopCount = 0;
    errorCode = ADXT_ERR_OK;
    if (data == nullptr) {
        Fail(ADXT_ERR_FILE);
        return;
    }
    framesQueued = 0;
    m_memory = data;
    m_memorySize = 4;  // the header length first; the rest once it is known
    m_loopWhole = loopWhole;
    status = ADXT_STAT_DECINFO;
}

// Does not call Stop, so queued audio plays on across the change of entry. A negative ptid selects
// the path instead of the archive ids.
void AdxStreamPlayer::StartEntry(int32_t index) {
    currentEntry = index;
    const Entry& e = entries[index];
    ResetStream();
    m_file = e.ptid >= 0 ? AfsFileOpenById(e.ptid, e.flid) : AfsFileOpenByName(e.path, 0);
    if (m_file == nullptr) {
        Fail(ADXT_ERR_FILE);
        return;
    }
    m_streamBytes = uint64_t(adxf_GetFsizeByte64(m_file));
    m_loopWhole = false;
    // Keeps ADXT_STAT_PLAYING during a change of entry, so the status does not fall back while the
    // source is still sounding.
    if (status != ADXT_STAT_PLAYING) status = ADXT_STAT_DECINFO;
}

// Empties the ring and the decoded group, then sets the next read position. Files are read in
// whole sectors, so the start is rounded down and the surplus skipped: with 2048-byte sectors,
// byte 5000 gives m_readByte 4096 and m_skip 904.
void AdxStreamPlayer::Reposition(uint64_t byte) {
    m_head = m_fill = 0;
    m_pendingSectors = 0;
    m_readDone = false;
    m_groupFrames = m_groupAt = 0;
    if (m_file != nullptr) {
        adxf_Stop(m_file);
        m_readByte = byte & ~uint64_t(kSector - 1);
        m_skip = uint32_t(byte - m_readByte);
    } else {
        m_readByte = byte;
        m_skip = 0;
    }
}

void AdxStreamPlayer::Drop(uint32_t n) {
    m_head = (m_head + n) % m_ringBytes;
    m_fill -= n;
}

bool AdxStreamPlayer::Take(uint8_t* dst, uint32_t n) {
    if (m_fill < n) return false;
    // The bytes may wrap: 18 bytes starting 8 before the ring's end are copied as 8 and then 10
    // from its start.
    const uint32_t first = std::min(n, m_ringBytes - m_head);
    std::memcpy(dst, m_ring + m_head, first);
    std::memcpy(dst + first, m_ring, n - first);
    Drop(n);
    return true;
}

// Collects a finished file request, then issues the next one; at most one is in flight. Its bytes
// enter m_fill only once it completes, so the decoder never sees sectors still being written.
// Memory streams are copied immediately.
void AdxStreamPlayer::ReadMore() {
    if (m_file != nullptr && m_pendingSectors != 0) {
        const int32_t state = AfsFileGetStatus(m_file);
        if (state == AFS_STAT_READING) return;
        if (state == AFS_STAT_ERROR) {
            Fail(ADXT_ERR_FILE);
            return;
        }
        const uint64_t got = uint64_t(std::max(0, AfsFileGetNumReadSectors(m_file))) * kSector;
        // The last sector may be partly past the stream's end, and only real bytes count: with
        // 2048-byte sectors, a 5000-byte stream read as 3 sectors adds 5000, not 6144.
        m_fill += uint32_t(std::min<uint64_t>(got, m_streamBytes - m_readByte));
        m_readByte += got;
        m_pendingSectors = 0;
        if (got == 0 || m_readByte >= m_streamBytes) m_readDone = true;
    }
    const uint32_t skip = std::min(m_skip, m_fill);
    Drop(skip);
    m_skip -= skip;
    if (m_readDone || m_pendingSectors != 0) return;

    const uint32_t write = (m_head + m_fill) % m_ringBytes;
    // Limited to the free space and to the ring's end, so one request never wraps; a later one
    // continues at the start.
    const uint32_t contiguous = std::min(m_ringBytes - m_fill, m_ringBytes - write);
    if (m_file != nullptr) {
        if (m_readByte >= m_streamBytes) {
            m_readDone = true;
            return;
        }
        const uint64_t left = (m_streamBytes - m_readByte + kSector - 1) / kSector;
        const int32_t sectors = int32_t(std::min<uint64_t>(
            std::min<uint64_t>(contiguous / kSector, uint64_t(reloadSectors)), left));
        if (sectors <= 0) return;
        adxf_Seek(m_file, int32_t(m_readByte / kSector), 0);
        const int32_t asked = AfsFileRead(m_file, sectors, m_ring + write);
        if (asked < 0) {
            Fail(ADXT_ERR_FILE);
        } else if (asked == 0) {
            m_readDone = true;
        } else {
            m_pendingSectors = uint32_t(asked);
        }
    } else if (m_memory != nullptr) {
        const uint64_t left = m_memorySize > m_readByte ? m_memorySize - m_readByte : 0;
        const uint32_t n = uint32_t(std::min<uint64_t>(contiguous, left));
        std::memcpy(m_ring + write, m_memory + m_readByte, n);
        m_fill += n;
        m_readByte += n;
        // Before the header is parsed, m_memorySize is only a provisional limit, so reaching it
        // must not count as the end.
        if (m_headerDone && m_readByte >= m_memorySize) m_readDone = true;
    }
}

bool AdxStreamPlayer::ParseHeader() {
    if (m_fill < 4 && !m_readDone) return false;
    // The header is copied without being consumed, so an incomplete one can be examined again on
    // the next pass.
    const uint32_t peek = std::min(m_fill, kHeaderBytes);
    const uint32_t first = std::min(peek, m_ringBytes - m_head);
    std::memcpy(m_headerCopy, m_ring + m_head, first);
    std::memcpy(m_headerCopy + first, m_ring, peek - first);
    const int32_t h = AdxPeekHeaderLength(m_headerCopy, peek);
    if (h < 0 || uint32_t(h) + 4 > kHeaderBytes) {
        Fail(ADXT_ERR_FORMAT);
        return false;
    }
    if (m_memory != nullptr && m_memorySize < uint64_t(h) + 4) {
        // Raises the memory limit from 4 bytes to the full header, which the next ReadMore
        // fetches.
        m_memorySize = uint64_t(h) + 4;
        return false;
    }
    if (peek < uint32_t(h) + 4) {
        if (m_readDone) Fail(ADXT_ERR_FORMAT);
        return false;
    }
    if (!AdxReadHeader(m_headerCopy, peek, &m_header)) {
        Fail(ADXT_ERR_FORMAT);
        return false;
    }
    m_decoder.Reset(m_header);
    // Rounds up to whole groups and allows one more: 100 samples at 32 per group give 4 groups, so
    // 5 are counted after dataOffset.
    const uint64_t groups =
        (uint64_t(m_header.totalSamples) + m_decoder.FramesPerGroup() - 1) / m_decoder.FramesPerGroup();
    const uint64_t bytes = m_header.dataOffset + (groups + 1) * m_decoder.GroupBytes();
    if (m_memory != nullptr) m_memorySize = bytes;
    const uint32_t outChannels = positioned ? 1 : std::min<uint32_t>(m_header.channels, uint32_t(maxChannels));
    m_channels = std::max<uint32_t>(1, outChannels);
    m_rate = m_header.sampleRate;
    Drop(std::min(m_header.dataOffset, m_fill));
    m_headerDone = true;
    m_samplePosition = 0;
    return true;
}

// Tries the stream's own loop first, then the whole-stream loop, then the next entry; only when
// none applies does decoding end.
void AdxStreamPlayer::EndOfData() {
    const AdxLoop& loop = m_header.loop;
    if (loop.enabled && loopFlag != 0) {
        ++loopCount;
        const uint32_t spb = m_decoder.FramesPerGroup();
        const uint64_t startGroup =
            loop.startByte > m_header.dataOffset ? (loop.startByte - m_header.dataOffset) / m_decoder.GroupBytes() : 0;
        Reposition(m_header.dataOffset + startGroup * m_decoder.GroupBytes());
        m_samplePosition = startGroup * spb;
        // The loop restarts on a group boundary, and the frames before the loop point are decoded
        // but not staged. For startSample 100 in group 3 of 32 frames, the position is 96 and 4
        // frames are discarded.
        m_discard = loop.startSample > m_samplePosition ? loop.startSample - m_samplePosition : 0;
        return;
    }
    if (m_loopWhole) {
        ++loopCount;
        Reposition(m_header.dataOffset);
        m_decoder.Reset(m_header);
        m_samplePosition = 0;
        m_discard = 0;
        return;
    }
    if (currentEntry >= 0 && entryCount > 0 && (currentEntry + 1 < entryCount || seamlessLoop != 0)) {
        // Wraps after the last entry: with 3 entries, entry 2 leads to 0, which counts as a loop.
        const int32_t next = (currentEntry + 1) % entryCount;
        if (next == 0) ++loopCount;
        StartEntry(next);
        return;
    }
    m_decodeEnded = true;
}

// Fills the staging buffer and returns true when it is full, or when decoding has ended with a
// short remainder. False means there is nothing to queue yet; frames already staged stay for the
// next pass. A jump by EndOfData empties the ring, so it normally leads to such a wait.
bool AdxStreamPlayer::Produce() {
    const uint32_t streamChannels = m_header.channels;
    int jumps = 0;
    while (m_staged < kBufferFrames) {
        if (m_decodeEnded || status == ADXT_STAT_ERROR) return m_staged > 0;
        if (!m_headerDone) return false;
        if (m_groupAt < m_groupFrames) {
            // Decoded frames are interleaved by the stream's channel count, while staging uses
            // m_channels; surplus channels are skipped.
            const int16_t* frame = m_group + size_t(m_groupAt) * streamChannels;
            if (m_discard > 0) {
                --m_discard;
            } else if (m_header.loop.enabled && loopFlag != 0 &&
                       m_samplePosition >= m_header.loop.endSample) {
                // endSample itself is not played. With loopFlag cleared, playback runs on to
                // totalSamples instead.
                if (++jumps > 2) m_decodeEnded = true; else EndOfData();
                continue;
            } else if (m_samplePosition >= m_header.totalSamples) {
                if (++jumps > 2) m_decodeEnded = true; else EndOfData();
                continue;
            } else {
                for (uint32_t c = 0; c < m_channels; ++c) m_staging[m_staged * m_channels + c] = frame[c];
                ++m_staged;
                jumps = 0;
            }
            ++m_groupAt;
            ++m_samplePosition;
            continue;
        }
        uint8_t group[512];
        const uint32_t need = m_decoder.GroupBytes();
        if (m_fill < need) {
            // A tail shorter than a group counts as the end only once reading is done; before
            // that, more bytes may come.
            if (!m_readDone) return false;
            if (++jumps > 2) m_decodeEnded = true; else EndOfData();
            continue;
        }
        Take(group, need);
        const uint32_t frames = m_decoder.DecodeGroup(group, m_group);
        if (frames == 0) {
            if (++jumps > 2) m_decodeEnded = true; else EndOfData();
            continue;
        }
        m_groupFrames = frames;
        m_groupAt = 0;
    }
    return true;
}

void AdxStreamPlayer::Queue() {
    if (!m_hasSource) {
        framesQueued += m_staged;
        m_staged = 0;
        return;
    }
    if (m_freeCount == 0 || m_staged == 0) return;
    const AlFunctions& al = Al();
    const ALuint buffer = m_free[--m_freeCount];
    // OpenAL copies the samples during this call, so m_staging can be reused at once.
    al.bufferData(buffer, m_channels == 2 ? AL_FORMAT_STEREO16 : AL_FORMAT_MONO16, m_staging,
                  ALsizei(m_staged * m_channels * sizeof(int16_t)), ALsizei(m_rate));
    al.sourceQueueBuffers(m_source, 1, &buffer);
    if (al.getError() != AL_NO_ERROR) {
        AdxStreamNotifyError("E_ADXT: buffer not queued");
    }
    framesQueued += m_staged;
    m_staged = 0;
}

void AdxStreamPlayer::Serve() {
    // A new stream waits for the old one's fade (it would play at gain 0).
    if (m_fade.Active() && !FadeOutDone()) return;
    // Checked after the fade, so that a stopped player still finishes fading and gets its buffers
    // back.
    if (status == ADXT_STAT_STOP || status == ADXT_STAT_PLAYEND || status == ADXT_STAT_ERROR) return;
    const AlFunctions& al = Al();
    if (m_hasSource) {
        ALint processed = 0;
        al.getSourcei(m_source, AL_BUFFERS_PROCESSED, &processed);
        for (ALint i = 0; i < processed && m_freeCount < kBufferCount; ++i) {
            ALuint b = 0;
            al.sourceUnqueueBuffers(m_source, 1, &b);
            m_free[m_freeCount++] = b;
        }
    }
    ReadMore();
    if (status == ADXT_STAT_ERROR) return;
    if (!m_headerDone && !ParseHeader()) return;
    if (status == ADXT_STAT_DECINFO) status = ADXT_STAT_PREP;
    // Without a device one buffer per pass is decoded and dropped.
    const int rounds = m_hasSource ? m_freeCount : 1;
    for (int i = 0; i < rounds; ++i) {
        if (!Produce()) break;
        Queue();
        if (status == ADXT_STAT_ERROR) return;
        ReadMore();
        if (status == ADXT_STAT_ERROR) return;
    }
    if (!m_hasSource) {
        if (status == ADXT_STAT_PREP) status = ADXT_STAT_PLAYING;
        if (m_decodeEnded && m_staged == 0) status = ADXT_STAT_PLAYEND;
        return;
    }
    ALint state = 0, queued = 0;
    al.getSourcei(m_source, AL_SOURCE_STATE, &state);
    al.getSourcei(m_source, AL_BUFFERS_QUEUED, &queued);
    // Playback starts once every buffer is queued, or earlier if the stream has ended and cannot
    // fill them. The ADXT_STAT_PLAYING case restarts a source that ran dry.
    if (queued > 0 && paused == 0 && state != AL_PLAYING && state != AL_PAUSED &&
        (m_freeCount == 0 || m_decodeEnded || status == ADXT_STAT_PLAYING)) {
        al.sourcePlay(m_source);
        status = ADXT_STAT_PLAYING;
    }
    if (m_decodeEnded && m_staged == 0) {
        // Decoding ends before the sound does, so PLAYEND waits until the queue is empty. DECEND
        // covers a fully decoded stream that has not started, for example because it is paused.
        if (queued == 0) {
            status = ADXT_STAT_PLAYEND;
        } else if (status != ADXT_STAT_PLAYING) {
            status = ADXT_STAT_DECEND;
        }
    }
    // OpenAL keeps an error until it is read; clearing it here stops it from being blamed on a
    // later Queue call.
    al.getError();
}
