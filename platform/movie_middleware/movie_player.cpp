/*
 * Runs one movie or a list of them inside its user's calls: asking for the status, the next
 * frame's readiness or a picture first pumps the pipeline. Bytes go from the source through the
 * demuxer to the video decoder and the audio object, and Decode pulls packets until a picture is
 * ready. A clock that runs only while playing gives the number of the picture now due, and Advance
 * drops those behind it. Picture numbers and clock run on over all files of a list. Any failure
 * stops the pipeline and leaves the error status.
 */
#include "platform/movie_middleware/movie_player.h"

#include <algorithm>
#include <climits>

#include "framework/core/clock.h"
#include "framework/core/debug.h"

namespace {

// Compressed pictures read ahead of their time so that the sound keeps fed.
constexpr size_t kAheadPictures = 90;

}  // namespace

MoviePlayer::MoviePlayer(const MlSfdHandleParam& param, uint8_t* planes_) : planes(planes_), m_param(param) {}

// Stop comes first because it sets the STOP status, which ERROR must then replace.
void MoviePlayer::Fail(const char* why) {
    PlWarningPrintf("[SFD] %s", why);
    Stop();
    m_status = MWSFD_STAT_ERROR;
}

// The pause flag, volume and loop flag survive a stop. A movie started while paused therefore gets
// its first picture ready, but its clock waits for Pause(false).
void MoviePlayer::Stop() {
    m_source.Close();
    m_video.Close();
    m_audio.Stop();
    m_status = MWSFD_STAT_STOP;
    m_running = false;
    m_pending = false;
    m_headerKnown = false;
}

void MoviePlayer::AddEntry(const Entry& entry) {
    if (m_seamless.size() < size_t(kMaxEntries)) m_seamless.push_back(entry);
}

void MoviePlayer::Start(std::vector<Entry> entries, bool loop) {
    Stop();
    m_entries = std::move(entries);
    m_loop = loop;
    m_concat = 0;
    m_next = m_nextInFile = 0;
    m_dropped = 0;
    m_playedUsec = 0;
    m_videoEnded = false;
    m_status = MWSFD_STAT_PREP;
    m_audio.SetVolume(m_volume);
    if (m_entries.empty()) {
        Fail("nothing to play");
        return;
    }
    if (!OpenEntry(0)) {
        Fail("the movie cannot be opened");
        return;
    }
    Pump();
}

// Resets only what belongs to one file. The clock, m_next and m_concat are left to the callers,
// which keeps a list or loop on one time line.
bool MoviePlayer::OpenEntry(size_t index) {
    m_entry = index;
    m_headerKnown = false;
    m_demuxEnded = false;
    m_pending = false;
    m_audio.NewStream();
    const Entry& e = m_entries[index];
    if (e.data != nullptr) {
        m_source.OpenMemory(e.data, e.size);
    } else if (!m_source.OpenFile(e.path, e.partitionId, e.fileId)) {
        return false;
    }
    return m_video.Reset();
}

// False at the list's end and after a failed open alike; the caller tells them apart by the
// status. During play m_loop is looked at only here, so clearing it lets the current pass finish.
bool MoviePlayer::NextFile() {
    size_t next = m_entry + 1;
    if (next >= m_entries.size()) {
        if (!m_loop) return false;
        next = 0;
    }
    ++m_concat;
    m_nextInFile = 0;
    if (!OpenEntry(next)) {
        Fail("the next movie cannot be opened");
        return false;
    }
    return true;
}

// Handles one packet at most. *videoFed is set when the decoder got bytes or learned of the end,
// which is when asking it for a picture again can help.
MoviePlayer::Step MoviePlayer::Demux(bool* videoFed) {
    // Nothing after the end code is read (an archive pads its files).
    if (m_demuxEnded) {
        *videoFed = true;
        return kFileEnd;
    }
    if (!m_source.Pump()) {
        Fail("the movie cannot be read");
        return kFailed;
    }
    size_t position = 0;
    MovieDemuxer::Packet packet;
    const MovieDemuxer::Result r =
        MovieDemuxer::Next(m_source.Data(), m_source.Size(), &position, m_source.Complete(), &packet);
    // Also gives back pack headers and padding passed without finding a packet. The packet's
    // pointer stays good, because Consume only moves an offset; held bytes move in the source's
    // next Pump.
    m_source.Consume(position);
    if (r == MovieDemuxer::kNeedMore) return kWait;
    if (r == MovieDemuxer::kBad) {
        Fail("the movie stream is damaged");
        return kFailed;
    }
    if (r == MovieDemuxer::kEnd) {
        m_demuxEnded = true;
        m_video.EndOfStream();
        *videoFed = true;
        return kFileEnd;
    }
    if (!m_headerKnown) {
        MovieHeader h;
        if (packet.streamId != MOVIE_STREAM_HEADER || !MovieHeaderDecode(packet.data, packet.size, &h)) {
            Fail("the movie has no valid header");
            return kFailed;
        }
        // The planes were allocated for the maximum size, so a larger picture would be written
        // past their end.
        if (h.width > m_param.maxWidth || h.height > m_param.maxHeight) {
            Fail("the movie's pictures are larger than the handle");
            return kFailed;
        }
        // The clock keeps the first file's rate, since m_next counts through the whole list; a new
        // rate midway would make the due number jump.
        if (m_concat == 0) m_rate1000 = h.frameRate1000;
        m_header = h;
        m_headerKnown = true;
        return kGot;
    }
    if (packet.streamId == MOVIE_STREAM_VIDEO) {
        m_video.Feed(packet.data, packet.size);
        *videoFed = true;
    } else if (packet.streamId == MOVIE_STREAM_AUDIO && m_header.fileType == 1) {
        if (!m_audio.Feed(packet.data, packet.size)) {
            Fail("the movie's sound is refused");
            return kFailed;
        }
    }
    // Other streams, and sound packets in a file whose type has no sound, are passed over.
    return kGot;
}

// Asks the decoder before reading on, so pictures already queued come out first. At the end of the
// file Demux reports fed, and the loop goes on until the decoder itself is empty.
MoviePlayer::Step MoviePlayer::Decode() {
    for (;;) {
        if (m_headerKnown) {
            const MovieVideoDecoder::Result r = m_video.Receive();
            if (r == MovieVideoDecoder::kPicture) return kGot;
            if (r == MovieVideoDecoder::kEnd) return kFileEnd;
        }
        bool fed = false;
        while (!fed) {
            const Step s = Demux(&fed);
            if (s == kWait || s == kFailed) return s;
            // A file that ends before its header has no pictures.
            if (s == kFileEnd && !m_headerKnown) return kFileEnd;
        }
    }
}

void MoviePlayer::Pump() {
    if (m_status == MWSFD_STAT_PREP && !m_pending) {
        const Step s = Decode();
        if (s == kFileEnd) Fail("the movie has no pictures");
        if (s != kGot) return;
        m_pending = true;
        m_status = MWSFD_STAT_PLAYING;
        // The clock starts with the first picture ready, so opening and reading time is not
        // counted as play time.
        if (!m_paused) {
            m_running = true;
            m_runSince = PlClockNowUsec();
        }
    }
    if (m_status != MWSFD_STAT_PLAYING) return;
    // Read ahead of the pictures while the sound wants more.
    bool fed = false;
    // Three limits end the reading: enough sound, 90 compressed pictures queued, or 64 packets in
    // one call, so that a single call stays short.
    for (size_t n = 0; m_audio.Wants() && m_video.Queued() < kAheadPictures && n < 64; ++n) {
        const Step s = Demux(&fed);
        if (s != kGot) break;
    }
    // Demux may have failed in the loop above, which changes the status.
    if (m_status != MWSFD_STAT_PLAYING) return;
    m_audio.Serve(m_running);
    const uint32_t due = DueIndex();
    if (!m_videoEnded && due >= m_next && Advance(due) == kFailed) return;
    // The end comes when the last picture's time is over, not when it is handed out: three
    // pictures at 30000 end at 100 ms, when the due number reaches 3.
    if (m_videoEnded && due >= m_next) m_status = MWSFD_STAT_PLAYEND;
}

int32_t MoviePlayer::Status() {
    Pump();
    return m_status;
}

void MoviePlayer::Pause(bool on) {
    if (on == m_paused) return;
    m_paused = on;
    const int64_t now = PlClockNowUsec();
    // Time run so far is banked and m_runSince set anew on resuming: 2 s played, 5 s paused and 1
    // s played give 3 s.
    if (on && m_running) {
        m_playedUsec += now - m_runSince;
        m_running = false;
    } else if (!on && m_status == MWSFD_STAT_PLAYING) {
        m_running = true;
        m_runSince = now;
    }
    if (m_status == MWSFD_STAT_PLAYING) m_audio.Serve(m_running);
}

void MoviePlayer::SetVolume(int32_t volume) {
    m_volume = std::clamp(volume, -960, 0);
    m_audio.SetVolume(m_volume);
}

int64_t MoviePlayer::PlayUsec() const {
    const int64_t t = m_playedUsec + (m_running ? PlClockNowUsec() - m_runSince : 0);
    return std::max<int64_t>(t, 0);
}

uint32_t MoviePlayer::DueIndex() const {
    // Rounded down: 500000 microseconds at 30000 give picture 15.
    const int64_t n = PlayUsec() * int64_t(m_rate1000) / 1000000000;
    return uint32_t(std::min<int64_t>(n, UINT32_MAX));
}

int32_t MoviePlayer::TimeOf(uint64_t pictures) const {
    // The inverse of DueIndex in units of 1/100000 s: picture 15 at 30000 gives 50000, half a
    // second.
    const uint64_t t = pictures * uint64_t(kTimeUnit) * 1000 / uint64_t(m_rate1000);
    return int32_t(std::min<uint64_t>(t, INT32_MAX));
}

void MoviePlayer::GetTime(int32_t* time, int32_t* unit) {
    int32_t t = 0;
    // The unit is 1 rather than 0 outside playback, so that a caller can divide by it.
    int32_t u = 1;
    if (m_status == MWSFD_STAT_PLAYING || m_status == MWSFD_STAT_PLAYEND) {
        t = int32_t(std::min<int64_t>(PlayUsec() * kTimeUnit / 1000000, INT32_MAX));
        u = kTimeUnit;
    }
    if (time != nullptr) *time = t;
    if (unit != nullptr) *unit = u;
}

bool MoviePlayer::IsNextFrameReady() {
    Pump();
    return m_status == MWSFD_STAT_PLAYING && !m_videoEnded && DueIndex() >= m_next;
}

// Late pictures are still decoded, as later ones may be predicted from them. With m_next 10 and
// due 13, pictures 10 to 12 are dropped and 13 stays pending. After kWait the progress is kept and
// the next call goes on from there.
MoviePlayer::Step MoviePlayer::Advance(uint32_t due) {
    for (;;) {
        if (!m_pending) {
            const Step s = Decode();
            if (s == kWait || s == kFailed) return s;
            if (s == kFileEnd) {
                // Without this check a looping list of files without pictures would go round here
                // for ever.
                if (m_nextInFile == 0) {
                    Fail("a movie of the list has no pictures");
                    return kFailed;
                }
                if (!NextFile()) {
                    if (m_status != MWSFD_STAT_PLAYING) return kFailed;
                    m_videoEnded = true;
                    return kFileEnd;
                }
                continue;
            }
            m_pending = true;
        }
        if (m_next >= due) return kGot;
        ++m_dropped;
        ++m_next;
        ++m_nextInFile;
        m_pending = false;
    }
}

void MoviePlayer::GetFrame(MlSfdFrameInfo* frame) {
    frame->buffer = nullptr;
    Pump();
    // A due number below m_next means that the current picture has already been handed out. The
    // caller then sees a null buffer, and the other fields are not written.
    if (m_status != MWSFD_STAT_PLAYING || m_videoEnded || !m_pending || DueIndex() < m_next) return;
    // Nothing is written past the planes the header sized.
    if (!MovieCopyPicture(m_video.Picture(), m_header.width, m_header.height, planes)) {
        Fail("a picture differs from the movie's size");
        return;
    }
    // Each picture reuses the same planes, so a frame's pixels last only until the next picture is
    // handed out.
    frame->buffer = planes;
    frame->bufferFormat = m_param.bufferFormat;
    frame->width = m_header.width;
    frame->height = m_header.height;
    frame->mbWidth = m_header.width / 16;
    frame->mbHeight = m_header.height / 16;
    frame->pictureType = MoviePictureType(m_video.Picture());
    frame->frameRate1000 = m_header.frameRate1000;
    frame->frameNumber = m_next;
    frame->time = TimeOf(m_next);
    frame->timeUnit = kTimeUnit;
    frame->concatCount = m_concat;
    frame->frameInFile = m_nextInFile;
    frame->timeInFile = TimeOf(m_nextInFile);
    frame->errorCount = m_video.Errors();
    frame->errorRecoveryCount = 0;
    frame->userData = nullptr;
    frame->userDataSize = 0;
    frame->frameType = 1;
    ++m_next;
    ++m_nextInFile;
    m_pending = false;
}
