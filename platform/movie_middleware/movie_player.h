// One handle of the movie middleware stand-in (platform/movie_middleware/mw_sfd.h).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/movie_middleware/movie_audio.h"
#include "platform/movie_middleware/movie_file_form.h"
#include "platform/movie_middleware/movie_source.h"
#include "platform/movie_middleware/movie_video_decoder.h"
#include "platform/movie_middleware/mw_sfd.h"

class MoviePlayer {
public:
    static constexpr int32_t kTimeUnit = 100000;
    static constexpr int32_t kMaxEntries = 16;

    struct Entry {
        std::string path;
        int32_t partitionId = -1;
        int32_t fileId = -1;
        const uint8_t* data = nullptr;
        size_t size = 0;
    };

    // planes: width x height x 3 / 2 bytes of the parameters' maximum size.
    MoviePlayer(const MlSfdHandleParam& param, uint8_t* planes);

    // Starts the list (one entry: a plain start) from its first entry.
    void Start(std::vector<Entry> entries, bool loop);
    void AddEntry(const Entry& entry);
    void StartSeamless() {
        Start(m_seamless, m_loop);
        m_seamless.clear();
    }
    void SetLoop(bool loop) { m_loop = loop; }
    void Stop();

    int32_t Status();
    void Pause(bool on);
    bool IsPaused() const { return m_paused; }
    void SetVolume(int32_t volume);
    int32_t Volume() const { return m_volume; }
    void GetFrame(MlSfdFrameInfo* frame);
    bool IsNextFrameReady();
    int32_t TotalFrames() const { return m_headerKnown ? m_header.frameCount : 0; }
    bool HasSound() const { return m_headerKnown && m_header.fileType == 1; }
    bool HasHeader() const { return m_headerKnown; }
    void GetTime(int32_t* time, int32_t* unit);
    int32_t Dropped() const { return m_dropped; }
    const MlSfdHandleParam& Param() const { return m_param; }

    int32_t audioChannel = 0;
    int32_t videoChannel = 0;
    int32_t lumiIn = 0, lumiOut = 0, lumiKey = 0;
    uint8_t* planes;
    void* ownedWork = nullptr;  // taken by the handle: freed with it
    MwsfdAllocFn allocate = nullptr;
    MwsfdFreeFn free = nullptr;
    void* allocUser = nullptr;

private:
    enum Step { kGot, kWait, kFileEnd, kFailed };

    void Fail(const char* why);
    bool OpenEntry(size_t index);
    // Moves on after the current file's last picture; false at the list's end.
    bool NextFile();
    // The next picture of the current file into the decoder.
    Step Decode();
    // One packet of the current file: the header first, then video and sound.
    Step Demux(bool* videoFed);
    // Makes the pending picture the due one, dropping those before it;
    // kFileEnd once the list's last picture has been handed out.
    Step Advance(uint32_t due);
    // Runs the pipeline: reads, the header, the first picture, the sound.
    void Pump();
    int64_t PlayUsec() const;
    uint32_t DueIndex() const;
    int32_t TimeOf(uint64_t pictures) const;

    MlSfdHandleParam m_param;
    std::vector<Entry> m_entries;
    std::vector<Entry> m_seamless;
    size_t m_entry = 0;
    bool m_loop = false;
    int32_t m_status = MWSFD_STAT_STOP;
    bool m_paused = false;
    int32_t m_volume = 0;

    MovieSource m_source;
    MovieVideoDecoder m_video;
    MovieAudio m_audio;
    MovieHeader m_header;
    bool m_headerKnown = false;
    bool m_demuxEnded = false;  // the current file's end code has been read
    bool m_videoEnded = false;  // the list's last picture has been handed out
    bool m_pending = false;     // the decoder holds the next picture
    int32_t m_rate1000 = 30000;  // of the first file: the clock's pictures

    uint32_t m_next = 0;         // number of the next picture handed out
    uint32_t m_nextInFile = 0;
    int32_t m_concat = 0;
    int32_t m_dropped = 0;

    bool m_running = false;
    int64_t m_playedUsec = 0;
    int64_t m_runSince = 0;
};
