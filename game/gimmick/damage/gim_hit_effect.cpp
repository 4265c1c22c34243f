// The hit-effect table.
#include "game/gimmick/damage/gim_hit_effect.h"

namespace {

// Turns a hit kind into an effect bank, number and sound cue by plain lookup, without keeping any
// state.
constexpr int32_t kCommonBank = 466;   // "stage_common"
constexpr int32_t kSubwayBank = 477;   // "stage_subway"
constexpr int32_t kDesertBank = 467;   // "stage_desert"

// The three effect numbers of a character row.
struct Row {
    int32_t first, second, third;
};

// Row 2 lies one below the default numbers and row 3 two below; any other value, even one out of
// range, gets the default.
Row RowOf(int32_t row) {
    if (row == 2) return {15, 12, 9};
    if (row == 3) return {14, 11, 8};
    return {16, 13, 10};
}

}  // namespace

GimHitEffectChoice GimChooseHitEffect(int32_t hitKind, int32_t row, int32_t gimmickBank) {
    const Row r = RowOf(row);
    switch (hitKind) {
    case 1:
        return {true, kCommonBank, r.first, 0};
    case 2:
    case 10:
        return {true, kCommonBank, r.second, 0};
    case 7:
        return {true, kCommonBank, r.third, 0};
    case 11:
        return {true, -1, -1, 0};
    // Only this kind looks at the gimmick's bank, and only its two matches carry a cue.
    case 3:
        if (gimmickBank == kSubwayBank) return {true, kSubwayBank, 1, GimCue(5, 30308)};
        if (gimmickBank == kDesertBank) return {true, kDesertBank, 4, GimCue(0, 10104)};
        return {false, -1, -1, 0};
    default:
        return {true, kCommonBank, 13, 0};
    }
}
