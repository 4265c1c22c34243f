// The pad path of player sampling: buttons to the frame's bytes, the cursor
// moved by the analog channels at 5 or 10 pixels (narrow or wide screen),
// truncated and clamped to the screen.
#include <gtest/gtest.h>

#include "board/backup/backup_mgr.h"
#include "engine/view/view_mgr.h"
#include "framework/app/screen_mode.h"
#include "framework/input/pad_client.h"
#include "framework/input/pad_server.h"
#include "game/chara/player_sync/player_input.h"
#include "tests/support/input_servers.h"
#include "tests/support/temp_dir.h"

namespace {

// Pad and mouse servers without devices (the tests drive the ports'
// logical values), the views' pads, board polling off.
class PadInputTest : public ::testing::Test {
protected:
    void SetUp() override {
        m_servers.Start();
        ASSERT_FALSE(HasFatalFailure());
        ViewMgr_Create();
        Screen(1, 640, 480);
        PlayerInput::ResetState();
        Step();  // the ports' set-up frame
    }
    void TearDown() override {
        PlayerInput::ResetState();
        CBackupMgr::Destroy();
        ViewMgr_Release();
        m_servers.Stop();
    }
    // Screen mode and the backup manager's screen (its aspect: narrow or wide).
    static void Screen(int32_t mode, uint32_t width, uint32_t height) {
        ScreenModeInit(0, nullptr, mode, int32_t(width));
        CBackupMgr::Destroy();
        CBackupMgr::Create(width, height);
        CBackupMgr::Load();
    }
    static PlPadPort* Port(int32_t n) { return PlPadGetServer()->GetPort(n); }
    static void Step() { ASSERT_EQ(PlPadServerExecute(), 1); }
    // Analog channel 1 (horizontal) and channel 0 (vertical) of the port.
    static void Axes(int32_t port, int16_t horizontal, int16_t vertical) {
        Port(port)->logical[PL_PAD_AKEY_X1] = horizontal;
        Port(port)->logical[PL_PAD_AKEY_Y1] = -vertical;  // channel 0 is its negation
    }
    static InputFrame Sample(int32_t player) {
        InputFrame f = {};
        PlayerInput::Sample(&f, player);
        return f;
    }

    ScopedStateDir m_state;
    InputServers m_servers;
};

TEST_F(PadInputTest, ButtonsGiveTheirBytesPressedOnceHeldWhileDown) {
    struct Button {
        int32_t code;
        int pressedByte, heldByte;  // offsets in the frame, -1 none
    } buttons[] = {
        {PL_PAD_Y, -1, 4},        // 0x100: on screen
        {PL_PAD_B, 5, 6},         // 0x20: trigger
        {PL_PAD_R, 8, 9},         // 0x800: pedal A
        {PL_PAD_L, 10, 11},       // 0x400: pedal B
        {PL_PAD_START, 12, -1},   // 0x1000: first extra button
        {PL_PAD_SELECT, 13, -1},  // 0x2000: second extra button
        {PL_PAD_X, 14, 15},       // 0x80: special button
    };
    for (int32_t player : {0, 1}) {
        for (const Button& b : buttons) {
            SCOPED_TRACE(testing::Message() << "player " << player << " code " << b.code);
            for (int frame = 0; frame < 2; ++frame) {
                Port(player)->logical[b.code] = 128;
                Step();
                const InputFrame f = Sample(player);
                const uint8_t* bytes = reinterpret_cast<const uint8_t*>(&f);
                for (int i = 4; i < 16; ++i) {
                    const bool want = i == b.heldByte || (frame == 0 && i == b.pressedByte);
                    EXPECT_EQ(bytes[i], want ? 1 : 0) << "byte " << i << " frame " << frame;
                }
            }
            Port(player)->logical[b.code] = 0;
            Step();
        }
    }
}

TEST_F(PadInputTest, AxesMoveTheCursorByTheTruncatedShareOfTheSpeed) {
    struct Case {
        const char* what;
        int32_t mode;
        uint32_t width, height;  // 4:3 narrow (speed 5), 5:3 wide (speed 10)
        int16_t horizontal, vertical;
        int16_t wantX, wantY;  // from the start (640, 384) clamped to the screen
    } cases[] = {
        {"narrow, full left and up", 1, 640, 480, -128, 128, 635, 379},
        {"narrow, full right: held at the width", 1, 640, 480, 128, -128, 640, 389},
        {"narrow, 25: less than a pixel", 1, 640, 480, -25, 25, 640, 384},
        {"wide, full right and down", 7, 1280, 768, 128, -128, 650, 394},
        {"wide, 25: one pixel", 7, 1280, 768, 25, 25, 641, 383},
        {"wide, far: 10 pixels a 128", 7, 1280, 768, -1280, 0, 540, 384},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Screen(c.mode, c.width, c.height);
        PlayerInput::ResetState();
        // No dead zone, so that small values reach the cursor.
        static_cast<PlPad*>(ViewMgr_GetPlayerView(0))->GetAnalog(0)->deadZone = 0;
        static_cast<PlPad*>(ViewMgr_GetPlayerView(0))->GetAnalog(1)->deadZone = 0;
        Axes(0, c.horizontal, c.vertical);
        Step();
        const InputFrame f = Sample(0);
        EXPECT_EQ(f.x, c.wantX);
        EXPECT_EQ(f.y, c.wantY);
        Axes(0, 0, 0);
        Step();
    }
}

TEST_F(PadInputTest, TheCursorStopsAtTheEdgesAndEachPlayerHasItsOwn) {
    Axes(1, 32767, 32767);  // 1279 pixels a frame on the narrow screen
    Step();
    InputFrame f = Sample(1);
    EXPECT_EQ(f.x, 640);
    EXPECT_EQ(f.y, 0);
    Axes(1, -32767, -32767);
    Step();
    f = Sample(1);
    EXPECT_EQ(f.x, 0);
    EXPECT_EQ(f.y, 480);
    // Player 0's cursor has not moved; players other than 0 and 1 use pad 0.
    Axes(1, 0, 0);
    Step();
    EXPECT_EQ(Sample(0).x, 640);
    EXPECT_EQ(Sample(0).y, 384);
    InputFrame other = {};
    PlayerInput::SamplePad(&other, 5);
    EXPECT_EQ(other.x, 640);
    EXPECT_EQ(other.y, 384);
}

}  // namespace
