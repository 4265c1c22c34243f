// The three layout records: the same items, the overseas record moving only
// the attempt digits and the values of page kinds 1, 5 and 6, the 640 x 480
// record at half those places; the record picked by screen mode and region.
#include "game/result/layout/result_info.h"

#include <gtest/gtest.h>

#include <cstring>
#include <set>

#include "board/io/board.h"
#include "board/io/board_io.h"
#include "framework/app/screen_mode.h"

namespace {

using Result::SInfo;

// x words of the moved pairs and their overseas values.
const struct {
    int32_t word;
    float overseas;
} kMoved[] = {{112, 511}, {114, 453}, {116, 444}, {118, 487}, {120, 553},
              {122, 597}, {144, 587}, {146, 625}, {148, 669}};

TEST(ResultInfo, TheOverseasRecordDiffersOnlyInItsMovedWords) {
    std::set<int32_t> moved;
    for (const auto& m : kMoved) moved.insert(m.word);
    for (int32_t n = 0; n < Result::INFO_WORDS; ++n) {
        uint32_t a = 0, b = 0;
        std::memcpy(&a, reinterpret_cast<const uint32_t*>(&Result::kInfoDomestic) + n, 4);
        std::memcpy(&b, reinterpret_cast<const uint32_t*>(&Result::kInfoOverseas) + n, 4);
        EXPECT_EQ(a != b, moved.count(n) == 1) << "word " << n;
    }
    for (const auto& m : kMoved) {
        EXPECT_EQ(Result::kInfoOverseas.Float(m.word), m.overseas) << m.word;
        EXPECT_EQ(Result::kInfoNarrow.Float(m.word), m.overseas / 2.0f) << m.word << ": half in mode 1";
    }
    // The domestic places of the same words, e.g. the attempt digits.
    EXPECT_EQ(Result::kInfoDomestic.Float(112), 247.0f);
    EXPECT_EQ(Result::kInfoDomestic.Float(148), 539.0f);
}

TEST(ResultInfo, ItemWordsAreIntegersAndPositionsFloats) {
    for (const SInfo* info : {&Result::kInfoDomestic, &Result::kInfoOverseas, &Result::kInfoNarrow}) {
        EXPECT_EQ(std::memcmp(info->items, Result::kInfoDomestic.items, sizeof info->items), 0);
        EXPECT_EQ(info->Int(0), 430);
        EXPECT_EQ(info->Int(8), 72);
        EXPECT_EQ(info->Int(99), 8) << "the last item word";
        EXPECT_EQ(info->Float(100), info == &Result::kInfoNarrow ? -51.5f : -103.0f) << "the first float";
        EXPECT_FLOAT_EQ(info->Float(181), 0.666f);
        EXPECT_EQ(info->Int(100), 0) << "no item past 99";
        EXPECT_EQ(info->Float(99), 0.0f) << "no float before 100";
    }
    // A few words of every group.
    const struct {
        int32_t word, value;
    } items[] = {{1, 107}, {4, 104}, {10, 61}, {19, 70}, {20, 71}, {26, 55}, {33, 58}, {42, 52},
                 {56, 99}, {64, 17}, {76, 81}, {82, 36}, {84, 103}, {95, 7}, {98, 10}};
    for (const auto& i : items) EXPECT_EQ(Result::kInfoDomestic.Int(i.word), i.value) << i.word;
    const struct {
        int32_t word;
        float domestic, narrow;
    } places[] = {{110, -30, -15}, {111, 15, 7.5f}, {113, 540, 318}, {131, 300, 198},
                  {160, 332, 166}, {163, 150, 75},  {175, 253, 176.5f}, {177, 423, 261.5f}};
    for (const auto& p : places) {
        EXPECT_EQ(Result::kInfoDomestic.Float(p.word), p.domestic) << p.word;
        EXPECT_EQ(Result::kInfoNarrow.Float(p.word), p.narrow) << p.word;
    }
}

TEST(ResultInfo, ScreenModeOneThenTheRegionPickTheRecord) {
    const int32_t savedMode = ScreenModeGet();
    const struct {
        int32_t mode, boardEnabled;
        uint8_t region;
        const SInfo* expected;
    } cases[] = {
        {1, 1, 0, &Result::kInfoNarrow},   {1, 1, 2, &Result::kInfoNarrow},
        {7, 1, 0, &Result::kInfoDomestic}, {7, 1, 1, &Result::kInfoOverseas},
        {7, 0, 0, &Result::kInfoOverseas},  // the board off reads as region 1
    };
    for (const auto& c : cases) {
        ScreenModeInit(0, nullptr, c.mode, 640);
        SetBoardEnabled(c.boardEnabled);
        BoardIoGetBlock()->mainBoard.region = c.region;
        EXPECT_EQ(Result::InfoForScreen(), c.expected) << c.mode << " " << int(c.region);
    }
    SetBoardEnabled(0);
    BoardIoGetBlock()->mainBoard.region = 0;
    ScreenModeInit(0, nullptr, savedMode, 640);
}

}  // namespace
