/*
 * Runs tables of format, argument and expected text through the 16-bit-unit formatter, then checks
 * the conversions between numbers and text. W widens a narrow literal, Fmt formats it into a local
 * buffer and N narrows the result, so the table cases compare plain strings. Cases about limits
 * call the functions directly on buffers filled with 0x7777 or 9, so a write outside the permitted
 * units shows up as a changed value. The tests share no mutable state and can run in any order.
 */
#include "framework/text/pl_format.h"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <limits>
#include <string>
#include <vector>

namespace {

// The cast through uint8_t stops bytes from 0x80 up from sign-extending: where char is signed,
// 0xE9 would otherwise become 0xFFE9 instead of 0x00E9. The vector owns the units, so a pointer
// from W(...).data() is valid just to the end of that full expression. Keep the vector in a
// variable when the text is needed longer.
std::vector<PlWChar> W(const char* text) {
    std::vector<PlWChar> units;
    for (const char* p = text; *p != 0; ++p) units.push_back(PlWChar(uint8_t(*p)));
    units.push_back(0);
    return units;
}

// Units up to the terminator (or count units) as narrow text; units above
// 0xFF show as '?'.
std::string N(const PlWChar* units, size_t count = SIZE_MAX) {
    std::string text;
    // The count is tested before the unit is read, so N(out, 4) stays inside four units even when
    // no terminator follows them.
    for (size_t i = 0; i < count && units[i] != 0; ++i)
        text += units[i] <= 0xFF ? char(units[i]) : '?';
    return text;
}

// Compares the returned count with the length found by scanning for the terminator, so a count
// that includes the terminator fails here. A result that fills all 512 units would carry no
// terminator and N would run past the buffer, so expected texts have to stay shorter than that.
template <typename... Args>
std::string Fmt(const char* format, Args... args) {
    std::vector<PlWChar> f = W(format);
    PlWChar out[512];
    int32_t n = PlWcsSnprintf(out, 512, f.data(), args...);
    std::string text = N(out);
    EXPECT_EQ(size_t(n), text.size()) << format;
    return text;
}

// The argument is an int in each row, and the conversion letter decides how its bits are read: -1
// prints as 4294967295 under %u and as ffffffff under %x.
struct IntRow {
    const char* format;
    int value;
    const char* expected;
};

// clang-format off
const IntRow kIntRows[] = {
    {"%d", 42, "42"},
    {"%5d", 42, "   42"},
    {"%-5d", 42, "42   "},
    {"%05d", -42, "-0042"},
    {"%-05d", -42, "-42  "},  // "-" cancels "0"
    {"%.3d", 7, "007"},
    {"%8.3d", -5, "    -005"},
    {"%08.3d", 5, "     005"},  // a given precision leaves the width to spaces
    {"%+d", 0, "+0"},
    {"% d", 5, " 5"},
    {"%-+6d|", 7, "+7    |"},
    {"%+u", 5, "+5"},
    {"%+x", 10, "+a"},
    {"%d", INT_MIN, "-2147483648"},
    {"%u", -1, "4294967295"},
    {"%x", -1, "ffffffff"},
    {"%X", 0xBEEF, "BEEF"},
    {"%o", 8, "10"},
    {"%#x", 255, "0xff"},
    {"%#X", 255, "0XFF"},
    {"%#x", 0, "0"},
    {"%#08x", 255, "0x0000ff"},
    {"%#o", 8, "010"},
    {"%#o", 0, "0"},
    {"%#.5o", 8, "00010"},
    {"%#d", 5, "5"},  // ignored outside o, x and X
    {"%.0d", 0, ""},
    {"%5.0d", 0, "     "},
    {"%hd", 65535, "-1"},
    {"%hu", 65536, "0"},
    {"%hx", 0x12345, "2345"},
    {"%ld", 5, "5"},
    {"%c", 0x141, "A"},
    {"%3c|", 'x', "  x|"},
    {"%-3c|", 'x', "x  |"},
    {"%+05c", 'x', "    x"},  // c takes no sign and no zeros
};
// clang-format on

TEST(PlWcsFormat, IntegerTable) {
    // Some rows worth tracing: "%#08x" with 255 counts the prefix in the width, so 8 - 2 leaves
    // six digits, "0x0000ff". "%#.5o" with 8 gives "00010", because the precision already supplies
    // the leading zero. "%hd" keeps the low 16 bits and reads them as signed, which turns 65535
    // into -1, and "%c" keeps the low byte, so 0x141 prints as 0x41, 'A'.
    for (const IntRow& row : kIntRows)
        EXPECT_EQ(Fmt(row.format, row.value), row.expected) << row.format;
}

struct DoubleRow {
    const char* format;
    double value;
    const char* expected;
};

// clang-format off
const DoubleRow kDoubleRows[] = {
    {"%f", 1.5, "1.500000"},
    {"%.0f", 2.5, "3"},
    {"%.2f", -3.14159, "-3.14"},
    {"%08.2f", -3.14159, "-0003.14"},
    {"%10.3f", 3.14159, "     3.142"},
    {"%+.1f", 2.0, "+2.0"},
    {"% .1f", 2.0, " 2.0"},
    {"%.2f", 9.999, "10.00"},
    {"%f", 0.000001, "0.000001"},
    {"%f", 0.0, "0.000000"},
    {"%f", 1e20, "100000000000000000000.000000"},
    {"%e", 12345.678, "1.234568e+04"},
    {"%E", 0.000123, "1.230000E-04"},
    {"%e", 9.9999999, "1.000000e+01"},
    {"%e", 1e123, "1.000000e+123"},
    {"%e", 1.99999999e20, "2.000000e+20"},
    {"%.3e", 0.0, "0.000e+00"},
    {"%.0e", 5.0, "5e+00"},
    {"%-10.1e|", 1.0, "1.0e+00   |"},
    {"%g", 0.0001, "0.0001"},
    {"%g", 0.00001, "1e-05"},
    {"%g", 0.0, "0"},
    {"%g", 100.0, "100"},
    {"%g", 2.5, "2.5"},
    {"%g", 1234567.0, "1.234567e+06"},
    {"%G", 1e-10, "1E-10"},
    {"%#g", 2.5, "2.5"},  // the alternate form does not apply to floats
    {"%f", HUGE_VAL, "infinity"},
    {"%f", -HUGE_VAL, "-infinity"},
    {"%12e", HUGE_VAL, "    infinity"},
    {"%012f", -HUGE_VAL, "   -infinity"},
    {"%+g", std::numeric_limits<double>::quiet_NaN(), "infinity"},
};
// clang-format on

TEST(PlWcsFormat, FloatTable) {
    // Halves round away from zero here: 2.5 under "%.0f" gives "3", where a round-half-to-even
    // library prints "2". Rounding may carry into a new digit, as 9.999 becomes "10.00", or raise
    // the exponent, as 9.9999999 becomes "1.000000e+01". "%g" keeps seven significant digits of
    // 1234567, one more than the standard default. Infinity is padded with spaces even under the
    // "0" flag, and NaN prints as the same word without a sign.
    for (const DoubleRow& row : kDoubleRows)
        EXPECT_EQ(Fmt(row.format, row.value), row.expected) << row.format;
}

TEST(PlWcsFormat, StringsPointersAndOtherUnits) {
    std::vector<PlWChar> hello = W("hello");
    EXPECT_EQ(Fmt("[%s]", hello.data()), "[hello]");
    EXPECT_EQ(Fmt("[%.2s]", hello.data()), "[he]");
    EXPECT_EQ(Fmt("[%-7s]", hello.data()), "[hello  ]");
    // Precision cuts the text first and the width pads what is left: "he" is two units, so three
    // spaces come before it.
    EXPECT_EQ(Fmt("[%5.2s]", hello.data()), "[   he]");
    EXPECT_EQ(Fmt("[%+07s]", hello.data()), "[  hello]");
    // The cast gives the argument the type that %s expects; a bare nullptr would be deduced as
    // std::nullptr_t.
    EXPECT_EQ(Fmt("[%s]", static_cast<const PlWChar*>(nullptr)), "[(null)]");
    // Units above 0xFF pass through %s unchanged.
    PlWChar wide[] = {0x3042, 'a', 0};
    PlWChar out[8];
    std::vector<PlWChar> f = W("%s");
    // Compared in the output buffer itself, because N would show 0x3042 as '?'.
    EXPECT_EQ(PlWcsSnprintf(out, 8, f.data(), wide), 2);
    EXPECT_EQ(out[0], 0x3042);

    // Pointers print as uppercase hexadecimal digits without leading zeros, and "#" adds no
    // prefix.
    EXPECT_EQ(Fmt("%p", reinterpret_cast<void*>(0xABCDEF)), "ABCDEF");
    EXPECT_EQ(Fmt("%#p", reinterpret_cast<void*>(0xab)), "AB");
    // A percent directive honours its width, so four spaces precede the sign, but it takes no
    // argument.
    EXPECT_EQ(Fmt("%5%"), "    %");
    EXPECT_EQ(Fmt("%-05%|"), "    %|");  // flags do not apply
    // An unknown conversion letter is printed as itself.
    EXPECT_EQ(Fmt("%q"), "q");
    EXPECT_EQ(Fmt("100%%"), "100%");
    // A format that ends inside a directive ends the output there, and the unfinished directive
    // prints nothing.
    EXPECT_EQ(Fmt("abc%"), "abc");
    EXPECT_EQ(Fmt("abc%-0"), "abc");
    EXPECT_EQ(Fmt("%d%", 1, 2), "1");
    EXPECT_EQ(Fmt(""), "");
}

TEST(PlWcsFormat, StarWidthAndPrecision) {
    EXPECT_EQ(Fmt("%*d", 5, 42), "   42");
    // Standard printf would read the negative star width as left alignment and print "42   |".
    EXPECT_EQ(Fmt("%*d|", -5, 42), "42|");  // a negative width pads nothing
    EXPECT_EQ(Fmt("%.*d", 4, 42), "0042");
    // A negative star precision counts as none given, so no zeros are added.
    EXPECT_EQ(Fmt("%.*d", -1, 42), "42");
    EXPECT_EQ(Fmt("%.f", 2.5), "3");  // "." alone: precision 0
}

TEST(PlWcsFormat, PercentNStoresNothing) {
    int stored = -7;
    // The pointer is still consumed although nothing is stored through it. If %n skipped its
    // argument, the following %d would read the pointer instead of 5.
    EXPECT_EQ(Fmt("ab%ncd%d", &stored, 5), "abcd5");
    EXPECT_EQ(stored, -7);
}

TEST(PlWcsFormat, StopsAtTheBufferSize) {
    std::vector<PlWChar> f = W("abcdef");
    PlWChar out[8];
    for (PlWChar& u : out) u = 0x7777;
    // The result is the number of units written, not the length the full text needs. C snprintf
    // would return 6 here and store a terminator.
    EXPECT_EQ(PlWcsSnprintf(out, 4, f.data()), 4);
    // The count is required because a filled buffer has no terminator to stop at.
    EXPECT_EQ(N(out, 4), "abcd");
    EXPECT_EQ(out[4], 0x7777);  // no terminator, nothing past the size

    // Exactly one unit short of the size: the terminator still fits.
    for (PlWChar& u : out) u = 0x7777;
    EXPECT_EQ(PlWcsSnprintf(out, 7, f.data()), 6);
    EXPECT_EQ(out[6], 0);
    EXPECT_EQ(out[7], 0x7777);

    // Padding and directives stop at the size as well.
    struct Case {
        const char* format;
        char argument;  // 'd' an int, 'f' a double, 's' two strings
        // Has to stay below 16, since the guard unit at this index is read after the call.
        uint32_t size;
        // The smaller of the full length and the size. "%f" of 1.5 has eight units and is cut to
        // 2, while "x" just fills a size of 1.
        int32_t expected;
    } cases[] = {{"%10d", 'd', 5, 5}, {"%-10d", 'd', 3, 3}, {"%f", 'f', 2, 2},
                 {"%s%s", 's', 6, 6}, {"x", 'd', 1, 1},     {"", 'd', 1, 0}};
    std::vector<PlWChar> s = W("wxyz");
    for (const Case& c : cases) {
        PlWChar guard[16];
        for (PlWChar& u : guard) u = 0x7777;
        std::vector<PlWChar> cf = W(c.format);
        // The tag picks a call whose argument types suit the format, because a directive reads its
        // argument by its letter. The formats "x" and "" have no directive, so their 7 goes
        // unread.
        int32_t n = c.argument == 's' ? PlWcsSnprintf(guard, c.size, cf.data(), s.data(), s.data())
                    : c.argument == 'f' ? PlWcsSnprintf(guard, c.size, cf.data(), 1.5)
                                        : PlWcsSnprintf(guard, c.size, cf.data(), 7);
        EXPECT_EQ(n, c.expected) << c.format;
        EXPECT_EQ(guard[c.size], 0x7777) << c.format;
    }

    // A huge width ends at the buffer; a huge precision is cut at the scratch buffer.
    PlWChar big[512];
    std::vector<PlWChar> wide = W("%*d");
    // A width of 1 << 30 has to end with the buffer: eight spaces are written and the digit is not
    // reached.
    EXPECT_EQ(PlWcsSnprintf(big, 8, wide.data(), 1 << 30, 1), 8);
    std::vector<PlWChar> precise = W("%.1000f");
    int32_t n = PlWcsSnprintf(big, 512, precise.data(), 1.0);
    // The full text would be 1002 units: "1.", then 1000 zeros. The constant must be at most 512
    // for this to hold, since the count cannot exceed the buffer size.
    EXPECT_EQ(n, int32_t(PL_WCS_FORMAT_SCRATCH));
    EXPECT_EQ(N(big, 4), "1.00");
    std::vector<PlWChar> digits = W("%99999999999999d");
    // This width does not fit in 32 bits. It must still act as a huge width and fill the buffer
    // instead of wrapping to a small or negative one.
    EXPECT_EQ(PlWcsSnprintf(big, 16, digits.data(), 1), 16);
}

TEST(PlWcsFormat, RefusesMissingArguments) {
    std::vector<PlWChar> f = W("x");
    PlWChar out[4] = {9, 9, 9, 9};
    EXPECT_EQ(PlWcsSnprintf(nullptr, 4, f.data()), 0);
    EXPECT_EQ(PlWcsSnprintf(out, 4, nullptr), 0);
    EXPECT_EQ(PlWcsSnprintf(out, 0, f.data()), 0);
    // With a size of zero there is no room even for a terminator, so the buffer must stay
    // untouched.
    EXPECT_EQ(out[0], 9);
}

// The narrow form differs from PlWcsSnprintf on overflow: it terminates the cut text and returns
// the full length. A result equal to or above the size therefore signals truncation, as 6 does for
// a size of 4.
TEST(PlSnprintf, GuardsItsArguments) {
    char out[8] = "zzzzzzz";
    EXPECT_EQ(PlSnprintf(nullptr, 8, "x"), 0);
    EXPECT_EQ(PlSnprintf(out, 0, "x"), 0);
    EXPECT_EQ(out[0], 'z');
    EXPECT_EQ(PlSnprintf(out, sizeof out, "n=%d", 42), 4);
    EXPECT_STREQ(out, "n=42");
    EXPECT_EQ(PlSnprintf(out, 4, "%s", "abcdef"), 6);  // the C library's count
    EXPECT_STREQ(out, "abc");
}

TEST(PlWcsNumber, IntegerToText) {
    // Base 2 is the longest case: 32 digits and a terminator need 33 units.
    PlWChar out[40];
    // The sign is written in base 10, while bases 16 and 2 show the 32-bit pattern of a negative
    // number. INT_MIN matters because its magnitude does not fit in an int, so plain negation
    // would overflow.
    EXPECT_EQ(N(PlWcsFromInt(INT_MIN, out, 40, 10)), "-2147483648");
    EXPECT_EQ(N(PlWcsFromInt(-1, out, 40, 16)), "ffffffff");
    EXPECT_EQ(N(PlWcsFromInt(-1, out, 40, 2)), std::string(32, '1'));
    EXPECT_EQ(N(PlWcsFromInt(0, out, 40, 10)), "0");
    EXPECT_EQ(N(PlWcsFromUInt(4294967295u, out, 40, 10)), "4294967295");
    EXPECT_EQ(N(PlWcsFromUInt(35, out, 40, 36)), "z");
    // 287 is 7 * 36 + 35, and digit 35 is 'z'.
    EXPECT_EQ(N(PlWcsFromInt(287, out, 40, 36)), "7z");
    EXPECT_EQ(PlWcsFromInt(5, out, 40, 1), nullptr);
    EXPECT_EQ(PlWcsFromInt(5, out, 40, 37), nullptr);
    EXPECT_EQ(PlWcsFromInt(5, nullptr, 40, 10), nullptr);

    // The text must fit with its terminator.
    for (PlWChar& u : out) u = 0x7777;
    // "-123" needs four units and a terminator, so a size of 4 is refused and 5 is enough. The
    // refusal also empties the text, leaving the caller a terminated buffer.
    EXPECT_EQ(PlWcsFromInt(-123, out, 4, 10), nullptr);
    EXPECT_EQ(out[0], 0);
    EXPECT_EQ(out[4], 0x7777);
    EXPECT_EQ(N(PlWcsFromInt(-123, out, 5, 10)), "-123");
}

TEST(PlWcsNumber, TextToInteger) {
    EXPECT_EQ(PlWcsToInt(W(" -12").data(), 10), -12);
    EXPECT_EQ(PlWcsToInt(W("7z").data(), 36), 287);
    EXPECT_EQ(PlWcsToInt(W("7Z").data(), 36), 287);
    // Parsing ends at the first unit that is no digit in the base. If that is the very first unit,
    // as '9' in base 8, the result is 0.
    EXPECT_EQ(PlWcsToInt(W("12x4").data(), 10), 12);
    EXPECT_EQ(PlWcsToInt(W("ff").data(), 16), 255);
    EXPECT_EQ(PlWcsToInt(W("9").data(), 8), 0);
    // The limit starts counting after the white space: the tab is free, "+" takes one unit and '1'
    // takes the other.
    EXPECT_EQ(PlWcsToInt(W("\t+15").data(), 2u, 10), 1);  // the sign counts as one unit
    EXPECT_EQ(PlWcsToInt(W("12345").data(), 3u, 10), 123);
    EXPECT_EQ(PlWcsToInt(W("12").data(), 0u, 10), 0);
    EXPECT_EQ(PlWcsToInt(W("12").data(), 37), 0);
    EXPECT_EQ(PlWcsToInt(nullptr, 10), 0);
    // The magnitude 2147483648 exceeds INT_MAX, so this checks that the lowest int survives the
    // round trip through text.
    EXPECT_EQ(PlWcsToInt(W("-2147483648").data(), 10), INT_MIN);
}

TEST(PlWcsNumber, TextToFloat) {
    EXPECT_FLOAT_EQ(PlWcsToFloat(W(".5").data()), 0.5f);
    // The exponent is ignored when the number has no decimal point: "12e5" stays 12, while "1.5e2"
    // gives 150.
    EXPECT_FLOAT_EQ(PlWcsToFloat(W("12e5").data()), 12.0f);
    EXPECT_FLOAT_EQ(PlWcsToFloat(W("1.5e2").data()), 150.0f);
    EXPECT_FLOAT_EQ(PlWcsToFloat(W("  -2.25").data()), -2.25f);
    EXPECT_NEAR(PlWcsToFloat(W("3.0E -1").data()), 0.3f, 1e-6);  // white space after the letter
    EXPECT_FLOAT_EQ(PlWcsToFloat(W("abc").data()), 0.0f);
    EXPECT_FLOAT_EQ(PlWcsToFloat(W("-x1").data()), 0.0f);
    EXPECT_FLOAT_EQ(PlWcsToFloat(W("123").data(), 2u), 12.0f);
    EXPECT_FLOAT_EQ(PlWcsToFloat(W("1.5e2").data(), 4u),
                    1.5f);  // fewer than two units left for "e2"
    EXPECT_FLOAT_EQ(PlWcsToFloat(W("1.5").data(), 0u), 0.0f);
    EXPECT_FLOAT_EQ(PlWcsToFloat(nullptr), 0.0f);
    // The exponent has more digits than an int can hold. It must run to infinity, or to zero when
    // negative, and not wrap round to some ordinary power.
    EXPECT_TRUE(std::isinf(PlWcsToFloat(W("1.0e99999999999").data())));
    EXPECT_FLOAT_EQ(PlWcsToFloat(W("1.0e-99999999999").data()), 0.0f);
}

TEST(PlWcsNumber, FloatToFixedText) {
    PlWChar out[16];
    struct Row {
        float value;
        // Units allowed for the text, not counting the terminator, so the buffer needs budget + 1.
        // For 100, a budget of 3 gives "100", 4 gives "100." and a larger one would add the
        // fraction digit.
        uint32_t budget;
        const char* expected;
    } rows[] = {
        {10.25f, 8, "10.25"},
        {100.0f, 3, "100"},
        {100.0f, 4, "100."},
        {0.0f, 1, "0"},
        {0.0f, 2, "0."},
        {-0.0f, 3, "0.0"},
        {0.0f, 9, "0.0"},
        {-1.5f, 6, "-1.5"},
        {0.5f, 4, "0.5"},
        {3.0f, 6, "3.0"},
        {0.00390625f, 12, "0.00390625"},
    };
    for (const Row& row : rows) {
        for (PlWChar& u : out) u = 0x7777;
        ASSERT_EQ(PlWcsFromFloat(row.value, row.budget, out), out) << row.expected;
        EXPECT_EQ(N(out), row.expected);
        // The terminator may sit at index budget at the latest, so the unit after it must keep its
        // fill.
        EXPECT_EQ(out[row.budget + 1], 0x7777) << row.expected;
    }
    // Integer digits that do not fit, values outside the range and bad arguments.
    EXPECT_EQ(PlWcsFromFloat(100.0f, 2, out), nullptr);
    EXPECT_EQ(out[0], 0);
    EXPECT_EQ(PlWcsFromFloat(-5.0f, 1, out), nullptr);
    EXPECT_EQ(PlWcsFromFloat(3e6f, 10, out), nullptr);
    // The accepted range has a lower end too: 0.00390625 converts above, but 0.001 is refused.
    EXPECT_EQ(PlWcsFromFloat(0.001f, 10, out), nullptr);
    EXPECT_EQ(PlWcsFromFloat(std::numeric_limits<float>::infinity(), 10, out), nullptr);
    EXPECT_EQ(PlWcsFromFloat(1.0f, 0, out), nullptr);
    EXPECT_EQ(PlWcsFromFloat(1.0f, 4, nullptr), nullptr);
}

}  // namespace
