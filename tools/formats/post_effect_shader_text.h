// Source texts of the post-effect programs (GLSL 1.10), written by the
// sample-data builder as "<name>.vert" and "<name>.frag" beside the
// standard shader.
#pragma once

#include <string_view>

struct PostEffectShaderText {
    const char* name;
    std::string_view vertex;
    std::string_view fragment;
};

constexpr int POST_EFFECT_SHADER_COUNT = 12;
// The twelve programs in slot order ("Monochrome" ... "GlareCompose").
const PostEffectShaderText* PostEffectShaderTexts();
