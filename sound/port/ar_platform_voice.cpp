#include "sound/port/ar_platform_voice.h"

#include <atomic>

#include "framework/core/debug.h"

namespace {

std::atomic<bool> g_playRefused{false};

bool Play(int32_t, int32_t, int32_t, int32_t, int32_t, int32_t) {
    if (!g_playRefused.exchange(true)) {
        PlWarningPrintf("[Ar] no platform voice behind the ports: port plays are silent\n");
    }
    return false;
}
bool Stop(int32_t) { return true; }
bool IsPlaying(int32_t) { return false; }
bool VoiceValue(int32_t, int32_t) { return false; }

const ArPlatformVoice kDefault = {Play, Stop, IsPlaying, VoiceValue, VoiceValue, VoiceValue};
const ArPlatformVoice* g_current = &kDefault;

}  // namespace

const ArPlatformVoice& ArPlatformVoiceDefault() { return kDefault; }
void ArPlatformVoiceInstall(const ArPlatformVoice* table) {
    g_current = table != nullptr ? table : &kDefault;
}
const ArPlatformVoice& ArPlatformVoiceCurrent() { return *g_current; }
