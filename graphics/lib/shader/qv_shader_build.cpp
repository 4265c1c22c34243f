/*
 * Compiles pending GLSL variants from one vertex and one fragment text. Both texts sit in a single
 * buffer, each behind a fixed-size prelude that is rewritten for every variant, so the sources are
 * copied once. The buffer comes either from qvShaderSetSources, which keeps it for later builds,
 * or from the arguments of a build call. Build takes variants from the cache, compiles and links
 * them, and hands the programs back; a variant that fails borrows the program of a simpler one
 * where possible.
 */
#include "graphics/lib/shader/qv_shader_build.h"

#include <cstring>

#include "graphics/lib/gl/qv_gl_entry.h"
#include "graphics/lib/shader/qv_shader_cache.h"
#include "graphics/lib/shader/qv_shader_options.h"

namespace {

// Borrowed from the caller, who must keep the buffer alive and writable until qvShaderClearSources
// or a replacement.
char* g_sources = nullptr;
size_t g_sourceVertexLength = 0;
// Set while Build runs and null again afterwards.
const char* g_vertexText = nullptr;
const char* g_fragmentText = nullptr;
uint32_t g_failedVertex = 0, g_failedFragment = 0, g_failedProgram = 0;

// Layout: prelude, vertex text, NUL, prelude, fragment text, NUL. The prelude areas are left
// unwritten; Build fills them per variant.
void LayOut(char* buffer, const char* vertex, const char* fragment, size_t vertexLength,
            size_t fragmentLength) {
    char* at = buffer + kQvShaderPreludeBytes;
    std::memcpy(at, vertex, vertexLength);
    at += vertexLength;
    *at++ = '\0';
    at += kQvShaderPreludeBytes;
    std::memcpy(at, fragment, fragmentLength);
    at[fragmentLength] = '\0';
}

// Tested before each variant is fetched, so without GLSL support the pending variants are left
// alone.
bool GlslAvailable() {
    using namespace qvgl;
    return glCreateProgramObjectARB && glCreateShaderObjectARB && glShaderSourceARB &&
           glCompileShaderARB && glGetObjectParameterivARB && glAttachObjectARB &&
           glDeleteObjectARB && glLinkProgramARB && glBindAttribLocationARB;
}

// Compiles one stage into program; false on failure (the shader deleted).
bool CompileStage(uint32_t program, GLenum type, const char* text) {
    const GLhandleARB shader = qvgl::glCreateShaderObjectARB(type);
    if (shader == 0) return false;
    const GLcharARB* strings[1] = {text};
    // Null lengths mean NUL-terminated text, so a NUL inside the prelude would cut off the source
    // behind it.
    qvgl::glShaderSourceARB(shader, 1, strings, nullptr);
    qvgl::glCompileShaderARB(shader);
    GLint ok = 0;
    qvgl::glGetObjectParameterivARB(shader, GL_OBJECT_COMPILE_STATUS_ARB, &ok);
    if (ok) qvgl::glAttachObjectARB(program, shader);
    // The program keeps an attached shader alive.
    qvgl::glDeleteObjectARB(shader);
    return ok != 0;
}

uint32_t BuildProgram(const char* vertex, const char* fragment) {
    const GLhandleARB program = qvgl::glCreateProgramObjectARB();
    if (program == 0) return 0;
    // The fragment stage is not compiled once the vertex stage has failed.
    bool ok = CompileStage(program, GL_VERTEX_SHADER_ARB, vertex) &&
              CompileStage(program, GL_FRAGMENT_SHADER_ARB, fragment);
    if (ok) {
        // Attribute bindings take effect at link time, so this has to come before
        // glLinkProgramARB.
        qvShaderBindAttributes(program);
        qvgl::glLinkProgramARB(program);
        GLint linked = 0;
        qvgl::glGetObjectParameterivARB(program, GL_OBJECT_LINK_STATUS_ARB, &linked);
        ok = linked != 0;
    }
    if (!ok) {
        // Also releases the attached shaders, which CompileStage has already marked for deletion.
        qvgl::glDeleteObjectARB(program);
        return 0;
    }
    return program;
}

// The nearest simpler built variant, or null.
const QvShaderVariant* Reduce(QvShaderOptions options) {
    // Gives up one shadow at a time, then both fragment light counts together. From 2 shadows and
    // 1 point light it tries 1 shadow, no shadows, then no fragment lights, and then returns null.
    for (;;) {
        int32_t* f = options.field;
        if (f[QV_OPT_SHADOWS] > 0) {
            --f[QV_OPT_SHADOWS];
        } else if (f[QV_OPT_FRAG_PARALLEL] > 0 || f[QV_OPT_FRAG_POINT] > 0) {
            f[QV_OPT_FRAG_PARALLEL] = f[QV_OPT_FRAG_POINT] = 0;
        } else {
            return nullptr;
        }
        const QvShaderVariant* found = qvShaderFindVariant(qvShaderMakeKey(&options));
        if (found != nullptr) return found;
    }
}

int32_t Build(char* buffer, const char* vertex, size_t vertexLength, const char* fragment,
              size_t fragmentLength, int32_t limit) {
    char* block = g_sources;
    size_t vLength = g_sourceVertexLength;
    // Stored sources win, and the arguments are then ignored; they may be null in that case.
    if (block == nullptr) {
        if (buffer == nullptr || vertex == nullptr || fragment == nullptr) return 0;
        LayOut(buffer, vertex, fragment, vertexLength, fragmentLength);
        block = buffer;
        vLength = vertexLength;
    }
    // Must match LayOut: with a vertex text of 100 bytes the second prelude starts 101 bytes after
    // the end of the first.
    char* const fragmentPrelude = block + kQvShaderPreludeBytes + vLength + 1;
    g_vertexText = block;
    g_fragmentText = fragmentPrelude;
    g_failedVertex = g_failedFragment = g_failedProgram = 0;

    QvShaderOptions options;
    // A negative limit builds until nothing is pending. A failed variant counts too, since
    // continue still runs ++done.
    for (int32_t done = 0; (limit < 0 || done < limit) && GlslAvailable() &&
                           qvShaderNextVariant(&options) > 0;
         ++done) {
        qvShaderDefinePrelude(block, &options);
        // Both stages have to see the same defines, or their interfaces could disagree at link
        // time.
        std::memcpy(fragmentPrelude, block, kQvShaderPreludeBytes);
        const uint32_t program = BuildProgram(g_vertexText, g_fragmentText);
        QvShaderPrograms programs{QV_VARIANT_GLSL, program, 0, 0};
        if (program == 0) {
            const QvShaderVariant* simpler = Reduce(options);
            if (simpler == nullptr) {
                qvShaderMarkFirstPendingFailed();
                continue;
            }
            // The variant shares the GL names of the simpler one, so a program can belong to more
            // than one variant; deletion has to allow for that.
            programs.program = simpler->program;
            programs.kind = simpler->kind;
            programs.vertexProgram = simpler->vertexProgram;
            programs.fragmentProgram = simpler->fragmentProgram;
        }
        if (qvShaderAddProgram(&programs, &options) < 0) break;
    }
    g_vertexText = g_fragmentText = nullptr;
    return 0;
}

}  // namespace

// Two preludes and two terminating NULs on top of the texts: lengths 100 and 50 need 152 bytes
// plus both preludes.
size_t qvShaderSourceBufferSize(size_t vertexLength, size_t fragmentLength) {
    return vertexLength + fragmentLength + 2 * kQvShaderPreludeBytes + 2;
}

// The buffer needs at least qvShaderSourceBufferSize bytes. The two texts are copied and need not
// outlive the call.
void qvShaderSetSources(char* buffer, const char* vertex, const char* fragment,
                        size_t vertexLength, size_t fragmentLength) {
    LayOut(buffer, vertex, fragment, vertexLength, fragmentLength);
    g_sources = buffer;
    g_sourceVertexLength = vertexLength;
}

// Forgets the buffer without freeing it; builds then need their sources as arguments again.
void qvShaderClearSources() {
    g_sources = nullptr;
    g_sourceVertexLength = 0;
}

int32_t qvShaderHasSources() { return g_sources != nullptr ? 1 : 0; }

int32_t qvShaderBuildPending(char* buffer, const char* vertex, size_t vertexLength,
                             const char* fragment, size_t fragmentLength) {
    return Build(buffer, vertex, vertexLength, fragment, fragmentLength, -1);
}

// Handles at most one pending variant per call, which lets a caller spread the compiling over
// time.
int32_t qvShaderBuildOne(char* buffer, const char* vertex, size_t vertexLength,
                         const char* fragment, size_t fragmentLength) {
    return Build(buffer, vertex, vertexLength, fragment, fragmentLength, 1);
}

// Must run before linking; a program that is already linked keeps its old locations until it is
// linked again.
void qvShaderBindAttributes(uint32_t program) {
    if (qvgl::glBindAttribLocationARB == nullptr) return;
    qvgl::glBindAttribLocationARB(program, 6, "qvglaTangent");
    qvgl::glBindAttribLocationARB(program, 7, "qvglaBinormal");
    qvgl::glBindAttribLocationARB(program, 5, "qvglaMtxIdx");
    qvgl::glBindAttribLocationARB(program, 1, "qvglaWeight");
}

const char* qvShaderCurrentVertexText() { return g_vertexText; }
const char* qvShaderCurrentFragmentText() { return g_fragmentText; }
uint32_t qvShaderFailedVertex() { return g_failedVertex; }
uint32_t qvShaderFailedFragment() { return g_failedFragment; }
uint32_t qvShaderFailedProgram() { return g_failedProgram; }
