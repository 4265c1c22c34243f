// Compiling a row's combinations: the define lines put before both sources,
// one GLSL program per combination, its slot locations.
#include <GL/gl.h>
#include <GL/glext.h>

#include <cstring>

#include "engine/shader_startup/shader_file.h"
#include "engine/shader_startup/shader_program.h"
#include "framework/core/debug.h"
#include "framework/memory/heap.h"
#include "graphics/lib/gl/qv_gl_entry.h"
#include "sound/movie/shader_variant/shader_variant.h"
#include "sound/movie/shader_variant/shader_variant_rows.h"

namespace {

// A nonzero bit picks the second value. A missing table or value gives an empty text, so the
// option is still defined, but without a value.
const char* OptionValue(const ShaderVariantOption& option, int32_t bit) {
    const char* value = option.values != nullptr ? option.values[bit != 0 ? 1 : 0] : nullptr;
    return value != nullptr ? value : "";
}

// defines + source in one zero-terminated text from the framework heap.
char* ComposeVariantText(const char* defines, const char* source) {
    const size_t a = std::strlen(defines);
    const size_t b = std::strlen(source);
    // The extra byte is for the terminator, which the second copy brings along from the source.
    char* text = static_cast<char*>(PlHeapAlloc(uint32_t(a + b + 1), 0));
    if (text == nullptr) return nullptr;
    std::memcpy(text, defines, a);
    std::memcpy(text + a, source, b + 1);
    return text;
}

void FreeVariantText(char* text) {
    if (text != nullptr) PlHeapFree(text, 0);
}

}  // namespace

// Measures first, then writes, so both loops must agree on the parts of a line. The name A with
// the value 1 takes 10 fixed characters plus 2, the 12 of "#define A 1" and its newline; the
// initial 1 is for the terminator. Null options give an empty text, not null.
char* ShaderVariantBuildDefines(const ShaderVariantOption* options, const int32_t* bits) {
    size_t size = 1;
    int32_t n = 0;
    for (; options != nullptr && options[n].name != nullptr && options[n].name[0] != '\0'; ++n) {
        size += std::strlen("#define  \n") + std::strlen(options[n].name) +
                std::strlen(OptionValue(options[n], bits[n]));
    }
    char* text = static_cast<char*>(PlHeapAlloc(uint32_t(size), 0));
    if (text == nullptr) return nullptr;
    char* end = text;
    for (int32_t i = 0; i < n; ++i) {
        const char* parts[] = {"#define ", options[i].name, " ", OptionValue(options[i], bits[i]), "\n"};
        for (const char* part : parts) {
            const size_t length = std::strlen(part);
            std::memcpy(end, part, length);
            end += length;
        }
    }
    *end = '\0';
    return text;
}

int ShaderVariantCompile(int32_t row, const char* vertexName, const char* fragmentName,
                         const ShaderVariantOption* options, const ShaderVariantUniform* uniforms,
                         const int32_t* bits) {
    ShaderVariantRow* r = ShaderVariantDefinedRow(row);
    // bits needs an entry for each option of the table in use and for each option the row was
    // defined with, since ShaderVariantIndex reads it too.
    if (r == nullptr || vertexName == nullptr || fragmentName == nullptr || bits == nullptr) return 0;
    if (options == nullptr) options = r->options;
    if (uniforms == nullptr) uniforms = r->uniforms;
    PlWarningPrintf("START TEST");
    ShaderFileText vertex = ShaderFile_Read(vertexName);
    ShaderFileText fragment = ShaderFile_Read(fragmentName);
    char* defines = ShaderVariantBuildDefines(options, bits);
    char* vertexText = nullptr;
    char* fragmentText = nullptr;
    if (defines != nullptr) {
        // A source without text is composed as an empty one, so the define lines still appear in
        // the log.
        vertexText = ComposeVariantText(defines, vertex.text != nullptr ? vertex.text : "");
        fragmentText = ComposeVariantText(defines, fragment.text != nullptr ? fragment.text : "");
    }
    uint32_t program = 0;
    int result = 0;
    // Without both texts or without program object support, program and result stay 0 and the
    // record below is filled with those.
    if (vertexText != nullptr && fragmentText != nullptr && Shader_ProgramObjectsPresent()) {
        program = uint32_t(qvgl::glCreateProgramObjectARB());
        result = Shader_CompileProgram(program, vertexText, fragmentText);
    }
    if (vertexText != nullptr) PlWarningPrintf("%s", vertexText);
    if (fragmentText != nullptr) PlWarningPrintf("%s", fragmentText);
    // The index comes from the row's own option count, even when the caller passed another option
    // table.
    ShaderVariantRecord& variant = r->variants[ShaderVariantIndex(row, bits)];
    // Marks this record and leaves the marks of the others alone; ShaderVariantSelect is what
    // clears them.
    variant.current = 1;
    variant.program = program;
    // Bounded by slotCount as well as by the end of the table, because a uniform table passed by
    // the caller may be longer than the locations array allocated for the row.
    for (int32_t s = 0; s < r->slotCount && uniforms[s].name != nullptr && uniforms[s].name[0] != '\0';
         ++s) {
        // After a failed build the slots are set to -1, which also replaces locations from an
        // earlier compile.
        variant.locations[s] =
            result != 0 && qvgl::glGetUniformLocationARB != nullptr
                ? qvgl::glGetUniformLocationARB(GLhandleARB(program), uniforms[s].name)
                : -1;
    }
    FreeVariantText(vertexText);
    FreeVariantText(fragmentText);
    FreeVariantText(defines);
    ShaderFile_Free(&vertex);
    ShaderFile_Free(&fragment);
    PlWarningPrintf("END TEST");
    return result;
}

int ShaderVariantCompileAll(int32_t row) {
    const ShaderVariantRow* r = ShaderVariantDefinedRow(row);
    if (r == nullptr) return 0;
    int result = 0;
    for (int32_t c = 0; c < r->combinationCount; ++c) {
        int32_t bits[SHADER_VARIANT_MAX_OPTIONS] = {};
        // The combination number is its own bit pattern: 5 is binary 101, so options 0 and 2 take
        // their second value, and ShaderVariantIndex turns the bits back into 5. Entries beyond
        // the row's options are 0 and are not read.
        for (int32_t i = 0; i < SHADER_VARIANT_MAX_OPTIONS; ++i) bits[i] = (c >> i) & 1;
        result = ShaderVariantCompile(row, r->vertexName, r->fragmentName, r->options, r->uniforms, bits);
    }
    return result;
}
