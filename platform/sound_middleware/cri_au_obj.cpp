/*
 * Mixes cue waveforms from a fixed pool of voices into float left and right buffers. A player
 * looks its cue up through the object's attached sheets and takes a free voice; Mix then advances
 * the voices and frees those whose waveform or fade has ended. A null waveform marks a free voice,
 * and a stopped voice loses its player at once but stays busy until its fade is over. The methods
 * take no lock of their own, so callers have to keep calls on one object apart.
 */
#include "platform/sound_middleware/cri_au_obj.h"

#include <algorithm>
#include <cstring>

#include "platform/sound_middleware/cri_cue_sheet.h"
#include "platform/sound_middleware/cri_renderer.h"

namespace {
constexpr float kScale = 1.0f / 32768.0f;
}

CriAuObj* CriAuObj::Create(CriHeap heap, CriSoundRendererBasic* renderer, const char* name,
                           uint32_t voices) {
    if (renderer == nullptr || voices == 0) return nullptr;
    CriVoice* pool = static_cast<CriVoice*>(criHeap_Alloc(heap, voices * sizeof(CriVoice)));
    if (pool == nullptr) return nullptr;
    // The allocation is raw memory; constructing each voice sets its waveform to null, which marks
    // it free.
    for (uint32_t i = 0; i < voices; ++i) new (&pool[i]) CriVoice();
    CriAuObj* object = CriHeapNew<CriAuObj>(heap, heap, renderer, pool, voices);
    if (object == nullptr) {
        criHeap_Free(heap, pool);
        return nullptr;
    }
    if (name != nullptr) std::strncpy(object->m_name, name, sizeof(object->m_name) - 1);
    renderer->Link(object);
    return object;
}

CriAuObj::CriAuObj(CriHeap heap, CriSoundRendererBasic* renderer, CriVoice* voices, uint32_t count)
    : m_heap(heap), m_renderer(renderer), m_voices(voices), m_voiceCount(count) {}

CriAuObj::~CriAuObj() {
    // Unlinked before the pool goes, so that the renderer cannot mix from freed voices.
    m_renderer->Unlink(this);
    criHeap_Free(m_heap, m_voices);
}

void CriAuObj::Destroy() { CriHeapDelete(m_heap, this); }

void CriAuObj::AttachCueSheet(CriAuCueSheet* sheet) {
    if (sheet == nullptr || m_sheetCount >= kMaxSheets) return;
    for (uint32_t i = 0; i < m_sheetCount; ++i) {
        if (m_sheets[i] == sheet) return;
    }
    m_sheets[m_sheetCount++] = sheet;
}

void CriAuObj::DetachCueSheet(CriAuCueSheet* sheet) {
    for (uint32_t i = 0; i < m_sheetCount; ++i) {
        if (m_sheets[i] != sheet) continue;
        // Closing the gap in order keeps the attach order, which decides the winner when two
        // sheets hold the same cue id.
        for (uint32_t k = i + 1; k < m_sheetCount; ++k) m_sheets[k - 1] = m_sheets[k];
        --m_sheetCount;
        for (uint32_t v = 0; v < m_voiceCount; ++v) {
            if (m_voices[v].waveform != nullptr && sheet->OwnsWaveform(m_voices[v].waveform)) {
                m_voices[v].waveform = nullptr;
                m_voices[v].fadeLeft = 0;
            }
        }
        return;
    }
}

uint32_t CriAuObj::GetNumPlayingVoices() const {
    uint32_t n = 0;
    for (uint32_t v = 0; v < m_voiceCount; ++v)
        n += m_voices[v].waveform != nullptr && m_voices[v].fadeLeft == 0 ? 1 : 0;
    return n;
}

bool CriAuObj::IsPlaying(const CriWaveform* waveform) const {
    for (uint32_t v = 0; v < m_voiceCount; ++v) {
        if (waveform != nullptr && m_voices[v].waveform == waveform && m_voices[v].fadeLeft == 0) return true;
    }
    return false;
}

const CriCue* CriAuObj::FindCue(uint32_t id) const {
    for (uint32_t i = 0; i < m_sheetCount; ++i) {
        const CriCue* cue = m_sheets[i]->FindCue(id);
        if (cue != nullptr) return cue;
    }
    return nullptr;
}

bool CriAuObj::StartVoice(CriAuPlayer* player, const CriWaveform* waveform, float gain) {
    for (uint32_t v = 0; v < m_voiceCount; ++v) {
        CriVoice& voice = m_voices[v];
        if (voice.waveform != nullptr) continue;
        voice.waveform = waveform;
        voice.player = player;
        voice.position = 0;
        // Source frames per output frame in 32.32 fixed point: 24000 Hz on a 48000 Hz renderer
        // gives 0.5, stored as 2147483648.
        voice.step = uint64_t((double(waveform->rate) / m_renderer->Rate()) * 4294967296.0);
        voice.gain = gain;
        voice.fadeLeft = 0;
        return true;
    }
    return false;
}

void CriAuObj::StopVoices(const CriAuPlayer* player) {
    // At least one frame, because 0 means not stopped and would leave the voice sounding without a
    // player. At 48000 Hz the fade is about 240 frames.
    const uint32_t fade = std::max(1u, uint32_t(m_renderer->Rate() * kCriStopFadeSeconds));
    for (uint32_t v = 0; v < m_voiceCount; ++v) {
        CriVoice& voice = m_voices[v];
        if (voice.player != player) continue;
        voice.player = nullptr;
        if (voice.waveform != nullptr) voice.fadeLeft = fade;
    }
}

// A fading voice has no player any more, so a volume change does not disturb its ramp.
void CriAuObj::SetGain(const CriAuPlayer* player, float gain) {
    for (uint32_t v = 0; v < m_voiceCount; ++v) {
        if (m_voices[v].player == player) m_voices[v].gain = gain;
    }
}

void CriAuObj::Mix(float* left, float* right, uint32_t frames) {
    for (uint32_t v = 0; v < m_voiceCount; ++v) {
        CriVoice& voice = m_voices[v];
        const CriWaveform* w = voice.waveform;
        if (w == nullptr) continue;
        float gain = voice.gain * kScale;
        // A fading voice loses 1/fadeLeft of its gain a frame, down to 0.
        const float fadeStep = voice.fadeLeft != 0 ? gain / float(voice.fadeLeft) : 0.0f;
        const int16_t* s = w->samples;
        // Offset of the right sample within a frame; mono uses sample 0 for both sides.
        const uint32_t last = w->channels == 2 ? 1 : 0;
        uint64_t position = voice.position;
        for (uint32_t f = 0; f < frames; ++f) {
            const uint64_t index = position >> 32;
            // The index is tested before a sample is read. With fadeLeft 4 and a voice gain of 1,
            // three frames go out at 0.75, 0.5 and 0.25, and the fourth countdown frees the voice.
            if (index >= w->frames || (voice.fadeLeft != 0 && --voice.fadeLeft == 0)) {
                voice.waveform = nullptr;
                voice.player = nullptr;
                voice.fadeLeft = 0;
                break;
            }
            if (fadeStep != 0.0f) gain -= fadeStep;
            // Linear between the frame and the next (the last holds): a
            // waveform at another rate is not held step-wise, which would
            // add images of its tones as hiss.
            const int16_t* frame = s + index * w->channels;
            const int16_t* next = index + 1 < w->frames ? frame + w->channels : frame;
            // The low 32 bits are the fraction between the two frames: 0x80000000 gives 0.5.
            const float t = float(uint32_t(position)) * (1.0f / 4294967296.0f);
            left[f] += (float(frame[0]) + (float(next[0]) - float(frame[0])) * t) * gain;
            right[f] += (float(frame[last]) + (float(next[last]) - float(frame[last])) * t) * gain;
            position += voice.step;
        }
        voice.position = position;
        // Saving the reduced gain lets the next call go on with the same slope: 0.5 over 2
        // remaining frames is the same 0.25 step as 1 over 4.
        if (voice.fadeLeft != 0) voice.gain = gain / kScale;
    }
}

CriAuPlayer* CriAuPlayer::Create(CriAuObj* object) {
    if (object == nullptr) return nullptr;
    CriHeap heap = object->Heap();
    return CriHeapNew<CriAuPlayer>(heap, heap, object);
}

void CriAuPlayer::Destroy() {
    // Clears the voices' pointers to this player before it is freed; they fade out without it.
    m_object->StopVoices(this);
    CriHeapDelete(m_heap, this);
}

// Each successful call takes another voice, so a cue started twice overlaps itself.
bool CriAuPlayer::Start() {
    if (!m_hasCue) return false;
    const CriCue* cue = m_object->FindCue(m_cueId);
    if (cue == nullptr || cue->waveform == nullptr) return false;
    return m_object->StartVoice(this, cue->waveform, m_volume);
}

void CriAuPlayer::Stop() { m_object->StopVoices(this); }

void CriAuPlayer::UpdateAll() { m_object->SetGain(this, m_volume); }
