/*
 * Checks the narrow and 16-bit string functions, newline conversion and escape decoding against
 * small texts with known answers. W views a char16_t literal as read-only units, Buf makes a
 * writable copy for functions that change their input, and U turns a result back into a comparable
 * string. Buffers are filled with a marker such as 0x7777 or 'Z' where the exact extent of a write
 * matters. Several tests apply a chain of calls to one buffer, so each expectation depends on the
 * calls before it.
 */
#include "framework/text/pl_string.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

// The literal has static storage, so the pointer stays valid after the call, but functions that
// write must get a Buf copy instead.
const PlWChar* W(const char16_t* s) { return reinterpret_cast<const PlWChar*>(s); }

// A writable wide copy of a literal, with room to spare.
std::vector<PlWChar> Buf(const char16_t* s, size_t extra = 16) {
    // The extra units are zeros and include the terminator, so extra must be at least 1. With
    // exactly 1, a single unit written past the terminator leaves the vector.
    std::vector<PlWChar> v;
    for (; *s != 0; ++s) v.push_back(PlWChar(*s));
    v.resize(v.size() + extra, 0);
    return v;
}

// Reads up to the terminator, so it must not be used on a result that may lack one, such as a full
// PlWcsNCpy.
std::u16string U(const PlWChar* s) { return std::u16string(reinterpret_cast<const char16_t*>(s)); }

}  // namespace

TEST(NarrowString, CompareAnswersSignOnlyInUnsignedByteOrder) {
    struct Case {
        const char* a;
        const char* b;
        int32_t expected;
    };
    // The rows with bytes from 0x80 up fix the order as unsigned: as signed char, 0xE0 would be
    // -32 and sort below 0x7F. The answer is -1, 0 or 1 and not the byte difference, so "z"
    // against "y" and "b" against "a" both give 1.
    const Case cases[] = {
        {"a", "b", -1},        {"b", "a", 1},     {"abc", "abc", 0}, {"", "", 0},
        {"\x80", "a", 1},      {"a", "\xff", -1}, {"ab", "a", 1},    {"a", "ab", -1},
        {"a\xe0", "a\x7f", 1}, {"z", "y", 1},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(PlStrCmp(c.a, c.b), c.expected) << c.a << " vs " << c.b;
    }
}

TEST(NarrowString, OwnFunctions) {
    char buf[32];
    // Filled with 'b' instead of zeros, so each terminator found later was written by the
    // functions under test.
    std::memset(buf, 'b', sizeof buf);
    EXPECT_EQ(PlStrLen("hello"), 5u);
    EXPECT_EQ(PlStrSize("hello"), 6u);
    EXPECT_EQ(PlStrCpy(buf, "ab"), buf);
    EXPECT_EQ(PlStrCat(buf, "cd"), buf);
    EXPECT_STREQ(buf, "abcd");
    // The calls from here on build on one another: "abcd" is reversed to "dcba", its first two
    // bytes become 'x', then all four become 'y' and at last 'z'. Moving one step changes the
    // later expectations.
    EXPECT_STREQ(PlStrRev(buf), "dcba");
    EXPECT_STREQ(PlStrNSet(buf, 'x', 2), "xxba");
    EXPECT_STREQ(PlStrNSet(buf, 'y', 10), "yyyy");
    EXPECT_EQ(buf[5], 'b') << "NSet stops at the terminator";
    EXPECT_STREQ(PlStrSet(buf, 'z'), "zzzz");

    const char* text = "  \tword";
    EXPECT_EQ(PlStrSkip(text, " \t"), text + 3);
    // Null, not a pointer to the terminator, is the answer when nothing but skipped characters is
    // left or the text is empty. Callers have to test for it.
    EXPECT_EQ(PlStrSkip("   ", " "), nullptr);
    EXPECT_EQ(PlStrSkip("", " "), nullptr);

    char one[] = "a";
    EXPECT_STREQ(PlStrRev(one), "a");
    // An empty text has no last character, so a reversal that starts from length - 1 must not step
    // outside the buffer.
    char none[] = "";
    EXPECT_STREQ(PlStrRev(none), "");
}

TEST(NarrowString, ForwardersBehaveAsTheCLibrary) {
    char buf[16] = "ab";
    EXPECT_STREQ(PlStrNCat(buf, "cdef", 2), "abcd");
    char pad[6];
    std::memset(pad, 'x', sizeof pad);
    // The copy pads with zeros up to the five bytes asked for, and the sixth must remain 'x'.
    // memcmp is used because a string comparison would stop at the first zero.
    PlStrNCpy(pad, "ab", 5);
    EXPECT_EQ(std::memcmp(pad, "ab\0\0\0x", 6), 0);
    EXPECT_EQ(PlStrNCmp("abcx", "abcy", 3), 0);
    const char* s = "a,b;c";
    EXPECT_EQ(PlStrChr(s, ';'), s + 3);
    // The terminator is part of the searched text, so looking for 0 gives its address and not
    // null.
    EXPECT_EQ(PlStrChr(s, 0), s + 5);
    const char* ab = "abab";
    EXPECT_EQ(PlStrRChr(ab, 'a'), ab + 2);
    EXPECT_EQ(PlStrStr(s, "b;"), s + 2);
    EXPECT_EQ(PlStrCSpn(s, ";"), 3u);
    EXPECT_EQ(PlStrSpn("aab", "a"), 2u);
    EXPECT_EQ(PlStrPBrk(s, ",;"), s + 1);
    // A writable array is needed because the tokenizer overwrites delimiters with zeros. Later
    // calls pass null to go on in the same text.
    char tok[] = "x y";
    EXPECT_STREQ(PlStrTok(tok, " "), "x");
    EXPECT_STREQ(PlStrTok(nullptr, " "), "y");
    EXPECT_EQ(PlStrTok(nullptr, " "), nullptr);
}

TEST(WideString, LengthSizeCopyAppend) {
    EXPECT_EQ(PlWcsLen(W(u"")), 0u);
    EXPECT_EQ(PlWcsLen(W(u"abc")), 3u);
    // The size is in bytes and includes the terminator: (3 + 1) * 2 = 8, and an empty text still
    // takes 2.
    EXPECT_EQ(PlWcsSize(W(u"abc")), 8u);
    EXPECT_EQ(PlWcsSize(W(u"")), 2u);

    auto buf = Buf(u"", 16);
    EXPECT_EQ(PlWcsCpy(buf.data(), W(u"ab")), buf.data());
    EXPECT_EQ(PlWcsCat(buf.data(), W(u"cd")), buf.data());
    EXPECT_EQ(U(buf.data()), u"abcd");
    PlWcsNCat(buf.data(), W(u"efgh"), 2);
    EXPECT_EQ(U(buf.data()), u"abcdef");
    // A limit beyond the source length appends what there is; PlWcsNCpy would instead pad with
    // zeros up to its count.
    PlWcsNCat(buf.data(), W(u"g"), 5);
    EXPECT_EQ(U(buf.data()), u"abcdefg");
}

TEST(WideString, BoundedCopyWritesExactlyNUnits) {
    std::vector<PlWChar> buf(8, 0x7777);
    PlWcsNCpy(buf.data(), W(u"ab"), 5);
    EXPECT_EQ(buf, (std::vector<PlWChar>{'a', 'b', 0, 0, 0, 0x7777, 0x7777, 0x7777}));

    std::vector<PlWChar> exact(4, 0x7777);
    PlWcsNCpy(exact.data(), W(u"abcdef"), 3);
    // Three units are asked for and three written, so no terminator follows. The vector is
    // compared as a whole because U would read on past the copy.
    EXPECT_EQ(exact, (std::vector<PlWChar>{'a', 'b', 'c', 0x7777})) << "no terminator added";

    std::vector<PlWChar> none(2, 0x7777);
    PlWcsNCpy(none.data(), W(u"abc"), 0);
    EXPECT_EQ(none, (std::vector<PlWChar>{0x7777, 0x7777}));
}

TEST(WideString, ComparisonsAnswerUnitDifferences) {
    struct Case {
        const char16_t* a;
        const char16_t* b;
        uint32_t n;
        // Expected results of PlWcsCmp, PlWcsNCmp, PlWcsICmp and PlWcsNICmp, in that order; n is
        // passed to the two bounded ones.
        int32_t cmp, ncmp, icmp, nicmp;
    };
    // "Hello" and "hELP" differ by case at the first unit, giving 'H' - 'h' = -32. Ignoring case,
    // they first differ at index 3, so the result is 'l' - 'p' = -4 for n = 4 and 0 for n = 3. The
    // differences are taken between lowercase units. Just A to Z fold: '[' and '{' lie 32 apart
    // like a letter pair, as do U+00C0 and U+00E0, yet both pairs stay different.
    const Case cases[] = {
        {u"abc", u"abc", 3, 0, 0, 0, 0},
        {u"abc", u"abd", 3, 'c' - 'd', 'c' - 'd', 'c' - 'd', 'c' - 'd'},
        {u"abc", u"abd", 2, 'c' - 'd', 0, 'c' - 'd', 0},
        {u"ab", u"abc", 5, -'c', -'c', -'c', -'c'},
        {u"ABC", u"abc", 3, 'A' - 'a', 'A' - 'a', 0, 0},
        {u"Hello", u"hELP", 3, 'H' - 'h', 'H' - 'h', 'l' - 'p', 0},
        {u"Hello", u"hELP", 4, 'H' - 'h', 'H' - 'h', 'l' - 'p', 'l' - 'p'},
        {u"\xFFFF", u"a", 1, 0xFFFF - 'a', 0xFFFF - 'a', 0xFFFF - 'a', 0xFFFF - 'a'},
        {u"[", u"{", 1, '[' - '{', '[' - '{', '[' - '{', '[' - '{'},
        {u"x", u"y", 0, 'x' - 'y', 0, 'x' - 'y', 0},
        {u"a\u00C0", u"A\u00E0", 2, 'a' - 'A', 'a' - 'A', 0xC0 - 0xE0, 0xC0 - 0xE0},
    };
    for (const Case& c : cases) {
        // The range loop has no index, so the case number comes from the distance between the
        // element and the start of the array.
        SCOPED_TRACE(testing::Message() << "case " << (&c - cases));
        EXPECT_EQ(PlWcsCmp(W(c.a), W(c.b)), c.cmp);
        EXPECT_EQ(PlWcsNCmp(W(c.a), W(c.b), c.n), c.ncmp);
        EXPECT_EQ(PlWcsICmp(W(c.a), W(c.b)), c.icmp);
        EXPECT_EQ(PlWcsNICmp(W(c.a), W(c.b), c.n), c.nicmp);
    }
}

TEST(WideString, FindUnitIncludesFirstUnitAndTerminator) {
    const PlWChar* s = W(u"abcab");
    EXPECT_EQ(PlWcsChr(s, 'a'), s);
    EXPECT_EQ(PlWcsChr(s, 'c'), s + 2);
    EXPECT_EQ(PlWcsChr(s, 0), s + 5);
    EXPECT_EQ(PlWcsChr(s, 'z'), nullptr);
    EXPECT_EQ(PlWcsRChr(s, 'a'), s + 3);
    EXPECT_EQ(PlWcsRChr(s, 'c'), s + 2);
    const PlWChar* first = W(u"qrs");
    // A backward search has to test the first unit as well; a loop that stops one short would miss
    // this match.
    EXPECT_EQ(PlWcsRChr(first, 'q'), first);
    EXPECT_EQ(PlWcsRChr(s, 0), s + 5);
    EXPECT_EQ(PlWcsRChr(s, 'z'), nullptr);
    const PlWChar* empty = W(u"");
    EXPECT_EQ(PlWcsRChr(empty, 0), empty);
    EXPECT_EQ(PlWcsRChr(empty, 'a'), nullptr);
}

TEST(WideString, FindStringRefusesEmptyTextOrPattern) {
    const PlWChar* s = W(u"abcabd");
    // The standard strstr returns the text itself for an empty pattern, but here the answer is
    // null.
    EXPECT_EQ(PlWcsStr(s, W(u"")), nullptr);
    EXPECT_EQ(PlWcsStr(W(u""), W(u"")), nullptr);
    EXPECT_EQ(PlWcsStr(W(u""), W(u"a")), nullptr);
    // The partial match "ab" at index 0 fails on 'c', and the search must resume and find the full
    // pattern at index 3.
    EXPECT_EQ(PlWcsStr(s, W(u"abd")), s + 3);
    EXPECT_EQ(PlWcsStr(s, W(u"abc")), s);
    // The pattern outruns the text: 'b' and 'd' match at the end, then the terminator meets 'x'
    // and the comparison has to stop there.
    EXPECT_EQ(PlWcsStr(s, W(u"bdx")), nullptr);
    EXPECT_EQ(PlWcsStr(s, W(u"d")), s + 5);
}

TEST(WideString, SetsAndSpans) {
    const PlWChar* s = W(u"  \tkey=value");
    const PlWChar* ws = W(u" \t");
    EXPECT_EQ(PlWcsSpn(s, ws), 3u);
    // Two spaces and a tab fill indices 0 to 2 and "key" 3 to 5, which puts '=' at index 6.
    EXPECT_EQ(PlWcsCSpn(s, W(u"=")), 6u);
    // With no hit, the span covers the whole text, while PlWcsPBrk reports the same situation as
    // null.
    EXPECT_EQ(PlWcsCSpn(s, W(u"#")), PlWcsLen(s));
    EXPECT_EQ(PlWcsPBrk(s, W(u"=v")), s + 6);
    EXPECT_EQ(PlWcsPBrk(s, W(u"#")), nullptr);
    EXPECT_EQ(PlWcsSkip(s, ws), s + 3);
    EXPECT_EQ(PlWcsSkip(W(u" \t "), ws), nullptr);
    EXPECT_EQ(PlWcsSkip(W(u""), ws), nullptr);
}

TEST(WideString, TokensKeepTheirOwnContinuation) {
    auto wide = Buf(u",,one,two,,three", 1);
    char narrow[] = "x y";
    const PlWChar* delim = W(u",");
    // Leading and doubled delimiters yield no empty tokens, so ",,one" starts with "one". The
    // narrow and wide calls are interleaved on purpose: if both kept their position in one
    // variable, the next wide call would continue in the wrong text.
    EXPECT_EQ(U(PlWcsTok(wide.data(), delim)), u"one");
    EXPECT_STREQ(PlStrTok(narrow, " "), "x");
    EXPECT_EQ(U(PlWcsTok(nullptr, delim)), u"two");
    EXPECT_STREQ(PlStrTok(nullptr, " "), "y");
    EXPECT_EQ(U(PlWcsTok(nullptr, delim)), u"three");
    EXPECT_EQ(PlWcsTok(nullptr, delim), nullptr);
    // Once the text is used up, further calls must go on answering null and not start again.
    EXPECT_EQ(PlWcsTok(nullptr, delim), nullptr);

    auto onlyDelims = Buf(u",,,", 1);
    EXPECT_EQ(PlWcsTok(onlyDelims.data(), delim), nullptr);
}

TEST(WideString, InPlaceChanges) {
    auto buf = Buf(u"Ab1[z]\u00E9", 2);
    // Letter case changes for A to Z alone: the digit, the brackets and U+00E9 pass through both
    // conversions unchanged. The calls below reuse this buffer, so the reversed text comes from
    // the lowercase form.
    EXPECT_EQ(U(PlWcsUpr(buf.data())), u"AB1[Z]\u00E9");
    EXPECT_EQ(U(PlWcsLwr(buf.data())), u"ab1[z]\u00E9");
    EXPECT_EQ(U(PlWcsRev(buf.data())), u"\u00E9]z[1ba");
    EXPECT_EQ(U(PlWcsNSet(buf.data(), 'x', 3)), u"xxx[1ba");
    EXPECT_EQ(U(PlWcsSet(buf.data(), 'y')), u"yyyyyyy");
    auto shortBuf = Buf(u"ab", 3);
    // Placed one unit behind the terminator, so a fill of ten units that ignored the end of the
    // text would overwrite it.
    shortBuf[3] = 'q';
    PlWcsNSet(shortBuf.data(), 'z', 10);
    EXPECT_EQ(U(shortBuf.data()), u"zz");
    EXPECT_EQ(shortBuf[3], 'q');
}

TEST(WideString, ByteOrderMark) {
    const PlWChar bomBE[] = {0xFEFF, 'a', 0};
    // The byte order mark with its two bytes swapped, as it looks when the text has the other byte
    // order.
    const PlWChar bomLE[] = {0xFFFE, 'a', 0};
    const PlWChar plain[] = {'a', 'b', 0};
    struct Case {
        const PlWChar* text;
        // In bytes, not units: 2 is enough for a mark and 1 is not, even though the first unit in
        // memory is one.
        int32_t size;
        int32_t expected;
    };
    const Case cases[] = {
        {bomBE, 2, 2}, {bomLE, 3, 2}, {plain, 2, 0}, {bomBE, 1, 0}, {bomBE, 0, 0}, {nullptr, 4, 0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(PlWcsBomSize(c.text, c.size), c.expected) << (&c - cases);
        // Dividing by 2 turns the expected size, 2 or 0, into the expected flag, 1 or 0.
        EXPECT_EQ(PlWcsHasBom(c.text, c.size), c.expected / 2) << (&c - cases);
    }
}

TEST(Newlines, CountsSizesAndConversionOfMixedText) {
    const char* text = "a\r\nb\n";
    // Preset to 9 to show that the function sets each entry and does not add to what was there.
    int32_t counts[PL_NEWLINE_COUNTS] = {9, 9, 9, 9};
    PlStrCountNewlines(counts, text, 5);
    // The entries are lone carriage returns, lone line feeds, pairs and their total. A pair counts
    // once, so this text has one pair and one line feed, two breaks in all.
    EXPECT_EQ(std::vector<int32_t>(counts, counts + 4), (std::vector<int32_t>{0, 1, 1, 2}));
    // Two letters, two breaks and the terminator: 2 + 2 + 1 = 5 with one-byte breaks and 2 + 4 + 1
    // = 7 with pairs. Style -1 keeps the breaks as they are, which gives the length plus one, 6.
    EXPECT_EQ(PlStrNewlineSize(PL_NEWLINE_CR, text, 5), 5);
    EXPECT_EQ(PlStrNewlineSize(PL_NEWLINE_LF, text, 5), 5);
    EXPECT_EQ(PlStrNewlineSize(PL_NEWLINE_CRLF, text, 5), 7);
    EXPECT_EQ(PlStrNewlineSize(-1, text, 5), 6);

    struct Case {
        int32_t style;
        const char* expected;
    };
    const Case cases[] = {{0, "a\rb\r"}, {1, "a\nb\n"}, {2, "a\r\nb\r\n"}, {-1, "a\r\nb\n"}};
    for (const Case& c : cases) {
        char out[16];
        std::memset(out, 'Z', sizeof out);
        int32_t written = PlStrConvertNewlines(out, c.style, text, 5);
        // The count written includes the terminator, which is why one is added to the string
        // length and why out[written] is the first untouched byte.
        EXPECT_EQ(written, int32_t(std::strlen(c.expected)) + 1) << c.style;
        EXPECT_STREQ(out, c.expected) << c.style;
        EXPECT_EQ(out[written], 'Z') << c.style;
        EXPECT_EQ(written, PlStrNewlineSize(c.style, text, 5)) << c.style;
    }
}

TEST(Newlines, LoneCarriageReturnsAndTextsWithoutBreaks) {
    int32_t counts[PL_NEWLINE_COUNTS];
    PlStrCountNewlines(counts, "\r\rx\n\r", 5);
    EXPECT_EQ(std::vector<int32_t>(counts, counts + 4), (std::vector<int32_t>{3, 1, 0, 4}));
    // One letter, four breaks of two bytes and the terminator make 1 + 8 + 1 = 10.
    EXPECT_EQ(PlStrNewlineSize(PL_NEWLINE_CRLF, "\r\rx\n\r", 5), 10);
    EXPECT_EQ(PlStrNewlineSize(PL_NEWLINE_CRLF, "abc", 3), 4);

    // The length bounds the scan: a pair split by it is a lone carriage return.
    PlStrCountNewlines(counts, "a\r\n", 2);
    EXPECT_EQ(std::vector<int32_t>(counts, counts + 4), (std::vector<int32_t>{1, 0, 0, 1}));
    char out[8];
    EXPECT_EQ(PlStrConvertNewlines(out, PL_NEWLINE_LF, "a\r\n", 2), 3);
    EXPECT_STREQ(out, "a\n");
}

TEST(Newlines, BadArgumentsAnswerZero) {
    int32_t counts[PL_NEWLINE_COUNTS] = {5, 5, 5, 5};
    PlStrCountNewlines(counts, nullptr, 5);
    // Null text still clears the counts, so a caller can read them without checking the input
    // first.
    EXPECT_EQ(std::vector<int32_t>(counts, counts + 4), (std::vector<int32_t>{0, 0, 0, 0}));
    counts[0] = 5;
    PlWcsCountNewlines(counts, W(u"\n"), 0);
    EXPECT_EQ(counts[0], 0);
    char out[8] = "keep";
    EXPECT_EQ(PlStrNewlineSize(1, nullptr, 3), 0);
    EXPECT_EQ(PlStrNewlineSize(1, "abc", 0), 0);
    // Styles run from -1 to 2; 3 is refused with 0.
    EXPECT_EQ(PlStrNewlineSize(3, "abc", 3), 0);
    EXPECT_EQ(PlStrConvertNewlines(nullptr, 1, "abc", 3), 0);
    EXPECT_EQ(PlStrConvertNewlines(out, 1, nullptr, 3), 0);
    EXPECT_EQ(PlStrConvertNewlines(out, 1, "abc", 0), 0);
    EXPECT_EQ(PlStrConvertNewlines(out, 3, "abc", 3), 0);
    // The refused conversions must not store even a terminator.
    EXPECT_STREQ(out, "keep");
    EXPECT_EQ(PlWcsNewlineSize(2, nullptr, 3), 0);
    EXPECT_EQ(PlWcsConvertNewlines(nullptr, 2, W(u"a"), 1), 0);
}

TEST(Newlines, ConversionNeverOutgrowsTheAnnouncedSize) {
    // Texts with a zero unit inside the given length: the conversion stops
    // there, so a buffer of the announced size always holds it.
    const char texts[][6] = {"a\0\n\n\n", "\0\r\r\r\r", "\r\n\0\n\r", "\n\r\n\r\0"};
    for (const auto& t : texts) {
        // Covers the style that keeps the breaks as well as the three that rewrite them.
        for (int32_t style = -1; style <= 2; ++style) {
            int32_t size = PlStrNewlineSize(style, t, 5);
            // Eight bytes beyond the announced size catch an overrun inside memory the test owns.
            std::vector<char> out(size + 8, 'Z');
            int32_t written = PlStrConvertNewlines(out.data(), style, t, 5);
            EXPECT_LE(written, size);
            EXPECT_EQ(out[written - 1], '\0');
            for (size_t i = written; i < out.size(); ++i) EXPECT_EQ(out[i], 'Z');
        }
    }
}

TEST(Newlines, WideFormsAnswerBytes) {
    const PlWChar* text = W(u"a\r\nb\n");
    int32_t counts[PL_NEWLINE_COUNTS];
    PlWcsCountNewlines(counts, text, 5);
    EXPECT_EQ(std::vector<int32_t>(counts, counts + 4), (std::vector<int32_t>{0, 1, 1, 2}));
    // The wide forms count bytes: four units and a terminator are 10 bytes, and with pairs six
    // units and a terminator are 14.
    EXPECT_EQ(PlWcsNewlineSize(PL_NEWLINE_LF, text, 5), 10);
    EXPECT_EQ(PlWcsNewlineSize(PL_NEWLINE_CRLF, text, 5), 14);
    std::vector<PlWChar> out(10, 0x7777);
    EXPECT_EQ(PlWcsConvertNewlines(out.data(), PL_NEWLINE_CRLF, text, 5), 14);
    EXPECT_EQ(U(out.data()), u"a\r\nb\r\n");
    // Fourteen bytes are seven units, so index 7 is the first one that must keep its fill.
    EXPECT_EQ(out[7], 0x7777);
    EXPECT_EQ(PlWcsConvertNewlines(out.data(), PL_NEWLINE_CR, text, 5), 10);
    EXPECT_EQ(U(out.data()), u"a\rb\r");
}

TEST(WideUnescape, DecodesAndReportsErrors) {
    struct Case {
        const char16_t* text;
        int32_t length;  // -1: the form without a length
        bool wantError;
        const char16_t* expected;
        int32_t errorIndex;  // -1: no error
    };
    // With an error argument, decoding stops at a bad escape; without one, the escape is dropped,
    // so "a\qb" gives "ab". The error points to the unknown letter, index 2 in that text, but to
    // the backslash itself when nothing follows it. A length that cuts an escape in half, as 3
    // does in "ab\n", counts as such a trailing backslash.
    const Case cases[] = {
        {u"\\n", -1, false, u"\n", -1},
        {u"\\n", -1, true, u"\n", -1},
        {u"a\\qb", -1, false, u"ab", -1},
        {u"a\\qb", -1, true, u"a", 2},
        {u"x\\", -1, false, u"x", -1},
        {u"x\\", -1, true, u"x", 1},
        {u"ab\\n", 3, true, u"ab", 2},
        {u"ab\\n", 3, false, u"ab", -1},
        {u"abcdef", 4, false, u"abcd", -1},
        {u"\\a\\b\\f\\n\\r\\t\\v\\\"\\'\\\\", -1, true, u"\a\b\f\n\r\t\v\"'\\", -1},
        {u"\\\\n", -1, true, u"\\n", -1},
        {u"", -1, true, u"", -1},
        {u"abc", 0, true, u"", -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "case " << (&c - cases));
        const PlWChar* text = W(c.text);
        std::vector<PlWChar> out(32, 0x7777);
        // Starts out non-null, so a call that succeeds without clearing it fails the check below.
        const PlWChar* error = text;  // must be cleared
        const PlWChar** errorArg = c.wantError ? &error : nullptr;
        int32_t n = c.length < 0 ? PlWcsUnescape(out.data(), text, errorArg)
                                 : PlWcsUnescape(out.data(), text, c.length, errorArg);
        EXPECT_EQ(U(out.data()), c.expected);
        // The count leaves out the terminator, so a buffer needs one unit more than the number
        // returned.
        EXPECT_EQ(n, int32_t(std::u16string(c.expected).size()));
        if (c.wantError) {
            EXPECT_EQ(error, c.errorIndex < 0 ? nullptr : text + c.errorIndex);
        }
        // Counting only gives the same answer.
        int32_t counted = c.length < 0 ? PlWcsUnescape(nullptr, text, errorArg)
                                       : PlWcsUnescape(nullptr, text, c.length, errorArg);
        // A null output makes the call a measuring pass, which follows the same error rules as the
        // decoding pass.
        EXPECT_EQ(counted, n);
    }
}

TEST(WideUnescape, NullTextGivesEmptyOutput) {
    PlWChar out[2] = {0x7777, 0x7777};
    // Preset to a valid pointer, because null text must still clear the error and leave a
    // terminated empty output.
    const PlWChar* error = W(u"x");
    EXPECT_EQ(PlWcsUnescape(out, nullptr, &error), 0);
    EXPECT_EQ(out[0], 0);
    EXPECT_EQ(error, nullptr);
}
