// "buffer.ini" read with its GL side recorded: which resources each file
// makes, which the resource table keeps and what is logged.
#include "engine/buffer/buffer_ini.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <fstream>
#include <string>
#include <vector>

#include "effects/runtime/table/lck_key_list.h"
#include "engine/buffer/buffer.h"
#include "engine/buffer/buffer_resources.h"
#include "framework/app/screen_mode.h"
#include "tests/support/debug_capture.h"
#include "tests/support/lck_runtime_scope.h"
#include "tests/support/temp_dir.h"
#include "tools/formats/buffer_ini_writer.h"

namespace {

// Runs the ini reader with recording functions in place of the GL makers, so a test can compare
// the calls made, in order, with an expected list. One counter numbers textures and shaders alike,
// and the number serves as the object itself, which lets an event, a table entry and a later
// destroy be matched. Resources that are kept stay registered until BufferResources_ReleaseAll,
// which the fixture calls after each test and the table of cases after each case. The last test
// calls Buffer::ExtractQuoted directly and needs no runtime.
constexpr int32_t kMaxTextureSize = 4096;

// What the reader asked for, in order; objects are numbered from 1.
std::vector<std::string> g_events;
// Starts at 1 because object 0 would be a null pointer, which the key list refuses to add.
uintptr_t g_nextObject = 1;

void* RecordTexture(int32_t width, int32_t height) {
    g_events.push_back("texture " + std::to_string(width) + "x" + std::to_string(height) + " #" +
                       std::to_string(g_nextObject));
    return reinterpret_cast<void*>(g_nextObject++);
}

uint32_t RecordShader(const char* vertex, const char* fragment) {
    g_events.push_back(std::string("shader ") + vertex + " " + fragment + " #" +
                       std::to_string(g_nextObject));
    return uint32_t(g_nextObject++);
}

void RecordDestroy(void* object, int32_t kind) {
    g_events.push_back("destroy #" + std::to_string(reinterpret_cast<uintptr_t>(object)) +
                       " kind " + std::to_string(kind));
}

constexpr BufferIniMakers kRecorder = {kMaxTextureSize, RecordTexture, RecordShader, RecordDestroy};

// A table entry: id, kind and object number.
struct Kept {
    uint32_t id;
    int32_t kind;
    uintptr_t object;
};

class BufferIni : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(m_runtime.Ok());
        g_events.clear();
        g_nextObject = 1;
    }
    // Runs while m_runtime is still alive, since members are destroyed after TearDown. The destroy
    // events recorded here are cleared by the next SetUp.
    void TearDown() override { BufferResources_ReleaseAll(RecordDestroy); }

    // With the same pair given twice, "%" and "&" scale alike: "%-0.5" as a height gives -240
    // either way.
    int32_t Read(const std::string& text, BufferIniScale scale = {640, 480, 640, 480}) {
        std::ofstream(m_dir.File("buffer.ini"), std::ios::binary) << text;
        return BufferIni_Read(m_dir.File("buffer.ini").c_str(), scale, kRecorder);
    }

    static void ExpectTable(const std::vector<Kept>& kept) {
        for (const Kept& k : kept) {
            int32_t kind = -1;
            // A miss answers null and leaves kind at -1, so it fails both checks. Entries that are
            // not listed go unnoticed here; the event lists show what else was made.
            EXPECT_EQ(reinterpret_cast<uintptr_t>(LckFindResource(k.id, &kind)), k.object) << k.id;
            EXPECT_EQ(kind, k.kind) << k.id;
        }
    }

    LckRuntimeScope m_runtime;
    TempDir m_dir;
};

TEST_F(BufferIni, FilesMakeTheirSectionsResources) {
    // The first 1023 characters fill one read, so the second begins exactly at size_w and the
    // keyword counts. The 11 is the length of size_w "64" with its space and quotes, which leaves
    // 466 of y to reach 1500.
    const std::string longLine =
        std::string(1023, 'x') + "size_w \"64\"" + std::string(1500 - 1023 - 11, 'y') + "\n";
    struct Case {
        const char* name;
        std::string text;
        std::vector<std::string> events;
        std::vector<Kept> kept;
        const char* message;  // logged, or null
    } const cases[] = {
        {"the second section inherits the first's size",
         "#texture \"1\"\nsize_w \"64\"\nsize_h \"32\"\n#end\n#texture \"2\"\n#end\n",
         {"texture 64x32 #1", "texture 64x32 #2"},
         {{1, 1, 1}, {2, 1, 2}},
         nullptr},
        {"section keywords give kinds 1 to 4",
         "#render_texture \"7\"\n#end\n#framebuffer \"8\"\n#end\n"
         "#shader \"9\"\nvertex \"v.vert\"\nflagment \"f.frag\"\n#end\n",
         {"texture 256x256 #1", "texture 256x256 #2", "shader v.vert f.frag #3"},
         {{7, 2, 1}, {8, 3, 2}, {9, 4, 3}},
         nullptr},
        {"a shader after textures keeps the names set before",
         "#texture \"1\"\nvertex \"a.vert\"\npixel \"a.frag\"\n#end\n#shader \"5\"\n#end\n"
         "#shader \"6\"\nfx \"both.glsl\"\n#end\n",
         {"texture 256x256 #1", "shader a.vert a.frag #2", "shader both.glsl both.glsl #3"},
         {{1, 1, 1}, {5, 4, 2}, {6, 4, 3}},
         nullptr},
        {"#end before any section and a section never closed make nothing",
         "#end\n#texture \"3\"\nsize_w \"16\"\n", {}, {}, nullptr},
        {"a longer word that begins with a keyword is the keyword",
         "#texture \"1\"\nsize_wx \"64\"\nsize_height \"8\"\n#endsection\n",
         {"texture 64x8 #1"},
         {{1, 1, 1}},
         nullptr},
        {"text around the quotes, ignored keywords and other lines",
         "; comment\n#texture id=\"4\" here\nname \"x\"\ncolor_format \"RGBA\"\n"
         "depth_format \"D24\"\n  size_w \"8\"\n#end\n",
         {"texture 256x256 #1"},
         {{4, 1, 1}},
         nullptr},
        {"a line of 1,500 characters is read as two",
         "#texture \"1\"\n" + longLine + "#end\n",
         {"texture 64x256 #1"},
         {{1, 1, 1}},
         nullptr},
        {"a value without its closing quote is ignored",
         "#texture \"1\"\nsize_w \"64\n#end\n",
         {"texture 256x256 #1"},
         {{1, 1, 1}},
         "Buffer::Value Not Quoted:size_w."},
        {"an id twice: the second resource is deleted",
         "#texture \"1\"\n#end\n#texture \"1\"\nsize_w \"8\"\n#end\n",
         {"texture 256x256 #1", "texture 8x256 #2", "destroy #2 kind 1"},
         {{1, 1, 1}},
         "Buffer::Resource Not Added:1."},
        {"a width of 0 fails its section",
         "#texture \"1\"\nsize_w \"0\"\n#end\n", {}, {}, "Buffer::Texture Size Error:0, 256 (id 1)."},
        {"a negative fraction fails its section",
         "#texture \"1\"\nsize_h \"%-0.5\"\n#end\n", {}, {},
         "Buffer::Texture Size Error:256, -240 (id 1)."},
        {"a size above the GL maximum fails its section, a later one works",
         "#texture \"1\"\nsize_w \"4097\"\n#end\n#texture \"2\"\nsize_w \"4096\"\n#end\n",
         {"texture 4096x256 #1"},
         {{2, 1, 1}},
         "Buffer::Texture Size Error:4097, 256 (id 1)."},
        {"a huge fraction is held to the 32-bit range and fails",
         "#texture \"1\"\nsize_w \"%1e300\"\nsize_h \"99999999999\"\n#end\n", {}, {},
         "Buffer::Texture Size Error:2147483647, 2147483647 (id 1)."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        DebugCapture capture(2);
        g_events.clear();
        g_nextObject = 1;
        // The answer is 1 even when sections are refused. A bad section costs only its own
        // resource, as the case with widths 4097 and 4096 shows.
        EXPECT_EQ(Read(c.text), 1);
        EXPECT_EQ(g_events, c.events);
        ExpectTable(c.kept);
        if (c.message != nullptr) {
            EXPECT_TRUE(capture.Contains(c.message)) << capture.Text();
        }
        // Ids such as 1 come back in many cases and would be refused as taken if the table were
        // not emptied here. The destroys this records are cleared at the top of the loop.
        BufferResources_ReleaseAll(RecordDestroy);
    }
}

TEST_F(BufferIni, InMode7PercentAndAmpersandFractionsScaleTheLayoutSize) {
    ScreenModeInit(0, nullptr, 7, 800);
    int32_t w = 0, h = 0;
    ScreenModeGetVirtualSize(&w, &h);
    ASSERT_EQ(w, 800);
    // Both pairs are 800 by 480 here, so half the width is 400 and half the height 240; the plain
    // 128 is not scaled.
    EXPECT_EQ(Read("#texture \"1\"\nsize_w \"%0.5\"\nsize_h \"128\"\n#end\n"
                   "#texture \"2\"\nsize_w \"&0.5\"\nsize_h \"&0.5\"\n#end\n",
                   {w, h, w, h}),
              1);
    EXPECT_EQ(g_events, (std::vector<std::string>{"texture 400x128 #1", "texture 400x240 #2"}));
    // "%" takes the second pair, "&" the first.
    g_events.clear();
    // Four different numbers tell the pairs apart: the width is half of 300 and the height half of
    // 200. The counter was not reset, so the object is number 3.
    EXPECT_EQ(Read("#texture \"3\"\nsize_w \"%0.5\"\nsize_h \"&0.5\"\n#end\n", {100, 200, 300, 400}),
              1);
    EXPECT_EQ(g_events, (std::vector<std::string>{"texture 150x100 #3"}));
}

TEST_F(BufferIni, TheSampleFileReadsBackAsWritten) {
    DebugCapture capture(2);
    EXPECT_EQ(Read(BufferIniWrite(BufferIniSample()), {640, 480, 640, 480}), 1);
    EXPECT_EQ(g_events, (std::vector<std::string>{"texture 640x480 #1", "texture 320x240 #2",
                                                  "texture 256x256 #3",
                                                  "shader buffer_tex.vert buffer_tex.frag #4"}));
    ExpectTable({{1, 2, 1}, {2, 2, 2}, {3, 1, 3}, {10, 4, 4}});
    // The recording functions log nothing, so a message with this prefix would be the reader
    // complaining about the sample.
    EXPECT_FALSE(capture.Contains("Buffer::")) << capture.Text();
}

TEST_F(BufferIni, AMissingFileIsLoggedAndMakesNothing) {
    DebugCapture capture(2);
    EXPECT_EQ(BufferIni_Read(m_dir.File("absent.ini").c_str(), {640, 480, 640, 480}, kRecorder), 0);
    EXPECT_TRUE(capture.Contains("Buffer::Not Find Buffer Initialize file.\n"));
    EXPECT_TRUE(g_events.empty());
}

TEST_F(BufferIni, ReleaseFreesEveryKeptResourceWhateverItsId) {
    // The ids are small, large and negative, and "-2" is kept as 4294967294. A release that only
    // walked a range of small ids would miss two of the three.
    ASSERT_EQ(Read("#texture \"3\"\n#end\n#shader \"70000\"\nfx \"x\"\n#end\n#texture \"-2\"\n#end\n"),
              1);
    g_events.clear();
    BufferResources_ReleaseAll(RecordDestroy);
    // Objects go newest first, 3 down to 1, and the id plays no part in the order.
    EXPECT_EQ(g_events, (std::vector<std::string>{"destroy #3 kind 1", "destroy #2 kind 4",
                                                  "destroy #1 kind 1"}));
    for (uint32_t id : {3u, 70000u, uint32_t(-2)}) EXPECT_EQ(LckFindResource(id, nullptr), nullptr);
}

TEST(BufferExtractQuoted, KeepsTheTextBetweenTheFirstTwoQuotes) {
    struct Case {
        const char* line;
        // A line without two quotes must come out unchanged with the answer 0, while an empty pair
        // of quotes is a valid value and answers 1.
        int32_t answer;
        const char* after;
    } const cases[] = {
        {"size_w \"64\"\n", 1, "64"},
        {"a\"b\"c\"d\"", 1, "b"},
        {"\"\"", 1, ""},
        {"name \"open\n", 0, "name \"open\n"},
        {"no quotes", 0, "no quotes"},
    };
    for (const Case& c : cases) {
        // ExtractQuoted works in place and overwrites the line, so it needs a writable copy of the
        // literal.
        char line[64];
        std::snprintf(line, sizeof line, "%s", c.line);
        EXPECT_EQ(Buffer::ExtractQuoted(line), c.answer) << c.line;
        EXPECT_STREQ(line, c.after) << c.line;
    }
}

}  // namespace
