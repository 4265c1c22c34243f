// Definition texts of standard-shader variants: prelude and flag forms and
// the Cg command as text and argument vector.
#include <gtest/gtest.h>

#include <climits>
#include <cstring>
#include <map>
#include <sstream>
#include <string>

#include "graphics/lib/shader/qv_shader_options.h"

namespace {

// The line count is kept apart from the map, because a name defined twice would collapse into one
// map entry.
struct Prelude {
    std::string text;  // the 3000 bytes
    size_t definitionBytes = 0;
    std::map<std::string, std::string> values;  // name -> text inside the parentheses
    int lines = 0;
};

Prelude MakePrelude(const QvShaderOptions& o) {
    // Sixteen spare bytes follow the prelude, filled with a character that the text does not
    // contain, so a write just past the end changes the first of them.
    std::string buffer(kQvShaderPreludeBytes + 16, '\x7f');
    char* end = qvShaderDefinePrelude(buffer.data(), &o);
    Prelude p;
    p.definitionBytes = size_t(end - buffer.data());
    EXPECT_EQ(buffer[kQvShaderPreludeBytes], '\x7f') << "prelude wrote past 3000 bytes";
    p.text = buffer.substr(0, kQvShaderPreludeBytes);
    std::istringstream in(p.text.substr(0, p.definitionBytes));
    std::string line;
    while (std::getline(in, line)) {
        // Splits a line such as "#define A ( 0)": the name starts at 8, open is 9, and the value
        // is the 14 - 9 - 3 = 2 characters " 0". Leading spaces are kept, so expected values must
        // include them.
        const size_t name = line.find(' ') + 1, open = line.find(" (");
        p.values[line.substr(name, open - name)] = line.substr(open + 2, line.size() - open - 3);
        ++p.lines;
    }
    return p;
}

// With no texture in use, each texture definition is still written, with -1 for the unit and 0 for
// the coordinate source.
TEST(QvShaderDefines, AllZeroOptionsGiveTheFullPreludeWithEveryTextureAbsent) {
    QvShaderProfile profile;
    qvShaderProfileInit(&profile);
    // The profile set here is shared state that the prelude reads, so it is put to its defaults
    // before the text is made.
    qvShaderProfileSet(&profile);
    QvShaderOptions o;
    qvShaderOptionsInit(&o);
    const Prelude p = MakePrelude(o);
    EXPECT_EQ(p.lines, 74);
    EXPECT_EQ(p.text.back(), '\n');
    // Past the definitions there are spaces up to the very last byte, which is a newline. The text
    // handed on thus has a fixed length.
    EXPECT_EQ(p.text.find_first_not_of(' ', p.definitionBytes), kQvShaderPreludeBytes - 1);
    for (const auto& [name, value] : p.values) {
        if (name.rfind("QVGLD_OPT_TEX_", 0) == 0) {
            EXPECT_EQ(value, "-1") << name;
        } else if (name.rfind("QVGLD_OPT_TEXCOORD_", 0) == 0) {
            EXPECT_EQ(value, " 0") << name;
        }
    }
    EXPECT_EQ(p.values.at("QVGLD_PROF_HALF_FLOAT"), "1");
    EXPECT_EQ(p.values.at("QVGLD_PROF_MAX_POINT_LIGHT"), " 0");
    EXPECT_EQ(p.text.substr(0, 40), "#define QVGLD_PROF_NORMALIZE_VTX_NORMAL ");
    EXPECT_NE(p.text.find("\n#define QVGLD_USER_PROFILE ( 0)\n"), std::string::npos);
    EXPECT_EQ(p.text.substr(p.definitionBytes - 36, 36), "#define QVGLD_OPT_VERTEX_BLEND ( 0)\n");
}

// Units are handed out in a fixed order to the textures in use, starting at 0. The coordinate
// fields from 30 on are consumed in the same order, so field 30 belongs to the first role that
// needs coordinates, not to a certain texture.
TEST(QvShaderDefines, OptionCasesNumberUnitsAndCoordinateSlots) {
    struct Case {
        const char* what;
        // Option field index to value; fields left out keep their initial value.
        std::map<int, int> fields;
        std::map<std::string, std::string> expect;
    };
    // In the paraboloid case the first unit uses no slot, so the environment mask has unit 1 but
    // reads slot 0, which holds 2. In the case with ten roles, base and three decals take units 0
    // to 3, modulate is the eighth role and reads field 37, and add gets unit 8 with no slot left.
    // In the last case 64 + 5 keeps its low six bits, giving 5.
    const Case cases[] = {
        {"AXLY normal map",
         {{5, 2}, {30, 3}},
         {{"QVGLD_OPT_TANGENT_SPACE", "1"},
          {"QVGLD_OPT_TEX_NORMAL", " 0"},
          {"QVGLD_OPT_NORMALMAP_AXLY", " 1"},
          {"QVGLD_OPT_TEXCOORD_NORMAL", " 3"}}},
        {"dual paraboloid takes a unit, no slot",
         {{10, 1}, {11, 1}, {12, 1}, {30, 2}, {31, -1}},
         {{"QVGLD_OPT_TEX_DUALPARABOLOID", " 0"},
          {"QVGLD_OPT_TEX_ENVMASK", " 1"},
          {"QVGLD_OPT_TEXCOORD_ENVMASK", " 2"},
          {"QVGLD_OPT_TEX_MODULATE", " 2"},
          {"QVGLD_OPT_TEXCOORD_MODULATE", "-1"}}},
        {"two decals",
         {{7, 2}, {30, 1}, {31, 2}},
         {{"QVGLD_OPT_TEX_DECAL", " 0"},
          {"QVGLD_OPT_TEXCOORD_DECAL", " 1"},
          {"QVGLD_OPT_TEX_DECAL2", " 1"},
          {"QVGLD_OPT_TEXCOORD_DECAL2", " 2"},
          {"QVGLD_OPT_TEX_DECAL3", "-1"}}},
        {"shadow and cube sampler after the base",
         {{6, 1}, {23, 1}, {29, 1}},
         {{"QVGLD_OPT_TEX_BASE", " 0"},
          {"QVGLD_OPT_TEX_SHADOW", " 1"},
          {"QVGLD_OPT_TEX_SHADOW2", "-1"},
          {"QVGLD_OPT_TEX_SAMPLERCUBE2", " 2"}}},
        {"two shadow maps",
         {{23, 2}, {24, 1}},
         {{"QVGLD_OPT_TEX_SHADOW", " 0"},
          {"QVGLD_OPT_TEX_SHADOW2", " 1"},
          {"QVGLD_OPT_TEX_SAMPLER2D1", " 2"}}},
        {"lighting and fragment lights",
         {{0, 1}, {4, 2}, {40, 4}, {39, 100}},
         {{"QVGLD_OPT_LIGHTING", "1"},
          {"QVGLD_OPT_FRAG_LIGHTING", "1"},
          {"QVGLD_OPT_NUM_FRAG_POINT_LIGHT", " 2"},
          {"QVGLD_OPT_VERTEX_BLEND", " 4"},
          {"QVGLD_USER_PROFILE_DRAWOBJ", " 100"}}},
        // Ten roles, eight coordinate slots: the ninth and tenth read source
        // 0, not the user-profile field after the slots.
        {"more roles than coordinate slots",
         {{6, 1}, {7, 3}, {8, 1}, {9, 1}, {11, 1}, {12, 1}, {13, 1}, {14, 1},
          {30, 2}, {31, 2}, {32, 2}, {33, 2}, {34, 2}, {35, 2}, {36, 2}, {37, 3}, {38, 7}},
         {{"QVGLD_OPT_TEXCOORD_BASE", " 2"},
          {"QVGLD_OPT_TEXCOORD_MODULATE", " 3"},
          {"QVGLD_OPT_TEX_ADD", " 8"},
          {"QVGLD_OPT_TEXCOORD_ADD", " 0"},
          {"QVGLD_OPT_TEXCOORD_OPACITY", " 0"},
          {"QVGLD_USER_PROFILE", " 7"}}},
        // Out of range: cut to the field width as the key stores it, so the
        // neighbouring field and the prelude size are unaffected.
        {"out-of-range values are cut",
         {{6, 3}, {7, 0}, {38, 64 + 5}, {30, INT_MIN}},
         {{"QVGLD_OPT_TEX_BASE", " 0"},
          {"QVGLD_OPT_TEX_DECAL", "-1"},
          {"QVGLD_USER_PROFILE", " 5"},
          {"QVGLD_OPT_TEXCOORD_BASE", " 0"}}},
    };
    for (const Case& c : cases) {
        QvShaderOptions o;
        qvShaderOptionsInit(&o);
        for (const auto& [f, v] : c.fields) o.field[f] = v;
        Prelude p = MakePrelude(o);
        EXPECT_EQ(p.lines, 74) << c.what;
        EXPECT_EQ(p.text.back(), '\n') << c.what;
        for (const auto& [name, value] : c.expect) {
            // Indexing inserts an empty string for a missing name, so an absent definition is
            // reported as a mismatch instead of throwing.
            EXPECT_EQ(p.values[name], value) << c.what << ": " << name;
        }
    }
}

TEST(QvShaderDefines, ExtremeProfileAndOptionsStayInsideThePrelude) {
    QvShaderProfile profile;
    // INT_MIN has the longest decimal form of a 32-bit integer, eleven characters with its sign,
    // so the profile part of the text is as long as it can get.
    for (int32_t& w : profile.words) w = INT_MIN;
    qvShaderProfileSet(&profile);
    QvShaderOptions o;
    for (int32_t& f : o.field) f = INT_MIN + 1;
    const Prelude p = MakePrelude(o);
    EXPECT_EQ(p.lines, 74);
    // Strictly less, because at least one byte must remain for the closing newline.
    EXPECT_LT(p.definitionBytes, kQvShaderPreludeBytes);
    EXPECT_EQ(p.text.back(), '\n');
    // Puts the default profile back, so the extreme one does not reach tests that run later.
    qvShaderProfileInit(&profile);
    qvShaderProfileSet(&profile);
}

TEST(QvShaderDefines, FlagFormAndCommands) {
    QvShaderOptions o;
    qvShaderOptionsInit(&o);
    o.field[6] = 1;
    std::string flags(kQvShaderCommandBytes, '\0');
    // A last argument of 1 selects the compiler flag form, -DNAME=value followed by a space,
    // without the parentheses and padding of the prelude.
    char* end = qvShaderDefineText(flags.data(), &o, 1);
    ASSERT_NE(end, nullptr);
    flags.resize(size_t(end - flags.data()));
    EXPECT_EQ(flags.rfind("-DQVGLD_PRECOMPILE_BY_CGC -DQVGLD_PROF_NORMALIZE_VTX_NORMAL=0 ", 0), 0u);
    EXPECT_NE(flags.find(" -DQVGLD_OPT_TEX_BASE=0 "), std::string::npos);
    EXPECT_EQ(flags.back(), ' ');
    size_t count = 0;
    for (size_t at = flags.find("-D"); at != std::string::npos; at = flags.find("-D", at + 1)) {
        ++count;
    }
    // The 74 definitions of the prelude plus the precompile marker at the front.
    EXPECT_EQ(count, 75u);

    char command[kQvShaderCommandBytes];
    const int32_t n = qvShaderVertexCommand(command, &o, "out/v.txt", "qvstdshader.vert", "inc");
    ASSERT_GT(n, 0);
    const std::string text(command, size_t(n));
    EXPECT_EQ(text.rfind("cgc -oglsl -profile vp40 -o out/v.txt -DQVGLD_PRECOMPILE_BY_CGC ", 0), 0u);
    EXPECT_EQ(text.substr(text.size() - 22), "-Iinc qvstdshader.vert");
    // An empty include directory must leave out the -I item altogether, and a given compiler name
    // replaces the default cgc.
    ASSERT_GT(qvShaderFragmentCommand(command, &o, "f.txt", "s.frag", "", "mycgc"), 0);
    EXPECT_EQ(std::string(command).find("-I"), std::string::npos);
    EXPECT_EQ(std::string(command).rfind("mycgc -oglsl -profile fp40 -o f.txt ", 0), 0u);

    const auto argv = qvShaderCommandArgs(1, &o, "f.txt", "my dir/s.frag", "inc dir", nullptr);
    // Six fixed items come first (compiler, -oglsl, -profile and its value, -o and its value),
    // then the 75 definitions, then the include directory and the source. A path with a space
    // stays a single item, which the joined text cannot express.
    ASSERT_EQ(argv.size(), 6u + 75u + 2u);
    EXPECT_EQ(argv[0], "cgc");
    EXPECT_EQ(argv[3], "fp40");
    EXPECT_EQ(argv[6], "-DQVGLD_PRECOMPILE_BY_CGC");
    EXPECT_EQ(argv[argv.size() - 2], "-Iinc dir");
    EXPECT_EQ(argv.back(), "my dir/s.frag");
    // The text form joins the same items.
    std::string joined;
    for (const std::string& a : qvShaderCommandArgs(0, &o, "o", "s", "i", "cc")) joined += a + " ";
    ASSERT_GT(qvShaderVertexCommand(command, &o, "o", "s", "i", "cc"), 0);
    // The loop adds a space after each item, so the last one is cut off before comparing.
    EXPECT_EQ(joined.substr(0, joined.size() - 1), std::string(command));
}

TEST(QvShaderDefines, ACommandThatDoesNotFitIsRefusedNotCut) {
    QvShaderOptions o;
    qvShaderOptionsInit(&o);
    const std::string longPath(3000, 'p');
    char command[kQvShaderCommandBytes];
    // Filling the buffer first means that the terminator checked below must have been written by
    // the refused call. The caller is left with an empty command rather than a shortened one that
    // could still run.
    std::memset(command, 'x', sizeof command);
    EXPECT_EQ(qvShaderVertexCommand(command, &o, "o", longPath.c_str(), nullptr), -1);
    EXPECT_EQ(command[0], '\0');
    // The same refusal when the output path, not the source path, is the one that is too long.
    EXPECT_EQ(qvShaderFragmentCommand(command, &o, longPath.c_str(), "s", nullptr), -1);
}

}  // namespace
