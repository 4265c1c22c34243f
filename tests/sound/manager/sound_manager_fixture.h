// The sound manager on the middleware stand-in without its thread (nothing
// renders, so voices that start keep sounding), on a fake clock with fixed
// frame steps of 1.0.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "framework/core/fake_clock.h"
#include "platform/sound_middleware/cri_au_obj.h"
#include "platform/sound_middleware/cri_renderer.h"
#include "sound/manager/sound_manager.h"
#include "sound/manager/sound_state.h"
#include "tests/support/sound_test_manager.h"
#include "tests/support/temp_dir.h"

class SoundManagerTest : public ::testing::Test {
protected:
    // Voices sounding on a slot's sound object (0 for a slot without one).
    static int32_t Sounding(int32_t slot) {
        SoundVoiceSlot* s = SoundValidSlot(slot);
        return s != nullptr ? int32_t(s->object->GetNumPlayingVoices()) : 0;
    }
    static int32_t SoundingEverywhere() {
        int32_t n = 0;
        for (int32_t slot = 0; slot < kSoundVoiceSlots; ++slot) n += Sounding(slot);
        return n;
    }
    static int32_t EffectPlayer() { return SoundStateGet().effectPlayer; }
    // Peak of rendered channel 0 over a few blocks (the thread is off: the
    // test renders).
    static float RenderPeak(int blocks = 4) {
        std::vector<float> buffers(8 * 128);
        float* channels[8];
        for (int c = 0; c < 8; ++c) channels[c] = &buffers[size_t(c) * 128];
        float peak = 0.0f;
        std::lock_guard<std::mutex> lock(SoundMutex());
        for (int b = 0; b < blocks; ++b) {
            int32_t err = 0;
            SoundStateGet().renderer->Render(8, 128, channels, &err);
            for (float x : buffers) peak = std::max(peak, std::fabs(x));
        }
        return peak;
    }
    static void Frames(int32_t n) {
        for (int32_t i = 0; i < n; ++i) SoundFrame();
    }

    ScopedStateDir m_state;
    PlFakeClock m_clock{1000000000, 0};
};
