/*
 * Parses tree texts, then queries, edits, copies and writes the resulting trees, comparing links,
 * values and text. The fixture gives each test a heap of its own and checks at the end that no
 * block is still in use, so trees obtained from Parse, the clone functions or Detach must be
 * deleted or handed over before the test returns. Warnings land in m_log, which the Parse helper
 * clears first, so its text belongs to the latest parse. A refused text yields null and one
 * warning line per message, which Sjis and LineMessage rebuild for comparison.
 */
#include "framework/text/tree_format.h"

#include <gtest/gtest.h>
#include <iconv.h>
#include <time.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "tests/support/debug_capture.h"
#include "tests/support/test_heap.h"

namespace {

// Counts the time this thread has spent on a processor, so just the difference between two
// readings is meaningful.
double ThreadCpuSeconds() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

// Every test runs on a heap of its own; the end of the test checks that every
// node, property and string went back.
class TreeFormatTest : public testing::Test {
protected:
    // The heap has to exist before the test body makes its first node, and the character classes
    // are set up before the first parse.
    void SetUp() override {
        m_heap = std::make_unique<TestHeap>(kAreaSize);
        ASSERT_FALSE(m_heap->IsFailed());
        PlTreeInitCharClasses();
    }
    void TearDown() override {
        // Trees and strings local to the test body are already destroyed at this point. A body
        // that leaves early through a failed ASSERT may skip its deletes, so a leak reported next
        // to another failure can be its consequence. The counts must be read before the heap is
        // reset.
        EXPECT_EQ(m_heap->UsedBlocks(), 0u) << "a node, property or string was leaked";
        EXPECT_EQ(m_heap->Check(), 1);
        m_heap.reset();
    }

    // Parses with the warnings captured.
    PlTree* Parse(const std::string& text) {
        // The state dies when this helper returns, and so may a temporary text when the calling
        // statement ends. The tree is used after that, so it must not refer to either.
        PlTreeParseState state;
        m_log.Clear();
        return PlTree::Parse(&state, text.c_str());
    }

    // 4 MiB; a test that needs more replaces m_heap before it allocates anything.
    static constexpr uint32_t kAreaSize = 1 << 22;
    std::unique_ptr<TestHeap> m_heap;
    DebugCapture m_log{2};
};

// The Shift-JIS bytes of a UTF-8 text, converted independently of the parser.
std::string Sjis(const std::string& utf8) {
    // iconv_open reports failure as a descriptor of -1, not as null.
    iconv_t cd = iconv_open("SHIFT_JIS", "UTF-8");
    EXPECT_NE(cd, iconv_t(-1));
    std::string in = utf8;
    std::string out(in.size() * 2 + 8, '\0');
    char* src = in.data();
    char* dst = out.data();
    size_t srcLeft = in.size(), dstLeft = out.size();
    // iconv advances both pointers and lowers both counts. The space left over therefore tells how
    // much was written, and the final resize cuts the buffer to it.
    EXPECT_NE(iconv(cd, &src, &srcLeft, &dst, &dstLeft), size_t(-1));
    iconv_close(cd);
    out.resize(out.size() - dstLeft);
    return out;
}

// "(n行目):message" as the parser writes it.
std::string LineMessage(int line, const std::string& utf8Message) {
    // The Japanese parts alone need converting: digits, brackets and the colon have the same bytes
    // in both encodings.
    return "(" + std::to_string(line) + Sjis("行目") + "):" + Sjis(utf8Message);
}

// Copies by length instead of up to a zero, and the copy stays valid after a temporary string,
// such as the result of Write, is gone.
std::string TreeText(const MlString& s) { return std::string(s.Text(), size_t(s.Length())); }

}  // namespace

TEST_F(TreeFormatTest, EmptyTextsGiveARootWithoutChildren) {
    for (const char* text : {"", "  \n\t", "// only a comment", "/* a\n block */ // and a line\n"}) {
        PlTree* tree = Parse(text);
        ASSERT_NE(tree, nullptr) << text;
        EXPECT_EQ(tree->kind, PL_TREE_KIND_ROOT);
        // The root carries this name although nothing in the text supplies it.
        EXPECT_STREQ(tree->value.text.Text(), "ROOT");
        EXPECT_EQ(tree->GetChildCount(), 0);
        EXPECT_EQ(m_log.Text(), "");
        delete tree;
    }
}

TEST_F(TreeFormatTest, BodiesHoldNodesAndPlainValues) {
    struct Case {
        const char* text;
        std::string shape;  // kind, text and type of each child
    };
    // A value child reads as kind 0, its text and its type: 0 integer, 1 float, 2 string. Commas
    // between values may be left out, but a comma with no value before it stands for an empty
    // string. In "1,, -3" the first comma closes the 1 and the second adds "0:/2", so ",," alone
    // gives two empty strings.
    const Case cases[] = {
        {"a, b,", "1:a 1:b "},
        {"1, 2.5, \"x\",", "0:1/0 0:2.5/1 0:x/2 "},
        {",,", "0:/2 0:/2 "},
        {"1 2", "0:1/0 0:2/0 "},
        {"1,, -3 +.5e2 \"\"", "0:1/0 0:/2 0:-3/0 0:+.5e2/1 0:/2 "},
        {"a {} b{1}, c,", "1:a 1:b 1:c "},
    };
    for (const Case& c : cases) {
        PlTree* tree = Parse(c.text);
        ASSERT_NE(tree, nullptr) << c.text << m_log.Text();
        std::string shape;
        for (PlTreeNode* n = tree->firstChild; n != nullptr; n = n->GetNext()) {
            EXPECT_EQ(n->parent, tree);
            shape += std::to_string(n->kind) + ":" + TreeText(n->value.text);
            if (n->kind == PL_TREE_KIND_VALUE) {
                // The mask removes the flag that marks a value as not yet converted, leaving the
                // plain type.
                shape += "/" + std::to_string(n->value.type & PL_TREE_TYPE_MASK);
                if (!n->value.text.IsEmpty()) {
                    // The parser stores the text of a value and leaves the conversion to the first
                    // typed read, so the flag is still set here.
                    EXPECT_TRUE(n->value.type & PL_TREE_UNPARSED);
                }
            }
            shape += " ";
        }
        EXPECT_EQ(shape, c.shape) << c.text;
        delete tree;
    }
}

TEST_F(TreeFormatTest, NestedNodesWithProperties) {
    const char* text =
        "PAD {\n"
        "  ASSIGN_PORT_A {\n"
        "    UP (KIND = \"Btn\") { 3, },\n"
        "    LX (KIND = \"Axe\", SCALE = 1.5) { 0, \">\", 1, 2 }\n"
        "    /* last */ START(KIND=\"Btn\") {9}\n"
        "  }\n"
        "}\n";
    PlTree* tree = Parse(text);
    ASSERT_NE(tree, nullptr) << m_log.Text();
    ASSERT_EQ(tree->GetChildCount(), 1);
    // The second argument counts among the children of that name, so 0 asks for the first one.
    PlTreeNode* port = tree->GetChild(0)->FindChild("ASSIGN_PORT_A", 0);
    ASSERT_NE(port, nullptr);
    // Nodes with a body need no comma between them, and the comment in front of START adds no
    // child.
    EXPECT_EQ(port->GetChildCount(), 3);
    PlTreeNode* lx = port->FindChild("LX", 0);
    ASSERT_NE(lx, nullptr);
    EXPECT_EQ(lx->GetPropertyCount(), 2);
    EXPECT_STREQ(lx->GetProperty("KIND").text.Text(), "Axe");
    EXPECT_FLOAT_EQ(lx->GetProperty("SCALE").GetFloat(), 1.5f);
    EXPECT_STREQ(lx->GetPropertyName(1), "SCALE");
    EXPECT_EQ(lx->GetPropertyName(2), nullptr);
    ASSERT_EQ(lx->GetChildCount(), 4);
    // A quoted value loses its quotes in storage; the writer puts them back.
    EXPECT_STREQ(lx->GetChild(1)->value.text.Text(), ">");
    EXPECT_EQ(lx->GetChild(3)->value.GetInt(), 2);
    EXPECT_EQ(port->GetChild(0)->GetChild(0)->value.GetInt(), 3);
    EXPECT_EQ(port->GetChild(2)->GetChild(0)->value.GetInt(), 9);
    delete tree;
}

TEST_F(TreeFormatTest, PropertyNamedTwiceKeepsItsPlaceAndTakesTheLaterValue) {
    PlTree* tree = Parse("n(k = 1, j = 5, k = 2),");
    ASSERT_NE(tree, nullptr);
    PlTreeNode* n = tree->GetChild(0);
    // The second k replaces the value in the existing entry, so the count stays at 2 and k keeps
    // index 0.
    EXPECT_EQ(n->GetPropertyCount(), 2);
    EXPECT_STREQ(n->GetPropertyName(0), "k");
    EXPECT_EQ(n->GetProperty("k").GetInt(), 2);
    delete tree;
}

// 100,000 properties on one node parse in linear time (the bound is generous:
// a search of the list for every property takes minutes), in their order, and
// a name given again at the end still only changes the first entry's value.
TEST_F(TreeFormatTest, ManyPropertiesOnOneNodeParseInLinearTime) {
    // Releases the small heap first. A plain assignment would build the new heap while the old one
    // still existed.
    m_heap.reset();
    m_heap = std::make_unique<TestHeap>(256u << 20);
    ASSERT_FALSE(m_heap->IsFailed());
    constexpr int kCount = 100000;
    std::string text = "n(";
    for (int i = 0; i < kCount; ++i)
        text += "p" + std::to_string(i) + " = " + std::to_string(i) + ", ";
    // Repeats an early name after all the others, so the duplicate must be found among 100,000
    // entries and change entry 7 in place.
    text += "p7 = -1),";
    // Thread CPU time, not wall time: a loaded machine must not fail this. A
    // quadratic parse of this text takes minutes; a linear one under a second.
    const double start = ThreadCpuSeconds();
    PlTree* tree = Parse(text);
    const double seconds = ThreadCpuSeconds() - start;
    ASSERT_NE(tree, nullptr) << m_log.Text();
    EXPECT_LT(seconds, 20.0);
    PlTreeNode* n = tree->GetChild(0);
    EXPECT_EQ(n->GetPropertyCount(), kCount);
    int i = 0;
    bool inOrder = true;
    // Follows the links once and gathers the outcome in one flag, so a wrong order gives a single
    // failure instead of up to 100,000.
    for (PlTreeProperty* p = n->firstProperty; p != nullptr; p = p->next, ++i) {
        inOrder = inOrder && TreeText(p->name) == "p" + std::to_string(i);
    }
    EXPECT_TRUE(inOrder);
    EXPECT_EQ(n->GetPropertyAt(7).GetInt(), -1);
    EXPECT_EQ(n->GetProperty("p99999").GetInt(), 99999);
    delete tree;
}

TEST_F(TreeFormatTest, ClosingBraceAfterANameEndsTheParse) {
    PlTree* tree = Parse("a } $$$ \"unterminated");
    ASSERT_NE(tree, nullptr);
    EXPECT_EQ(tree->GetChildCount(), 1);
    // The rest of the text holds bad characters and an open string, each of which would warn if it
    // were read. An empty log shows that reading stopped at the brace.
    EXPECT_EQ(m_log.Text(), "");
    delete tree;
    // Inside a body the brace closes the body that holds the node.
    tree = Parse("a { b } c,");
    ASSERT_NE(tree, nullptr);
    // The brace ends b without a comma and closes the body of a, so c becomes the second child of
    // the root.
    EXPECT_EQ(tree->GetChildCount(), 2);
    EXPECT_EQ(tree->GetChild(0)->GetChildCount(), 1);
    delete tree;
}

// Each malformed text: null, and the messages in order (lexer first).
TEST_F(TreeFormatTest, MalformedTextsAreRefusedWithTheirMessages) {
    struct Case {
        std::string text;
        std::vector<std::string> messages;
    };
    const std::vector<Case> cases = {
        {"a b", {LineMessage(1, "シンボルの解釈中に不正な文字'b'がありました。")}},
        {"}", {LineMessage(1, "'}'の数が多すぎます。")}},
        {"a {", {LineMessage(1, "'}'が終端していません")}},
        {"a { b { 1, }", {LineMessage(1, "'}'が終端していません")}},
        // Truncated texts.
        {"a", {LineMessage(1, "シンボルの書式が不正です。")}},
        {"a {} b{1}, c", {LineMessage(1, "シンボルの書式が不正です。")}},
        {"a(k = ", {LineMessage(1, "プロパティ'k'のデータが不正です。")}},
        {"a(k", {LineMessage(1, "プロパティ'k'が'='で結ばれていません。")}},
        {"a(", {LineMessage(1, "プロパティの書式が不正です。")}},
        {"a(1 = 2)", {LineMessage(1, "プロパティの解釈中に不正な文字'1'がありました。")}},
        {"a(k = b)", {LineMessage(1, "プロパティ'k'のデータが不正です。")}},
        {"a()()", {LineMessage(1, "プロパティリストが多重定義されています。")}},
        {"=", {LineMessage(1, "ツリーの解釈中に不正な文字'='がありました。")}},
        // Lexer errors are reported, then the parser's own words.
        {"a,\nb,\n$",
         {LineMessage(3, "不正な文字'$'が含まれています。"),
          LineMessage(3, "ツリーの解釈中に不正な文字'$'がありました。")}},
        {"x(k = \"abc\ndef\")",
         {LineMessage(1, "誤ったデータ'abc'が使用されました"),
          LineMessage(1, "プロパティ'k'のデータが不正です。")}},
        {"\"abc", {LineMessage(1, "誤ったデータ'abc'が使用されました"),
                   LineMessage(1, "ツリーの解釈中に不正な文字'abc'がありました。")}},
        {"\"\n", {LineMessage(1, "誤ったデータ''が使用されました"), LineMessage(1, "ツリーの書式が不正です")}},
        // An unterminated block comment is no comment: its "/" is a bad character.
        {"a,\n/* open\n\n",
         {LineMessage(2, "不正な文字'/'が含まれています。"),
          LineMessage(2, "ツリーの解釈中に不正な文字'/'がありました。")}},
        {"a, / b", {LineMessage(1, "不正な文字'/'が含まれています。"),
                    LineMessage(1, "ツリーの解釈中に不正な文字'/'がありました。")}},
        // Shift-JIS outside quotes: a whole character, or a lone lead byte at the end.
        {"a, \x82\xA0", {LineMessage(1, "不正な文字'あ'が含まれています。"),
                         LineMessage(1, "ツリーの解釈中に不正な文字'あ'がありました。")}},
        {"a, \x82", {"(1" + Sjis("行目") + "):" + Sjis("不正な文字'") + "\x82" + Sjis("'が含まれています。"),
                     "(1" + Sjis("行目") + "):" + Sjis("ツリーの解釈中に不正な文字'") + "\x82" +
                         Sjis("'がありました。")}},
        {"a\v,", {LineMessage(1, "不正な文字'\v'が含まれています。"),
                  LineMessage(1, "シンボルの解釈中に不正な文字'\v'がありました。")}},
    };
    for (const Case& c : cases) {
        PlTree* tree = Parse(c.text);
        EXPECT_EQ(tree, nullptr) << c.text;
        // Deleting null does nothing. The call matters when a text was accepted by mistake,
        // because the tree would then also be reported as a leak.
        delete tree;
        // Each message is one warning: a location, the text and a line feed.
        std::string log = m_log.Text();
        size_t at = 0;
        for (const std::string& m : c.messages) {
            size_t found = log.find(m + "\n", at);
            EXPECT_NE(found, std::string::npos) << c.text << "\nlog: " << log;
            if (found == std::string::npos) break;
            // Searching resumes behind the message just found, which enforces the order and lets
            // equal messages match separate lines.
            at = found + m.size();
        }
        // No expected message contains a line feed, so the number of line feeds equals the number
        // of warnings and an extra one is noticed.
        EXPECT_EQ(size_t(std::count(log.begin(), log.end(), '\n')), c.messages.size())
            << c.text << "\nlog: " << log;
    }
}

TEST_F(TreeFormatTest, NestingIsBounded) {
    std::string ok;
    // Opens exactly the permitted number of levels, one child in each, so following firstChild
    // from the root measures the depth. The root itself is not counted.
    for (int i = 0; i < PL_TREE_MAX_DEPTH; ++i) ok += "a{";
    ok += std::string(PL_TREE_MAX_DEPTH, '}');
    PlTree* tree = Parse(ok);
    ASSERT_NE(tree, nullptr) << m_log.Text();
    int depth = 0;
    for (PlTreeNode* n = tree->firstChild; n != nullptr; n = n->firstChild) ++depth;
    EXPECT_EQ(depth, PL_TREE_MAX_DEPTH);
    delete tree;

    std::string deep;
    // Far beyond the limit, so a parser that recursed without a bound would risk running out of
    // stack before it could report the error.
    for (int i = 0; i < 200000; ++i) deep += "a{";
    EXPECT_EQ(Parse(deep), nullptr);
    EXPECT_TRUE(m_log.Contains("):nesting deeper than 256 levels\n")) << m_log.Text();
}

TEST_F(TreeFormatTest, TypedReads) {
    PlTree* tree = Parse("2.9, \"12abc\", 99999999999999999999, -99999999999999999999, 1.0e999, -1.0e999, "
                         "\"1e3\", 7, 3e9.0, -.5,");
    ASSERT_NE(tree, nullptr) << m_log.Text();
    const PlTreeValue& f = tree->GetChild(0)->value;
    EXPECT_TRUE(f.type & PL_TREE_UNPARSED);
    // Conversion to int drops the fraction, so 2.9 reads as 2; the last value in the text, -.5,
    // reads as 0 for the same reason.
    EXPECT_EQ(f.GetInt(), 2);
    // The read goes through a const reference and still changes the object, since the parsed
    // number is kept in it. The type remains float although an int was asked for.
    EXPECT_EQ(f.type, PL_TREE_FLOAT) << "a typed read parses once and clears bit 31";
    EXPECT_FLOAT_EQ(f.GetFloat(), 2.9f);
    EXPECT_EQ(tree->GetChild(1)->value.GetInt(), 12);
    // Out-of-range numbers saturate instead of overflowing.
    EXPECT_EQ(tree->GetChild(2)->value.GetInt(), INT32_MAX);
    EXPECT_EQ(tree->GetChild(3)->value.GetInt(), INT32_MIN);
    EXPECT_TRUE(std::isinf(tree->GetChild(4)->value.GetFloat()));
    // An infinite float must be clamped before the cast, because converting it to int directly is
    // undefined in C++.
    EXPECT_EQ(tree->GetChild(4)->value.GetInt(), INT32_MAX);
    EXPECT_EQ(tree->GetChild(5)->value.GetInt(), INT32_MIN);
    EXPECT_FLOAT_EQ(tree->GetChild(6)->value.GetFloat(), 1000.0f);
    EXPECT_EQ(tree->GetChild(7)->value.GetFloat(), 7.0f);
    EXPECT_EQ(tree->GetChild(8)->value.GetInt(), INT32_MAX);
    EXPECT_EQ(tree->GetChild(9)->value.GetInt(), 0);

    // ToText: numbers without text; unparsed values are left alone.
    PlTreeValue v;
    v.type = PL_TREE_INT;
    v.number.i = -42;
    // With no text stored, the text is made from the number; a float gets six decimals, as
    // 0.500000 below.
    EXPECT_EQ(TreeText(v.GetText()), "-42");
    PlTreeValue g;
    g.type = PL_TREE_FLOAT;
    g.number.f = 0.5f;
    EXPECT_EQ(TreeText(g.GetText()), "0.500000");
    PlTreeValue u;
    u.type = PL_TREE_INT | PL_TREE_UNPARSED;
    u.ToText();
    // The flag says that the number has not been read from the text, so there is nothing valid to
    // print and the text stays empty.
    EXPECT_TRUE(u.text.IsEmpty());
    // For a string value, GetText adds the quotes, and the earlier GetInt on this value has not
    // disturbed its text.
    EXPECT_EQ(TreeText(tree->GetChild(1)->value.GetText()), "\"12abc\"");
    delete tree;
}

TEST_F(TreeFormatTest, MissingPropertiesReadAsTheEmptyValue) {
    PlTree* tree = Parse("n(a = 1),");
    ASSERT_NE(tree, nullptr);
    PlTreeNode* n = tree->GetChild(0);
    const PlTreeValue& missing = n->GetProperty("b");
    // A failed lookup gives one shared empty value instead of null, so calls can be chained
    // without a check. Comparing addresses is how a caller tells it from a real value.
    EXPECT_EQ(&missing, &PlTreeEmptyValue());
    EXPECT_EQ(missing.type, PL_TREE_STRING);
    EXPECT_EQ(missing.GetInt(), 0);
    EXPECT_EQ(&n->GetPropertyAt(5), &PlTreeEmptyValue());
    PlTreeValue fallback;
    fallback.type = PL_TREE_INT;
    fallback.number.i = 9;
    EXPECT_EQ(n->FindProperty("b", fallback).GetInt(), 9);
    // An index out of range on either side takes the fallback; a property that exists ignores it.
    EXPECT_EQ(n->GetPropertyAt(-1, fallback).GetInt(), 9);
    EXPECT_EQ(n->GetPropertyAt(0, fallback).GetInt(), 1);
    EXPECT_EQ(n->HasProperty("a"), 1);
    EXPECT_EQ(n->HasProperty("b"), 0);
    EXPECT_EQ(n->GetPropertyComment("b"), nullptr);
    // An existing property without a comment answers an empty text, while null is kept for a
    // property that does not exist.
    EXPECT_STREQ(n->GetPropertyComment("a"), "");
    delete tree;
}

TEST_F(TreeFormatTest, WriterLayout) {
    // The tree is a local object, but its children live on the test heap. Its destructor releases
    // them before TearDown counts the blocks.
    PlTree tree;
    PlTreeNode* key = tree.AppendChild();
    key->kind = PL_TREE_KIND_NODE;
    key->value.text = "KEY";
    key->comment = "first\nsecond";
    PlTreeValue kind;
    kind.text = "Btn";
    PlTreeValue scale;
    scale.type = PL_TREE_FLOAT;
    // No text is set, so the writer has to format the number, which gives 1.500000 below.
    scale.number.f = 1.5f;
    key->SetProperty("KIND", kind);
    key->SetProperty(MlString("SCALE"), scale);
    PlTreeNode* one = key->AppendChild();
    one->kind = PL_TREE_KIND_VALUE;
    one->value.type = PL_TREE_INT;
    // The number is left unset: the writer takes the text where there is one and prints it without
    // quotes because the type is an integer.
    one->value.text = "3";
    PlTreeNode* text = key->AppendChild();
    text->kind = PL_TREE_KIND_VALUE;
    text->value.text = ">";
    PlTreeNode* leaf = tree.AppendChild();
    leaf->kind = PL_TREE_KIND_NODE;
    leaf->value.text = "END";

    // A node with properties or children gets the parts it needs, while a bare one shrinks to its
    // name and a comma, as END does. Children are indented by one tab, and each line of a node's
    // comment gets its own "//".
    EXPECT_EQ(TreeText(PlTree::Write(&tree, PL_TREE_COMMENT_ABOVE)),
              "// first\n// second\n"
              "KEY(\n"
              "     KIND = \"Btn\",\n"
              "     SCALE = 1.500000,\n"
              "   ) {\n"
              "\t3,\n"
              "\t\">\",\n"
              "},\n"
              "END,\n");

    key->SetPropertyComment("KIND", "kind\nof key");
    key->SetPropertyComment(1, MlString("s"));
    EXPECT_STREQ(key->GetPropertyComment(0), "kind\nof key");
    EXPECT_EQ(TreeText(PlTree::Write(&tree, PL_TREE_COMMENT_ABOVE)),
              "// first\n// second\n"
              "KEY(\n"
              "     // kind\n"
              "     // of key\n"
              "     KIND = \"Btn\",\n"
              "     // s\n"
              "     SCALE = 1.500000,\n"
              "   ) {\n"
              "\t3,\n"
              "\t\">\",\n"
              "},\n"
              "END,\n");
    // In this mode the first comment line follows the property and further lines align under it: 5
    // spaces, 13 characters of property and 1 space put each "//" at column 19, counted from 0.
    // The node's own comment still stands above.
    EXPECT_EQ(TreeText(PlTree::Write(&tree, PL_TREE_COMMENT_BESIDE)),
              "// first\n// second\n"
              "KEY(\n"
              "     KIND = \"Btn\", // kind\n"
              "                   // of key\n"
              "     SCALE = 1.500000, // s\n"
              "   ) {\n"
              "\t3,\n"
              "\t\">\",\n"
              "},\n"
              "END,\n");
}

TEST_F(TreeFormatTest, WriteThenParseGivesTheSameTree) {
    const char* text =
        "PAD(VERSION = 2, NAME = \"pad\") {\n"
        "  ASSIGN_PORT_A { UP(KIND = \"Btn\") { 3 }, LX(KIND=\"Axe\", S = -1.25) { 0, \">\", 1, 2, } },\n"
        "  ,, \"\", 7, +.5,\n"
        "  EMPTY {}, DEEP { a { b { c(x = 1) } } }\n"
        "}\n"
        "TAIL,\n";
    PlTree* first = Parse(text);
    ASSERT_NE(first, nullptr) << m_log.Text();
    // The line break checks that the writer marks both comment lines; an unmarked second line
    // would be read as part of the properties.
    first->GetChild(0)->SetPropertyComment("NAME", "a comment\nover two lines");
    first->GetChild(0)->comment = "top";
    for (int32_t mode : {PL_TREE_COMMENT_ABOVE, PL_TREE_COMMENT_BESIDE}) {
        MlString written = PlTree::Write(first, mode);
        PlTree* second = Parse(written.Text());
        ASSERT_NE(second, nullptr) << written.Text() << m_log.Text();
        // Comments are not read back; everything else must match.
        MlString again = PlTree::Write(second, mode);
        PlTree* third = Parse(again.Text());
        ASSERT_NE(third, nullptr);
        // The first text cannot serve for comparison, since its comments are lost in parsing. The
        // second and third trees both come from parsed text and must be written identically.
        EXPECT_EQ(TreeText(PlTree::Write(third, mode)), TreeText(again));
        EXPECT_EQ(second->GetChildCount(), 2);
        PlTreeNode* pad = second->GetChild(0);
        // One port node, two empty strings from ",,", the quoted empty string, 7, +.5, EMPTY and
        // DEEP make eight.
        EXPECT_EQ(pad->GetChildCount(), 8);
        EXPECT_EQ(pad->GetProperty("VERSION").GetInt(), 2);
        EXPECT_STREQ(pad->GetProperty("NAME").text.Text(), "pad");
        EXPECT_FLOAT_EQ(pad->FindChild("ASSIGN_PORT_A", 0)->FindChild("LX", 0)->GetProperty("S").GetFloat(),
                        -1.25f);
        EXPECT_EQ(pad->GetChild(1)->kind, PL_TREE_KIND_VALUE);
        EXPECT_EQ(pad->GetChild(3)->value.type & PL_TREE_TYPE_MASK, PL_TREE_STRING);
        // The number keeps its original spelling through writing and parsing and is not rewritten
        // as 0.500000.
        EXPECT_STREQ(pad->GetChild(5)->value.text.Text(), "+.5");
        EXPECT_EQ(pad->FindChild("DEEP", 0)->GetChild(0)->GetChild(0)->GetChild(0)->GetProperty("x").GetInt(), 1);
        delete third;
        delete second;
    }
    delete first;
}

TEST_F(TreeFormatTest, ChildEditing) {
    PlTree* tree = Parse("a, b, a, c, a,");
    ASSERT_NE(tree, nullptr);
    EXPECT_EQ(tree->CountChildren("a"), 3);
    EXPECT_EQ(tree->FindChild("a", 2), tree->GetChild(4));
    EXPECT_EQ(tree->FindChild("a", 3), nullptr);
    // The search starts behind the node itself, so it gives the next a and not the same one.
    EXPECT_EQ(tree->GetChild(0)->FindNext("a"), tree->GetChild(2));
    EXPECT_EQ(tree->GetChild(-1), nullptr);
    EXPECT_EQ(tree->GetChild(5), nullptr);

    // Positions are clamped: a negative one inserts in front and one past the end appends.
    PlTreeNode* front = tree->InsertChild(-3);
    EXPECT_EQ(front->kind, PL_TREE_KIND_NEW);
    EXPECT_EQ(tree->GetChild(0), front);
    PlTreeNode* mid = tree->InsertChild(2);
    EXPECT_EQ(tree->GetChild(2), mid);
    PlTreeNode* back = tree->InsertChild(100);
    EXPECT_EQ(tree->lastChild, back);
    EXPECT_EQ(tree->GetChildCount(), 8);

    // The list is now new, a, new, b, a, c, a, new. Each deletion shifts the later positions:
    // removing 0 moves the middle new node to 1, and the named deletion then takes the second a.
    // With the last node gone, a, b, c, a remain.
    tree->DeleteChild(0);
    tree->DeleteChild(1);
    tree->DeleteChildNamed("a", 1);
    tree->DeleteChild(tree->GetChildCount() - 1);
    // A position without a child, like a null node in the next call, is ignored.
    tree->DeleteChild(42);
    PlTreeNode::Delete(nullptr);
    EXPECT_EQ(TreeText(PlTree::Write(tree, 0)), "a,\nb,\nc,\na,\n");
    // Both ends were deleted above, so this checks that the new end nodes do not still point to
    // freed neighbours.
    EXPECT_EQ(tree->firstChild->prev, nullptr);
    EXPECT_EQ(tree->lastChild->next, nullptr);
    delete tree;
}

TEST_F(TreeFormatTest, CopiesAndMoves) {
    PlTree* tree = Parse("x(p = 1) { y { 1, 2 }, z },");
    ASSERT_NE(tree, nullptr);
    PlTreeNode* x = tree->GetChild(0);
    x->SetPropertyComment("p", "note");

    // The root of the clone is itself the copy of x, with its kind, text and properties. Write
    // prints the children of the node it is given, so x does not appear in the text below.
    PlTree* clone = PlTreeClone(x);
    EXPECT_EQ(clone->kind, PL_TREE_KIND_NODE);
    EXPECT_STREQ(clone->value.text.Text(), "x");
    EXPECT_STREQ(clone->GetPropertyComment("p"), "note");
    EXPECT_EQ(TreeText(PlTree::Write(clone, 0)), "y {\n\t1,\n\t2,\n},\nz,\n");
    // Strings are shared, not copied.
    EXPECT_EQ(clone->value.text.Buffer(), x->value.text.Buffer());

    // Here the copy hangs below a new root, so the output equals that of the original tree.
    PlTree* asChild = PlTreeCloneAsChild(x);
    EXPECT_EQ(TreeText(PlTree::Write(asChild, 0)), TreeText(PlTree::Write(tree, 0)));

    // Copying a node into itself or into its own child stops at the children it had.
    x->CopyFrom(x);
    // Copies are added behind the existing children, so copying x into itself doubles two to four.
    EXPECT_EQ(x->GetChildCount(), 4);
    PlTreeNode* y = x->GetChild(0);
    y->CopyFrom(x);
    // The two values of y plus copies of the four children of x. As y is one of those children, a
    // copy that followed the growing list would not end.
    EXPECT_EQ(y->GetChildCount(), 6);
    EXPECT_EQ(y->GetProperty("p").GetInt(), 1);

    // Detach: a new tree holding the node.
    PlTree* detached = y->Detach();
    EXPECT_EQ(x->GetChildCount(), 3);
    // The node itself is moved, not copied. The new tree owns it and has to be deleted separately.
    EXPECT_EQ(detached->firstChild, y);
    EXPECT_EQ(y->parent, detached);

    // Move the children of the clone into x at position 1; the clone goes.
    EXPECT_TRUE(x->MoveChildren(clone, 1));
    // After the detach, x holds z and the copies of y and z. The two nodes from the clone go in at
    // position 1, which makes z, y, z, y, z.
    EXPECT_EQ(x->GetChildCount(), 5);
    EXPECT_STREQ(x->GetChild(1)->value.text.Text(), "y");
    EXPECT_STREQ(x->GetChild(2)->value.text.Text(), "z");
    EXPECT_EQ(x->GetChild(1)->parent, x);
    // A source that holds the destination is refused.
    EXPECT_FALSE(x->GetChild(1)->MoveChildren(x, 0));
    EXPECT_FALSE(x->MoveChildren(x, 0));
    // A child of the destination as source, at its own position.
    PlTreeNode* z = x->GetChild(2);
    z->AppendChild()->value.text = "inner";
    // The source disappears and its one child takes its place at position 2, so the count stays at
    // 5.
    EXPECT_TRUE(x->MoveChildren(z, 2));
    EXPECT_STREQ(x->GetChild(2)->value.text.Text(), "inner");
    EXPECT_EQ(x->GetChildCount(), 5);

    // The clone is not deleted here, because MoveChildren has already consumed it; a second delete
    // would free it twice.
    delete detached;
    delete asChild;
    delete tree;
}

TEST_F(TreeFormatTest, PropertyEditing) {
    PlTree tree;
    PlTreeNode* n = tree.AppendChild();
    PlTreeValue v;
    v.text = "a";
    EXPECT_TRUE(n->SetProperty("one", v));
    EXPECT_TRUE(n->SetProperty("two", v));
    v.text = "b";
    // An existing name has its value replaced in place, so the count remains 2 and "one" keeps
    // index 0.
    EXPECT_TRUE(n->SetProperty("one", v));
    EXPECT_EQ(n->GetPropertyCount(), 2);
    EXPECT_STREQ(n->GetPropertyName(0), "one");
    EXPECT_STREQ(n->GetProperty("one").text.Text(), "b");
    n->RemoveProperty("one");
    // Removing a name that is not there changes nothing.
    n->RemoveProperty("none");
    EXPECT_EQ(n->GetPropertyCount(), 1);
    EXPECT_STREQ(n->GetPropertyName(0), "two");
    n->SetPropertyComment("missing", "x");
    n->SetPropertyComment(3, "x");
    // Setting a comment on a missing property must not create it, so the lookup still answers
    // null.
    EXPECT_EQ(n->GetPropertyComment(3), nullptr);
}
