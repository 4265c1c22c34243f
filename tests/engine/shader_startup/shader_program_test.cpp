/*
 * Builds GLSL programs from files and from texts and checks the handle, the messages and the
 * objects left behind. The fixture supplies the window and a fresh shader directory; a test writes
 * its files there first and then loads them by their common name. A good program is proved by the
 * pixel it draws, a failed one by the answer 0 and by handles that no longer live.
 */
#include "engine/shader_startup/shader_program.h"

#include <gtest/gtest.h>

#include <string>

#include "tests/engine/shader_startup/program_probe.h"
#include "tests/engine/shader_startup/shader_files_fixture.h"
#include "tests/support/debug_capture.h"

namespace {

constexpr char kVertex[] = "void main() { gl_Position = gl_Vertex; }\n";
constexpr char kGreenShader[] = "void main() { gl_FragColor = vec4(0.0, 1.0, 0.0, 1.0); }\n";
// Compiles, but no stage has a main: the link fails.
constexpr char kNoMain[] = "void helper() { gl_FragColor = vec4(1.0); }\n";
// Fails at the compile step, in whichever stage it is used, while the text without a main gets as
// far as the link.
constexpr char kBroken[] = "void main() { this is not glsl }\n";

using ShaderProgram = ShaderFilesTest;

TEST_F(ShaderProgram, LoadsAWorkingProgramFromTheNamedFiles) {
    Write("green.vert", kVertex);
    Write("green.frag", kGreenShader);
    // Set up before the load, so that the size message falls inside the capture.
    DebugCapture capture(3);
    const uint32_t program = Shader_LoadProgram("green");
    ASSERT_NE(program, 0u);
    // sizeof counts the closing zero of the text, which isn't written to the file, hence the - 1.
    EXPECT_TRUE(capture.Contains("SHADER_SIZE green.vert " + std::to_string(sizeof kVertex - 1) +
                                 " green.frag " + std::to_string(sizeof kGreenShader - 1)));

    EXPECT_EQ(ProgramCentrePixel(program), 0x00FF00FFu);
    qvgl::glDeleteObjectARB(program);
}

// Every failure answers 0 and leaves no program object behind.
TEST_F(ShaderProgram, FailedBuildsAnswerZeroAndDeleteTheProgram) {
    struct Case {
        const char* name;
        const char* vertex;    // null: file missing
        const char* fragment;
        // Null where no message is checked, as for the failed link.
        const char* message;
    } const cases[] = {
        {"badvert", kBroken, kGreenShader, "--Error VERT COMPILE ---"},
        {"badfrag", kVertex, kBroken, "--Error FLAG COMPILE ---"},
        {"nolink", kNoMain, kNoMain, nullptr},
        {"missing", nullptr, nullptr, "--Error VERT COMPILE ---"},
        {"halfmissing", kVertex, nullptr, "--Error FLAG COMPILE ---"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.vertex != nullptr) Write(std::string(c.name) + ".vert", c.vertex);
        if (c.fragment != nullptr) Write(std::string(c.name) + ".frag", c.fragment);
        // Mesa hands out object names in increasing order: the build's
        // program and shaders take the three names after a fresh probe.
        const uint32_t probe = qvgl::glCreateProgramObjectARB();
        qvgl::glDeleteObjectARB(probe);
        DebugCapture capture(3);
        EXPECT_EQ(Shader_LoadProgram(c.name), 0u);
        if (c.message != nullptr) {
            EXPECT_TRUE(capture.Contains(c.message));
        }
        // The program and its two shaders: with a probe of 5 these are handles 6, 7 and 8.
        for (uint32_t handle = probe + 1; handle <= probe + 3; ++handle) {
            EXPECT_FALSE(IsLiveObject(handle)) << handle;
        }
    }
}

// Here the caller makes the program object and still owns it after a failed link, so the test
// deletes both.
TEST_F(ShaderProgram, CompileProgramReportsTheLinkResult) {
    const uint32_t program = qvgl::glCreateProgramObjectARB();
    EXPECT_EQ(Shader_CompileProgram(program, kVertex, kGreenShader), 1);
    const uint32_t second = qvgl::glCreateProgramObjectARB();
    EXPECT_EQ(Shader_CompileProgram(second, kNoMain, kNoMain), 0);
    qvgl::glDeleteObjectARB(program);
    qvgl::glDeleteObjectARB(second);
}

}  // namespace
