/*
 * Checks how the table of GL entry points is filled, filtered and reported on. Each test opens its
 * own window, but the qvgl pointers are globals shared by the whole process, so each test loads
 * them again before relying on them. Table() takes a snapshot of the pointers after a load or a
 * check, and the tests compare it with the count or the warnings the library gave.
 */
#include "graphics/lib/gl/qv_gl_entry.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "tests/graphics/lib/gl/glx_test_window.h"
#include "tests/support/temp_dir.h"

namespace {

struct Loaded {
    std::string name;
    void* address;
};

// Every entry of the table, in table order, with its current pointer.
std::vector<Loaded> Table() {
    std::vector<Loaded> table;
// The table macro applies this row to each entry, so names and pointers come from the same list
// the library uses and cannot drift apart from it.
#define QV_TEST_ROW(name, type, need) table.push_back({#name, reinterpret_cast<void*>(qvgl::name)});
    QV_GL_ENTRY_POINTS(QV_TEST_ROW)
#undef QV_TEST_ROW
    return table;
}

// Runs fn with standard error written to a file; answers what was written.
template <class Fn>
std::string CaptureStderr(Fn fn) {
    TempDir dir;
    const std::string path = dir.File("stderr.txt");
    // Text buffered earlier must leave before descriptor 2 is redirected, or it would end up in
    // the captured file.
    std::fflush(stderr);
    const int saved = dup(2);
    const int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    dup2(fd, 2);
    close(fd);
    fn();
    // Flushed while descriptor 2 still points at the file; after the switch back the text would go
    // to the real standard error.
    std::fflush(stderr);
    dup2(saved, 2);
    close(saved);
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

bool HasExtension(const char* name) {
    const char* all = reinterpret_cast<const char*>(glGetString(GL_EXTENSIONS));
    // Spaces around both the list and the name make the search match whole entries, the first and
    // last included. A null list counts as empty.
    std::string list = std::string(" ") + (all ? all : "") + " ";
    return list.find(std::string(" ") + name + " ") != std::string::npos;
}

TEST(QvGlEntryPoints, LoadUnderContextKeepsOfferedEntriesOnly) {
    GlxTestWindow window(32, 32);
    REQUIRE_GLX_WINDOW(window);
    void* last = qvGlLoadEntryPoints(0);
    // The load answers the address of the last entry it fetched, which is glXSwapIntervalSGI.
    EXPECT_EQ(last, reinterpret_cast<void*>(qvgl::glXSwapIntervalSGI));
    ASSERT_NE(qvgl::glActiveTexture, nullptr);
    EXPECT_NE(qvgl::glBindBuffer, nullptr);
    EXPECT_NE(qvgl::glBlendEquation, nullptr);
    if (HasExtension("GL_ARB_shader_objects")) {
        EXPECT_NE(qvgl::glUseProgramObjectARB, nullptr);
    }
    if (!HasExtension("GL_NV_register_combiners")) {
        EXPECT_EQ(qvgl::glCombinerParameteriNV, nullptr);
    }

    // The pointer is the driver's function.
    qvgl::glActiveTexture(GL_TEXTURE1);
    // Selecting unit 1 and reading it back shows that the loaded pointer acts on the current
    // context.
    GLint active = 0;
    glGetIntegerv(GL_ACTIVE_TEXTURE, &active);
    EXPECT_EQ(active, GL_TEXTURE1);
    qvgl::glActiveTexture(GL_TEXTURE0);

    EXPECT_EQ(qvGlGetProc("glActiveTexture"), reinterpret_cast<void*>(qvgl::glActiveTexture));
    EXPECT_EQ(qvGlGetProc("glQvMadeUpEntryPoint"), nullptr);
    EXPECT_EQ(qvGlGetProc(nullptr), nullptr);
}

TEST(QvGlEntryPoints, LoadBeforeContextIsCheckedOnceContextIsCurrent) {
    GlxTestWindow window(32, 32);
    REQUIRE_GLX_WINDOW(window);
    window.Release();
    // With no current context the check has nothing to ask and answers -1 instead of a count.
    EXPECT_EQ(qvGlCheckEntryPoints(), -1);
    qvGlLoadEntryPoints(0);
    // Without a context the addresses cannot be vouched for yet.
    EXPECT_NE(qvgl::glCombinerParameteriNV, nullptr);
    window.MakeCurrent();
    const int32_t kept = qvGlCheckEntryPoints();
    int32_t nonNull = 0;
    for (const Loaded& entry : Table()) nonNull += entry.address != nullptr;
    // The count must equal the pointers left non-null, so an entry the check rejects has to be
    // cleared as well.
    EXPECT_EQ(kept, nonNull);
    EXPECT_GT(kept, 50);
    EXPECT_NE(qvgl::glActiveTexture, nullptr);
    if (!HasExtension("GL_NV_register_combiners")) {
        EXPECT_EQ(qvgl::glCombinerParameteriNV, nullptr);
    }
}

TEST(QvGlEntryPoints, VerboseWarnsOncePerMissingEntryInTableOrder) {
    GlxTestWindow window(32, 32);
    REQUIRE_GLX_WINDOW(window);
    const std::string quiet = CaptureStderr([] { qvGlLoadEntryPoints(0); });
    EXPECT_EQ(quiet, "");
    const std::string loud = CaptureStderr([] { qvGlLoadEntryPoints(1); });
    // Built from the table as the verbose load left it, so the expected text follows whatever this
    // driver lacks.
    std::string expected;
    for (const Loaded& entry : Table()) {
        if (entry.address == nullptr) expected += "WARNING: " + entry.name + ": 0 address.\n";
    }
    EXPECT_EQ(loud, expected);
    EXPECT_EQ(CaptureStderr([] { qvGlGetProc("glQvMadeUpEntryPoint"); }),
              "WARNING: glQvMadeUpEntryPoint: 0 address.\n");
    // qvGlGetProc takes no verbosity argument and follows the last load, so this one makes later
    // lookups quiet again.
    qvGlLoadEntryPoints(0);
}

}  // namespace
