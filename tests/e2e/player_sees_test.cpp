// What a player sees of the attract screens in display mode 1 (640x480) and
// mode 7 (1280x768, its 2-D screens laid out for the whole window): the game
// on the sample data set under a private X server, its window read back
// until the information page and then the title show, and the places of
// their panels checked against the window's size. A wide screen drawn 1:1
// into the top-left 640x480 pixels fails.
#include <gtest/gtest.h>
#include <signal.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <fstream>
#include <ostream>
#include <string>
#include <thread>
#include <vector>

#include "tests/framework/entry/game_flow_entry.h"
#include "tools/formats/advertise_banks.h"
#include "tools/formats/hud_spr_banks.h"

// Xlib after the rest: its macros clash with common names.
#include <X11/Xlib.h>
#include <X11/Xutil.h>

namespace {

struct SeenMode {
    const char* dip;  // the monitor setting
    int width, height;
};

void PrintTo(const SeenMode& mode, std::ostream* out) { *out << mode.width << "x" << mode.height; }

// The game's own X server and a state folder of the sample data set, with
// the monitor setting of the mode.
class PlayerSees : public GameFlowEntry, public testing::WithParamInterface<SeenMode> {
protected:
    void SetUp() override {
        GameFlowEntry::SetUp();
        if (HasFatalFailure()) return;
        REQUIRE_PRIVATE_X(server);
        ASSERT_TRUE(MakeSampleData(state));
        std::ofstream(state.File("dipsw")) << GetParam().dip << "\n";
    }
    PrivateXServer server;
    TempDir state;
};

// The window's pixels as 0xRRGGBB, row by row; empty when it cannot be read.
std::vector<uint32_t> SeenPicture(Display* display, Window window, int width, int height) {
    XImage* image = XGetImage(display, window, 0, 0, unsigned(width), unsigned(height), AllPlanes, ZPixmap);
    std::vector<uint32_t> pixels;
    if (image == nullptr) return pixels;
    pixels.resize(size_t(width) * size_t(height));
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) pixels[size_t(y) * size_t(width) + size_t(x)] = uint32_t(XGetPixel(image, x, y)) & 0xFFFFFF;
    XDestroyImage(image);
    return pixels;
}

bool SeenColour(uint32_t pixel, SprColour c) {
    const int got[3] = {int(pixel >> 16) & 255, int(pixel >> 8) & 255, int(pixel) & 255};
    const int want[3] = {c[0], c[1], c[2]};
    for (int i = 0; i < 3; ++i)
        if (std::abs(got[i] - want[i]) > 12) return false;
    return true;
}

// A panel laid out for 640 x 480 (left, top, right, bottom), placed on the
// window of the mode: its probe (a point clear of its captions) and points
// 10 pixels inside its corners show the colour, points 10 pixels outside
// them do not.
struct SeenPanel {
    float left, top, right, bottom;
    SprColour colour;
    float probeX, probeY;
};

std::string PanelFault(const std::vector<uint32_t>& pixels, const SeenMode& mode, const SeenPanel& p) {
    const float sx = float(mode.width) / 640.0f, sy = float(mode.height) / 480.0f;
    const int l = int(p.left * sx), t = int(p.top * sy), r = int(p.right * sx), b = int(p.bottom * sy);
    const auto at = [&](int x, int y) { return pixels[size_t(y) * size_t(mode.width) + size_t(x)]; };
    const struct {
        int x, y;
        bool inside;
    } points[] = {{int(p.probeX * sx), int(p.probeY * sy), true}, {l + 10, t + 10, true}, {r - 10, t + 10, true},
                  {l + 10, b - 10, true},           {l - 10, t + 10, false}, {r + 10, t + 10, false},
                  {l + 10, t - 10, false},          {l + 10, b + 10, false}};
    std::string fault;
    for (const auto& q : points) {
        if (SeenColour(at(q.x, q.y), p.colour) != q.inside) {
            char line[96];
            std::snprintf(line, sizeof line, "(%d, %d) is %06x, %s the panel\n", q.x, q.y, unsigned(at(q.x, q.y)),
                          q.inside ? "inside" : "outside");
            fault += line;
        }
    }
    return fault;
}

TEST_P(PlayerSees, InformationPageAndTitleFillTheScreenOfTheMode) {
    const SeenMode mode = GetParam();
    GameProcess process(game, {}, FlowEnvironment(server, state, ""), uid_t(-1), WorkingDir(state));
    // The attract cycle follows power-on's shader build: page A of the
    // information, then the title.
    ASSERT_TRUE(process.ReadUntil("flow: mode 3\n", kPowerOnWait)) << process.Output();
    const Window window = FindGameWindow(server.Get());
    ASSERT_NE(window, Window(0));
    const SeenPanel page = {80.0f, 60.0f, 560.0f, 420.0f, ADVERTISE_PAGE_A_COLOUR, 320.0f, 240.0f};
    const SeenPanel title = {120.0f, 120.0f, 520.0f, 280.0f, ADVERTISE_TITLE_COLOUR, 160.0f, 260.0f};
    const SeenPanel* panels[2] = {&page, &title};
    std::string faults[2];
    bool seen[2] = {false, false};
    // Both screens come within the first cycle (page A 8 s, the flash, page
    // B 8 s, the movie 3 s, then the title); the bound holds under load.
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(420);
    while (!(seen[0] && seen[1]) && std::chrono::steady_clock::now() < end) {
        const std::vector<uint32_t> pixels = SeenPicture(server.Get(), window, mode.width, mode.height);
        ASSERT_FALSE(pixels.empty());
        for (int i = 0; i < 2; ++i) {
            const SeenPanel& p = *panels[i];
            const float cx = p.probeX * float(mode.width) / 640.0f;
            const float cy = p.probeY * float(mode.height) / 480.0f;
            // A screen counts once its probe shows the full colour (not
            // while it fades); then its whole layout is judged.
            if (seen[i] || !SeenColour(pixels[size_t(cy) * size_t(mode.width) + size_t(cx)], p.colour)) continue;
            seen[i] = true;
            faults[i] = PanelFault(pixels, mode, p);
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    EXPECT_TRUE(seen[0]) << "the information page never showed";
    EXPECT_TRUE(seen[1]) << "the title never showed";
    EXPECT_EQ(faults[0], "") << "information page";
    EXPECT_EQ(faults[1], "") << "title";
    ASSERT_EQ(kill(process.Pid(), SIGTERM), 0);
    ExpectOrderlyEnd(process, "after SIGTERM");
}

// Pixels of the rectangle (left, top, width, height) within 12 of the colour.
int SeenCount(const std::vector<uint32_t>& pixels, const SeenMode& mode, int l, int t, int w, int h, SprColour c) {
    int count = 0;
    for (int y = std::max(t, 0); y < std::min(t + h, mode.height); ++y)
        for (int x = std::max(l, 0); x < std::min(l + w, mode.width); ++x)
            count += SeenColour(pixels[size_t(y) * size_t(mode.width) + size_t(x)], c) ? 1 : 0;
    return count;
}

// A coined story game played by script: four coins at once (counted from
// power-on on), then the trigger at the right of the screen (story at the
// mode select, a portrait at the character select) every 51 frames with
// START now and then (it starts the game at the title and skips the first
// game's tutorial).
void WriteStoryScript(const std::string& path, const SeenMode& mode) {
    std::ofstream out(path);
    const int x = mode.width * 65 / 100, y = mode.height * 82 / 100;
    for (int i = 0; i < 4; ++i) out << "1 offscreen coin1\n2 offscreen\n";
    for (int i = 0; i < 900; ++i) {
        out << "50 aim=" << x << "," << y << "\n";
        out << "1 aim=" << x << "," << y << (i % 6 == 0 ? " start\n" : " trigger\n");
    }
}

// The fight's HUD: the own life bar (green) and the rival's (orange) whole
// inside the window, on the wide screen at its two ends, on the narrow one
// side by side; the TIME box with its digits. The side offset moves each
// bar 612 pixels (306 on the narrow screen) from its art.
TEST_P(PlayerSees, AStoryFightShowsBothLifeBarsAndTheTimeBoxInsideTheScreen) {
    const SeenMode mode = GetParam();
    WriteStoryScript(state.File("story.jvs"), mode);
    GameProcess process(game, {}, FlowEnvironment(server, state, state.File("story.jvs")), uid_t(-1),
                        WorkingDir(state));
    ASSERT_TRUE(process.ReadUntil("flow: sequence 3\n", kPowerOnWait)) << process.Output();
    const size_t selected = process.Output().size();
    ASSERT_TRUE(process.ReadUntil("flow: main 12\n", 300000, selected)) << process.Output();
    const Window window = FindGameWindow(server.Get());
    ASSERT_NE(window, Window(0));
    const float shift = mode.width == 640 ? 306.0f : 612.0f;
    const int ownLeft = int(HUD_OWN_BAR_LEFT - shift), rivalLeft = int(HUD_RIVAL_BAR_LEFT + shift);
    const int top = int(HUD_BAR_TOP), barW = int(HUD_BAR_WIDTH), barH = int(HUD_BAR_HEIGHT);
    const int boxL = int(HUD_TIME_BOX_LEFT), boxT = int(HUD_TIME_BOX_TOP);
    ASSERT_LE(rivalLeft + barW, mode.width);
    ASSERT_GE(ownLeft, 0);
    std::string fault = "no picture of the fight";
    // Each bar empties towards its left end: its first 20 pixels stay while
    // the fighter lives. The bound holds under load.
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(120);
    while (!fault.empty() && std::chrono::steady_clock::now() < end) {
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
        const std::vector<uint32_t> pixels = SeenPicture(server.Get(), window, mode.width, mode.height);
        ASSERT_FALSE(pixels.empty());
        fault.clear();
        const auto need = [&](bool ok, const char* what) {
            if (!ok) fault += std::string(what) + "\n";
        };
        need(SeenCount(pixels, mode, ownLeft + 2, top + 2, 20, barH - 4, HUD_OWN_BAR_COLOUR) == 20 * (barH - 4),
             "own bar's left end");
        need(SeenCount(pixels, mode, rivalLeft + 2, top + 2, 20, barH - 4, HUD_RIVAL_BAR_COLOUR) == 20 * (barH - 4),
             "rival bar's left end");
        need(SeenCount(pixels, mode, ownLeft, top - 8, barW, 6, HUD_OWN_BAR_COLOUR) == 0, "nothing green above");
        need(SeenCount(pixels, mode, rivalLeft + barW + 2, top, 8, barH, HUD_RIVAL_BAR_COLOUR) == 0,
             "nothing orange past the rival bar's end");
        need(SeenCount(pixels, mode, boxL + 2, boxT + 2, 18, int(HUD_TIME_BOX_HEIGHT) - 4, HUD_TIME_BOX_COLOUR) ==
                 18 * (int(HUD_TIME_BOX_HEIGHT) - 4),
             "TIME box");
        need(SeenCount(pixels, mode, boxL + 28, boxT + 20, 24, 24, HUD_TIME_DIGIT_COLOUR) > 40, "TIME digits");
    }
    EXPECT_EQ(fault, "") << "the fight's HUD";
    // Power-on, the attract cycle and the game so far read the sample data
    // without these complaints.
    for (const char* warning : {"not sector aligned", "holds no 2-D animation data", "under its header"})
        EXPECT_EQ(process.Output().find(warning), std::string::npos) << warning;
    ASSERT_EQ(kill(process.Pid(), SIGTERM), 0);
    ExpectOrderlyEnd(process, "after SIGTERM");
}

INSTANTIATE_TEST_SUITE_P(Modes, PlayerSees,
                         testing::Values(SeenMode{"0x00", 640, 480}, SeenMode{"0x60", 1280, 768}),
                         [](const testing::TestParamInfo<SeenMode>& info) {
                             return info.param.width == 640 ? std::string("Mode1") : std::string("Mode7");
                         });

}  // namespace
