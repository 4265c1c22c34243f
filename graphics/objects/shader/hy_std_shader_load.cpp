// Builds of pending standard-shader variants: ARB program pairs from cache
// files (compiled by "cgc" when allowed and present), GLSL programs from the
// kept sources otherwise; model registration and shut-down.
#include <sys/stat.h>

#include <GL/gl.h>
#include <GL/glext.h>

#include <cstdio>
#include <string>
#include <vector>

#include "framework/core/debug.h"
#include "framework/memory/heap.h"
#include "graphics/lib/gl/qv_gl_entry.h"
#include "graphics/lib/model/qv_object.h"
#include "graphics/lib/shader/qv_shader_build.h"
#include "graphics/lib/shader/qv_shader_cache.h"
#include "graphics/lib/shader/qv_shader_key.h"
#include "graphics/lib/shader/qv_shader_mesh_options.h"
#include "graphics/objects/shader/hy_std_shader.h"
#include "graphics/objects/shader/hy_std_shader_state.h"
#include "platform/command_runner.h"

namespace {

constexpr char kCompiler[] = "cgc";
// Starting size only, as ReadFile doubles the buffer when a file fills it. It must not be 0,
// because doubling would then never make room.
constexpr size_t kReadBufferBytes = 32 * 1024;
constexpr uint32_t kModelHasProgrammable = 0x10;  // model flag: keep option bit 1
constexpr int32_t kProgrammableOption = 2;

// What loading one program of a variant came to.
enum class Load { kLoaded, kAsGlsl, kFailed };

// Takes no options: the library itself picks the pending variant to build from the kept sources.
int32_t BuildOneAsGlsl() {
    const HyStdShaderState& s = HyStdShaderStateGet();
    return qvShaderBuildOne(s.workBuffer, s.vertex, size_t(s.vertexLength), s.fragment,
                            size_t(s.fragmentLength));
}

bool ArbProgramsPresent() {
    // These are entry points looked up at run time, so each may be null. All four are needed,
    // since even a failed load has to delete its program.
    return qvgl::glGenProgramsARB != nullptr && qvgl::glBindProgramARB != nullptr &&
           qvgl::glProgramStringARB != nullptr && qvgl::glDeleteProgramsARB != nullptr;
}

bool ReadFile(const std::string& name, std::vector<char>* buffer, size_t* length) {
    FILE* f = std::fopen(name.c_str(), "rb");
    if (f == nullptr) return false;
    *length = 0;
    for (;;) {
        // A file of 40000 bytes fills the first 32768, the buffer grows to 65536, the next read
        // brings 7232 and the one after that 0, which ends the loop. The buffer is reused between
        // files and keeps old bytes past the end, so callers must go by length, not by the
        // buffer's size.
        if (*length == buffer->size()) buffer->resize(buffer->size() * 2);
        const size_t n = std::fread(buffer->data() + *length, 1, buffer->size() - *length, f);
        if (n == 0) break;
        *length += n;
    }
    std::fclose(f);
    return true;
}

void DeleteProgram(uint32_t* id) {
    // Skipping 0 and clearing the id afterwards lets callers delete both halves of a pair without
    // knowing which of them was created.
    if (*id != 0) qvgl::glDeleteProgramsARB(1, id);
    *id = 0;
}

// Loads one program of the variant from its cache file, compiling the file
// first when it is missing and compiling is allowed.
Load LoadProgram(int32_t fragment, const QvShaderOptions& options, const QvShaderKey& key,
                 int32_t force, std::vector<char>* buffer, uint32_t* id) {
    const HyStdShaderState& s = HyStdShaderStateGet();
    const char* ext = fragment ? s.fragmentExt : s.vertexExt;
    // The name holds three strings, 32 hex digits, a slash and an underscore. With strings of at
    // most 259 characters that is 811 characters, inside the 1104 bytes here.
    char name[4 * (kHyShaderPathChars + 1) + 64];
    HyStdShader_CacheName(name, sizeof name, key.words, s.cacheDir, s.baseName, ext);
    size_t length = 0;
    // With force set, an existing cache file is not even opened. If compiling is off as well, the
    // answer is therefore kAsGlsl although the file may be there.
    bool read = !force && ReadFile(name, buffer, &length);
    if (!read) {
        if (!s.compileEnabled) return Load::kAsGlsl;
        const std::string source = std::string(s.sourceDir) + "/" + s.baseName + ext;
        const int result = PlatformRunCommand(
            qvShaderCommandArgs(fragment, &options, name, source.c_str(), s.sourceDir, kCompiler));
        // Not found, or not run off the board: the compiler is absent.
        if (result == PLATFORM_COMMAND_FAILED || result == PLATFORM_COMMAND_NOT_RUN) {
            // Tested before the general nonzero check, because an absent compiler must lead to the
            // GLSL build and not count as a failed compile.
            return Load::kAsGlsl;
        }
        if (result != 0) {
            PlErrorPrintf("HyStdShader: %s failed (%d)", kCompiler, result);
            return Load::kFailed;
        }
        // The compiler writes to the cache name, so the result is read back from there; an exit
        // code of 0 alone does not prove that the file exists.
        if (!ReadFile(name, buffer, &length)) {
            PlErrorPrintf("HyStdShader: %s still missing", name);
            return Load::kFailed;
        }
    }
    const GLenum target = fragment ? GL_FRAGMENT_PROGRAM_ARB : GL_VERTEX_PROGRAM_ARB;
    qvgl::glGenProgramsARB(1, id);
    // glProgramStringARB loads into whatever program is bound to the target, so the new id has to
    // be bound first.
    qvgl::glBindProgramARB(target, *id);
    qvgl::glProgramStringARB(target, GL_PROGRAM_FORMAT_ASCII_ARB, GLsizei(length), buffer->data());
    GLint position = -1;
    // GL reports -1 here when the last program string loaded without error, and otherwise the
    // offset of the error in the text.
    glGetIntegerv(GL_PROGRAM_ERROR_POSITION_ARB, &position);
    if (position != -1) {
        const GLubyte* text = glGetString(GL_PROGRAM_ERROR_STRING_ARB);
        PlErrorPrintf("HyStdShader: %s: %s", name, text != nullptr ? reinterpret_cast<const char*>(text) : "");
        DeleteProgram(id);
        return Load::kFailed;
    }
    return Load::kLoaded;
}

// Registers a loaded pair and runs it once, so that the driver finishes it.
int32_t RegisterPair(const QvShaderOptions& options, uint32_t vertex, uint32_t fragment) {
    const QvShaderPrograms programs{QV_VARIANT_ARB, 0, vertex, fragment};
    // On failure the ids still belong to the caller, which deletes them; after success nothing
    // here deletes them.
    if (qvShaderAddProgram(&programs, &options) < 0) return -1;
    // A GLSL program object in use overrides ARB programs, so it is unbound before the pair is
    // tried.
    if (qvgl::glUseProgramObjectARB != nullptr) qvgl::glUseProgramObjectARB(0);
    glEnable(GL_VERTEX_PROGRAM_ARB);
    glEnable(GL_FRAGMENT_PROGRAM_ARB);
    // A polygon without vertices draws nothing, yet the enabled programs go through a begin and
    // end.
    glBegin(GL_POLYGON);
    glEnd();
    glDisable(GL_VERTEX_PROGRAM_ARB);
    glDisable(GL_FRAGMENT_PROGRAM_ARB);
    return 0;
}

// One pending variant from its cache files: 0 when built (either way), -1
// on a failure that leaves it pending.
int32_t LoadVariant(const QvShaderOptions& options, int32_t force, std::vector<char>* buffer) {
    if (!ArbProgramsPresent()) {
        BuildOneAsGlsl();
        return 0;
    }
    const QvShaderKey key = qvShaderMakeKey(&options);
    uint32_t vertex = 0, fragment = 0;
    const Load v = LoadProgram(0, options, key, force, buffer, &vertex);
    // No cleanup is needed, since LoadProgram has already deleted a program that GL refused and
    // the fragment half has not been started.
    if (v == Load::kFailed) return -1;
    if (v == Load::kAsGlsl) {
        BuildOneAsGlsl();
        return 0;
    }
    const Load f = LoadProgram(1, options, key, force, buffer, &fragment);
    if (f != Load::kLoaded) {
        // A missing or refused fragment program: the pair is not registered,
        // the variant is built as GLSL.
        DeleteProgram(&vertex);
        DeleteProgram(&fragment);
        BuildOneAsGlsl();
        return 0;
    }
    if (RegisterPair(options, vertex, fragment) < 0) {
        DeleteProgram(&vertex);
        DeleteProgram(&fragment);
        return -1;
    }
    return 0;
}

}  // namespace

int32_t HyStdShader_CacheName(char* buffer, size_t bufferBytes, const uint32_t keyWords[4],
                              const char* directory, const char* baseName, const char* extension) {
    // Key words {1, 2, 3, 4} with directory "cache", base name "std" and extension ".vp" give
    // "cache/std_00000004000000030000000200000001.vp".
    const int n = std::snprintf(buffer, bufferBytes, "%s/%s_%08x%08x%08x%08x%s", directory, baseName,
                                keyWords[3], keyWords[2], keyWords[1], keyWords[0], extension);
    // snprintf answers the length the full name would need. A name of 50 characters in a 40-byte
    // buffer is cut, so 39 is returned, the characters really stored.
    return n < 0 ? 0 : (size_t(n) < bufferBytes ? n : int32_t(bufferBytes > 0 ? bufferBytes - 1 : 0));
}

int32_t HyStdShader_LoadCached(int32_t force, int32_t all) {
    const HyStdShaderState& s = HyStdShaderStateGet();
    std::vector<char> buffer(kReadBufferBytes);
    // Only the compiler writes cache files, so the directory is made only when compiling is on.
    // When it already exists mkdir just fails, and the result is ignored.
    if (s.compileEnabled) mkdir(s.cacheDir, 0755);
    QvShaderOptions options;
    while (qvShaderNextVariant(&options) > 0) {
        // A failed variant stays pending, so the loop ends here instead of asking for it again.
        if (LoadVariant(options, force, &buffer) < 0) return -1;
        if (!all) break;
    }
    return 0;
}

int32_t HyStdShader_LoadNext() {
    // The answer is 0 when nothing is pending, 1 after a step and -1 when a cached load fails, so
    // a caller can build one variant per call until it gets 0.
    if (qvShaderPendingCount() <= 0) return 0;
    if (HyStdShaderStateGet().precompiled) {
        return HyStdShader_LoadCached(0, 0) < 0 ? -1 : 1;
    }
    BuildOneAsGlsl();
    return 1;
}

int32_t HyCompileShaderProgram() {
    const HyStdShaderState& s = HyStdShaderStateGet();
    if (s.precompiled) return HyStdShader_LoadCached(0, 1);
    const int32_t result = qvShaderBuildPending(s.workBuffer, s.vertex, size_t(s.vertexLength),
                                                s.fragment, size_t(s.fragmentLength));
    // The negative results tell which stage failed, and that decides which GL object's log is
    // fetched below.
    if (result >= 0) return result;
    uint32_t object = 0;
    if (result == -1) {
        PlWarningPrintf("Compile error in vertex shader.\n");
        object = qvShaderFailedVertex();
    } else if (result == -2) {
        PlWarningPrintf("Compile error in fragment shader.\n");
        object = qvShaderFailedFragment();
    } else if (result == -3) {
        PlWarningPrintf("Link error in shader program.\n");
        object = qvShaderFailedProgram();
    }
    // Stays 0 when there is no failed object or a log entry point is absent, which skips the log.
    GLint length = 0;
    if (object != 0 && qvgl::glGetObjectParameterivARB != nullptr && qvgl::glGetInfoLogARB != nullptr) {
        qvgl::glGetObjectParameterivARB(object, GL_OBJECT_INFO_LOG_LENGTH_ARB, &length);
    }
    if (length > 0) {
        // The length GL reports includes the terminating zero, so the block needs no extra byte.
        char* log = static_cast<char*>(PlHeapAlloc(uint32_t(length), 0));
        if (log != nullptr) {
            qvgl::glGetInfoLogARB(object, length, nullptr, log);
            PlWarningPrintf("%s\n", log);
            PlHeapFree(log, 0);
        }
    }
    qvShaderCacheRestart();
    return result;
}

int32_t HyStdShader_RegisterModel(const QvObject* model) {
    if (model == nullptr) return 1;
    const HyStdShaderState& s = HyStdShaderStateGet();
    // Compared after the loop: a model whose variants were all registered before adds nothing and
    // starts no build.
    const int32_t before = qvShaderRegisteredCount();
    const bool keepProgrammable = (model->flags & kModelHasProgrammable) != 0;
    // Only a pair with both words -1 ends the list; a -1 in just one word is registered like other
    // values.
    for (const int32_t* p = s.shaderSet; p != nullptr && !(p[0] == -1 && p[1] == -1); p += 2) {
        // Without the model flag, option 3 becomes 1, so pairs that differ only in this bit ask
        // for the same variant.
        const int32_t option = keepProgrammable ? p[1] : (p[1] & ~kProgrammableOption);
        qvShaderRegisterModel(model, uint32_t(p[0]), uint32_t(option));
    }
    // With a deferred word set, new variants stay pending for later calls such as
    // HyStdShader_LoadNext; otherwise they are built before this returns.
    if (s.deferred == nullptr && qvShaderRegisteredCount() != before) HyCompileShaderProgram();
    return 1;
}

int32_t HyStdShader_Shutdown() {
    HyStdShaderState& s = HyStdShaderStateGet();
    qvShaderReleaseAll();
    qvShaderCacheRestart();
    // The library is unbound from the cache memory before the block is freed, so it keeps no
    // pointer to it. Clearing the pointer afterwards lets a second shut-down skip the free.
    qvShaderCacheBind(qvShaderProfileCurrent(), nullptr, 0);
    if (s.variantCache != nullptr) PlHeapFree(s.variantCache, 0);
    s.variantCache = nullptr;
    return 0;
}
