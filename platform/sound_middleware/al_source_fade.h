// A sounding OpenAL source stopped without a click: its gain goes to 0, which
// the mixer ramps over one update, and it plays on, silent, for 1/20 s of its
// samples (half a second at most where the mixer does not run) before the
// owner stops it.
#pragma once

#include <cstdint>

#include "platform/sound_middleware/al_functions.h"

class AlSourceFade {
public:
    // Silences a playing source and starts its fade; false (nothing started)
    // when the source does not play.
    bool Start(const AlFunctions& al, ALuint source, uint32_t rate);
    // True once a started fade has run its course or the source stopped.
    bool Done(const AlFunctions& al, ALuint source) const;
    bool Active() const { return m_active; }
    void End() { m_active = false; }

private:
    bool m_active = false;
    ALint m_from = 0;  // the source's sample offset when the fade began
    ALint m_frames = 0;
    int64_t m_startUsec = 0;
};
