// Source texts of the movie task's "YUVCompose" program (GLSL 1.10), written
// by the sample-data builder as "YUVCompose.vert" and ".frag": the colour of
// a movie frame from its luminance plane and its two half-size chrominance
// planes (BT.601, studio range).
#pragma once

#include <string_view>

std::string_view YuvComposeVertexText();
std::string_view YuvComposeFragmentText();
