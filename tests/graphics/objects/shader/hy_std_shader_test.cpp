/*
 * Drives the standard shader loader from its settings to finished variants. A set of options
 * becomes a key, the key names a pair of cache files, and registering the options leaves a variant
 * pending until a load call builds it from those files or as GLSL. The loader's settings and the
 * library's cache are global, so the fixture sets them before each test and shuts them down
 * afterwards. Tests that build something call StartGl first and skip without a context. External
 * compiler runs are caught by a command hook, which lets a test choose their result.
 */
#include "graphics/objects/shader/hy_std_shader.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "effects/base/table/lck_named_table.h"
#include "graphics/lib/gl/qv_gl_entry.h"
#include "graphics/lib/gl/qv_library.h"
#include "graphics/lib/model/qv_model_file.h"
#include "graphics/lib/shader/qv_shader_build.h"
#include "graphics/lib/shader/qv_shader_cache.h"
#include "graphics/lib/shader/qv_shader_key.h"
#include "platform/command_runner.h"
#include "tests/graphics/lib/gl/glx_test_window.h"
#include "tests/graphics/lib/skin/qv_skin_fixture.h"
#include "tests/support/debug_capture.h"
#include "tests/support/lck_runtime_scope.h"
#include "tests/support/temp_dir.h"
#include "tools/formats/std_shader_text.h"

namespace {

// The smallest programs that pass vertex and fragment values through. The broken one keeps a
// correct header and end, so the error lies in its instruction alone.
constexpr char kArbVertex[] = "!!ARBvp1.0\nMOV result.position, vertex.position;\nEND\n";
constexpr char kArbFragment[] = "!!ARBfp1.0\nMOV result.color, fragment.color;\nEND\n";
constexpr char kBrokenFragment[] = "!!ARBfp1.0\nNOT AN INSTRUCTION;\nEND\n";

// The loader's settings and the library's cache, restored after each test.
class HyStdShader : public ::testing::Test {
protected:
    void SetUp() override {
        QvShaderProfile p;
        qvShaderProfileInit(&p);
        HyShaderGen_SetOptions(&p, 64);
        HySetShaderSet(HyDefaultShaderSet());
        // The fixture's address serves merely as a non-null value; TearDown passes null again.
        HySetShaderBuildDeferred(this);
        HyStdShader_SetPrecompiled(0);
        HyStdShader_SetCompileEnabled(0);
        // The cache directory is the fixture's own temporary one, so a test finds only the cache
        // files it wrote or caused itself.
        HyStdShader_SetPaths("../shader", dir_.Path().c_str(), "qvstdshader", ".vert", ".frag");
    }
    void TearDown() override {
        // The hook goes first. A test's lambda may refer to locals of the test body, which no
        // longer exist when TearDown runs.
        PlatformSetCommandHook({});
        HyStdShader_Shutdown();
        HyStdShader_Release();
        HySetShaderBuildDeferred(nullptr);
    }
    // Sources kept and a GL context: false (skipped) without one.
    bool StartGl() {
        // The window comes first because entry points can only be loaded and checked with a
        // current context.
        window_ = std::make_unique<GlxTestWindow>(16, 16);
        if (!window_->Skip().empty() || !window_->Ok()) return false;
        qvGlLoadEntryPoints(0);
        qvGlCheckEntryPoints();
        qvLibraryInit(16, 16);
        const std::string_view v = StdShaderVertexText(), f = StdShaderFragmentText();
        // Lengths are passed along because a string_view does not promise a terminating zero.
        HyStdShader_SetSources(v.data(), int32_t(v.size()), f.data(), int32_t(f.size()));
        return qvgl::glCreateProgramObjectARB != nullptr;
    }
    // Being outside the standard set, these options add a variant of their own when registered.
    static QvShaderOptions Lit() {
        QvShaderOptions o;
        qvShaderOptionsInit(&o);
        o.field[QV_OPT_LIGHTING] = 1;
        o.field[QV_OPT_TWO_SIDED] = 1;  // none of the standard variants
        return o;
    }
    // Builds the file name with the loader's own function from the same key, so the loader looks
    // for exactly this file.
    void WriteCache(const QvShaderOptions& o, const char* ext, const char* text) {
        const QvShaderKey key = qvShaderMakeKey(&o);
        char name[1200];
        HyStdShader_CacheName(name, sizeof name, key.words, dir_.Path().c_str(), "qvstdshader", ext);
        std::ofstream(name, std::ios::binary) << text;
    }
    // Gives -1 while no variant is found for the options, which lets a test tell one not yet built
    // from each of the kinds.
    static int32_t KindOf(const QvShaderOptions& o) {
        const QvShaderVariant* v = qvShaderFindVariant(qvShaderMakeKey(&o));
        return v != nullptr ? v->kind : -1;
    }
    TempDir dir_;
    // A member, so the context lasts through TearDown, where the loader is shut down.
    std::unique_ptr<GlxTestWindow> window_;
};

TEST_F(HyStdShader, CacheNamesHaveThirtyTwoLowerCaseDigitsMostSignificantFirst) {
    const uint32_t words[4] = {0xABCDEF01u, 0x2u, 0x10u, 0u};
    char name[128];
    // 3 for the directory, 1 slash, 4 for the base, 1 underscore, 32 digits and 5 for the
    // extension make 46. The last key word is written first.
    EXPECT_EQ(HyStdShader_CacheName(name, sizeof name, words, "dir", "base", ".vert"), 46);
    EXPECT_STREQ(name, "dir/base_000000000000001000000002abcdef01.vert");
}

TEST_F(HyStdShader, SettingsKeepTheirValues) {
    const std::string longPath(300, 'p');
    HyStdShader_SetPaths(longPath.c_str(), nullptr, nullptr, nullptr, nullptr);
    // A path that is too long is cut to 259 characters; with the terminator that makes 260 bytes.
    EXPECT_EQ(std::string(HyStdShader_GetSourceDir()), longPath.substr(0, 259));
    EXPECT_EQ(std::string(HyStdShader_GetCacheDir()), dir_.Path());  // null keeps

    const int32_t* set = HyGetShaderSet();
    // A null set is refused and the current one stays in force.
    EXPECT_EQ(HySetShaderSet(nullptr), 0);
    EXPECT_EQ(HyGetShaderSet(), set);
    // The set is a list of pairs ended by a pair of -1. Both halves are tested, as a single -1
    // does not end it.
    int n = 0;
    while (!(set[2 * n] == -1 && set[2 * n + 1] == -1)) ++n;
    EXPECT_EQ(n, 38);
    EXPECT_EQ(set[2 * 5], 0x40000000);  // third word of the first group, option 2
    EXPECT_EQ(set[2 * 5 + 1], 2);
    // Compared as unsigned because the top bit is set, which makes the stored int32_t negative.
    EXPECT_EQ(uint32_t(set[2 * 37]), 0x800004C0u);
    EXPECT_EQ(set[2 * 37 + 1], 0x3FDFC02);
}

// The record is published in the runtime's named table, which takes a name only once. Publishing
// needs the sources to be set, and releasing frees the name.
TEST_F(HyStdShader, SharedSourceRecordNeedsEveryPartAndOneName) {
    LckRuntimeScope runtime;  // the named table is the runtime's
    ASSERT_TRUE(runtime.Ok());
    EXPECT_EQ(HyStdShader_SetDataBuffer(), 0);  // no sources yet
    HyStdShader_SetSources("void main(){}", 13, "void main(){}", 13);
    ASSERT_EQ(HyStdShader_SetDataBuffer(), 1);
    const auto* record = static_cast<const HyStdShaderData*>(LckFindNamed("STD_SHADER_DATA_BUFF"));
    ASSERT_NE(record, nullptr);
    EXPECT_EQ(record->vertexLength, 13);
    EXPECT_STREQ(record->fragment, "void main(){}");
    EXPECT_EQ(LckRegisterNamed(this, "STD_SHADER_DATA_BUFF", 0, 0), 0);  // name taken
    HyStdShader_ReleaseDataBuffer();
    EXPECT_EQ(LckFindNamed("STD_SHADER_DATA_BUFF"), nullptr);
}

// A set with the single pair 0, 2 asks for vertex blend 2. The variant appears for a model with
// flag 0x10 and not for one with no flags.
TEST_F(HyStdShader, OptionTwoIsDroppedWithoutTheModelFlag) {
    const int32_t set[] = {0, 2, -1, -1};
    HySetShaderSet(set);
    // The pass without the flag runs first, so a blended variant from the other pass cannot turn
    // up in its search.
    for (uint32_t flags : {0u, 0x10u}) {
        SCOPED_TRACE(flags);
        QvShaderProfile p;
        qvShaderProfileInit(&p);
        HyShaderGen_SetOptions(&p, 64);
        ModelDesc d = SkinModel({SkinBuffer(true)}, {1});
        d.flags = flags;
        std::vector<uint8_t> image = ModelWriteFile(d);
        const QvObject* model = qvModelFileLoad(image.data(), image.size());
        ASSERT_NE(model, nullptr);
        EXPECT_EQ(HyStdShader_RegisterModel(model), 1);
        bool blended = false;
        for (int32_t i = 0; i < qvShaderRegisteredCount(); ++i) {
            blended = blended || qvShaderVariantOptions(i).field[QV_OPT_VERTEX_BLEND] == 2;
        }
        EXPECT_EQ(blended, flags != 0);
    }
}

// With the compiler failing and the cache empty, each pending variant must still end up built, as
// GLSL, with none pending or failed.
TEST_F(HyStdShader, PrecompiledWithoutCompilerOrCacheBuildsEveryVariantAsGlsl) {
    if (!StartGl()) GTEST_SKIP() << "no GL context with GLSL";
    HyStdShader_SetPrecompiled(1);
    HyStdShader_SetCompileEnabled(1);
    std::vector<std::vector<std::string>> runs;
    PlatformSetCommandHook([&](const std::vector<std::string>& argv) {
        runs.push_back(argv);
        // The run is logged before this test, so a size of 1 means the first command. It fails,
        // and later ones report that they did not run, which covers both outcomes.
        return runs.size() == 1 ? PLATFORM_COMMAND_FAILED : PLATFORM_COMMAND_NOT_RUN;
    });
    const QvShaderOptions lit = Lit();
    ASSERT_GE(qvShaderRegisterOptions(&lit), 0);
    ASSERT_GT(qvShaderPendingCount(), 1);
    EXPECT_EQ(HyCompileShaderProgram(), 0);
    EXPECT_EQ(qvShaderPendingCount(), 0);
    EXPECT_EQ(qvShaderFailedCount(), 0);
    for (int32_t i = 0; i < qvShaderBuiltCount(); ++i) {
        EXPECT_EQ(qvShaderVariantAt(i)->kind, QV_VARIANT_GLSL) << i;
    }
    ASSERT_FALSE(runs.empty());
    EXPECT_EQ(runs[0][0], "cgc");
    EXPECT_TRUE(std::filesystem::is_directory(dir_.Path()));
}

// The compiler stays disabled, so cache files are the only precompiled source. One bad half makes
// the loader give up the pair and build the variant from GLSL.
TEST_F(HyStdShader, HandWrittenCacheFilesLoadAsAPairAndABrokenFragmentFallsBack) {
    if (!StartGl()) GTEST_SKIP() << "no GL context with GLSL";
    if (qvgl::glGenProgramsARB == nullptr) GTEST_SKIP() << "no ARB programs";
    HyStdShader_SetPrecompiled(1);
    // Clears the standard variants out of the queue, so the calls below meet only the two
    // registered here.
    EXPECT_EQ(HyCompileShaderProgram(), 0);  // the standard variants, as GLSL
    QvShaderOptions good = Lit();
    QvShaderOptions broken = Lit();
    // One more option changes the key and so gives this variant its own pair of files.
    broken.field[QV_OPT_SPECULAR] = 1;
    WriteCache(good, ".vert", kArbVertex);
    WriteCache(good, ".frag", kArbFragment);
    WriteCache(broken, ".vert", kArbVertex);
    WriteCache(broken, ".frag", kBrokenFragment);
    ASSERT_GE(qvShaderRegisterOptions(&good), 0);
    ASSERT_GE(qvShaderRegisterOptions(&broken), 0);
    DebugCapture cap(1);
    EXPECT_EQ(HyStdShader_LoadNext(), 1);
    EXPECT_EQ(KindOf(good), QV_VARIANT_ARB);
    EXPECT_EQ(KindOf(broken), -1);  // one variant a call
    EXPECT_EQ(HyStdShader_LoadNext(), 1);
    EXPECT_EQ(KindOf(broken), QV_VARIANT_GLSL);
    EXPECT_TRUE(cap.Contains("qvstdshader_")) << cap.Text();
    // A call returns 1 when it has built a variant and 0 once nothing is pending.
    EXPECT_EQ(HyStdShader_LoadNext(), 0);
    const QvShaderVariant* v = qvShaderFindVariant(qvShaderMakeKey(&good));
    ASSERT_NE(v, nullptr);
    EXPECT_NE(v->vertexProgram, 0u);
    EXPECT_NE(v->fragmentProgram, 0u);
}

// A cache load whose compiler run fails returns -1, and the variant stays in the queue so that a
// later call can still build it.
TEST_F(HyStdShader, ACompilerFailureLeavesTheVariantPending) {
    if (!StartGl()) GTEST_SKIP() << "no GL context with GLSL";
    if (qvgl::glGenProgramsARB == nullptr) GTEST_SKIP() << "no ARB programs";
    // Runs while precompiled loading is still off and empties the queue. The pending count of 1
    // below is therefore the new variant alone.
    EXPECT_EQ(HyCompileShaderProgram(), 0);
    HyStdShader_SetPrecompiled(1);
    HyStdShader_SetCompileEnabled(1);
    PlatformSetCommandHook([](const std::vector<std::string>&) { return 1; });
    const QvShaderOptions lit = Lit();
    ASSERT_GE(qvShaderRegisterOptions(&lit), 0);
    DebugCapture cap(1);
    EXPECT_EQ(HyStdShader_LoadCached(0, 1), -1);
    EXPECT_EQ(qvShaderPendingCount(), 1);
    EXPECT_TRUE(cap.Contains("cgc failed"));
}

}  // namespace
