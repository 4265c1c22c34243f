/*
 * Mutes a playing source and then judges, from its sample offset and the clock, when its owner may
 * stop it.
 */
#include "platform/sound_middleware/al_source_fade.h"

#include "framework/core/clock.h"

namespace {

constexpr uint32_t kFadeDivisor = 20;
constexpr int64_t kFadeLimitUsec = 500000;

}  // namespace

bool AlSourceFade::Start(const AlFunctions& al, ALuint source, uint32_t rate) {
    ALint state = 0;
    al.getSourcei(source, AL_SOURCE_STATE, &state);
    if (state != AL_PLAYING) {
        al.getError();
        return false;
    }
    al.sourcef(source, AL_GAIN, 0.0f);
    al.getSourcei(source, AL_SAMPLE_OFFSET, &m_from);
    // Reading the error clears it, so a failure here does not surface in a later check.
    al.getError();
    // A rate of 48000 gives 2400 frames.
    m_frames = ALint(rate / kFadeDivisor);
    m_startUsec = PlClockNowUsec();
    m_active = true;
    return true;
}

// Changes no state of the fade, so it stays active until the owner calls End.
bool AlSourceFade::Done(const AlFunctions& al, ALuint source) const {
    ALint state = 0, offset = 0;
    al.getSourcei(source, AL_SOURCE_STATE, &state);
    al.getSourcei(source, AL_SAMPLE_OFFSET, &offset);
    al.getError();
    // The source's offset counts on while no buffer is taken off it.
    return state != AL_PLAYING || offset - m_from >= m_frames || PlClockNowUsec() - m_startUsec > kFadeLimitUsec;
}
