/*
 * Supplies the table of voice operations that the ports call through. The default functions ignore
 * their arguments and return true, and the current pointer falls back to them on null, so callers
 * can use it unchecked.
 */
#include "sound/port/ar_platform_voice.h"

namespace {

bool Play(int32_t, int32_t, int32_t, int32_t, int32_t, int32_t) { return true; }
bool Voice(int32_t) { return true; }
bool VoiceValue(int32_t, int32_t) { return true; }

const ArPlatformVoice kDefault = {Play, Voice, Voice, VoiceValue, VoiceValue, VoiceValue};
const ArPlatformVoice* g_current = &kDefault;

}  // namespace

const ArPlatformVoice& ArPlatformVoiceDefault() { return kDefault; }
void ArPlatformVoiceInstall(const ArPlatformVoice* table) {
    // Only the pointer is kept, so an installed table must live until another one replaces it.
    g_current = table != nullptr ? table : &kDefault;
}
const ArPlatformVoice& ArPlatformVoiceCurrent() { return *g_current; }
