/*
 * Builds GL programs from pairs of shader files and deletes them. The names are checked first,
 * then both files are opened and read into memory, then compiled and linked. Each stage runs only
 * if the one before it succeeded, while files and buffers are released on one common path. A
 * result of 0 stands for failure throughout, and the reason is logged.
 */
#include <GL/gl.h>
#include <GL/glext.h>
#include <sys/stat.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <initializer_list>

#include "effects/runtime/reader/lck_file_read.h"
#include "effects/runtime/reader/lck_shader_source.h"
#include "engine/buffer/buffer.h"
#include "engine/shader_startup/shader_program.h"
#include "framework/core/debug.h"
#include "graphics/lib/gl/qv_gl_entry.h"

namespace {

// Bytes of a vertex shader's information log that are logged.
constexpr GLsizei kInfoLogBytes = 4096;

// Files stay inside the shader directory.
bool IsPlainName(const char* name) {
    // "blur.vs" passes; "sub/blur.vs" and "../blur.vs" do not. The slash test also covers absolute
    // paths, and ".." is refused anywhere in the name, even in "a..b".
    return name[0] != '\0' && std::strchr(name, '/') == nullptr && std::strstr(name, "..") == nullptr;
}

// A regular file of the shader directory, or null.
FILE* OpenShaderFile(const char* name) {
    char path[LCK_PATH_MAX + 1];
    if (!LckJoinPath(path, LckGetShaderDir(), name)) return nullptr;
    FILE* file = std::fopen(path, "rb");
    struct stat info;
    // Opening a directory for reading can succeed, so the type is checked too. Using fstat on the
    // open stream examines the very file that will be read.
    if (file != nullptr && (fstat(fileno(file), &info) != 0 || !S_ISREG(info.st_mode))) {
        std::fclose(file);
        file = nullptr;
    }
    return file;
}

void LogInfo(uint32_t object) {
    // The entry point is a function pointer that may be null, in which case the log is skipped and
    // the caller's own messages remain.
    if (qvgl::glGetInfoLogARB == nullptr) return;
    char log[kInfoLogBytes] = "";
    qvgl::glGetInfoLogARB(object, kInfoLogBytes, nullptr, log);
    // The buffer starts empty and its last byte is forced to zero, so what is printed is
    // terminated whatever the driver wrote.
    log[kInfoLogBytes - 1] = '\0';
    // Passing the log as an argument keeps any percent signs in it from being read as format
    // codes.
    PlWarningPrintf("%s", log);
}

// Compiles both sources and links them: the program, or 0 with every object
// deleted.
uint32_t BuildProgram(const char* vertex, uint32_t vertexSize, const char* fragment,
                      uint32_t fragmentSize) {
    const GLhandleARB program = qvgl::glCreateProgramObjectARB();
    // Both flags start as failure, so a compile counts as good only if its flag is set.
    int32_t vertexOk = 0, fragmentOk = 0;
    const uint32_t vs =
        Shader_CompileObject(GL_VERTEX_SHADER_ARB, vertex, int32_t(vertexSize), &vertexOk);
    const uint32_t fs =
        Shader_CompileObject(GL_FRAGMENT_SHADER_ARB, fragment, int32_t(fragmentSize), &fragmentOk);
    if (!vertexOk) LogInfo(vs);
    // Both shaders are compiled before either result is tested, so one run reports faults in both.
    // Only a failed vertex shader has its information log printed.
    if (!vertexOk || !fragmentOk) {
        if (!fragmentOk) PlWarningPrintf("Buffer::FShader Compile Faild.");
        PlWarningPrintf("Buffer::Shader Compile Faild.");
        qvgl::glDeleteObjectARB(vs);
        qvgl::glDeleteObjectARB(fs);
        qvgl::glDeleteObjectARB(program);
        return 0;
    }
    if (Shader_LinkObjects(program, vs, fs) != 1) {
        PlWarningPrintf("Buffer::Shader Linker Faild.");
        qvgl::glDeleteObjectARB(program);
        return 0;
    }
    PlWarningPrintf("Buffer::Create Shader ");
    return uint32_t(program);
}

}  // namespace

uint32_t Buffer::CreateShader(const char* vertexName, const char* fragmentName) {
    if (vertexName == nullptr || fragmentName == nullptr) return 0;
    // Both names are checked before any file is opened, so a refusal here has nothing to clean up.
    for (const char* name : {vertexName, fragmentName}) {
        if (!IsPlainName(name)) {
            PlWarningPrintf("Buffer::Shader Name Refused:%s.", name);
            return 0;
        }
    }
    // Both files are opened before either is tested; if both are missing, only the fragment file
    // is reported.
    FILE* fragmentFile = OpenShaderFile(fragmentName);
    FILE* vertexFile = OpenShaderFile(vertexName);
    uint32_t vertexSize = 0, fragmentSize = 0;
    char* vertex = nullptr;
    char* fragment = nullptr;
    if (fragmentFile == nullptr) {
        PlWarningPrintf("Buffer::ShaderFile No Exist:%s.", fragmentName);
    } else if (vertexFile == nullptr) {
        PlWarningPrintf("Buffer::ShaderFile No Exist:%s.", vertexName);
    } else {
        vertex = static_cast<char*>(LckReadOpenFile(vertexFile, &vertexSize));
        fragment = static_cast<char*>(LckReadOpenFile(fragmentFile, &fragmentSize));
        if (vertex == nullptr || fragment == nullptr) {
            PlWarningPrintf("Buffer::ShaderFile Read Error:%s, %s.", vertexName, fragmentName);
        }
    }
    // Either file may have opened without the other, so each is closed on its own test.
    if (fragmentFile != nullptr) std::fclose(fragmentFile);
    if (vertexFile != nullptr) std::fclose(vertexFile);
    uint32_t program = 0;
    if (vertex != nullptr && fragment != nullptr) {
        // BuildProgram calls the GL entry points without testing them for null, so this check has
        // to come first.
        if (Shader_ProgramObjectsPresent()) {
            program = BuildProgram(vertex, vertexSize, fragment, fragmentSize);
        } else {
            PlWarningPrintf("Buffer::Shader Objects Missing.");
        }
    }
    // The buffers belong to this function. Freeing null does nothing, so this also serves when one
    // or both reads failed or never ran.
    std::free(vertex);
    std::free(fragment);
    return program;
}

// Accepts the 0 that CreateShader returns on failure and does nothing with it.
void Buffer::DeleteProgram(uint32_t program) {
    if (program != 0 && qvgl::glDeleteObjectARB != nullptr) qvgl::glDeleteObjectARB(program);
}
