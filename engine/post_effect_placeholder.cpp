// Stands in for the post-effect manager until it is built.
#include "engine/post_effect_placeholder.h"

namespace {

int32_t g_filterSwitch = 0;
int32_t g_glareWord = -1;

}  // namespace

int32_t PostEffect_ComputeOutputPass() {
    if (g_filterSwitch != 0) return 11;
    if (g_glareWord != -1) return 8;
    return 4;
}

void PostEffectPlaceholderSet(int32_t filterSwitch, int32_t glareWord) {
    g_filterSwitch = filterSwitch;
    g_glareWord = glareWord;
}
