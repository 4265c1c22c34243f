// "buffer.ini" text, the Buffer module's configuration file: a keyword line
// a value, the value in double quotes, "#end" closing each section; and the
// file and shader sources of the sample data set.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

struct BufferIniSection {
    std::string keyword;  // "#texture", "#render_texture", "#framebuffer" or "#shader"
    int32_t id = 0;
    // Values of "size_w" and "size_h" ("256", "%0.5", "&1.0"); empty: no line.
    std::string width;
    std::string height;
    // Shader file names ("vertex" and "pixel"); empty: no line.
    std::string vertex;
    std::string fragment;
};

std::string BufferIniWrite(const std::vector<BufferIniSection>& sections);

// The sample's textures (ids 1 and 2 at the screen's and half the screen's
// size, 3 at 256 x 256) and its program (id 10).
std::vector<BufferIniSection> BufferIniSample();

struct BufferIniShaderFile {
    const char* name;
    std::string_view text;
};
// The sample program's two GLSL 1.10 files, for the shader directory.
std::vector<BufferIniShaderFile> BufferIniSampleShaders();
