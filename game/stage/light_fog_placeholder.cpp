// Stands in for the stage's light and fog controllers until they are built.
#include "game/stage/light_fog_placeholder.h"

#include "engine/light_fog/light_mgr.h"
#include "engine/light_fog/scene_fog.h"

// Passes light and fog sets straight on to the engine for a render pass, while a light flash only
// overwrites a last-call record and raises a counter, both read through the Placeholder functions.
void TLight::SetLightParam(int32_t pass, int32_t set, float x, float y, float z) {
    LightMgr_ApplyToPass(pass, set, x, y, z);
}

void TFogCtrl::ApplyToPass(int32_t pass, int32_t set) { SceneFog_ApplyToPass(pass, set); }

namespace {

TLightChannelCall g_lastChannel{};
int32_t g_channelCount = 0;

}  // namespace

void TLight::SetChannel(int32_t mode, int32_t set, const float* direction) {
    // Copies the three floats, so the record does not depend on the caller's array.
    g_lastChannel = {mode, set, {direction[0], direction[1], direction[2]}};
    ++g_channelCount;
}

const TLightChannelCall& PlaceholderLastLightChannel() { return g_lastChannel; }
int32_t PlaceholderLightChannelCount() { return g_channelCount; }
