/*
 * Turns section records into the quoted keyword lines of a "buffer.ini" text, and supplies a
 * sample configuration with its shaders. The sample's sections name the shader files that the
 * second sample function delivers, so the names in both must agree.
 */
#include "tools/formats/buffer_ini_writer.h"

namespace {

void Line(std::string& out, const char* keyword, const std::string& value) {
    // An empty value leaves out the whole line; other values are written as they are, without
    // escaping.
    if (value.empty()) return;
    out += keyword;
    out += " \"" + value + "\"\n";
}

constexpr std::string_view kSampleVertex =
    "varying vec2 uv;\n"
    "void main() {\n"
    "    uv = gl_MultiTexCoord0.xy;\n"
    "    gl_FrontColor = gl_Color;\n"
    "    gl_Position = ftransform();\n"
    "}\n";

// The varying "uv" must keep the name and type it has in the vertex source, since that is how the
// two stages are joined.
constexpr std::string_view kSampleFragment =
    "uniform sampler2D tex;\n"
    "varying vec2 uv;\n"
    "void main() { gl_FragColor = texture2D(tex, uv) * gl_Color; }\n";

}  // namespace

std::string BufferIniWrite(const std::vector<BufferIniSection>& sections) {
    std::string out;
    for (const BufferIniSection& s : sections) {
        // The section's number goes on its opening line, as in: #shader "10".
        out += s.keyword + " \"" + std::to_string(s.id) + "\"\n";
        Line(out, "size_w", s.width);
        Line(out, "size_h", s.height);
        Line(out, "vertex", s.vertex);
        Line(out, "pixel", s.fragment);
        out += "#end\n";
    }
    return out;
}

std::vector<BufferIniSection> BufferIniSample() {
    return {
        {"#render_texture", 1, "%1.0", "%1.0", "", ""},
        {"#render_texture", 2, "%0.5", "%0.5", "", ""},
        {"#texture", 3, "256", "256", "", ""},
        {"#shader", 10, "", "", "buffer_tex.vert", "buffer_tex.frag"},
    };
}

std::vector<BufferIniShaderFile> BufferIniSampleShaders() {
    // The texts are views of constants with static lifetime, so they stay valid after the call.
    return {{"buffer_tex.vert", kSampleVertex}, {"buffer_tex.frag", kSampleFragment}};
}
