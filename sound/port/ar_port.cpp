/*
 * Runs sound-effect play requests against the platform voice table. RequestPlay and RequestStop
 * only edit the request list and the voice states; Server then walks the list, moves the ramps and
 * turns each state into platform calls. A request is removed after a successful stop, or on the
 * pass after its voice went idle. The owner table ties a voice to one request, so the voice cannot
 * be requested again until Remove has cleared that slot.
 */
#include "sound/port/ar_port.h"

#include <cmath>

#include "framework/core/debug.h"
#include "sound/port/ar_memory.h"
#include "sound/port/ar_platform_voice.h"

namespace {

// The 1200th root of 2: one cent.
constexpr double kCent = 1.000577789506555;

float RampValue(const ArRamp& ramp) {
    // A length of 0 counts as finished, which avoids the division and yields `to`. From 0 to 1
    // over length 4, an elapsed 1 gives 0.25.
    const float t = ramp.length > 0.0f ? ramp.elapsed / ramp.length : 1.0f;
    return ramp.from + (ramp.to - ramp.from) * t;
}

// Advances an active ramp by one step; false when it is not active.
bool Advance(ArRamp& ramp, float step) {
    if (!ramp.active) return false;
    // A ramp without length ends here but still answers true, so the caller applies its value
    // exactly once.
    if (ramp.length <= 0.0f) {
        ramp.active = false;
        return true;
    }
    ramp.elapsed += step;
    // The last step is cut to the length, so the value stops at the target instead of running past
    // it.
    if (ramp.elapsed >= ramp.length) {
        ramp.elapsed = ramp.length;
        ramp.active = false;
    }
    return true;
}

// The square root lifts low volumes: 32 becomes 63, while 0 and 127 stay as they are.
int32_t StartVolume(uint8_t volume) { return int32_t(std::sqrt(volume / 127.0f) * 127.0f); }

}  // namespace

int32_t ArPitchToFrequency(int32_t baseRate, float cents) {
    return int32_t(double(baseRate) * std::pow(kCent, double(cents)));
}

ArPort::ArPort(int32_t index, ArVoiceTables* voices) : m_index(index), m_voices(voices) {}

// Each Remove moves the head on and also clears the voice's owner slot, so the voice tables must
// outlive the port.
ArPort::~ArPort() {
    while (m_head != nullptr) Remove(m_head);
}

ArPlayRequest* ArPort::RequestPlay(int32_t voice, int32_t baseRate, uint8_t option, uint8_t volume,
                                   int8_t pan, int16_t pitch) {
    // The count is one byte, so a request beyond 255 is refused rather than wrapping it to 0.
    if (m_voices == nullptr || voice < 0 || voice >= ArVoiceTables::kVoices ||
        m_voices->owner[voice] != nullptr || m_count == 0xFF) {
        return nullptr;
    }
    ArPlayRequest* r = ArNew<ArPlayRequest>();
    if (r == nullptr) return nullptr;
    r->voice = voice;
    r->baseRate = baseRate;
    r->option = option;
    r->volume = volume > 127 ? 127 : volume;
    r->pan = pan;
    r->pitch = pitch;
    // Appended, so that requests run in the order they came.
    ArPlayRequest** link = &m_head;
    ArPlayRequest* last = nullptr;
    // The walk ends on the null link itself, which is m_head for an empty list, so one store
    // serves both cases.
    while (*link != nullptr) {
        last = *link;
        link = &(*link)->next;
    }
    r->previous = last;
    *link = r;
    ++m_count;
    m_voices->owner[voice] = r;
    m_voices->state[voice] = AR_VOICE_START;
    return r;
}

void ArPort::RequestStop(int32_t voice) {
    if (m_voices == nullptr || voice < 0 || voice >= ArVoiceTables::kVoices) return;
    ArPlayRequest* owner = m_voices->owner[voice];
    // The state changes only if the owner is in this port's own list; a voice held through another
    // port is left alone.
    for (ArPlayRequest* r = m_head; r != nullptr; r = r->next) {
        if (r == owner) {
            m_voices->state[voice] = AR_VOICE_STOP;
            return;
        }
    }
}

// Frees the request, so a caller walking the list must have read `next` beforehand.
void ArPort::Remove(ArPlayRequest* r) {
    if (r->previous != nullptr) {
        r->previous->next = r->next;
    } else {
        m_head = r->next;
    }
    if (r->next != nullptr) r->next->previous = r->previous;
    if (m_count > 0) --m_count;
    if (m_voices != nullptr && m_voices->owner[r->voice] == r) m_voices->owner[r->voice] = nullptr;
    ArDelete(r);
}

void ArPort::Server(float step) {
    if (m_disabled || m_head == nullptr || m_voices == nullptr) return;
    const ArPlatformVoice& platform = ArPlatformVoiceCurrent();
    // Every request of the pass re-applies its volume; the bit is cleared after.
    const bool reapply = (m_flags & kReapplyVolume) != 0;
    for (ArPlayRequest* r = m_head; r != nullptr;) {
        ArPlayRequest* next = r->next;
        uint8_t& state = m_voices->state[r->voice];
        const int32_t handle = m_voices->platformVoice[r->voice];
        // The ramps stand still during a reapply pass and go on with the next ordinary one.
        if (reapply) {
            if (state != AR_VOICE_IDLE && state != AR_VOICE_START) {
                platform.setVolume(handle, int32_t(r->volume / 127.0f * m_volume * 127.0f));
            }
        } else {
            if (Advance(r->volumeRamp, step)) {
                platform.setVolume(handle, int32_t(RampValue(r->volumeRamp) * m_volume *
                                                   std::sqrt(r->volume / 127.0f) * 127.0f));
            }
            if (Advance(r->panRamp, step)) {
                platform.setPan(handle, int32_t(RampValue(r->panRamp) * 10000.0f));
            }
            if (Advance(r->pitchRamp, step)) {
                platform.setFrequency(handle, ArPitchToFrequency(r->baseRate, RampValue(r->pitchRamp)));
            }
        }
        switch (state) {
        case AR_VOICE_START: {
            // Byte 0 gives -1, 64 gives 0 and 127 gives 0.984375, which reach the platform as
            // -10000, 0 and 9843.
            const float pan = r->pan * 0.015625f - 1.0f;
            // These ramps have no length, so the next ordinary pass sends pan, pitch and volume
            // once more. That is when the port's m_volume comes in, as the play call below uses
            // the request's volume alone.
            r->panRamp = ArRamp{true, pan, pan, 0.0f, 0.0f};
            r->pitchRamp = ArRamp{true, float(r->pitch), float(r->pitch), 0.0f, 0.0f};
            r->volumeRamp = ArRamp{true, 1.0f, 1.0f, 0.0f, 0.0f};
            // The OR sets all bits above the low byte: option 5 is passed as -251.
            if (platform.play(handle, int32_t(r->option) | ~0xFF, 0, StartVolume(r->volume),
                              ArPitchToFrequency(r->baseRate, r->pitch), int32_t(pan * 10000.0f))) {
                state = AR_VOICE_PLAYING;
            } else {
                // The state stays at start, so the next pass tries to play again.
                PlWarningPrintf("[Ar][PortPlay] Cannot Play.");
            }
            break;
        }
        case AR_VOICE_PLAYING:
            // A nonzero busy entry keeps the voice in the playing state even when the platform
            // reports it silent.
            if (m_voices->busy[r->voice] == 0 && !platform.isPlaying(handle)) {
                if (!platform.stop(handle)) PlWarningPrintf("[Ar][PortStop] Cannot Stop.");
                // The request stays listed, and the voice owned, until the next pass meets the
                // idle state and removes it.
                state = AR_VOICE_IDLE;
            }
            break;
        case AR_VOICE_STOP:
            if (platform.stop(handle)) {
                state = AR_VOICE_IDLE;
                Remove(r);
            } else {
                // The stop state is kept as well, so the stop is repeated on the next pass.
                PlWarningPrintf("[Ar][PortStop] Cannot Stop.");
            }
            break;
        case AR_VOICE_IDLE:
            Remove(r);
            break;
        default:
            break;
        }
        r = next;
    }
    // The early return at the top skips this, so a reapply asked of a disabled or empty port waits
    // for a pass that has requests to walk.
    if (reapply) m_flags &= ~kReapplyVolume;
}

int32_t ArPort::OneShotPlayPrepare() {
    PlWarningPrintf("ArPort::OneShotPlayPrepare() is not support yet...");
    return 0;
}
