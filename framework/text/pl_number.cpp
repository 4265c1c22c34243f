// Conversions between numbers and wide text.
#include <cstring>

#include "framework/text/pl_format.h"

namespace {

// Turns integers and single-precision values into wide text and back with integer and float
// arithmetic of its own. Both parsers take the sign through one helper and then count used units
// against the caller's count; the whole-text forms only measure the text and call the counted
// ones. Both integer writers go through one digit routine. Writers that refuse a value leave an
// empty string where there is room and answer null.
bool IsSpace(PlWChar c) { return (c >= 9 && c <= 13) || c == 32; }
bool IsDecimalDigit(PlWChar c) { return c >= '0' && c <= '9'; }

// Value of a digit unit in bases up to 36, or -1.
int32_t DigitValue(PlWChar c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'A' && c <= 'Z') return c - 'A' + 10;
    if (c >= 'a' && c <= 'z') return c - 'a' + 10;
    return -1;
}

// Skips leading white space, then takes an optional sign (counted in used):
// true for a minus.
bool TakeSign(const PlWChar*& p, uint32_t& used) {
    while (IsSpace(*p)) ++p;
    // White space is not added to used, so the caller's count starts at the sign or first digit.
    if (*p != '+' && *p != '-') return false;
    const bool negative = *p == '-';
    ++p;
    ++used;
    return negative;
}

PlWChar* Fail(PlWChar* output, uint32_t size) {
    if (output != nullptr && size > 0) output[0] = 0;
    return nullptr;
}

// Writes the optional minus sign and the digits of magnitude in the base.
PlWChar* WriteDigits(uint32_t magnitude, bool negative, PlWChar* output, uint32_t size,
                     int32_t base) {
    if (output == nullptr || base < 2 || base > 36) return Fail(output, size);
    static const char kDigits[] = "0123456789abcdefghijklmnopqrstuvwxyz";
    // The longest text is a 32-bit value in base 2: 32 digits and a terminator, with one unit to
    // spare for a sign. Building here first means the output gets the whole text or none of it.
    PlWChar text[34];
    uint32_t length = 0;
    if (negative) text[length++] = '-';
    uint32_t first = length;
    do {
        text[length++] = PlWChar(kDigits[magnitude % uint32_t(base)]);
        magnitude /= uint32_t(base);
    } while (magnitude != 0);
    // PlWcsRev finds the end by the terminator, so this must come first. Starting at first keeps
    // the minus in front: -120 is built as "-021" and becomes "-120".
    text[length] = 0;
    PlWcsRev(text + first);  // digits come least significant first
    if (length + 1 > size) return Fail(output, size);
    std::memcpy(output, text, (length + 1) * sizeof(PlWChar));
    return output;
}

}  // namespace

PlWChar* PlWcsFromInt(int32_t value, PlWChar* output, uint32_t size, int32_t base) {
    // Subtracting in unsigned arithmetic also gives the magnitude of INT32_MIN, 2147483648, which
    // a signed negation could not hold.
    if (base == 10 && value < 0) return WriteDigits(0u - uint32_t(value), true, output, size, base);
    return WriteDigits(uint32_t(value), false, output, size, base);
}

PlWChar* PlWcsFromUInt(uint32_t value, PlWChar* output, uint32_t size, int32_t base) {
    return WriteDigits(value, false, output, size, base);
}

int32_t PlWcsToInt(const PlWChar* text, int32_t base) {
    if (text == nullptr) return 0;
    return PlWcsToInt(text, PlWcsLen(text), base);
}

int32_t PlWcsToInt(const PlWChar* text, uint32_t count, int32_t base) {
    if (text == nullptr || count == 0 || base < 2 || base > 36) return 0;
    const PlWChar* p = text;
    uint32_t used = 0;
    const bool negative = TakeSign(p, used);
    uint32_t value = 0;  // wraps like the 32-bit arithmetic it stands for
    // A zero unit is no digit, so the terminator ends the loop even when count is larger than the
    // text. A sign that uses up the count leaves 0.
    while (used < count) {
        int32_t digit = DigitValue(*p);
        if (digit < 0 || digit >= base) break;
        value = value * uint32_t(base) + uint32_t(digit);
        ++p;
        ++used;
    }
    return int32_t(negative ? 0u - value : value);
}

float PlWcsToFloat(const PlWChar* text) {
    if (text == nullptr) return 0.0f;
    return PlWcsToFloat(text, PlWcsLen(text));
}

float PlWcsToFloat(const PlWChar* text, uint32_t count) {
    // Exponent steps beyond this leave a single-precision value at 0 or infinity.
    constexpr int32_t kMaxExponent = 1000;
    if (text == nullptr || count == 0) return 0.0f;
    const PlWChar* p = text;
    uint32_t used = 0;
    const bool negative = TakeSign(p, used);
    float sum = 0.0f;
    while (used < count && IsDecimalDigit(*p)) {
        sum = sum * 10.0f + float(*p - '0');
        ++p;
        ++used;
    }
    if (used < count && *p == '.') {
        ++p;
        ++used;
        // Each digit is weighted by a rounded power of 0.1f, so small errors add up over long
        // fractions.
        float f = 0.1f;
        while (used < count && IsDecimalDigit(*p)) {
            sum += float(*p - '0') * f;
            f *= 0.1f;
            ++p;
            ++used;
        }
        // Being inside the point branch, this reads "2.e3" as 2000 but "2e3" as 2. The subtraction
        // cannot wrap because used never passes count.
        if (count - used >= 2 && (*p == 'e' || *p == 'E')) {
            ++p;
            ++used;
            while (IsSpace(*p)) ++p;
            bool negativeExponent = false;
            if (used < count && (*p == '+' || *p == '-')) {
                negativeExponent = *p == '-';
                ++p;
                ++used;
            }
            int32_t exponent = 0;
            while (used < count && IsDecimalDigit(*p)) {
                // Further digits are consumed but ignored once the limit is reached. The value
                // therefore stays at or below 9999 before the clamp, and neither overflows nor
                // makes the loop below run long.
                if (exponent < kMaxExponent) exponent = exponent * 10 + (*p - '0');
                ++p;
                ++used;
            }
            if (exponent > kMaxExponent) exponent = kMaxExponent;
            for (int32_t i = 0; i < exponent; ++i) sum *= negativeExponent ? 0.1f : 10.0f;
        }
    }
    return negative ? -sum : sum;
}

PlWChar* PlWcsFromFloat(float value, uint32_t budget, PlWChar* output) {
    if (output == nullptr || budget == 0) return nullptr;
    uint32_t bits;
    std::memcpy(&bits, &value, sizeof bits);
    uint32_t used = 0;
    // The mask drops the sign bit, so negative zero is also written without a minus.
    if ((bits & 0x7FFFFFFFu) == 0) {
        static const PlWChar kZero[] = {'0', '.', '0'};
        for (; used < budget && used < 3; ++used) output[used] = kZero[used];
        output[used] = 0;
        return output;
    }
    int32_t biased = int32_t((bits >> 23) & 0xFF);
    // Defined for 2^-8 <= magnitude < 2^21: shifts of 3 to 31.
    if (biased < 127 - 8 || biased >= 127 + 21) return Fail(output, budget + 1);
    // Restores the implicit leading bit; the magnitude is then significand / 2^shift. For 2.75 the
    // shift is 22, the integer 2 and the fraction 3145728, which is 0.75 x 2^22.
    uint32_t significand = (bits & 0x7FFFFFu) | 0x800000u;
    uint32_t shift = uint32_t(150 - biased);
    uint32_t mask = (1u << shift) - 1;
    uint32_t integer = significand >> shift;
    uint32_t fraction = significand & mask;

    uint32_t divisor = 1;
    uint32_t digits = 1;
    // Finds the place value of the leading digit: 1234 gives divisor 1000 and 4 digits. An integer
    // part of 0 still counts as one digit.
    while (integer / divisor >= 10) {
        divisor *= 10;
        ++digits;
    }
    uint32_t sign = (bits & 0x80000000u) ? 1 : 0;
    if (sign + digits > budget) return Fail(output, budget + 1);
    if (sign) output[used++] = '-';
    for (; divisor != 0; divisor /= 10) output[used++] = PlWChar('0' + (integer / divisor) % 10);
    // When sign and digits fill the budget, no point is written. With one unit left the text ends
    // in the point, so 12.5 in a budget of 3 gives "12.".
    if (used < budget) {
        output[used++] = '.';
        uint32_t point = used;
        while (used < budget) {
            // Computes fraction x 10 >> shift without overflow: adding a quarter multiplies by
            // 10/8, and the shift shortened by 3 supplies the 8. For 2.75 this yields 7, then 5.
            // The multiplication below may wrap, but the mask keeps only bits that wrapping leaves
            // intact. Digits past the budget are cut, not rounded.
            output[used++] = PlWChar('0' + ((fraction + fraction / 4) >> (shift - 3)));
            fraction = (fraction * 10) & mask;
        }
        while (used > point + 1 && output[used - 1] == '0') --used;
    }
    output[used] = 0;
    return output;
}
