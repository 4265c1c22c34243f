/*
 * Builds a GLSL program object from a pair of source files through the ARB shader-object calls.
 * Shader_LoadProgram reads both texts, creates the program and passes them to
 * Shader_CompileProgram, which compiles each text and leaves the attaching and linking to
 * Shader_LinkObjects. The program stays with whoever created it, while the shader objects are
 * given up along the way, whether the build succeeds or not.
 */
#include "engine/shader_startup/shader_program.h"

#include <GL/gl.h>
#include <GL/glext.h>

#include <cstdio>
#include <cstring>

#include "engine/shader_startup/shader_file.h"
#include "framework/core/debug.h"
#include "graphics/lib/gl/qv_gl_entry.h"

namespace {

constexpr size_t kNameBytes = 4096;

}  // namespace

bool Shader_ProgramObjectsPresent() {
    return qvgl::glCreateProgramObjectARB != nullptr && qvgl::glCreateShaderObjectARB != nullptr &&
           qvgl::glShaderSourceARB != nullptr && qvgl::glCompileShaderARB != nullptr &&
           qvgl::glGetObjectParameterivARB != nullptr && qvgl::glAttachObjectARB != nullptr &&
           qvgl::glLinkProgramARB != nullptr && qvgl::glDeleteObjectARB != nullptr;
}

uint32_t Shader_CompileObject(uint32_t type, const char* text, int32_t length, int32_t* compiled) {
    const GLhandleARB shader = qvgl::glCreateShaderObjectARB(type);
    const GLcharARB* strings[] = {text};
    // The explicit length means that GL does not look for a terminating zero.
    const GLint lengths[] = {length};
    qvgl::glShaderSourceARB(shader, 1, strings, lengths);
    qvgl::glCompileShaderARB(shader);
    // Starts at 0, so a query that writes nothing counts as a failed compile.
    GLint status = 0;
    qvgl::glGetObjectParameterivARB(shader, GL_OBJECT_COMPILE_STATUS_ARB, &status);
    *compiled = status != 0 ? 1 : 0;
    return uint32_t(shader);
}

int32_t Shader_LinkObjects(uint32_t program, uint32_t vertex, uint32_t fragment) {
    qvgl::glAttachObjectARB(program, vertex);
    qvgl::glAttachObjectARB(program, fragment);
    // GL only marks an attached shader for deletion and keeps it until the program lets it go, so
    // deleting before the link is valid.
    qvgl::glDeleteObjectARB(vertex);
    qvgl::glDeleteObjectARB(fragment);
    qvgl::glLinkProgramARB(program);
    GLint linked = 0;
    qvgl::glGetObjectParameterivARB(program, GL_OBJECT_LINK_STATUS_ARB, &linked);
    return linked ? 1 : 0;
}

int32_t Shader_CompileProgram(uint32_t program, const char* vertex, const char* fragment) {
    if (!Shader_ProgramObjectsPresent() || program == 0 || vertex == nullptr || fragment == nullptr) {
        return 0;
    }
    int32_t vertexOk = 0, fragmentOk = 0;
    const uint32_t vs =
        Shader_CompileObject(GL_VERTEX_SHADER_ARB, vertex, int32_t(std::strlen(vertex)), &vertexOk);
    // Compiled even when the vertex shader failed, so one run reports the errors of both.
    const uint32_t fs = Shader_CompileObject(GL_FRAGMENT_SHADER_ARB, fragment,
                                             int32_t(std::strlen(fragment)), &fragmentOk);
    if (!vertexOk) PlDebugPrintf("--Error VERT COMPILE ---");
    if (!fragmentOk) PlDebugPrintf("--Error FLAG COMPILE ---");
    if (!vertexOk || !fragmentOk) {
        // Neither shader is attached yet, so both are deleted here, including one that did
        // compile.
        qvgl::glDeleteObjectARB(vs);
        qvgl::glDeleteObjectARB(fs);
        return 0;
    }
    return Shader_LinkObjects(program, vs, fs);
}

uint32_t Shader_LoadProgram(const char* name) {
    if (name == nullptr || !Shader_ProgramObjectsPresent()) return 0;
    char vertexName[kNameBytes], fragmentName[kNameBytes];
    // A name too long for the buffer is cut, losing the extension, but stays zero-terminated.
    std::snprintf(vertexName, sizeof vertexName, "%s.vert", name);
    std::snprintf(fragmentName, sizeof fragmentName, "%s.frag", name);
    ShaderFileText vertex = ShaderFile_Read(vertexName);
    ShaderFileText fragment = ShaderFile_Read(fragmentName);
    PlDebugPrintf("SHADER_SIZE %s %d %s %d\n", vertexName, vertex.size, fragmentName, fragment.size);

    uint32_t program = uint32_t(qvgl::glCreateProgramObjectARB());
    // Null text means that memory ran out. A missing file gives empty text instead and still goes
    // to the compiler, so the compile or link result decides.
    const bool built = vertex.text != nullptr && fragment.text != nullptr &&
                       Shader_CompileProgram(program, vertex.text, fragment.text) == 1;
    ShaderFile_Free(&vertex);
    ShaderFile_Free(&fragment);
    if (!built) {
        // A program that did not build would draw nothing: answer 0.
        qvgl::glDeleteObjectARB(program);
        program = 0;
    }
    return program;
}
