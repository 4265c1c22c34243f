#include "game/result/name_entry/name_entry_info.h"

#include "board/backup/backup_mgr.h"
#include "framework/app/screen_mode.h"

namespace NameEntry {
namespace {

// Items of the screen's banks 311 and 312 (the same numbers in both).
struct SItems {
    int32_t letters[30] = {1, 4, 13, 15, 16, 17, 18, 19, 20, 21, 22, 23, 24, 25, 26,
                           27, 28, 29, 30, 31, 36, 37, 38, 39, 40, 41, 42, 43, 44, 45};
    int32_t buttons[BUTTONS] = {78, 79, 80, 81, 82, 83, 84, 85, 86, 87, 88, 89, 90, 91, 92, 93,
                                94, 95, 96, 97, 98, 99, 100, 101, 104, 105, 106, 107, 108, 109, 120};
};

constexpr int32_t kAreaItem = 155;
constexpr int32_t kTextureItem = 154;
constexpr int32_t kTexListItem = 153;
// Where the stage lists' values stand across, from their title.
constexpr float kRowValueX = 200.0f;

// The layout of the wide screens (1280 x 720); the small screen's is half
// of it, except where it has places of its own.
struct SPlace {
    int32_t word;
    float x, y;
};
constexpr SPlace kWide[] = {
    // stage-score digits (ten-thousands first) and the separator after the
    // second, on the digits' row as the time's marks (the mark's art stands
    // at the foot of its cell)
    {159, 0, 0}, {161, 16, 0}, {163, 40, 0}, {165, 56, 0}, {167, 72, 0}, {169, 32, 0},
    {171, 0, 0},
    // time: tens of minutes, minutes, tens of seconds, seconds, tenths,
    // hundredths; the minute mark and the two strokes of the second mark,
    // raised to the digits' top (the mark's art is a comma at the foot)
    {173, 0, 0}, {175, 16, 0}, {177, 40, 0}, {179, 56, 0}, {181, 86, 0}, {183, 102, 0},
    {185, 32, -20}, {187, 72, -20}, {189, 78, -20},
    // total score: six digits, the separator; right of the panel's TOTAL
    {225, 800, 470}, {227, 832, 470}, {229, 864, 470}, {231, 912, 470}, {233, 944, 470}, {235, 976, 470},
    {237, 896, 470},
    // total time: six digits, three strokes
    {239, 800, 470}, {241, 832, 470}, {243, 880, 470}, {245, 912, 470}, {247, 976, 470}, {249, 1008, 470},
    {251, 864, 450}, {253, 944, 450}, {255, 952, 450},
    {257, 755, 615}, {259, 910, 615}, {261, 1065, 615},
    {263, 0, 30},
};

constexpr SInfoSpr MakeInfo(int32_t bank, int32_t textA, int32_t textB, int32_t refusal, float scale) {
    SInfoSpr info{};
    const SItems items;
    info.items[INFO_BANK] = bank;
    info.items[INFO_AREA_ITEM] = kAreaItem;
    info.items[INFO_TEXTURE_ITEM] = kTextureItem;
    info.items[INFO_TEX_LIST_ITEM] = kTexListItem;
    for (int32_t i = 0; i < BUTTONS; ++i) {
        info.items[INFO_BUTTON_KEY + i] = i + 1;
        info.items[INFO_BUTTON + i] = items.buttons[i];
    }
    for (int32_t i = 0; i < 30; ++i) info.items[INFO_LETTER + i] = items.letters[i];
    for (int32_t i = 0; i < 10; ++i) info.items[INFO_DIGIT + i] = 110 + i;
    info.items[INFO_SEPARATOR] = 123;
    for (int32_t i = 0; i < STAGE_GRADES; ++i) info.items[INFO_STAGE_GRADE + i] = 124 + i;
    const int32_t singles[][2] = {{INFO_BACKGROUND, 2},       {INFO_TIME_BACKGROUND, 3}, {INFO_SCORE_BACKGROUND, 5},
                                  {INFO_RESULT_HEADLINE, 6},  {INFO_ENTRY_HEADLINE, 7},  {INFO_PANEL, 8},
                                  {INFO_OVERLAY, 9},          {INFO_CURSOR, 10},         {INFO_CURSOR + 1, 11},
                                  {INFO_CURSOR + 2, 12},      {INFO_TIME_FRAME, 14},     {INFO_TIME_TITLE, 46},
                                  {INFO_SCORE_FRAME, 47},     {INFO_SCORE_TITLE, 48},    {INFO_GRADE_FRAME, 49},
                                  {INFO_GRADE_TITLE, 50}};
    for (const auto& s : singles) info.items[s[0]] = s[1];
    for (int32_t i = 0; i < CHARA_IMAGES; ++i) info.items[INFO_CHARA + i] = 51 + i;
    for (int32_t i = 0; i < POSITION_LABELS; ++i) info.items[INFO_POSITION + i] = 60 + i;
    for (int32_t i = 0; i < OVERALL_GRADES; ++i) info.items[INFO_GRADE + i] = 70 + i;
    info.items[INFO_TEXT_A] = textA;
    info.items[INFO_TEXT_B] = textB;
    info.items[INFO_REFUSAL] = refusal;

    for (const SPlace& p : kWide) {
        info.positions[p.word - INFO_INT_WORDS] = p.x * scale;
        info.positions[p.word + 1 - INFO_INT_WORDS] = p.y * scale;
    }
    // The rows' values right of the stage names their frame's art shows.
    for (int32_t i = 0; i < 8; ++i) {
        info.positions[INFO_TIME_ROWS + 2 * i - INFO_INT_WORDS] = kRowValueX * scale;
        info.positions[INFO_TIME_ROWS + 2 * i + 1 - INFO_INT_WORDS] = (60.0f + 48.0f * float(i)) * scale;
    }
    for (int32_t i = 0; i < 9; ++i) {
        info.positions[INFO_SCORE_ROWS + 2 * i - INFO_INT_WORDS] = kRowValueX * scale;
        info.positions[INFO_SCORE_ROWS + 2 * i + 1 - INFO_INT_WORDS] = (60.0f + 44.0f * float(i)) * scale;
    }
    return info;
}

constexpr SInfoSpr MakeSmall() {
    SInfoSpr info = MakeInfo(312, 35, 34, 103, 0.5f);
    const SPlace own[] = {{257, 377.5f, 355.5f}, {259, 455.0f, 355.5f}, {261, 532.5f, 355.5f}, {263, 0.0f, 63.0f}};
    for (const SPlace& p : own) {
        info.positions[p.word - INFO_INT_WORDS] = p.x;
        info.positions[p.word + 1 - INFO_INT_WORDS] = p.y;
    }
    return info;
}

}  // namespace

const SInfoSpr kInfoHome = MakeInfo(311, 32, 33, 102, 1.0f);
const SInfoSpr kInfoOverseas = MakeInfo(311, 35, 34, 103, 1.0f);
const SInfoSpr kInfoSmall = MakeSmall();

const SInfoSpr* InfoForScreen() {
    if (ScreenModeGet() == 1) return &kInfoSmall;
    return IsOverseasRegion() != 0 ? &kInfoOverseas : &kInfoHome;
}

}  // namespace NameEntry
