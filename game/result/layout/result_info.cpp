#include "game/result/layout/result_info.h"

#include "board/backup/backup_mgr.h"
#include "framework/app/screen_mode.h"

namespace Result {
namespace {

// The item words, the same in every record.
constexpr int32_t kItems[INFO_INT_WORDS] = {
    430, 107, 106, 105, 104, 40, 39, 0, 72, 73,              // bank, textures, lists, headers, big digit
    61, 62, 63, 64, 65, 66, 67, 68, 69, 70,                  // small digits 0 to 9
    71, 24, 18, 19, 29, 43,                                  // small comma, frames, panel, title
    55, 57, 56, 59, 60, 54, 53, 58,                          // stage names
    44, 45, 46, 47, 48, 49, 50, 51, 52,                      // stage ordinals
    86, 88, 90, 92,                                          // mission caption and prefixes
    87, 89, 91, 93, 94, 95, 96, 97, 98, 99,                  // mission last digits
    85, 25, 16, 15, 11, 12, 14, 17, 28, 13, 26, 20, 27, 21,  // final caption, row labels
    74, 75, 78, 79, 80, 81,                                  // row frames
    37, 32, 33, 34, 35, 36, 38,                              // grades
    103, 101, 102, 41, 42,                                   // banner, notices, bonus banners
    31, 2, 3, 4, 5, 6, 7, 10, 9, 10, 8,                      // point gauge
};

constexpr float kDomestic[INFO_WORDS - INFO_INT_WORDS] = {
    -103, 0, -60, 0, 0, 0, 44, 0, 88, 0, -30, 15,  // counter digits
    247, 540, 247, 637,                            // attempt digits
    414, 300, 457, 300, 523, 300, 567, 300,        // kind 1
    461, 300, 504, 300, 570, 300, 614, 300,        // kind 2
    494, 300, 565, 300,                            // kind 3
    461, 300, 504, 300, 570, 300, 614, 300,        // kind 4
    457, 300, 495, 300, 539, 300,                  // kinds 5 and 6
    230, 2, 290, 2, 373, 2, 433, 2, 493, 2, 332, 25,  // total digits
    0, 150, 0, 50,                                 // bonus banner
    100, 0, 181, 0, 242, 0, 303, 0,                // bonus banner digits
    233, 253, 233, 423, 233, 40,                   // small pages
    0.666f, 0.666f,
};

constexpr float kNarrow[INFO_WORDS - INFO_INT_WORDS] = {
    -51.5f, 0, -30, 0, 0, 0, 22, 0, 44, 0, -15, 7.5f,
    255.5f, 318, 226.5f, 366.5f,
    222, 198, 243.5f, 198, 276.5f, 198, 298.5f, 198,
    230.5f, 198, 252, 198, 285, 198, 307, 198,
    247, 198, 282.5f, 198,
    230.5f, 198, 252, 198, 285, 198, 307, 198,
    293.5f, 198, 312.5f, 198, 334.5f, 198,
    115, 1, 145, 1, 186.5f, 1, 216.5f, 1, 246.5f, 1, 166, 12.5f,
    0, 75, 0, 25,
    50, 0, 90.5f, 0, 121, 0, 151.5f, 0,
    116.5f, 176.5f, 116.5f, 261.5f, 116.5f, 20,
    0.666f, 0.666f,
};

// The overseas record moves the attempt digits and the values of kinds 1, 5
// and 6 (x only).
struct Moved {
    int32_t word;
    float x;
};
constexpr Moved kOverseasMoves[] = {{112, 511}, {114, 453}, {116, 444}, {118, 487}, {120, 553},
                                    {122, 597}, {144, 587}, {146, 625}, {148, 669}};

constexpr SInfo MakeInfo(const float (&positions)[INFO_WORDS - INFO_INT_WORDS], bool overseas) {
    SInfo info{};
    for (int32_t i = 0; i < INFO_INT_WORDS; ++i) info.items[i] = kItems[i];
    for (int32_t i = 0; i < INFO_WORDS - INFO_INT_WORDS; ++i) info.positions[i] = positions[i];
    if (overseas) {
        for (const Moved& m : kOverseasMoves) info.positions[m.word - INFO_INT_WORDS] = m.x;
    }
    return info;
}

}  // namespace

const SInfo kInfoDomestic = MakeInfo(kDomestic, false);
const SInfo kInfoOverseas = MakeInfo(kDomestic, true);
const SInfo kInfoNarrow = MakeInfo(kNarrow, false);

const SInfo* InfoForScreen() {
    if (ScreenModeGet() == 1) return &kInfoNarrow;
    return IsOverseasRegion() != 0 ? &kInfoOverseas : &kInfoDomestic;
}

}  // namespace Result
