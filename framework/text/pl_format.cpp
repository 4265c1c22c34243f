// The guarded narrow snprintf and the wide formatting engine.
#include "framework/text/pl_format.h"

#include <cmath>
#include <cstdio>

#include "framework/text/pl_format_text.h"

namespace {

// Width and precision digits saturate here.
constexpr int32_t kMaxField = 1 << 30;

// Output of the engine: counts every unit and stops at the buffer's size.
class Output {
public:
    Output(PlWChar* units, uint32_t size) : m_units(units), m_size(size) {}
    void Put(PlWChar unit) {
        if (m_count >= m_size) return;
        m_units[m_count++] = unit;
    }
    void Repeat(PlWChar unit, uint32_t count) {
        // Stopping when full keeps a huge width, up to kMaxField, from looping on with nothing
        // left to store.
        for (; count > 0 && !Full(); --count) Put(unit);
    }
    void Write(const PlWChar* units, uint32_t count) {
        for (uint32_t i = 0; i < count && !Full(); ++i) Put(units[i]);
    }
    bool Full() const { return m_count >= m_size; }
    uint32_t Count() const { return m_count; }
    // The zero is stored only if a place is left; a count equal to the size means that the text
    // filled the buffer without one.
    void Terminate() {
        if (!Full()) m_units[m_count] = 0;
    }

private:
    PlWChar* m_units;
    uint32_t m_size;
    // Units stored so far, never above m_size; units dropped by a full buffer are not counted.
    uint32_t m_count = 0;
};

// What was read between the percent sign and the conversion character. A width of 0 pads nothing,
// while a precision of 0 differs from none given.
struct Directive {
    bool left = false;
    bool plus = false;
    bool zero = false;
    bool space = false;
    bool alternate = false;
    int32_t width = 0;
    int32_t precision = -1;  // -1: none given
    bool half = false;       // "h"
};

// One converted argument ready to be placed in its width.
struct Piece {
    PlWChar sign = 0;
    const char* prefix = "";
    uint32_t precisionZeros = 0;
    const PlWChar* body = nullptr;
    uint32_t bodyLength = 0;
    bool zeroFill = false;  // the "0" flag may fill the width
};

bool IsDigit(PlWChar c) { return c >= '0' && c <= '9'; }

// Moves p past the digits and answers 0 when there are none. The test comes before the
// multiplication, so the largest unsaturated result is 107374181 * 10 + 9, which still fits
// int32_t.
int32_t ReadNumber(const PlWChar*& p) {
    int32_t value = 0;
    while (IsDigit(*p)) {
        value = value >= kMaxField / 10 ? kMaxField : value * 10 + (*p - '0');
        ++p;
    }
    return value;
}

// Writes spaces, sign, prefix, zeros, body and trailing spaces in that order. Zero fill goes after
// sign and prefix: 42 with "%+06d" has length 3 and pad 3 and gives "+00042".
void Place(Output& out, const Piece& piece, const Directive& d) {
    uint32_t prefixLength = 0;
    while (piece.prefix[prefixLength] != 0) ++prefixLength;
    uint64_t length =
        uint64_t(piece.sign != 0) + prefixLength + piece.precisionZeros + piece.bodyLength;
    uint32_t pad = uint64_t(d.width) > length ? uint32_t(uint64_t(d.width) - length) : 0;
    bool zeros = piece.zeroFill && d.zero && !d.left;
    if (!d.left && !zeros) out.Repeat(' ', pad);
    if (piece.sign != 0) out.Put(piece.sign);
    for (uint32_t i = 0; i < prefixLength; ++i) out.Put(PlWChar(piece.prefix[i]));
    out.Repeat('0', piece.precisionZeros + (zeros ? pad : 0));
    out.Write(piece.body, piece.bodyLength);
    if (d.left) out.Repeat(' ', pad);
}

PlWChar SignFor(bool negative, const Directive& d) {
    if (negative) return '-';
    if (d.plus) return '+';
    if (d.space) return ' ';
    return 0;
}

// Integer conversions d i u o x X p.
Piece ConvertInteger(PlFormatText& text, PlWChar conversion, uint64_t magnitude, bool negative,
                     const Directive& d) {
    unsigned base = conversion == 'o'                                               ? 8
                    : (conversion == 'x' || conversion == 'X' || conversion == 'p') ? 16
                                                                                    : 10;
    const char* digitSet = conversion == 'x' ? "0123456789abcdef" : "0123456789ABCDEF";
    // A 64-bit value has at most 22 digits in base 8, the smallest base used.
    PlWChar reversed[24];
    uint32_t digits = 0;
    // The value 0 with an explicit precision of 0 has no digits; otherwise the loop runs at least
    // once, so that 0 gives "0".
    if (!(magnitude == 0 && d.precision == 0)) {
        do {
            reversed[digits++] = PlWChar(digitSet[magnitude % base]);
            magnitude /= base;
        } while (magnitude != 0);
    }
    // Digits were produced lowest first, so they are copied backwards: 26 in base 16 yields a,
    // then 1, and is written "1a".
    for (uint32_t i = 0; i < digits; ++i) text.Put(reversed[digits - 1 - i]);

    Piece piece;
    piece.sign = SignFor(negative, d);
    piece.body = text.units;
    piece.bodyLength = text.length;
    bool zeroValue = digits == 0 || (digits == 1 && reversed[0] == '0');
    int64_t precision = d.precision;
    if (d.alternate && conversion == 'o') {
        // Raised so that the digits start with a zero (a zero alone already does).
        bool leadingZero = digits > 0 && reversed[digits - 1] == '0';
        // For the value 8 the digits are "10", so the precision becomes 3 and one zero goes in
        // front: "010".
        if (!leadingZero && precision < int64_t(digits) + 1) precision = int64_t(digits) + 1;
    }
    if (d.alternate && (conversion == 'x' || conversion == 'X') && !zeroValue) {
        piece.prefix = conversion == 'x' ? "0x" : "0X";
    }
    if (precision > int64_t(digits)) piece.precisionZeros = uint32_t(precision - digits);
    // Tests the precision as given, not the one raised for octal, so "%#06o" still fills with
    // zeros: 8 gives "000010". An explicit precision turns the fill off.
    piece.zeroFill = d.precision < 0;
    return piece;
}

}  // namespace

int PlSnprintf(char* buffer, size_t size, const char* format, ...) {
    if (buffer == nullptr || format == nullptr || size == 0) return 0;
    va_list args;
    va_start(args, format);
    int result = std::vsnprintf(buffer, size, format, args);
    va_end(args);
    // This is the length the whole text needs, even if it was cut, or a negative value on error.
    // PlWcsSnprintf instead answers the number of units stored.
    return result;
}

int32_t PlWcsSnprintf(PlWChar* buffer, uint32_t size, const PlWChar* format, ...) {
    if (buffer == nullptr || format == nullptr || size == 0) return 0;
    PlWChar scratch[PL_WCS_FORMAT_SCRATCH];
    va_list args;
    va_start(args, format);
    int32_t result = PlWcsFormat(scratch, PL_WCS_FORMAT_SCRATCH, buffer, size, format, args);
    va_end(args);
    return result;
}

// Copies plain units straight to the output and turns each directive into a Piece, which Place
// then pads and writes. Scratch holds the converted text of one argument at a time; strings are
// written from their own memory and are not limited by its size.
int32_t PlWcsFormat(PlWChar* scratch, uint32_t scratchSize, PlWChar* output, uint32_t size,
                    const PlWChar* format, va_list args) {
    if (output == nullptr || format == nullptr || size == 0) return 0;
    if (scratch == nullptr) scratchSize = 0;
    static const PlWChar kNull[] = {'(', 'n', 'u', 'l', 'l', ')', 0};
    static const PlWChar kInfinity[] = {'-', 'i', 'n', 'f', 'i', 'n', 'i', 't', 'y', 0};

    va_list ap;
    // Arguments are read from a copy, so the caller's args stays usable.
    va_copy(ap, args);
    Output out(output, size);
    const PlWChar* p = format;
    // Once the output is full the rest of the format is not parsed and its arguments are not read.
    while (*p != 0 && !out.Full()) {
        if (*p != '%') {
            out.Put(*p++);
            continue;
        }
        ++p;
        Directive d;
        // Flags may come in any order and may repeat. Zeros are taken here, so a width starts at
        // its first nonzero digit.
        for (bool more = true; more;) {
            switch (*p) {
                case '-':
                    d.left = true;
                    ++p;
                    break;
                case '+':
                    d.plus = true;
                    ++p;
                    break;
                case '0':
                    d.zero = true;
                    ++p;
                    break;
                case ' ':
                    d.space = true;
                    ++p;
                    break;
                case '#':
                    d.alternate = true;
                    ++p;
                    break;
                default:
                    more = false;
                    break;
            }
        }
        if (*p == '*') {
            int32_t w = va_arg(ap, int);
            // A negative argument gives width 0 and does not set the left flag.
            d.width = w < 0 ? 0 : (w > kMaxField ? kMaxField : w);
            ++p;
        } else {
            d.width = ReadNumber(p);
        }
        if (*p == '.') {
            ++p;
            if (*p == '*') {
                int32_t q = va_arg(ap, int);
                d.precision = q < 0 ? -1 : (q > kMaxField ? kMaxField : q);
                ++p;
            } else {
                // A point with no digits after it reads as precision 0.
                d.precision = ReadNumber(p);
            }
        }
        if (*p == 'h') {
            d.half = true;
            ++p;
        } else if (*p == 'l') {
            ++p;
        }
        // Leaving here also keeps the increment below from stepping past the format's terminator.
        // "abc%5" writes just "abc".
        if (*p == 0) break;  // a directive that ends the format writes nothing
        if (d.left) d.zero = false;

        PlWChar conversion = *p++;
        // Starts empty over the same scratch for each directive, so a piece's body is valid only
        // until the next one and must be placed before that.
        PlFormatText text{scratch, scratchSize, 0};
        Piece piece;
        switch (conversion) {
            case 'd':
            case 'i': {
                int32_t v = va_arg(ap, int);
                // Small integers arrive widened to int, so "h" cuts the value back: 70000 becomes
                // 4464.
                if (d.half) v = int16_t(v);
                // Widened before the negation, because -2147483648 has no positive counterpart in
                // 32 bits.
                uint64_t magnitude = v < 0 ? uint64_t(-int64_t(v)) : uint64_t(v);
                piece = ConvertInteger(text, conversion, magnitude, v < 0, d);
                break;
            }
            case 'u':
            case 'o':
            case 'x':
            case 'X': {
                uint32_t v = va_arg(ap, unsigned);
                if (d.half) v = uint16_t(v);
                piece = ConvertInteger(text, conversion, v, false, d);
                break;
            }
            case 'p': {
                Directive pd = d;
                pd.alternate = false;
                // Pointers come out in uppercase hex digits without a prefix.
                uintptr_t v = reinterpret_cast<uintptr_t>(va_arg(ap, void*));
                piece = ConvertInteger(text, 'p', v, false, pd);
                break;
            }
            case 'c': {
                PlWChar unit = PlWChar(va_arg(ap, int) & 0xFF);
                text.Put(unit);
                piece.body = text.units;
                piece.bodyLength = text.length;
                break;
            }
            case 's': {
                const PlWChar* s = va_arg(ap, const PlWChar*);
                // The replacement obeys precision like other strings: "%.3s" gives "(nu".
                if (s == nullptr) s = kNull;
                uint32_t n = 0;
                while (s[n] != 0 && (d.precision < 0 || n < uint32_t(d.precision))) ++n;
                piece.body = s;
                piece.bodyLength = n;
                break;
            }
            case 'n':
                (void)va_arg(ap, void*);  // never stored through
                // The pointer has been taken from the list so that later directives read their own
                // arguments; nothing is written, not even the width.
                continue;
            case 'f':
            case 'e':
            case 'E':
            case 'g':
            case 'G': {
                double v = va_arg(ap, double);
                if (std::isinf(v) || std::isnan(v)) {
                    bool minus = std::isinf(v) && v < 0;
                    // Starting one unit further skips the minus sign, hence the lengths 9 and 8.
                    // The sign flags are not applied, and zeroFill stays false, so the padding is
                    // spaces.
                    piece.body = minus ? kInfinity : kInfinity + 1;
                    piece.bodyLength = minus ? 9 : 8;
                    break;
                }
                bool negative = PlFormatFloat(text, v, conversion, d.precision);
                piece.sign = SignFor(negative, d);
                piece.body = text.units;
                piece.bodyLength = text.length;
                // Unlike for integers, a given precision does not turn off zero fill.
                piece.zeroFill = true;
                break;
            }
            default: {
                // Written as it is, right-justified; flags do not apply.
                Directive plain;
                plain.width = d.width;
                // The body is the conversion character in the format itself. A doubled percent
                // sign also takes this path and gives one, and "%5q" gives four spaces and a q.
                piece.body = p - 1;
                piece.bodyLength = 1;
                Place(out, piece, plain);
                continue;
            }
        }
        Place(out, piece, d);
    }
    va_end(ap);
    out.Terminate();
    return int32_t(out.Count());
}
