// Values of the tree format: typed reads parse the text once.
#include <cerrno>
#include <cfloat>
#include <climits>
#include <cmath>
#include <cstdlib>

#include "framework/text/tree_format.h"

namespace {

// atoi without its undefined overflow: out-of-range numbers saturate.
int32_t TextToInt(const char* text) {
    // strtoll stops at the first character that does not belong to the number, so "12px" gives 12
    // and text without a leading number gives 0. Beyond its own range it returns its limits, which
    // the checks below bring to the int limits.
    long long n = std::strtoll(text, nullptr, 10);
    if (n > INT32_MAX) return INT32_MAX;
    if (n < INT32_MIN) return INT32_MIN;
    return int32_t(n);
}

// atof narrowed to float; values past the float range become infinities.
float TextToFloat(const char* text) {
    double d = std::strtod(text, nullptr);
    if (std::isnan(d)) return NAN;
    // Converting a double outside the float range is undefined, so the range is settled before the
    // cast.
    if (d > FLT_MAX) return INFINITY;
    if (d < -FLT_MAX) return -INFINITY;
    return float(d);
}

// Truncation toward zero, clamped to the int range (NaN gives 0).
int32_t FloatToInt(float f) {
    if (std::isnan(f)) return 0;
    // INT32_MAX has no exact float, so the bound is 2^31 itself; the largest float below it,
    // 2147483520, still converts.
    if (f >= 2147483648.0f) return INT32_MAX;
    if (f <= -2147483648.0f) return INT32_MIN;
    return int32_t(f);
}

}  // namespace

const PlTreeValue& PlTreeEmptyValue() {
    static const PlTreeValue empty;
    return empty;
}

void PlTreeValue::ParseNumber() const {
    // Clearing the mark makes this run once; later reads use the cached number, so even a const
    // read may write to the value.
    type &= ~PL_TREE_UNPARSED;
    switch (type & PL_TREE_TYPE_MASK) {
    case PL_TREE_INT:
        number.i = TextToInt(text.Text());
        break;
    case PL_TREE_FLOAT:
        number.f = TextToFloat(text.Text());
        break;
    default:
        break;
    }
}

int32_t PlTreeValue::GetInt() const {
    if (type & PL_TREE_UNPARSED) ParseNumber();
    switch (type & PL_TREE_TYPE_MASK) {
    case PL_TREE_INT:
        return number.i;
    case PL_TREE_FLOAT:
        return FloatToInt(number.f);
    default:
        return TextToInt(text.Text());
    }
}

float PlTreeValue::GetFloat() const {
    if (type & PL_TREE_UNPARSED) ParseNumber();
    switch (type & PL_TREE_TYPE_MASK) {
    case PL_TREE_INT:
        // Ints beyond 2^24 may round: 16777217 becomes 16777216.
        return float(number.i);
    case PL_TREE_FLOAT:
        return number.f;
    default:
        return TextToFloat(text.Text());
    }
}

void PlTreeValue::ToText() const {
    // Text already present is kept as it is, so a parsed "1.50" does not turn into "1.500000".
    if (!text.IsEmpty() || (type & PL_TREE_UNPARSED)) return;
    switch (type & PL_TREE_TYPE_MASK) {
    case PL_TREE_INT:
        MlStringFormat(text, "%d", number.i);
        break;
    case PL_TREE_FLOAT:
        MlStringFormat(text, "%f", double(number.f));
        break;
    default:
        break;
    }
}

MlString PlTreeValue::GetText() const {
    if (text.IsEmpty()) ToText();
    if ((type & PL_TREE_TYPE_MASK) != PL_TREE_STRING) return text;
    MlString quoted;
    MlStringFormat(quoted, "\"%s\"", text.Text());
    return quoted;
}
