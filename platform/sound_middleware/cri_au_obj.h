// Sound object: a set of voices on a renderer, with the cue sheets attached
// to it in attach order; its players start cues on its voices.
#pragma once

#include <cstdint>

#include "platform/sound_middleware/cri_heap.h"

class CriAuCueSheet;
class CriAuPlayer;
class CriSoundRendererBasic;
struct CriCue;
struct CriWaveform;

struct CriVoice {
    const CriWaveform* waveform = nullptr;  // null: free
    CriAuPlayer* player = nullptr;
    uint64_t position = 0;  // frames, 32.32 fixed point
    uint64_t step = 0;
    float gain = 1.0f;
    // Frames left of the fade-out of a stopped voice (0: not stopped); the
    // voice belongs to no player while it fades.
    uint32_t fadeLeft = 0;
};

// A cue stopped while it sounds fades out over 5 ms of the output instead of
// stopping at once (which clicks).
inline constexpr float kCriStopFadeSeconds = 0.005f;

class CriAuObj {
public:
    static constexpr uint32_t kMaxSheets = 32;

    static CriAuObj* Create(CriHeap heap, CriSoundRendererBasic* renderer, const char* name,
                            uint32_t voices);
    void Destroy();

    void AttachCueSheet(CriAuCueSheet* sheet);
    // Stops the voices that play the sheet's waveforms at once (their
    // samples go with the sheet).
    void DetachCueSheet(CriAuCueSheet* sheet);
    // Voices playing, not counting those fading out after a stop.
    uint32_t GetNumPlayingVoices() const;
    // True while a voice plays the waveform, not counting one fading out
    // after a stop.
    bool IsPlaying(const CriWaveform* waveform) const;

    // The first cue with the id over the attached sheets, in attach order.
    const CriCue* FindCue(uint32_t id) const;
    // Starts a waveform for a player; false when every voice is busy.
    bool StartVoice(CriAuPlayer* player, const CriWaveform* waveform, float gain);
    // The player's voices fade out and are then freed.
    void StopVoices(const CriAuPlayer* player);
    void SetGain(const CriAuPlayer* player, float gain);
    // Adds the voices into left and right; finished voices are freed.
    void Mix(float* left, float* right, uint32_t frames);

    const char* Name() const { return m_name; }
    CriHeap Heap() const { return m_heap; }
    CriAuObj* next = nullptr;  // the renderer's list

    CriAuObj(CriHeap heap, CriSoundRendererBasic* renderer, CriVoice* voices, uint32_t count);
    ~CriAuObj();

private:
    CriHeap m_heap;
    CriSoundRendererBasic* m_renderer;
    char m_name[32] = {};
    CriVoice* m_voices;
    uint32_t m_voiceCount;
    CriAuCueSheet* m_sheets[kMaxSheets] = {};
    uint32_t m_sheetCount = 0;
};

class CriAuPlayer {
public:
    static CriAuPlayer* Create(CriAuObj* object);
    void Destroy();

    void SetCueId(uint32_t id) {
        m_cueId = id;
        m_hasCue = true;
    }
    // Plays the cue set last; a cue that is missing, or whose synth is
    // missing, does not play. False when nothing started.
    bool Start();
    void Stop();
    void SetVolume(float volume) { m_volume = volume; }
    // Makes the volume set last take effect on the voices playing.
    void UpdateAll();

    CriAuPlayer(CriHeap heap, CriAuObj* object) : m_heap(heap), m_object(object) {}

private:
    CriHeap m_heap;
    CriAuObj* m_object;
    uint32_t m_cueId = 0;
    bool m_hasCue = false;
    float m_volume = 1.0f;
};
