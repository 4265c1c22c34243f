// Inside of an ADX stream player (platform/sound_middleware/adx_stream_player.h).
#pragma once

#include <AL/al.h>

#include <cstdint>

#include "platform/sound_middleware/adx_stream_player.h"
#include "platform/sound_middleware/al_source_fade.h"
#include "platform/sound_formats/adx_decoder.h"

class AdxStreamPlayer {
public:
    static constexpr uint32_t kBufferFrames = 1024;
    // Eight buffers (about 170 ms at 48 kHz): a stream thread held up on a
    // loaded machine does not let the source run dry (a gap and a click).
    static constexpr int kBufferCount = 8;
    static constexpr uint32_t kHeaderBytes = 4096;
    static constexpr uint32_t kSector = 2048;

    struct Entry {
        int32_t ptid = -1;
        int32_t flid = -1;
        char path[256] = {};
    };

    AdxStreamPlayer(int32_t maxChannels, bool positioned, uint8_t* ring, uint32_t ringBytes);
    ~AdxStreamPlayer();

    // One pass of the stream thread (kit lock held).
    void Serve();

    // Starts: the player takes the open file (null: the start fails).
    void StartFile(AfsFile* file, bool loopWhole);
    void StartMemory(const uint8_t* data, bool loopWhole);
    void StartEntry(int32_t index);
    void Stop();
    void ApplyVolume();
    void ApplyPan();
    void ApplyPause();

    int32_t status = ADXT_STAT_STOP;
    int32_t errorCode = ADXT_ERR_OK;
    int32_t volume = 0;
    int32_t pan[2] = {ADXT_PAN_AUTO, ADXT_PAN_AUTO};
    int32_t paused = 0;
    int32_t loopFlag = 1;
    int32_t loopCount = 0;
    int32_t seamlessLoop = 0;
    int32_t reloadSectors = 32;
    int32_t maxChannels;
    bool positioned;
    void* ahxWork = nullptr;
    Entry entries[ADXT_MAX_ENTRIES];
    int32_t entryCount = 0;
    int32_t currentEntry = -1;
    int64_t framesQueued = 0;

private:
    // Stops the source; a playing one first fades out (ends in Serve).
    void ResetSource();
    // Stops the source now and takes its buffers back.
    void ReleaseQueue();
    // True once a fading source has played past its fade and was released.
    bool FadeOutDone();
    void ResetStream();
    // Moves the read to a byte of the stream; the ring starts empty.
    void Reposition(uint64_t byte);
    void Fail(int32_t code);
    void ReadMore();
    bool ParseHeader();
    // Takes n bytes from the ring into dst; false when fewer are there.
    bool Take(uint8_t* dst, uint32_t n);
    void Drop(uint32_t n);
    // Fills the staging buffer; true when it is full or the stream ended.
    bool Produce();
    // At the end of the stream's data: loops, next entry or end.
    void EndOfData();
    void Queue();

    // Ring of stream bytes (sector reads land at sector-aligned positions).
    uint8_t* m_ring;
    uint32_t m_ringBytes;
    uint32_t m_head = 0;
    uint32_t m_fill = 0;
    uint32_t m_skip = 0;  // bytes to drop once they arrive

    AfsFile* m_file = nullptr;
    const uint8_t* m_memory = nullptr;
    uint64_t m_memorySize = 0;
    uint64_t m_streamBytes = 0;  // known size, 0 until known
    uint64_t m_readByte = 0;     // next byte (sector-aligned) to read
    uint32_t m_pendingSectors = 0;
    bool m_readDone = false;
    bool m_loopWhole = false;

    bool m_headerDone = false;
    AdxHeader m_header;
    AdxDecoder m_decoder;
    uint64_t m_samplePosition = 0;  // next sample of the stream to hand out
    uint64_t m_discard = 0;
    int16_t m_group[2 * 2048];
    uint32_t m_groupFrames = 0;
    uint32_t m_groupAt = 0;
    bool m_decodeEnded = false;
    uint32_t m_rate = 48000;
    uint32_t m_channels = 1;

    int16_t m_staging[kBufferFrames * 2];
    uint32_t m_staged = 0;
    uint8_t m_headerCopy[kHeaderBytes];

    ALuint m_source = 0;
    ALuint m_buffers[kBufferCount] = {};
    ALuint m_free[kBufferCount] = {};
    int m_freeCount = 0;
    bool m_hasSource = false;

    // A stopped source that was playing fades out before it is stopped (a cut
    // in the middle of a wave clicks).
    AlSourceFade m_fade;
};
