// Sound-effect ports: each runs a list of play requests on platform voices,
// with volume, pan and pitch ramps, once per server pass.
#pragma once

#include <cstdint>

#include "framework/core/object.h"

enum : uint8_t {
    AR_VOICE_IDLE = 0,
    AR_VOICE_START = 2,
    AR_VOICE_PLAYING = 3,
    AR_VOICE_STOP = 4,
};

// Per-voice tables, indexed by voice number.
struct ArVoiceTables {
    static constexpr int32_t kVoices = 160;
    // Voice v drives platform voice v unless set otherwise.
    ArVoiceTables() {
        for (int32_t v = 0; v < kVoices; ++v) platformVoice[v] = v;
    }
    uint8_t state[kVoices] = {};
    int32_t platformVoice[kVoices] = {};
    uint32_t busy[kVoices] = {};
    struct ArPlayRequest* owner[kVoices] = {};  // null: none
};

struct ArRamp {
    bool active = false;
    float from = 0.0f;
    float to = 0.0f;
    float length = 0.0f;  // in step units
    float elapsed = 0.0f;
};

struct ArPlayRequest {
    int32_t voice = 0;
    int32_t baseRate = 0;
    uint8_t option = 0;
    uint8_t volume = 0;  // 0..127
    int8_t pan = 0;      // pan = byte x 0.015625 - 1
    int16_t pitch = 0;   // cents
    ArRamp volumeRamp;
    ArRamp panRamp;
    ArRamp pitchRamp;
    ArPlayRequest* previous = nullptr;
    ArPlayRequest* next = nullptr;
};

// base rate x 2^(cents / 1200), truncated.
int32_t ArPitchToFrequency(int32_t baseRate, float cents);

class ArPort : public PlObject {
public:
    enum : uint32_t { kReapplyVolume = 0x1 };

    ArPort(int32_t index, ArVoiceTables* voices);
    ~ArPort() override;

    // Queues a play of the voice (state: start requested); null when the
    // voice is out of range, owned by another request or memory is short.
    ArPlayRequest* RequestPlay(int32_t voice, int32_t baseRate, uint8_t option, uint8_t volume,
                               int8_t pan, int16_t pitch);
    // Asks the voice to stop (state: stop requested).
    void RequestStop(int32_t voice);
    // One pass: `step` advances the ramps.
    void Server(float step);
    // Not supported: prints so and answers 0.
    int32_t OneShotPlayPrepare();

    void SetDisabled(bool disabled) { m_disabled = disabled; }
    void SetVolume(float volume) { m_volume = volume; }
    float Volume() const { return m_volume; }
    // Asks the next pass to re-apply every request's volume.
    void RequestVolumeReapply() { m_flags |= kReapplyVolume; }
    uint32_t Flags() const { return m_flags; }
    uint8_t RequestCount() const { return m_count; }
    int32_t Index() const { return m_index; }
    ArPlayRequest* FirstRequest() const { return m_head; }

private:
    void Remove(ArPlayRequest* r);

    bool m_disabled = false;
    float m_volume = 1.0f;
    ArPlayRequest* m_head = nullptr;
    uint8_t m_count = 0;
    uint32_t m_flags = 0;
    int32_t m_index;
    ArVoiceTables* m_voices;
};
