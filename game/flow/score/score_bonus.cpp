// The stage bonus conditions as one table of codes 0..61.
#include <array>
#include <cstddef>

#include "game/flow/score/score_internal.h"

namespace {

// Never is the zero value on purpose: the table starts value-initialised, so a code that gets no
// rule, such as 0, is a condition that cannot hold.
enum class BonusSource : uint8_t { Never, Time, Hit, Life, Counter, Life2Full };
enum class BonusCompare : uint8_t { AtLeast, AtMost, Above };

struct BonusRule {
    BonusSource source;
    int8_t counter;  // Counter: the counter; a second one (-1 none) ORed in
    int8_t orCounter;
    BonusCompare compare;
    double threshold;
    // For 0.5 and 0.75, which a float holds exactly, the choice makes no difference. For 0.35 it
    // does: the nearest float lies just below the double, so a ratio of exactly 0.35f fails the
    // double comparison of code 4, while 0.6f lies just above 0.6 and passes.
    bool single;  // the ratio compared in single precision
};

constexpr BonusRule Ratio(BonusSource source, double threshold, bool single) {
    return {source, -1, -1, BonusCompare::AtLeast, threshold, single};
}
constexpr BonusRule Count(int8_t counter, BonusCompare compare, int32_t threshold,
                          int8_t orCounter = -1) {
    return {BonusSource::Counter, counter, orCounter, compare, double(threshold), false};
}

constexpr int32_t kBonusCodes = 62;

constexpr std::array<BonusRule, kBonusCodes> kBonusRules = [] {
    std::array<BonusRule, kBonusCodes> t{};
    using enum BonusSource;
    using enum BonusCompare;
    t[1] = Ratio(Time, 0.5, true);
    t[2] = Ratio(Time, 0.6, false);
    t[3] = Ratio(Time, 0.75, true);
    t[4] = Ratio(Hit, 0.35, false);
    t[5] = t[6] = Ratio(Hit, 0.6, false);
    t[7] = Ratio(Hit, 0.75, true);
    t[8] = Ratio(Life, 0.5, true);
    t[9] = Ratio(Life, 0.6, false);
    t[10] = Ratio(Life, 0.75, true);
    // One rule per step of counter 1: code 11 asks for at least 0, code 16 for at least 5 and code
    // 41 for at least 30.
    for (int32_t code = 11; code <= 41; ++code) t[code] = Count(1, AtLeast, code - 11);
    t[42] = Count(6, AtMost, 0);
    t[43] = Count(12, Above, 0);
    t[44] = Count(15, Above, 0);
    t[45] = Count(14, Above, 0);
    t[46] = Count(16, Above, 0);
    t[47] = Count(18, Above, 0);
    // Holds when either counter 14 or counter 16 is above 0; both are tested with the same
    // comparison and threshold.
    t[48] = Count(14, Above, 0, 16);
    t[49] = Count(15, Above, 0, 17);
    // Only the source matters here: the input flag is returned as it is, and the comparison and
    // threshold go unread.
    t[50] = {Life2Full, -1, -1, AtLeast, 0.0, false};
    t[51] = Count(3, AtMost, 0);
    t[52] = Count(10, AtMost, 0);
    t[53] = Count(11, AtMost, 0);
    t[54] = Count(9, AtMost, 0);
    t[55] = Count(4, Above, 0);
    t[56] = Count(4, AtLeast, 2);
    t[57] = Count(20, AtLeast, 2);
    t[58] = Count(21, AtMost, 0);
    t[59] = Count(22, AtLeast, 3);
    t[60] = Count(23, AtLeast, 9);
    t[61] = Count(23, AtLeast, 18);
    return t;
}();

bool CounterHolds(int32_t value, BonusCompare compare, double threshold) {
    // Count stored a whole int32_t in the double, so the conversion back is exact and counters are
    // compared as integers.
    const int32_t t = int32_t(threshold);
    switch (compare) {
        case BonusCompare::AtLeast:
            return value >= t;
        case BonusCompare::AtMost:
            return value <= t;
        case BonusCompare::Above:
            return value > t;
    }
    return false;
}

bool RatioHolds(float value, const BonusRule& r) {
    return r.single ? value >= float(r.threshold) : double(value) >= r.threshold;
}

}  // namespace

bool ScoreBonusHolds(int32_t code, const ScoreBonusInputs& in) {
    // The range test comes before the table lookup, so a condition code from scene data cannot
    // index outside the 62 rules.
    if (code <= 0 || code >= kBonusCodes) return false;
    const BonusRule& r = kBonusRules[std::size_t(code)];
    switch (r.source) {
        case BonusSource::Never:
            return false;
        case BonusSource::Time:
            return RatioHolds(in.timeRatio, r);
        case BonusSource::Hit:
            return in.hasChara && RatioHolds(in.hitRatio, r);
        case BonusSource::Life:
            return RatioHolds(in.lifeRatio, r);
        case BonusSource::Life2Full:
            return in.life2Full;
        case BonusSource::Counter:
            // The counters come as a bare pointer without a length, so each counter number in the
            // table must lie inside the caller's array. The second one is read only when it is not
            // -1.
            return CounterHolds(in.counters[r.counter], r.compare, r.threshold) ||
                   (r.orCounter >= 0 &&
                    CounterHolds(in.counters[r.orCounter], r.compare, r.threshold));
    }
    return false;
}
