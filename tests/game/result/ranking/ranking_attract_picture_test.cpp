// Under Xvfb through the game's own frame on the sample data set, in display
// mode 1 (640 x 480) and mode 7 (1280 x 768): a new fastest time saved into the
// state directory's SRAM image before the game starts is loaded by power-on,
// and when the attract cycle that follows a game opens with the ranking screen,
// the time page's first place reads back as that time over the ranking movie.
// The picture is read from GL_BACK before the swap; the sample ranking art inks
// each digit in a colour of its own, so that the digits are read by colour; the
// name's letters are read by their shapes.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "board/backup/backup_mgr.h"
#include "framework/app/screen_mode.h"
#include "framework/core/clock.h"
#include "framework/core/fake_clock.h"
#include "framework/core/frame_timer.h"
#include "game/flow/attract/advts_ctrl.h"
#include "game/flow/root/system_root.h"
#include "game/result/ranking/ranking_page.h"
#include "game/result/ranking/ranking_screen.h"
#include "game/result/ranking/ranking_table.h"
#include "graphics/objects/system/hy_system.h"
#include "tests/game/result/ranking/ranking_backup.h"
#include "tests/game/result/ranking/ranking_name_picture.h"
#include "tests/graphics/lib/gl/picture_check.h"
#include "tests/support/fast_shader_code.h"
#include "tests/support/game_frame_run.h"
#include "tests/support/gl_graphics.h"
#include "tests/support/temp_dir.h"
#include "tools/formats/result_spr_banks.h"

namespace {

struct RankingMode {
    int32_t mode;
    int width, height;
};

// The digit whose ink the pixel shows, or -1.
int DigitOfPixel(const uint8_t* p) {
    for (int d = 0; d < 10; ++d) {
        const SprColour& c = RANKING_DIGIT_INKS[d];
        if (std::abs(int(p[0]) - c[0]) <= 40 && std::abs(int(p[1]) - c[1]) <= 40 && std::abs(int(p[2]) - c[2]) <= 40)
            return d;
    }
    return -1;
}

// The contrast ratio of two colours by their relative (sRGB) luminance.
double Contrast(const uint8_t* a, const uint8_t* b) {
    const auto luminance = [](const uint8_t* c) {
        double sum = 0.0;
        const double weights[3] = {0.2126, 0.7152, 0.0722};
        for (int i = 0; i < 3; ++i) {
            const double v = c[i] / 255.0;
            sum += weights[i] * (v <= 0.03928 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4));
        }
        return sum;
    };
    const double la = luminance(a), lb = luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

// The inked digits of columns [x0, x1] and rows [y0, y1) of the picture
// (rows bottom to top), left to right: columns holding ink group into one glyph until a gap of
// `gap` columns; each glyph reads as its most frequent ink.
std::vector<int> ReadDigits(const std::vector<uint8_t>& picture, int width, int x0, int x1, int y0, int y1,
                            int gap = 3) {
    std::vector<int> digits;
    std::vector<int> votes(10, 0);
    int empty = gap;
    for (int x = x0; x <= x1 + gap; ++x) {
        bool inked = false;
        for (int y = y0; y < y1 && x <= x1; ++y) {
            const int d = DigitOfPixel(picture.data() + (size_t(y) * size_t(width) + size_t(x)) * 4);
            if (d >= 0) ++votes[d], inked = true;
        }
        if (inked) {
            empty = 0;
        } else if (++empty == gap) {
            const auto most = std::max_element(votes.begin(), votes.end());
            if (*most > 0) digits.push_back(int(most - votes.begin()));
            std::fill(votes.begin(), votes.end(), 0);
        }
    }
    return digits;
}

// The sleep of the fake clock for the game's other threads (the sound
// thread between its passes): a real pause of the time left, at most 20 ms,
// since the clock moves only with the test's frames. Without it the sound
// thread spins on the clock and the sound lock, at the frames' expense (half
// of the test's processor time). The test's own thread sleeps as before: not
// at all.
std::thread::id g_framesThread;
void PauseOffTheFramesThread(void*, int64_t deadlineUsec) {
    if (std::this_thread::get_id() == g_framesThread) return;
    const int64_t left = std::clamp<int64_t>(deadlineUsec - PlClockNowUsec(), 0, 20000);
    std::this_thread::sleep_for(std::chrono::microseconds(left));
}

class RankingAttractPicture : public testing::TestWithParam<RankingMode> {};

TEST_P(RankingAttractPicture, ANewFastestTimeSavedBeforeTheGameReadsBackOnTheFirstPlaceLine) {
    const int width = GetParam().width, height = GetParam().height;
    ScopedStateDir state;
    GameDataDirectory dir;
    ASSERT_TRUE(dir.Ok());
    ScreenModeInit(0, nullptr, GetParam().mode, GetParam().mode == 7 ? 800 : 640);
    // Power-on builds every variant of the standard shader, as the game
    // processes do: their code generation and Mesa cache.
    FastShaderCodeGeneration();
    // The game's own object heap: the attract cycle's banks and the resident cue sheets.
    GlGraphics gl(width, height, 4 << 20, 64 * 1024, 100u << 20);
    REQUIRE_GL_GRAPHICS(gl);

    // 1:23.45, faster than the factory's first place (10:00.00): saved into
    // the SRAM image and read back from it before the game starts.
    ASSERT_EQ(RankingBackup::PowerOn(), 1);
    RankingBackup::Start();
    SRankEntry fastest{3, 8345, {'K', 'O', 'R', ' '}, 0};
    ASSERT_EQ(RankingInsertTop(&fastest), 1);
    ASSERT_EQ(CBackupMgr::Save(), 0);
    CBackupMgr::Destroy();
    RankingRecord stored{};
    ASSERT_EQ(RankingBackup::ReadBack(&stored), 0);
    ASSERT_EQ(stored.timeTable[0].m_Value, 8345);

    // The game: power-on loads the records and hands over to the attract
    // cycle (mode 3); the warning's marker is there, as after its first run.
    std::filesystem::create_directories(state.Path() + "/var");
    std::ofstream(state.Path() + "/var/warning") << "";
    CBackupMgr::Create(width, height);
    Ranking::ResetModule();
    ASSERT_TRUE(GameFrameStart());
    for (int i = 0; i < 600 && AppGetMode() != 3; ++i) {
        AppFrame();
        HyFrameEnd();
    }
    ASSERT_EQ(AppGetMode(), 3) << "power-on, link negotiation and the warning hand over";
    SRankEntry loaded{};
    ASSERT_EQ(RankingGetTopEntry(&loaded, 0), 1);
    EXPECT_EQ(loaded.m_Value, 8345) << "power-on read the ranking from the image";

    // After a game the attract cycle (mode 5) opens with the ranking. Fixed
    // frame steps, and the clock moves 1/60 s a frame however slowly the
    // frames run.
    PlFakeClock clock(2000000000, 0);
    g_framesThread = std::this_thread::get_id();
    PlClockSetSleep(&PauseOffTheFramesThread);  // the clock restores its own at the end
    CFrameTimer::SetGameRate();
    CFrameTimer::Pause();
    CFrameTimer::SetPausedStep(1.0f);
    AppRequestMode(5);
    Ranking::TTimePage* page = nullptr;
    bool counted = false;
    std::string seen, last;  // mode, controller state, screen state, page step as they change
    for (int i = 0; i < 2000 && !counted; ++i) {
        clock.Advance(16667);
        AppFrame();
        HyFrameEnd();
        TAdvtsCtrl* ctrl = TAdvtsCtrl::Get();
        auto* screen = ctrl != nullptr ? dynamic_cast<Ranking::TRoot*>(ctrl->GetCurrentScreen()) : nullptr;
        page = screen != nullptr ? dynamic_cast<Ranking::TTimePage*>(screen->GetPage()) : nullptr;
        counted = page != nullptr && page->GetStep() == 3 && page->GetLine(0) != nullptr &&
                  page->GetLine(0)->GetTimer() >= Ranking::TLine::kCountFrames + 2.0f;
        const std::string now = std::to_string(AppGetMode()) + "/" +
                                std::to_string(ctrl != nullptr ? ctrl->GetState() : -1) + "/" +
                                std::to_string(screen != nullptr ? screen->GetState() : -1) + "/" +
                                std::to_string(page != nullptr ? page->GetStep() : -1) + "/" +
                                std::to_string(page != nullptr && page->GetLine(0) != nullptr
                                                   ? int(page->GetLine(0)->GetTimer()) / 30
                                                   : -1);
        if (now != last) seen += " " + now;
        last = now;
    }
    ASSERT_TRUE(counted) << "the time page's first place counted up in the attract cycle; seen" << seen;
    ASSERT_EQ(page->GetLine(0)->ShownValue(), 8345);

    clock.Advance(16667);
    AppFrame();
    const std::vector<uint8_t> picture = PictureReadBack({0, 0, width, height});
    HyFrameEnd();
    // The first place's line frame: the rows and columns of its colour.
    int top = -1, bottom = -1, left = width, right = -1;
    for (int y = 0; y < height; ++y) {
        int frame = 0;
        for (int x = 0; x < width; ++x) {
            const uint8_t* p = picture.data() + (size_t(y) * width + size_t(x)) * 4;
            const SprColour& row = RANKING_LINE_COLOUR;
            if (std::abs(int(p[0]) - row[0]) > 12 || std::abs(int(p[1]) - row[1]) > 12 ||
                std::abs(int(p[2]) - row[2]) > 12)
                continue;
            ++frame;
            left = std::min(left, x);
            right = std::max(right, x);
        }
        if (frame > width / 4) {
            if (bottom < 0) bottom = y;
            top = y + 1;
        }
    }
    ASSERT_GE(bottom, 0) << "the first place's line frame is drawn";
    // Its value: 01:23.45, and its name.
    EXPECT_EQ(ReadDigits(picture, width, left, right, bottom, top), (std::vector<int>{0, 1, 2, 3, 4, 5}));
    // A player reads every digit's ink on the row as drawn (values), and on
    // the place-number plate (large glyphs).
    const uint8_t* row = picture.data() + (size_t(bottom) * width + size_t(left)) * 4;
    for (int d = 0; d < 10; ++d) {
        EXPECT_GE(Contrast(RANKING_DIGIT_INKS[d].data(), row), 4.5) << "digit " << d << " on a line's row";
        EXPECT_GE(Contrast(RANKING_DIGIT_INKS[d].data(), RANKING_PLACE_COLOUR.data()), 3.0)
            << "digit " << d << " on a place plate";
    }
    RankingPicture shown{width, height, std::vector<uint32_t>(size_t(width) * height)};
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            const uint8_t* p = picture.data() + (size_t(height - 1 - y) * width + size_t(x)) * 4;
            shown.pixels[size_t(y) * width + size_t(x)] = uint32_t(p[0]) << 16 | uint32_t(p[1]) << 8 | p[2];
        }
    EXPECT_EQ(RankingNamePicture::FirstPlaceNameFault(shown, "KOR"), "");
    EXPECT_NE(RankingNamePicture::FirstPlaceNameFault(shown, "KRO"), "") << "the letters are told apart";
    // Over the ranking movie: its colour bars fill the picture beside the line.
    int coloured = 0;
    std::vector<int> hues(8, 0);
    for (int y = 0; y < bottom; y += 4) {
        for (int x = 0; x < width; x += 4) {
            const uint8_t* p = picture.data() + (size_t(y) * width + size_t(x)) * 4;
            const int hue = (p[0] > 128 ? 4 : 0) + (p[1] > 128 ? 2 : 0) + (p[2] > 128 ? 1 : 0);
            if (hue != 0) ++coloured;
            ++hues[size_t(hue)];
        }
    }
    EXPECT_GT(coloured, (bottom / 4) * (width / 4) / 4) << "the movie shows below the line";
    EXPECT_GE(std::count_if(hues.begin(), hues.end(), [](int n) { return n > 50; }), 4) << "several bars";

    // A character page (kind 3: row 1), 120 frames on: its title and
    // picture stand right of the lines, clear of the "RANKING" title's end
    // and of the first place's position number.
    RankingRequestKind(3);
    AppRequestMode(5);
    Ranking::TCharaPage* chara = nullptr;
    for (int i = 0, shown = 0; i < 3000 && shown < 120; ++i) {
        shown += chara != nullptr ? 1 : 0;
        clock.Advance(16667);
        AppFrame();
        HyFrameEnd();
        TAdvtsCtrl* ctrl = TAdvtsCtrl::Get();
        auto* screen = ctrl != nullptr ? dynamic_cast<Ranking::TRoot*>(ctrl->GetCurrentScreen()) : nullptr;
        chara = screen != nullptr ? dynamic_cast<Ranking::TCharaPage*>(screen->GetPage()) : nullptr;
    }
    ASSERT_NE(chara, nullptr) << "a character page in the attract cycle";
    clock.Advance(16667);
    AppFrame();
    const std::vector<uint8_t> held = PictureReadBack({0, 0, width, height});
    HyFrameEnd();
    const float scale = GetParam().mode == 1 ? 0.5f : 1.0f;
    // Pixels of the region (full-size scene box) that pass the test; rows
    // counted from the top.
    const auto count = [&](float x0, float y0, float x1, float y1, const auto& test) {
        int n = 0;
        for (int y = int(y0 * scale); y < int(y1 * scale); ++y)
            for (int x = int(x0 * scale); x < int(x1 * scale); ++x)
                n += test(held.data() + (size_t(height - 1 - y) * width + size_t(x)) * 4) ? 1 : 0;
        return n;
    };
    const auto white = [](const uint8_t* p) { return p[0] > 200 && p[1] > 200 && p[2] > 200; };
    // The character picture: a 160 x 240 quad of row 1's colour.
    const auto portrait = [](const uint8_t* p) {
        return std::abs(int(p[0]) - 90) <= 12 && std::abs(int(p[1]) - 60) <= 12 && std::abs(int(p[2]) - 90) <= 12;
    };
    float titleX = 0, titleY = 0;
    RankingItemPlace(82, &titleX, &titleY);
    EXPECT_EQ(count(titleX, titleY, titleX + 224, titleY + 64, portrait), 0) << "nothing over the RANKING title";
    // The last two letters ("NG") of the seven 32 x 64 glyphs.
    const int titleEnd = count(titleX + 160, titleY, titleX + 224, titleY + 64, white);
    EXPECT_GT(titleEnd, int(200 * scale * scale)) << "the end of the RANKING title is in sight";
    // Slot 0's position number "1" (a 24 x 48 glyph in the digit 1's ink)
    // at its frame's placement plus its own.
    float frameX = 0, frameY = 0, numberX = 0, numberY = 0;
    RankingItemPlace(86, &frameX, &frameY);
    RankingItemPlace(72, &numberX, &numberY);
    const float nx = frameX + numberX, ny = frameY + numberY;
    const int one = count(nx, ny, nx + 24, ny + 48, [](const uint8_t* p) { return DigitOfPixel(p) == 1; });
    EXPECT_GT(one, int(60 * scale * scale)) << "the first place's position number is in sight";
    EXPECT_LT(one, int(24 * 48 * scale * scale * 0.8)) << "a glyph, not a field of its colour";
    // The character picture in its column.
    const float px = RANKING_CHARA_COLUMN_X, py = RANKING_CHARA_PICTURE_Y;
    EXPECT_GT(count(px + 20, py + 20, px + 140, py + 220, portrait), int(120 * 200 * scale * scale * 0.9))
        << "the character picture stands in its column";

    GameFrameStop();
    CBackupMgr::Destroy();
    RankingBackup::PowerOff();
}

INSTANTIATE_TEST_SUITE_P(Modes, RankingAttractPicture,
                         testing::Values(RankingMode{1, 640, 480}, RankingMode{7, 1280, 768}),
                         [](const testing::TestParamInfo<RankingMode>& info) {
                             return "Mode" + std::to_string(info.param.mode);
                         });

}  // namespace
