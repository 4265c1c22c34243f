/*
 * Checks what library start-up finds out about the GL implementation, the line table for a sphere
 * it builds, and how it sets the current view. Some tests call qvLibraryInit in this process under
 * a GLX window. Others need a process that has not yet created a context, so RunChild starts this
 * same executable with QV_PROBE_CHILD set; RunProbeChild then prints capability lines to a pipe,
 * and ParseCaps turns them back into numbers. The format in CapsLine and the one in ParseCaps must
 * change together.
 */
#include "graphics/lib/gl/qv_library.h"

#include <GL/gl.h>
#include <GL/glext.h>
#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "graphics/lib/gl/qv_gl_entry.h"
#include "graphics/lib/math/qv_matrix_rotate.h"
#include "graphics/lib/view/qv_view.h"
#include "tests/graphics/lib/gl/glx_test_window.h"

extern char** environ;

namespace {

// Child mode: with QV_PROBE_CHILD set, this executable starts the library in
// a fresh process (so that Mesa reads MESA_EXTENSION_OVERRIDE before its
// first context), prints what the probe found and exits before any test
// runs. "noctx" first calls the start-up without a context.
std::string CapsLine(const char* label) {
    const QvLibraryCaps& c = *qvLibraryGetCaps();
    char line[160];
    // The buffer bounds the line, and snprintf cuts off anything longer. ParseCaps expects these
    // six fields in this order.
    std::snprintf(line, sizeof line, "%s units=%d lme=%d shin=%g half=%d vp3=%d fp2=%d\n", label,
                  c.textureUnits, c.lightMaxExponent, double(c.maxShininess), c.halfFloat,
                  c.vertexProgram3, c.fragmentProgram2);
    return line;
}

// Any value of QV_PROBE_CHILD selects child mode, and "noctx" adds a start-up before the window
// exists. Without the variable it answers 0 and the tests run as usual.
int RunProbeChild() {
    const char* mode = std::getenv("QV_PROBE_CHILD");
    if (mode == nullptr) return 0;
    if (std::strcmp(mode, "noctx") == 0) {
        qvLibraryInit(64, 48);
        std::fputs(CapsLine("before").c_str(), stdout);
    }
    // The inner block destroys the window, and with it the context, before the process exits.
    int status = 0;
    {
        GlxTestWindow window(16, 16);
        if (window.Ok()) {
            qvLibraryInit(64, 48);
            std::fputs(CapsLine("probed").c_str(), stdout);
        } else {
            // The line carries neither label, so ParseCaps fails on it and the parent's assertion
            // shows the reason.
            std::printf("error %s%s\n", window.Skip().c_str(), window.Error().c_str());
            status = 2;
        }
    }
    // _exit does not flush stdio, so without this the text buffered for the pipe would be lost.
    std::fflush(stdout);
    _exit(status);
}

// Initialising this global runs the child branch before main, and so before GoogleTest starts. The
// value itself is not used.
[[maybe_unused]] const int g_probeChild = RunProbeChild();

// Runs this executable in child mode with extra environment entries;
// answers its standard output.
std::string RunChild(const std::vector<std::string>& extraEnv) {
    std::vector<std::string> envText;
    for (char** e = environ; *e != nullptr; ++e) {
        // Drops an inherited override, which would otherwise affect the plain run or stand ahead
        // of the value a test passes. 24 is the length of the prefix including its equals sign.
        if (std::strncmp(*e, "MESA_EXTENSION_OVERRIDE=", 24) != 0) envText.push_back(*e);
    }
    for (const auto& e : extraEnv) envText.push_back(e);
    // The pointers are taken only once envText is complete, because growing the vector can move
    // the strings and their characters. posix_spawn needs the closing null pointer.
    std::vector<char*> envp;
    for (auto& e : envText) envp.push_back(e.data());
    envp.push_back(nullptr);

    int fds[2];
    if (pipe(fds) != 0) return "pipe failed";
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // The child's standard output becomes the write end of the pipe, and its copy of the read end
    // is closed.
    posix_spawn_file_actions_adddup2(&actions, fds[1], 1);
    posix_spawn_file_actions_addclose(&actions, fds[0]);
    std::string exe = "/proc/self/exe";
    // No arguments are passed on, so test filters given to the parent do not reach the child; only
    // the environment tells it what to do.
    char* argv[] = {exe.data(), nullptr};
    pid_t pid = 0;
    const int rc = posix_spawn(&pid, "/proc/self/exe", &actions, nullptr, argv, envp.data());
    posix_spawn_file_actions_destroy(&actions);
    // The parent must give up its write end before reading, or read would wait forever for an end
    // of file once the child has exited.
    close(fds[1]);
    std::string out;
    if (rc == 0) {
        char buffer[256];
        ssize_t n;
        while ((n = read(fds[0], buffer, sizeof buffer)) > 0) out.append(buffer, size_t(n));
        int status = 0;
        // Reaps the child. Its exit status is not looked at; the tests judge it by the text it
        // printed.
        waitpid(pid, &status, 0);
    } else {
        out = "spawn failed";
    }
    close(fds[0]);
    return out;
}

// Searches for the name between spaces, so GL_NV_half_float does not match inside
// GL_NV_half_floatX. This gives an answer worked out apart from qvExtensionInList, which the probe
// test can compare against.
bool ListHas(const char* name) {
    const char* list = reinterpret_cast<const char*>(glGetString(GL_EXTENSIONS));
    const std::string all = std::string(" ") + (list ? list : "") + " ";
    return all.find(std::string(" ") + name + " ") != std::string::npos;
}

// Tells whether Mesa's software renderer is drawing, for which the probe test expects fixed
// extension results.
bool IsLlvmpipe() {
    const char* renderer = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
    return renderer != nullptr && std::strstr(renderer, "llvmpipe") != nullptr;
}

TEST(QvExtensionInList, FindsWholeEntriesOnly) {
    const struct {
        const char* list;
        const char* name;
        int32_t expect;
    } cases[] = {
        {"GL_NV_half_floatX GL_NV_half_float", "GL_NV_half_float", 1},  // second match counts
        {"GL_NV_half_floatX GL_ARB_y", "GL_NV_half_float", 0},
        {"GL_ARB_x GL_NV_fragment_program2", "GL_NV_fragment_program2", 1},  // at the end
        {"GL_NV_fragment_program2 GL_ARB_x", "GL_NV_fragment_program2", 1},  // at the start
        {"GL_NV_vertex_program3 ", "GL_NV_vertex_program3", 1},
        {"GL_NV_vertex_program GL_NV_vertex_program2", "GL_NV_vertex_program3", 0},
        {"GL_NV_vertex_program3", "GL_NV_vertex_program", 0},
        {"XGL_NV_half_float", "GL_NV_half_float", 0},  // the tail of another entry
        {"", "GL_NV_half_float", 0},
        {nullptr, "GL_NV_half_float", 0},
        {"GL_NV_half_float", nullptr, 0},
        {"GL_NV_half_float", "", 0},
    };
    // Null lists, null names and empty names must answer 0, just like a name that is not in the
    // list.
    for (const auto& c : cases) {
        EXPECT_EQ(qvExtensionInList(c.list, c.name), c.expect)
            << (c.list ? c.list : "(null)") << " / " << (c.name ? c.name : "(null)");
    }
}

// Start-up writes to the current view, which outlives a single test, so the fixture saves the
// whole view before each test and puts it back afterwards.
class QvLibraryGl : public ::testing::Test {
protected:
    void SetUp() override { saved_ = *qvViewCurrent(); }
    void TearDown() override { *qvViewCurrent() = saved_; }
    QvView saved_;
};

TEST_F(QvLibraryGl, ProbeReadsTheImplementation) {
    GlxTestWindow window(32, 32);
    REQUIRE_GLX_WINDOW(window);
    qvLibraryInit(32, 32);
    const QvLibraryCaps& caps = *qvLibraryGetCaps();
    GLint units = 0;
    glGetIntegerv(GL_MAX_TEXTURE_IMAGE_UNITS, &units);
    EXPECT_GT(units, 0);
    EXPECT_EQ(caps.textureUnits, units);
    EXPECT_EQ(caps.lightMaxExponent, ListHas("GL_NV_light_max_exponent") ? 1 : 0);
    EXPECT_EQ(caps.halfFloat, ListHas("GL_NV_half_float") ? 1 : 0);
    EXPECT_EQ(caps.vertexProgram3, ListHas("GL_NV_vertex_program3") ? 1 : 0);
    EXPECT_EQ(caps.fragmentProgram2, ListHas("GL_NV_fragment_program2") ? 1 : 0);
    // The shininess limit can be queried only with the light extension; otherwise the library must
    // report 128, the limit of standard fixed-function lighting.
    if (caps.lightMaxExponent != 0) {
        GLfloat shininess = 0;
        glGetFloatv(GL_MAX_SHININESS_NV, &shininess);
        EXPECT_EQ(caps.maxShininess, shininess);
    } else {
        EXPECT_EQ(caps.maxShininess, 128.0f);
    }
    if (IsLlvmpipe()) {
        EXPECT_EQ(caps.lightMaxExponent, 1);
        EXPECT_EQ(caps.halfFloat, 1);
        EXPECT_EQ(caps.vertexProgram3, 0);
        EXPECT_EQ(caps.fragmentProgram2, 0);
    }
}

// Parses "<label> units=.. lme=.. shin=.. half=.. vp3=.. fp2=.." lines.
struct ChildCaps {
    // The -1 defaults are values that a successful probe does not report, so a field that was not
    // parsed stands out.
    int units = -1, lme = -1, half = -1, vp3 = -1, fp2 = -1;
    float shin = -1;
};

// Finds the label followed by a space and reads the fields after it. It answers true only when all
// six were converted; after a failure the struct may be partly filled.
bool ParseCaps(const std::string& out, const char* label, ChildCaps* caps) {
    const size_t at = out.find(std::string(label) + " ");
    if (at == std::string::npos) return false;
    return std::sscanf(out.c_str() + at + std::strlen(label),
                       " units=%d lme=%d shin=%f half=%d vp3=%d fp2=%d", &caps->units, &caps->lme,
                       &caps->shin, &caps->half, &caps->vp3, &caps->fp2) == 6;
}

TEST(QvLibraryProbe, HiddenExtensionsReadAbsentInAFreshProcess) {
    if (std::getenv("DISPLAY") == nullptr || *std::getenv("DISPLAY") == '\0') {
        GTEST_SKIP() << "DISPLAY is not set: needs an X server with GLX";
    }
    const std::string plain = RunChild({"QV_PROBE_CHILD=1"});
    ChildCaps base;
    // A child that could not start or open its window fails here, with its output as the message.
    ASSERT_TRUE(ParseCaps(plain, "probed", &base)) << plain;
    EXPECT_GT(base.units, 0);

    const std::string hidden =
        RunChild({"QV_PROBE_CHILD=1", "MESA_EXTENSION_OVERRIDE=-GL_NV_half_float"});
    ChildCaps noHalf;
    ASSERT_TRUE(ParseCaps(hidden, "probed", &noHalf)) << hidden;
    EXPECT_EQ(noHalf.half, 0);
    // Hiding one extension must leave the other findings as they were in the plain run.
    EXPECT_EQ(noHalf.lme, base.lme);
    EXPECT_EQ(noHalf.shin, base.shin);
    EXPECT_EQ(noHalf.units, base.units);
    // If the plain run lacked the extension too, the zero above says nothing about hiding it, so
    // the test reports a skip.
    if (base.half != 1) GTEST_SKIP() << "the driver lacks GL_NV_half_float anyway";

    const std::string noLight =
        RunChild({"QV_PROBE_CHILD=1", "MESA_EXTENSION_OVERRIDE=-GL_NV_light_max_exponent"});
    ChildCaps noLme;
    ASSERT_TRUE(ParseCaps(noLight, "probed", &noLme)) << noLight;
    EXPECT_EQ(noLme.lme, 0);
    // With the light extension hidden, the limit falls back to 128 whatever the plain run
    // reported.
    EXPECT_EQ(noLme.shin, 128.0f);
    EXPECT_EQ(noLme.half, base.half);
}

TEST(QvLibraryProbe, StartUpWithoutAContextProbesLater) {
    if (std::getenv("DISPLAY") == nullptr || *std::getenv("DISPLAY") == '\0') {
        GTEST_SKIP() << "DISPLAY is not set: needs an X server with GLX";
    }
    const std::string out = RunChild({"QV_PROBE_CHILD=noctx"});
    ChildCaps before, after;
    ASSERT_TRUE(ParseCaps(out, "before", &before)) << out;
    ASSERT_TRUE(ParseCaps(out, "probed", &after)) << out;
    // The first start-up had no context to ask, so units stay 0 and shininess holds its default.
    // The second call in the same process must still probe, which the unit count shows.
    EXPECT_EQ(before.units, 0);
    EXPECT_EQ(before.shin, 128.0f);
    EXPECT_GT(after.units, 0);
}

TEST_F(QvLibraryGl, SphereTableHoldsThreeClosedGreatCircles) {
    GlxTestWindow window(32, 32);
    REQUIRE_GLX_WINDOW(window);
    qvLibraryInit(32, 32);
    const float* t = qvLibrarySphereLines();
    auto point = [t](int i) { return &t[3 * i]; };
    constexpr float kTol = 2e-4f;  // the polynomial sine and cosine
    for (int i = 0; i < kQvSphereLinePoints; ++i) {
        const float* p = point(i);
        EXPECT_NEAR(std::sqrt(p[0] * p[0] + p[1] * p[1] + p[2] * p[2]), 1.0f, kTol) << i;
        // Each circle takes 40 points, so i / 40 is the circle and the entry is the coordinate
        // that stays zero: point 45 lies on circle 1, where x is zero.
        const int zeroAxis[3] = {2, 0, 1};  // circles in the XY, YZ and XZ planes
        EXPECT_NEAR(p[zeroAxis[i / 40]], 0.0f, kTol) << i;
    }
    for (int circle = 0; circle < 3; ++circle) {
        const int first = 40 * circle;
        // 40 points make 20 separate segments with 19 joints between them. Segment s ends at point
        // 2s + 1 and the next starts at 2s + 2; the two must be exactly equal.
        for (int s = 0; s < 19; ++s) {  // each segment starts where the last ended
            for (int k = 0; k < 3; ++k) {
                EXPECT_EQ(point(first + 2 * s + 1)[k], point(first + 2 * s + 2)[k]);
            }
        }
        for (int k = 0; k < 3; ++k) {  // closed
            // The last point lies a full turn after the first, so it is compared within the
            // tolerance rather than exactly.
            EXPECT_NEAR(point(first + 39)[k], point(first)[k], kTol) << circle;
        }
    }
    // Starting points: (1, 0, 0) twice (cos 90 degrees is ~0), then (-1, 0, 0);
    // the first step is 18 degrees.
    EXPECT_NEAR(point(0)[0], 1.0f, kTol);
    // Points 40 and 80 are the first points of the second and third circles.
    EXPECT_NEAR(point(40)[0], 0.0f, kTol);
    EXPECT_NEAR(point(40)[2], 1.0f, kTol);
    EXPECT_NEAR(point(80)[0], -1.0f, kTol);
    // 360 degrees over 20 segments is 18 degrees each, so the first segment ends at y = sin 18,
    // about 0.309.
    EXPECT_NEAR(point(1)[1], std::sin(18.0f * float(M_PI) / 180.0f), kTol);
}

TEST_F(QvLibraryGl, SecondStartUpChangesOnlyTheView) {
    GlxTestWindow window(32, 32);
    REQUIRE_GLX_WINDOW(window);
    qvLibraryInit(640, 480);
    QvMatrix p;
    // The projection, screen factor and depth range are all moved off their start-up values, so
    // the checks below can tell a reset field from one that was kept.
    qvMtxPerspective(&p, 0x3000, 4.0f / 3.0f, 1.0f, 500.0f);
    qvViewSetProjection(&p, 0);
    qvViewSetScreenFactorValue(0.5f);
    qvViewSetNearFar(2.0f, 300.0f);
    const QvLibraryCaps caps = *qvLibraryGetCaps();
    // Copied out, because the pointer refers to the library's own table, which the second start-up
    // could rewrite in place.
    const std::vector<float> table(qvLibrarySphereLines(),
                                   qvLibrarySphereLines() + 3 * kQvSphereLinePoints);
    const QvView before = *qvViewCurrent();

    qvLibraryInit(1280, 768);
    const QvView& v = *qvViewCurrent();
    EXPECT_EQ(v.screenWidth, 1280.0f);
    EXPECT_EQ(v.screenHeight, 768.0f);
    EXPECT_EQ(v.centerX, 640.0f);
    EXPECT_EQ(v.centerY, 384.0f);
    const float rect[4] = {0, 0, 1279, 767};
    // The rectangle's inclusive edges less the centre: 0 - 640 = -640 and 1279 - 640 = 639 across,
    // 0 - 384 = -384 and 767 - 384 = 383 down.
    const float offset[4] = {-640, -384, 639, 383};
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(v.rect[i], rect[i]);
        EXPECT_EQ(v.rectOffset[i], offset[i]);
    }
    // Near, far and screen factor return to their start-up values, replacing the 2, 300 and 0.5
    // set above.
    EXPECT_EQ(v.farPrim, 10000.0f);
    EXPECT_EQ(v.farTest, 10000.0f);
    EXPECT_EQ(v.nearPrim, 1.0f);
    EXPECT_EQ(v.nearTest, 1.0f);
    EXPECT_EQ(v.screenFactor, 1.0f);
    // The projection and the values kept with it must survive a second start-up.
    EXPECT_EQ(std::memcmp(&v.projection, &before.projection, sizeof v.projection), 0);
    EXPECT_EQ(v.projectionKind, before.projectionKind);
    EXPECT_EQ(v.right.a, before.right.a);
    EXPECT_EQ(v.top.b, before.top.b);

    const QvLibraryCaps& now = *qvLibraryGetCaps();
    EXPECT_EQ(now.textureUnits, caps.textureUnits);
    EXPECT_EQ(now.maxShininess, caps.maxShininess);
    EXPECT_EQ(now.halfFloat, caps.halfFloat);
    EXPECT_EQ(std::memcmp(table.data(), qvLibrarySphereLines(), table.size() * sizeof(float)), 0);
}

}  // namespace
