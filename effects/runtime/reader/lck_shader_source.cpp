// The standard shader's sources from the shader directory.
#include "effects/runtime/reader/lck_shader_source.h"

#include <GL/gl.h>
#include <GL/glext.h>

#include <cstdio>
#include <cstdlib>

#include "effects/base/util/lck_output.h"
#include "effects/runtime/reader/lck_file_read.h"
#include "graphics/lib/gl/qv_gl_entry.h"
#include "graphics/lib/shader/qv_shader_build.h"

namespace {

// Loads the two standard shader sources from a settable directory and has the graphics library
// build them. The directory is shared by the whole process and is read on each load, so it must be
// set before loading. Both files are read and closed before the build starts, and a failed build
// is reported through the GL object the library names.
char g_shaderDir[LCK_DIR_MAX + 1] = "";

// A path that is too long gives null, just like a file that cannot be opened.
FILE* OpenShaderSource(const char* name) {
    char path[LCK_PATH_MAX + 1];
    if (!LckJoinPath(path, g_shaderDir, name)) return nullptr;
    return std::fopen(path, "rb");
}

// The GL object a build failure names: its log out, then deleted.
void ReportFailedObject(int32_t code) {
    // -1 picks the vertex object, -2 the fragment object, and other codes the program.
    const uint32_t object = code == -1   ? qvShaderFailedVertex()
                            : code == -2 ? qvShaderFailedFragment()
                                         : qvShaderFailedProgram();
    LckWarn("[Lck][Err]std shader build failed (%d).\n", int(code));
    if (object == 0 || qvgl::glGetObjectParameterivARB == nullptr ||
        qvgl::glGetInfoLogARB == nullptr) {
        return;
    }
    GLint length = 0;
    qvgl::glGetObjectParameterivARB(object, GL_OBJECT_INFO_LOG_LENGTH_ARB, &length);
    if (length > 0) {
        char* log = static_cast<char*>(std::malloc(size_t(length)));
        if (log != nullptr) {
            qvgl::glGetInfoLogARB(object, length, nullptr, log);
            // The precision bounds the print to the length GL reported, so it does not depend on a
            // terminator.
            std::fprintf(stderr, "%.*s\n", int(length), log);
            std::free(log);
        }
    }
    if (qvgl::glDeleteObjectARB != nullptr) qvgl::glDeleteObjectARB(object);
}

}  // namespace

int LckSetShaderDir(const char* path) { return LckCopyDir(g_shaderDir, path); }

const char* LckGetShaderDir() { return g_shaderDir; }

int32_t LckLoadStdShaderSource() {
    FILE* vertexFile = OpenShaderSource("qvstdshader.vert");
    FILE* fragmentFile = OpenShaderSource("qvstdshader.frag");
    uint32_t vertexSize = 0, fragmentSize = 0;
    char* vertex = nullptr;
    char* fragment = nullptr;
    // With one source missing the other is not read, but its file is still closed below.
    if (vertexFile != nullptr && fragmentFile != nullptr) {
        vertex = static_cast<char*>(LckReadOpenFile(vertexFile, &vertexSize));
        fragment = static_cast<char*>(LckReadOpenFile(fragmentFile, &fragmentSize));
    }
    if (vertexFile != nullptr) std::fclose(vertexFile);
    if (fragmentFile != nullptr) std::fclose(fragmentFile);
    char* work = nullptr;
    if (vertex != nullptr && fragment != nullptr) {
        // The work buffer is sized from both sources, so it can only be allocated once both have
        // been read.
        work = static_cast<char*>(std::malloc(qvShaderSourceBufferSize(vertexSize, fragmentSize)));
    }
    int32_t answer = -1;
    if (work != nullptr) {
        const int32_t built = qvShaderBuildPending(work, vertex, vertexSize, fragment, fragmentSize);
        if (built >= 0) {
            answer = 1;
        } else {
            ReportFailedObject(built);
        }
    }
    // Success and failure both come through here. free accepts null, so blocks that were never
    // obtained need no test.
    std::free(work);
    std::free(vertex);
    std::free(fragment);
    return answer;
}
