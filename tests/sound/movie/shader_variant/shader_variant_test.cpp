// The shader-variant set: rows defined and refused, combinations and their
// define lines, selection, values and release; under a virtual X server the
// combinations of a row compiled from sources the test writes.
#include "sound/movie/shader_variant/shader_variant.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

#include "framework/memory/heap.h"
#include "tests/engine/shader_startup/shader_files_fixture.h"
#include "tests/support/debug_capture.h"

namespace {

// The value lists carry no end mark; an option has two values, picked by a bit of 0 or 1.
const char* const kValuesA[] = {"0", "1"};
const char* const kValuesB[] = {"x", "yy"};
// Lists of options and slots end with an entry whose name is empty. Leaving it out would let the
// count run past the array.
const ShaderVariantOption kTwoOptions[] = {{"A", kValuesA, nullptr}, {"B", kValuesB, nullptr}, {"", nullptr, nullptr}};
const ShaderVariantOption kNoOptions[] = {{"", nullptr, nullptr}};
const ShaderVariantUniform kTwoSlots[] = {{"Scale", nullptr}, {"Shift", nullptr}, {"", nullptr}};
const ShaderVariantUniform kNoSlots[] = {{"", nullptr}};

// The define text comes from the heap and belongs to the caller, so it is copied and then freed
// here. The null check matters because a std::string must not be built from a null pointer.
std::string Defines(const ShaderVariantOption* options, const int32_t* bits) {
    char* text = ShaderVariantBuildDefines(options, bits);
    EXPECT_NE(text, nullptr);
    std::string s = text != nullptr ? text : "";
    if (text != nullptr) PlHeapFree(text, 0);
    return s;
}

class ShaderVariantTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_EQ(ShaderVariantCreate(), 1); }
    void TearDown() override { ShaderVariantDestroy(); }
};

TEST_F(ShaderVariantTest, DefineLinesFollowTheBitsInOptionOrder) {
    struct Case {
        int32_t bits[2];
        const char* text;
    };
    const Case cases[] = {
        {{0, 0}, "#define A 0\n#define B x\n"},
        {{1, 0}, "#define A 1\n#define B x\n"},
        {{0, 1}, "#define A 0\n#define B yy\n"},
        {{1, 1}, "#define A 1\n#define B yy\n"},
    };
    // ShaderVariantIndex works on a defined row, while the define text is built from the option
    // list alone.
    ASSERT_EQ(ShaderVariantDefine(0, "v.vert", "v.frag", kTwoOptions, kTwoSlots), 1);
    for (const Case& c : cases) {
        EXPECT_EQ(Defines(kTwoOptions, c.bits), c.text);
        // The first option is the lowest bit: bits {0, 1} give 0 + 2 * 1 = 2 and {1, 1} give 3.
        EXPECT_EQ(ShaderVariantIndex(0, c.bits), c.bits[0] + 2 * c.bits[1]);
    }
    // With no options there are no bits to read, so null is accepted, and the answer is an empty
    // text and not a null pointer.
    EXPECT_EQ(Defines(kNoOptions, nullptr), "");
}

TEST_F(ShaderVariantTest, DefinitionCountsCombinationsAndSlots) {
    ASSERT_EQ(ShaderVariantDefine(3, "v.vert", "v.frag", kTwoOptions, kTwoSlots), 1);
    const ShaderVariantRow* r = ShaderVariantGetRow(3);
    EXPECT_EQ(r->defined, 1);
    EXPECT_EQ(r->optionCount, 2);
    EXPECT_EQ(r->slotCount, 2);
    // Two options of two values make 2 * 2 = 4 combinations. Nothing has been compiled yet, so the
    // records below are not current and hold the location -1.
    EXPECT_EQ(r->combinationCount, 4);
    EXPECT_STREQ(r->vertexName, "v.vert");
    EXPECT_STREQ(r->fragmentName, "v.frag");
    for (int32_t c = 0; c < 4; ++c) {
        EXPECT_EQ(r->variants[c].current, 0);
        EXPECT_EQ(r->variants[c].locations[0], -1);
        EXPECT_EQ(r->variants[c].locations[1], -1);
    }
    ShaderVariantSetValue(3, 1, 77);
    ShaderVariantSetValue(3, 2, 5);  // no such slot
    EXPECT_EQ(*r->slotValues[1], 77);

    ASSERT_EQ(ShaderVariantDefine(4, "w.vert", "w.frag", kNoOptions, kNoSlots), 1);
    const ShaderVariantRow* plain = ShaderVariantGetRow(4);
    // A row without options still has one combination, at index 0, whatever the bits say.
    EXPECT_EQ(plain->combinationCount, 1);
    const int32_t none[1] = {1};
    EXPECT_EQ(ShaderVariantIndex(4, none), 0);

    ShaderVariantReleaseRow(3);
    // The row pointer stays usable after the release: the contents are cleared and the row itself
    // remains, ready to be defined again.
    EXPECT_EQ(r->defined, 0);
    EXPECT_EQ(r->variants, nullptr);
    EXPECT_EQ(ShaderVariantDefine(3, "v.vert", "v.frag", kTwoOptions, kTwoSlots), 1);
}

TEST_F(ShaderVariantTest, RowsOutsideTheSetDefinedRowsAndElevenOptionsAreRefused) {
    const char* const values[] = {"0", "1"};
    // Twelve entries: eleven options and the empty name that ends the list.
    ShaderVariantOption eleven[12];
    const char* const names[] = {"O0", "O1", "O2", "O3", "O4", "O5", "O6", "O7", "O8", "O9", "O10"};
    for (int i = 0; i < 11; ++i) eleven[i] = {names[i], values, nullptr};
    eleven[11] = {"", nullptr, nullptr};
    DebugCapture out;
    EXPECT_EQ(ShaderVariantDefine(-1, "v", "f", kTwoOptions, kTwoSlots), 0);
    // Rows run from 0 to 9, so -1 and 10 are the nearest numbers outside.
    EXPECT_EQ(ShaderVariantDefine(10, "v", "f", kTwoOptions, kTwoSlots), 0);
    EXPECT_EQ(ShaderVariantDefine(0, "v", "f", eleven, kTwoSlots), 0);
    EXPECT_EQ(ShaderVariantGetRow(0)->defined, 0);
    // Ending the list one entry earlier leaves ten options, the most that is accepted: 2 to the
    // power of 10 is 1024 combinations. The refusal above left row 0 undefined, so it can be used
    // here.
    eleven[10] = {"", nullptr, nullptr};
    ASSERT_EQ(ShaderVariantDefine(0, "v", "f", eleven, kTwoSlots), 1);
    EXPECT_EQ(ShaderVariantGetRow(0)->combinationCount, 1024);
    // A defined row has to be released before it can be defined anew; the refused call leaves the
    // first names in place.
    EXPECT_EQ(ShaderVariantDefine(0, "v2", "f2", kTwoOptions, kTwoSlots), 0);
    EXPECT_STREQ(ShaderVariantGetRow(0)->vertexName, "v");
    EXPECT_TRUE(out.Contains("ShaderVariant: row 0 is defined already."));
    // Operations on rows that are not defined change nothing.
    const int32_t bits[2] = {1, 1};
    ShaderVariantSelect(5, bits);
    ShaderVariantSetValue(5, 0, 1);
    EXPECT_EQ(ShaderVariantCompile(5, "v", "f", kTwoOptions, kTwoSlots, bits), 0);
    EXPECT_EQ(ShaderVariantCompileAll(5), 0);
    EXPECT_EQ(ShaderVariantGetRow(10), nullptr);
}

TEST_F(ShaderVariantTest, DestroyReleasesTheRowsAndAnswersZeroWithoutASet) {
    ASSERT_EQ(ShaderVariantDefine(9, "v", "f", kTwoOptions, kTwoSlots), 1);
    EXPECT_EQ(ShaderVariantDestroy(), 1);
    EXPECT_EQ(ShaderVariantExists(), 0);
    // Rows can be looked up even when no set exists; they then read as not defined.
    EXPECT_EQ(ShaderVariantGetRow(9)->defined, 0);
    EXPECT_EQ(ShaderVariantDestroy(), 0);
    ASSERT_EQ(ShaderVariantCreate(), 1);
    EXPECT_EQ(ShaderVariantExists(), 1);
}

// A row whose options change what the fragment shader writes, compiled
// from sources the test writes into the "shader+" folder.
class ShaderVariantGlTest : public ShaderFilesTest {
protected:
    void SetUp() override {
        ShaderFilesTest::SetUp();
        ASSERT_EQ(ShaderVariantCreate(), 1);
        Write("variant.vert",
              "void main() { gl_Position = ftransform(); gl_TexCoord[0] = gl_MultiTexCoord0; }\n");
        // B is pasted straight into the vec4, so its values must be valid GLSL numbers; the "x"
        // and "yy" of the other tests would not compile. Scale is read in the A == 1 branch alone.
        Write("variant.frag",
              "uniform float Scale;\nuniform float Shift;\n"
              "void main() {\n"
              "#if A == 1\n  float a = Scale;\n#else\n  float a = 0.5;\n#endif\n"
              "  gl_FragColor = vec4(a, B, Shift, 1.0);\n}\n");
    }
    // The reverse of SetUp: the variants go before the base fixture they were built on.
    void TearDown() override {
        ShaderVariantDestroy();
        ShaderFilesTest::TearDown();
    }
};

TEST_F(ShaderVariantGlTest, EveryCombinationCompilesIntoItsOwnProgram) {
    const char* const valuesB[] = {"0.25", "0.75"};
    const ShaderVariantOption options[] = {{"A", kValuesA, nullptr}, {"B", valuesB, nullptr}, {"", nullptr, nullptr}};
    ASSERT_EQ(ShaderVariantDefine(2, "variant.vert", "variant.frag", options, kTwoSlots), 1);
    DebugCapture out;
    EXPECT_EQ(ShaderVariantCompileAll(2), 1);
    const ShaderVariantRow* r = ShaderVariantGetRow(2);
    std::set<uint32_t> programs;
    for (int32_t c = 0; c < 4; ++c) {
        SCOPED_TRACE(c);
        const ShaderVariantRecord& v = r->variants[c];
        EXPECT_NE(v.program, 0u);
        programs.insert(v.program);
        // GL gives no location to a uniform that the linked program does not use. Option A is bit
        // 0 of the index, so Scale has a location in combinations 1 and 3 and -1 in 0 and 2.
        EXPECT_EQ(v.current, 1);
        // "Scale" is used only where A is 1; "Shift" always.
        EXPECT_EQ(v.locations[0] >= 0, (c & 1) != 0);
        EXPECT_GE(v.locations[1], 0);
    }
    EXPECT_EQ(programs.size(), 4u);
    const std::string log = out.Text();
    EXPECT_NE(log.find("START TEST"), std::string::npos);
    // The define lines stand directly before the source text. This is the fragment shader of
    // combination 2 (A bit 0, B bit 1); the next check finds the vertex shader of combination 1.
    EXPECT_NE(log.find("#define A 0\n#define B 0.75\nuniform float Scale;"), std::string::npos) << log;
    EXPECT_NE(log.find("#define A 1\n#define B 0.25\nvoid main()"), std::string::npos) << log;
    EXPECT_NE(log.find("END TEST"), std::string::npos);

    const int32_t bits[2] = {0, 1};
    ShaderVariantSelect(2, bits);
    // All four were current after the compile. Selecting {0, 1} keeps 0 + 2 * 1 = 2 and clears the
    // other three.
    for (int32_t c = 0; c < 4; ++c) EXPECT_EQ(r->variants[c].current, c == 2 ? 1 : 0);
}

TEST_F(ShaderVariantGlTest, AMissingSourceFailsTheCompileAndKeepsTheLocationsUnset) {
    // The vertex source exists and the fragment source does not, so one missing half is enough to
    // fail the row. Having no options leaves a single combination to look at.
    ASSERT_EQ(ShaderVariantDefine(1, "variant.vert", "missing.frag", kNoOptions, kTwoSlots), 1);
    DebugCapture out(3);
    EXPECT_EQ(ShaderVariantCompileAll(1), 0);
    const ShaderVariantRecord& v = ShaderVariantGetRow(1)->variants[0];
    EXPECT_EQ(v.locations[0], -1);
    EXPECT_EQ(v.locations[1], -1);
    // The closing line is logged after a failure as well.
    EXPECT_TRUE(out.Contains("END TEST"));
}

}  // namespace
