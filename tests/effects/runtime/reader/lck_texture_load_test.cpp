// The runtime's texture folder and the standard shader's sources on the
// driver: files from a temporary folder, filtering read back, failures that
// leave no file open.
#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "effects/runtime/reader/lck_shader_source.h"
#include "effects/runtime/reader/lck_texture_load.h"
#include "graphics/lib/shader/qv_shader_bind.h"
#include "graphics/lib/shader/qv_shader_build.h"
#include "graphics/lib/shader/qv_shader_cache.h"
#include "graphics/lib/shader/qv_shader_key.h"
#include "tests/effects/runtime/reader/reader_gl_test.h"
#include "tests/support/temp_dir.h"
#include "tools/formats/dds_writer.h"
#include "tools/formats/std_shader_text.h"

namespace {

void WriteFile(const std::string& path, const void* data, size_t size) {
    std::ofstream out(path, std::ios::binary);
    out.write(static_cast<const char*>(data), std::streamsize(size));
}

int OpenFiles() {
    int n = 0;
    if (DIR* d = opendir("/proc/self/fd")) {
        while (readdir(d) != nullptr) ++n;
        closedir(d);
    }
    return n;
}

class LckTextureFolderGl : public ReaderGlTest {
protected:
    void SetUp() override {
        ReaderGlTest::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        DdsDesc d;
        d.width = d.height = 8;
        d.levels = 4;
        const std::vector<uint8_t> dds = DdsMakeImage(d).bytes;
        WriteFile(dir_.File("t.dds"), dds.data(), dds.size());
        d.bitsOverride = 24;
        d.format = 8;
        const std::vector<uint8_t> bad = DdsMakeImage(d).bytes;
        WriteFile(dir_.File("rgb24.dds"), bad.data(), bad.size());
        ASSERT_EQ(LckSetTextureDir((dir_.Path() + "/").c_str()), 1);
    }
    void TearDown() override { LckSetTextureDir(""); }
    static LckTexDesc Desc(const char* name, uint32_t flags = 0, uint16_t filter = 0, uint16_t mag = 0) {
        return LckTexDesc{flags, name, filter, mag, 0x1111, 0x2222};
    }
    TempDir dir_;
};

TEST_F(LckTextureFolderGl, FilterModesZeroToFifteenSetMinificationAnisotropyAndMagnification) {
    struct Want {
        GLint min;
        float anisotropy;
    };
    const Want kWant[16] = {
        {GL_NEAREST, 1}, {GL_LINEAR, 1}, {GL_NEAREST_MIPMAP_NEAREST, 1}, {GL_NEAREST_MIPMAP_LINEAR, 1},
        {GL_LINEAR_MIPMAP_NEAREST, 1}, {GL_LINEAR_MIPMAP_LINEAR, 1}, {GL_LINEAR, 2},
        {GL_LINEAR_MIPMAP_NEAREST, 2}, {GL_LINEAR_MIPMAP_LINEAR, 2}, {GL_LINEAR, 4},
        {GL_LINEAR_MIPMAP_NEAREST, 4}, {GL_LINEAR_MIPMAP_LINEAR, 4}, {GL_LINEAR, 8},
        {GL_LINEAR_MIPMAP_NEAREST, 8}, {GL_LINEAR_MIPMAP_LINEAR, 8}, {GL_NEAREST, 1}};
    for (uint16_t f = 0; f < 16; ++f) {
        SCOPED_TRACE(f);
        const LckTexDesc desc = Desc("t.dds", 0, f, uint16_t(f % 3));
        LckTexEntry entry{0, {9, 9, 9}};
        ASSERT_EQ(LckLoadTexture(&entry, &desc), 1);
        ASSERT_NE(entry.name, 0u);
        glBindTexture(GL_TEXTURE_2D, entry.name);
        EXPECT_EQ(Param(GL_TEXTURE_MIN_FILTER), kWant[f].min);
        EXPECT_FLOAT_EQ(ParamF(GL_TEXTURE_MAX_ANISOTROPY_EXT), kWant[f].anisotropy);
        EXPECT_EQ(Param(GL_TEXTURE_MAG_FILTER), f % 3 == 1 ? GL_LINEAR : GL_NEAREST);
        EXPECT_EQ(Param(GL_TEXTURE_MAX_LEVEL), 3);
        EXPECT_EQ(entry.words[0], 0u);
        EXPECT_EQ(entry.words[1], 0u);
        EXPECT_EQ(entry.words[2], 0u);
    }
}

TEST_F(LckTextureFolderGl, FlagsChooseDefaultFilteringAndTheWordsPassedThrough) {
    struct Case {
        uint32_t flags;
        uint32_t name;  // 0: a texture is made
        uint32_t word1, word2;
        GLint min;
    };
    const Case kCases[] = {
        {LCK_TEX_DEFAULT_FILTER, 0, 0, 0, GL_NEAREST},
        {LCK_TEX_TAKE_WORD1, 0, 0x1111, 0, GL_LINEAR_MIPMAP_LINEAR},
        {LCK_TEX_TAKE_WORD2, 0, 0, 0x2222, GL_LINEAR_MIPMAP_LINEAR},
        {LCK_TEX_PRELOADED, 42, 0x1111, 0x2222, 0},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.flags);
        const LckTexDesc desc = Desc("t.dds", c.flags, 5, 1);
        LckTexEntry entry{42, {9, 9, 9}};
        ASSERT_EQ(LckLoadTexture(&entry, &desc), 1);
        EXPECT_EQ(entry.words[0], c.word1);
        EXPECT_EQ(entry.words[1], c.word2);
        EXPECT_EQ(entry.words[2], 0u);
        if (c.name != 0) {
            EXPECT_EQ(entry.name, c.name);
            continue;
        }
        EXPECT_NE(entry.name, 42u);
        glBindTexture(GL_TEXTURE_2D, entry.name);
        EXPECT_EQ(Param(GL_TEXTURE_MIN_FILTER), c.min);
    }
}

TEST_F(LckTextureFolderGl, FailuresAnswerMinusOneWithNothingLeftOpenOrMade) {
    const int open = OpenFiles();
    const std::string longName(300 - dir_.Path().size(), 'a');
    const LckTexDesc kDescs[] = {Desc("missing.dds"), Desc("rgb24.dds"), Desc(longName.c_str())};
    for (const LckTexDesc& desc : kDescs) {
        SCOPED_TRACE(desc.fileName);
        LckTexEntry entry{0, {9, 9, 9}};
        EXPECT_EQ(LckLoadTexture(&entry, &desc), -1);
        EXPECT_EQ(entry.name, 0u);
        EXPECT_EQ(entry.words[0], 9u);
    }
    EXPECT_EQ(OpenFiles(), open);
    // Too long for the directory buffer: the old directory stays.
    EXPECT_EQ(LckSetTextureDir(std::string(300, 'd').c_str()), 0);
    EXPECT_EQ(std::string(LckGetTextureDir()), dir_.Path() + "/");
}

TEST_F(LckTextureFolderGl, AListLoadsInOrderAndStopsAtTheFirstFailure) {
    std::vector<uint8_t> block(size_t(qvTexListSize(3)));
    QvTexList* list = nullptr;
    qvTexListInit(&list, 3, block.data());
    const LckTexDesc good[3] = {Desc("t.dds"), Desc("t.dds", LCK_TEX_PRELOADED), Desc("t.dds")};
    const LckTexDescList all{3, good};
    ASSERT_EQ(LckLoadTextures(list, &all), 1);
    EXPECT_NE(qvTexListEntries(list)[0].name, 0u);
    EXPECT_EQ(qvTexListEntries(list)[1].name, 0u);
    EXPECT_EQ(qvTexListEntries(list)[1].words[0], 0x1111u);
    EXPECT_NE(qvTexListEntries(list)[2].name, 0u);

    const LckTexDesc broken[3] = {Desc("t.dds"), Desc("missing.dds"), Desc("t.dds")};
    qvTexListInit(&list, 3, block.data());
    const LckTexDescList some{3, broken};
    EXPECT_EQ(LckLoadTextures(list, &some), -1);
    EXPECT_NE(qvTexListEntries(list)[0].name, 0u);
    EXPECT_EQ(qvTexListEntries(list)[2].name, 0u);
    const LckTexDescList tooMany{4, good};
    EXPECT_EQ(LckLoadTextures(list, &tooMany), -1);
}

class LckShaderSourceGl : public ReaderGlTest {
protected:
    void SetUp() override {
        ReaderGlTest::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        if (qvgl::glCreateProgramObjectARB == nullptr) GTEST_SKIP() << "no GLSL program objects";
        memory_.assign(qvShaderProgramRecordSize(8), 0);
        QvShaderProfile p;
        qvShaderProfileInit(&p);
        qvShaderCacheBind(&p, memory_.data(), 8);
        qvShaderOptionsInit(&options_);
        ASSERT_GE(qvShaderRegisterOptions(&options_), 0);
        const std::string shader = dir_.Path() + "/shader/";
        ASSERT_EQ(mkdir(shader.c_str(), 0755), 0);
        const std::string_view vertex = StdShaderVertexText(), fragment = StdShaderFragmentText();
        WriteFile(shader + "qvstdshader.vert", vertex.data(), vertex.size());
        WriteFile(shader + "qvstdshader.frag", fragment.data(), fragment.size());
        ASSERT_EQ(LckSetShaderDir(shader.c_str()), 1);
    }
    void TearDown() override {
        if (!memory_.empty()) {
            qvShaderReleaseAll();
            qvShaderResetCurrentKey();
            QvShaderProfile p;
            qvShaderProfileInit(&p);
            qvShaderCacheBind(&p, nullptr, 0);
        }
        LckSetShaderDir("");
    }
    TempDir dir_;
    std::vector<uint8_t> memory_;
    QvShaderOptions options_;
};

TEST_F(LckShaderSourceGl, TheSampleSourcesBuildThePendingVariant) {
    EXPECT_EQ(std::string(LckGetShaderDir()), dir_.Path() + "/shader/");
    ASSERT_EQ(LckLoadStdShaderSource(), 1);
    const QvShaderVariant* built = qvShaderFindVariant(qvShaderMakeKey(&options_));
    ASSERT_NE(built, nullptr);
    EXPECT_NE(built->program, 0u);
}

TEST_F(LckShaderSourceGl, AMissingSourceOrAnOverlongPathAnswersMinusOneWithNothingOpen) {
    const int open = OpenFiles();
    ASSERT_EQ(unlink((dir_.Path() + "/shader/qvstdshader.frag").c_str()), 0);
    EXPECT_EQ(LckLoadStdShaderSource(), -1);
    EXPECT_EQ(OpenFiles(), open);
    EXPECT_EQ(LckSetShaderDir(std::string(250, 'd').c_str()), 1);
    EXPECT_EQ(LckLoadStdShaderSource(), -1);
    EXPECT_EQ(qvShaderFindVariant(qvShaderMakeKey(&options_)), nullptr);
}

}  // namespace
