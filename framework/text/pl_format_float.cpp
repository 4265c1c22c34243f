// Float conversions of the wide formatting engine: decomposition into a
// scaled magnitude and a decimal exponent, then f, e and g text.
#include <cmath>

#include "framework/text/pl_format_text.h"

namespace {

constexpr int kStepCount = 9;
constexpr double kStepValues[kStepCount] = {1e256, 1e128, 1e64, 1e32, 1e16, 1e8, 1e4, 1e2, 1e1};
constexpr int kStepPowers[kStepCount] = {256, 128, 64, 32, 16, 8, 4, 2, 1};

// Places value that asks for the exponent only (no rounding term).
constexpr int kExponentOnly = -999;
// Digits taken from the value in f style; e style takes one more.
constexpr int kFixedDigits = 16;

// 10^n for 0 <= n <= 308.
double Pow10(int n) {
    double result = 1.0;
    for (int i = 0; i < kStepCount; ++i) {
        if (n >= kStepPowers[i]) {
            result *= kStepValues[i];
            n -= kStepPowers[i];
        }
    }
    return result;
}

struct Decomposed {
    double scaled;  // in [1, 10), or 0
    int exponent;
};

// Adds the rounding term for the given decimal places, then scales the
// magnitude into [1, 10). Zero stays zero with exponent 0.
Decomposed Decompose(double magnitude, int places) {
    Decomposed d{magnitude, 0};
    if (magnitude == 0.0) return d;
    if (places >= 0 && places <= 308) {
        d.scaled += 0.5 / Pow10(places);
    } else if (places >= -308 && places <= -1) {
        // Half a unit of the last kept digit, also left of the point.
        d.scaled += 0.5 * Pow10(-places);
    }
    if (d.scaled >= 10.0) {
        for (int i = 0; i < kStepCount; ++i) {
            if (d.scaled >= kStepValues[i]) {
                d.scaled /= kStepValues[i];
                d.exponent += kStepPowers[i];
            }
        }
    } else if (d.scaled < 1.0) {
        for (int i = 0; i < kStepCount; ++i) {
            if (d.scaled * kStepValues[i] < 10.0) {
                d.scaled *= kStepValues[i];
                d.exponent -= kStepPowers[i];
            }
        }
    }
    return d;
}

// Successive decimal digits of a decomposed value; after the limit, zeros.
class DigitSource {
public:
    DigitSource(double scaled, int limit) : m_value(scaled), m_left(limit) {}
    PlWChar Next() {
        if (m_left <= 0) return '0';
        --m_left;
        int digit = static_cast<int>(m_value);
        if (digit < 0) digit = 0;
        if (digit > 9) digit = 9;
        m_value = (m_value - digit) * 10.0 + 5e-15;
        return PlWChar('0' + digit);
    }

private:
    double m_value;
    int m_left;
};

void WriteFixed(PlFormatText& text, double magnitude, int precision) {
    Decomposed d = Decompose(magnitude, precision);
    DigitSource digits(d.scaled, kFixedDigits);
    if (d.exponent >= 0) {
        for (int i = 0; i <= d.exponent && text.length < text.capacity; ++i)
            text.Put(digits.Next());
    } else {
        text.Put('0');
    }
    if (precision > 0) text.Put('.');
    for (int k = 1; k <= precision && text.length < text.capacity; ++k) {
        text.Put(k < -d.exponent ? PlWChar('0') : digits.Next());
    }
}

// Writes the mantissa of e style and answers the exponent to write.
int WriteExponentMantissa(PlFormatText& text, double magnitude, int precision) {
    int unrounded = Decompose(magnitude, kExponentOnly).exponent;
    Decomposed d = Decompose(magnitude, precision - unrounded);
    DigitSource digits(d.scaled, kFixedDigits + 1);
    text.Put(digits.Next());
    if (precision > 0) text.Put('.');
    for (int k = 0; k < precision && text.length < text.capacity; ++k) text.Put(digits.Next());
    return d.exponent;
}

void WriteExponent(PlFormatText& text, PlWChar letter, int exponent) {
    text.Put(letter);
    text.Put(exponent < 0 ? '-' : '+');
    unsigned magnitude = static_cast<unsigned>(exponent < 0 ? -exponent : exponent);
    PlWChar reversed[8];
    int count = 0;
    do {
        reversed[count++] = PlWChar('0' + magnitude % 10);
        magnitude /= 10;
    } while (magnitude != 0);
    if (count < 2) reversed[count++] = '0';
    while (count > 0) text.Put(reversed[--count]);
}

// Removes trailing zeros after a point written from index start on, and the
// point when no digit follows it.
void TrimFraction(PlFormatText& text, uint32_t start) {
    bool hasPoint = false;
    for (uint32_t i = start; i < text.length; ++i) {
        if (text.units[i] == '.') hasPoint = true;
    }
    if (!hasPoint) return;
    while (text.length > start && text.units[text.length - 1] == '0') --text.length;
    if (text.length > start && text.units[text.length - 1] == '.') --text.length;
}

}  // namespace

bool PlFormatFloat(PlFormatText& text, double value, PlWChar conversion, int32_t precision) {
    bool negative = value < 0.0;
    double magnitude = std::fabs(value);
    switch (conversion) {
        case 'f':
            WriteFixed(text, magnitude, precision < 0 ? 6 : precision);
            break;
        case 'e':
        case 'E': {
            int exponent = WriteExponentMantissa(text, magnitude, precision < 0 ? 6 : precision);
            WriteExponent(text, conversion, exponent);
            break;
        }
        default: {  // g, G
            int p = precision < 0 ? 6 : precision;
            int rounded = 0;
            if (magnitude != 0.0) {
                int unrounded = Decompose(magnitude, kExponentOnly).exponent;
                rounded = Decompose(magnitude, p - unrounded).exponent;
            }
            uint32_t start = text.length;
            if (magnitude == 0.0 || (rounded >= -4 && rounded < p)) {
                int places = p - rounded - 1;
                WriteFixed(text, magnitude, places > 1 ? places : 1);
                TrimFraction(text, start);
            } else {
                int exponent = WriteExponentMantissa(text, magnitude, p);
                TrimFraction(text, start);
                WriteExponent(text, conversion == 'G' ? 'E' : 'e', exponent);
            }
            break;
        }
    }
    return negative;
}
