// The control part of a movie player: the file list, the header analysis of
// the first file, and one middleware handle that it creates, starts, serves
// and stops. Output and work memory are the player's other parts.
#pragma once

#include <cstdint>

#include "platform/movie_middleware/mw_sfd.h"
#include "sound/movie/ml_sfd_base.h"

class MlSfdAnalyze;
class PlAdxPartition;
class PlHeap;

// Flag bits of a control object, besides the layer's error bit.
constexpr uint32_t MLSFD_CONTROL_BUSY = 0x80000000;     // analysis running, or started and no frame shown
constexpr uint32_t MLSFD_CONTROL_SHOWN = 0x20000000;    // a frame has been shown since the last start
constexpr uint32_t MLSFD_CONTROL_STARTED = 0x10000000;  // handle preparing or playing
constexpr uint32_t MLSFD_CONTROL_ENDED = 0x08000000;    // the middleware reported the end
constexpr uint32_t MLSFD_CONTROL_LOOP = 0x00004000;     // loop requested
constexpr uint32_t MLSFD_CONTROL_MULTI = 0x00000800;    // multichannel sound attached

enum : int32_t {
    MLSFD_FILE_NAME = 0,
    MLSFD_FILE_AFS = 1,
    MLSFD_FILE_MEMORY = 2,
};

enum : int32_t {
    MLSFD_SOUND_ADX = 0,
    MLSFD_SOUND_AHX = 1,
    MLSFD_SOUND_DOLBY = 2,
    MLSFD_SOUND_MULTI = 3,
};

// Composition modes and buffer formats of the handle parameters.
enum : int32_t {
    MLSFD_COMPO_OPAQUE = 17,
    MLSFD_COMPO_ALPHA_FULL = 33,
    MLSFD_COMPO_ALPHA_LUMI = 49,
    MLSFD_BUFFER_MB_RGB = 2,
    MLSFD_BUFFER_PLANES = 3,
};

// One file of the list; from the framework heap, zero-filled.
struct MlSfdFileEntry {
    int32_t kind;
    char* directory;
    char* name;
    char* path;  // directory and name resolved by the file server
    PlAdxPartition* partition;
    int32_t fileId;
    void* data;
    uint32_t size;
    MlSfdFileEntry* next;
};

// What the caller passes to Start; the last three serve only without an
// analyzer.
struct MlSfdPlayParam {
    int32_t maxBitRate;
    int32_t framePool;
    int32_t maxStreams;
    int32_t compositionMode;
    int32_t bufferFormat;
    int32_t soundType;
    int32_t reserved;
    int32_t fileType;
    int32_t maxWidth;
    int32_t maxHeight;
};

class MlSfdControl : public MlSfdBase {
public:
    MlSfdControl();
    ~MlSfdControl() override;

    // File list: 0 without adding in error, once started, or without name,
    // partition or data. A name that does not resolve puts the object in
    // error.
    int AddFile(const char* directory, const char* name);
    int AddAfs(PlAdxPartition* partition, int32_t fileId);
    int AddMemory(void* data, uint32_t size);
    // -1 without files, 0 for a memory entry first, else the header size.
    int32_t GetAnalyzeBufferSize() const;

    // Header analysis of the first file: 1 while it runs.
    int CreateAnalyzer();
    int PrepareSystem();
    int PrepareHeap(PlHeap* heap);
    int PrepareBuffer(void* buffer);

    // -1 in error, without parameters or before the analysis is done.
    int32_t CalcWorkSize(const MlSfdPlayParam* param);
    // 1 when playback has started.
    int Start(const MlSfdPlayParam* param, int32_t loop);
    void Stop() override;
    void Server() override;
    void ReleaseLoop();
    void Pause(int32_t flag);
    int32_t IsPause();
    // Clamped to -960..0.
    void SetOutVol(int32_t volume);
    int32_t GetOutVol();
    // Composition mode 49 only; in and out clamped to 0..255.
    void SetLumiKey(int32_t in, int32_t out, int32_t key);
    int SetAudioCh(int32_t channel);
    int SetVideoCh(int32_t channel);
    int32_t GetAudioCh() const { return m_audioCh; }
    int32_t GetVideoCh() const { return m_videoCh; }
    // At most 32 characters; null gives an empty text.
    void SetKeyCode(const char* text);
    const char* GetKeyCode() const { return m_keyCode; }

    MWPLY GetHandle() const { return m_handle; }
    const MlSfdHandleParam* GetHandleParam() const { return &m_handleParam; }
    const MlSfdFrameInfo* GetFrameInfo() const { return &m_frame; }
    const MlSfdFileEntry* GetFileList() const { return m_files; }
    const MlSfdAnalyze* GetAnalyzer() const { return m_analyzer; }
    int32_t GetSoundType() const { return m_soundType; }
    uint32_t GetFlags() const { return m_status; }

    // Diagnostics (they change nothing): the text dump through the debug
    // print, and the status and current-frame displays as debug text, line k
    // at (x, y + k x lineHeight). The status shows nothing without a handle.
    void Dump() const;
    void DrawStatus(int32_t x, int32_t y, int32_t lineHeight, uint32_t colour) const;
    void DrawFrameInfo(int32_t x, int32_t y, int32_t lineHeight, uint32_t colour) const;

    // The player's output and work parts.
    virtual int CreateOutput() = 0;
    virtual void OutputFrame(MWPLY handle, MlSfdFrameInfo* frame) = 0;
    virtual int WorkTooLarge(uint32_t size) = 0;
    virtual void* WorkAlloc(uint32_t size, uint32_t alignment) = 0;
    virtual void WorkFree(void* address) = 0;

protected:
    // Sound-type messages, stop and destroy the handle, free the decoder
    // work and the sound work. The most derived class calls it while its
    // work part still exists.
    void ReleaseHandle();

private:
    int FillHandleParam(const MlSfdPlayParam* param, MlSfdHandleParam* out) const;
    int AllocWork();
    int CreateHandle();
    int AttachSound();
    void DetachSound();
    // Stops a preparing or playing handle and destroys it.
    void DestroyHandle();
    // The decoder work and the sound work.
    void FreeWorks();
    int StartFiles();
    void FetchFrame();
    // The channel setters' common rule against the playing movie's count.
    int SetChannel(int32_t channel, int32_t* stored, int32_t (*count)(MWPLY),
                   void (*set)(MWPLY, int32_t));
    int FileCount() const;
    // In error or started: the file list and the analysis refuse.
    bool Refuses() const;
    void Append(MlSfdFileEntry* entry);
    bool AnalyzerReady() const;
    int StartAnalyzer(int prepared);
    void DeleteAnalyzer();

    MlSfdFileEntry* m_files = nullptr;
    int32_t m_soundType = MLSFD_SOUND_ADX;
    void* m_soundWork = nullptr;
    MlSfdAnalyze* m_analyzer = nullptr;
    MlSfdHandleParam m_handleParam = {};
    MWPLY m_handle = nullptr;
    MlSfdFrameInfo m_frame = {};
    int32_t m_audioCh = 0;
    int32_t m_videoCh = 0;
    char m_keyCode[33] = {};
};
