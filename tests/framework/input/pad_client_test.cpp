#include "framework/input/pad_client.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "framework/input/keyboard_server.h"
#include "framework/input/pad_server.h"
#include "tests/support/debug_capture.h"
#include "tests/support/temp_dir.h"

namespace {

constexpr uint64_t kHigh = uint64_t(1) << 32;
constexpr uint64_t kB = 0x20 | 1u << 24;  // B and its action bit
constexpr uint64_t kA = 0x10 | 1u << 25;

// A pad server whose devices are absent; the tests drive the ports' logical
// values directly (no assignment file, so nothing overwrites them).
class PadClientTest : public testing::Test {
protected:
    void SetUp() override {
        PlPadSetDevicePrefix(m_dir.File("js").c_str());
        PlPadServerInit();
        ASSERT_EQ(PlPadServerCreate(), 1);
    }
    void TearDown() override {
        m_pads.clear();
        if (PlPadGetServer() != nullptr) PlPadServerDestroy();
        PlKeyboardServerDestroy();
        PlPadSetDevicePrefix(nullptr);
    }

    PlPad* MakePad(int port) {
        m_pads.push_back(std::make_unique<PlPad>(port));
        return m_pads.back().get();
    }
    static PlPadPort* Port(int i) { return PlPadGetServer()->GetPort(i); }
    static void Frame() { ASSERT_EQ(PlPadServerExecute(), 1); }

    TempDir m_dir;
    std::vector<std::unique_ptr<PlPad>> m_pads;
};

}  // namespace

TEST_F(PadClientTest, InvalidClientsAnswerZeroAndStayUnregistered) {
    PlPad* first = MakePad(0);
    DebugCapture log;
    PlPad* bad = MakePad(4);
    EXPECT_EQ(log.Text(), "00000000/Illegal port number.\n");
    EXPECT_TRUE(bad->IsFailed());
    EXPECT_FALSE(bad->IsValid());
    PlPad* negative = MakePad(-1);
    EXPECT_TRUE(negative->IsFailed());
    PlPad* last = MakePad(0);
    EXPECT_EQ(PlPadGetServer()->GetFirstClient(), last);

    Frame();
    Port(0)->logical[PL_PAD_B] = 128;
    Frame();
    EXPECT_EQ(last->GetHeld(), kB);
    EXPECT_EQ(bad->Update(), 0);
    EXPECT_EQ(bad->GetHeld(), 0u);
    EXPECT_EQ(bad->ReadPortButtons(), 0u);
    EXPECT_EQ(bad->IsSupported(0xFFFFFFFF, 0xFFFFFFFF), 0);
    EXPECT_EQ(bad->IsAnalogSupported(0), 0);
    EXPECT_EQ(bad->IsConnected(), 0);
    EXPECT_EQ(bad->GetSupportLevel(), 0);

    // Removing the invalid clients leaves the others registered and updated.
    m_pads.erase(m_pads.begin() + 1, m_pads.begin() + 3);
    EXPECT_EQ(PlPadGetServer()->GetFirstClient(), last);
    Port(0)->logical[PL_PAD_B] = 0;
    Port(0)->logical[PL_PAD_A] = 128;
    Frame();
    EXPECT_EQ(first->GetHeld(), kA);
    EXPECT_EQ(last->GetHeld(), kA);
    EXPECT_EQ(last->GetTag(), PlMakeTag("PADC"));

    PlPadServerDestroy();
    log.Clear();
    PlPad orphan(1);
    EXPECT_EQ(log.Text(), "00000000/Pad server does not exist.\n");
    EXPECT_EQ(orphan.Update(), 0);
}

TEST_F(PadClientTest, PressIsSeenForOneFrameWithItsCombinationBit) {
    PlPad* pad = MakePad(1);
    EXPECT_EQ(pad->IsConnected(), 0);  // the port is not set up yet
    Port(1)->logical[PL_PAD_B] = 128;
    // The first step sets the port up: the change hides the press, held shows.
    Frame();
    EXPECT_EQ(pad->GetHeld(), kB);
    EXPECT_EQ(pad->GetPressed(), 0u);
    EXPECT_EQ(Port(1)->flags & PL_PAD_PORT_CHANGED, 0);
    Port(1)->logical[PL_PAD_B] = 0;
    Frame();
    EXPECT_EQ(pad->GetReleased(), kB);

    Port(1)->logical[PL_PAD_B] = 128;
    Frame();
    EXPECT_EQ(pad->GetHeld(), kB);
    EXPECT_EQ(pad->GetPressed(), kB);
    EXPECT_EQ(pad->GetReleased(), 0u);
    Frame();
    EXPECT_EQ(pad->GetHeld(), kB);
    EXPECT_EQ(pad->GetPressed(), 0u);
    EXPECT_EQ(pad->GetPreviousHeld(), kB);

    Port(1)->logical[PL_PAD_L2] = 128;
    Port(1)->logical[PL_PAD_R] = 128;
    Frame();
    EXPECT_EQ(pad->ReadPortButtons(), 0x20u | 0x800 | 0x100 * kHigh);
    EXPECT_EQ(pad->GetPressed(), 0x800u | 1u << 26 | 1u << 27 | 0x100 * kHigh);
}

TEST_F(PadClientTest, RepeatTimingAndContinueFlag) {
    PlPad* pad = MakePad(0);
    Frame();
    std::vector<int> repeats;
    Port(0)->logical[PL_PAD_A] = 128;
    for (int frame = 0; frame <= 40; ++frame) {
        Frame();
        if (pad->GetRepeat() != 0) {
            EXPECT_EQ(pad->GetRepeat(), kA);
            repeats.push_back(frame);
        }
    }
    // The press, the 27th frame after it (the count passes 0), then each
    // time the count (timer - delay) / interval passes a whole number.
    EXPECT_EQ(repeats, (std::vector<int>{0, 27, 30, 34, 38}));

    // With repeat-continue (the default) a second press does not restart the
    // timer: the repeat goes on at its pace, with the new button in it.
    Port(0)->logical[PL_PAD_B] = 128;
    Frame();  // frame 41: the press of B
    EXPECT_EQ(pad->GetRepeat(), kB);
    Frame();
    Frame();  // frame 43
    EXPECT_EQ(pad->GetRepeat(), kA | kB);

    // Without it the second press restarts the wait.
    Port(0)->logical[PL_PAD_A] = 0;
    Port(0)->logical[PL_PAD_B] = 0;
    Frame();
    EXPECT_EQ(PlPadSetRepeatContinue(2, 0), 1);
    PlPad* strict = MakePad(2);
    EXPECT_EQ(strict->GetRepeatContinue(), 0);
    Frame();
    repeats.clear();
    Port(2)->logical[PL_PAD_A] = 128;
    for (int frame = 0; frame <= 40; ++frame) {
        if (frame == 32) Port(2)->logical[PL_PAD_B] = 128;
        Frame();
        if (strict->GetRepeat() != 0) repeats.push_back(frame);
    }
    EXPECT_EQ(repeats, (std::vector<int>{0, 27, 30, 32}));

    // Release resets; the repeat pace can be changed per client.
    Port(2)->logical[PL_PAD_A] = 0;
    Port(2)->logical[PL_PAD_B] = 0;
    Frame();
    strict->SetRepeatDelay(30.0f);
    strict->SetRepeatInterval(4.0f);
    repeats.clear();
    Port(2)->logical[PL_PAD_A] = 128;
    for (int frame = 0; frame <= 36; ++frame) {
        Frame();
        if (strict->GetRepeat() != 0) repeats.push_back(frame);
    }
    EXPECT_EQ(repeats, (std::vector<int>{0, 31, 34}));
}

TEST_F(PadClientTest, AnalogChannelsFilterThresholdAndCombine) {
    Frame();
    Port(0)->logical[PL_PAD_AKEY_Y1] = -100;  // resting pushed up when the client comes
    Frame();
    PlPad* pad = MakePad(0);
    EXPECT_EQ(pad->GetAnalog(0)->raw, 0);
    Frame();
    EXPECT_EQ(pad->GetAnalog(0)->raw, 0) << "a resting stick counts only once it moves";
    EXPECT_EQ(pad->GetHeld(), 0u);

    Port(0)->logical[PL_PAD_AKEY_Y1] = -101;
    Frame();
    const PlPadAnalog* up = pad->GetAnalog(0);
    EXPECT_EQ(up->raw, 101);
    EXPECT_EQ(up->filtered, 101);
    EXPECT_EQ(pad->GetHeld(), 0x1 * kHigh | 1u << 28);
    EXPECT_FLOAT_EQ(up->rawNormalised, -1.0f + 2.0f * 229.0f / 255.0f);

    // Moves within the hysteresis step leave the filtered value.
    Port(0)->logical[PL_PAD_AKEY_Y1] = -99;
    Frame();
    EXPECT_EQ(up->raw, 99);
    EXPECT_EQ(up->filtered, 101);
    // Below the threshold: no bit; inside the dead zone: the centre.
    Port(0)->logical[PL_PAD_AKEY_Y1] = -40;
    Frame();
    EXPECT_EQ(up->filtered, 40);
    EXPECT_EQ(pad->GetHeld(), 0u);
    EXPECT_EQ(pad->GetReleased(), 0x1 * kHigh | 1u << 28);
    Port(0)->logical[PL_PAD_AKEY_Y1] = 16;
    Frame();
    EXPECT_EQ(up->raw, 0);
    EXPECT_EQ(up->filtered, 0);
    EXPECT_FLOAT_EQ(up->rawNormalised, 0.0f);

    // Each stick direction gives its high bit and the matching direction bit.
    struct Row {
        int code, value;
        uint64_t bits;
    };
    const Row rows[] = {
        {PL_PAD_AKEY_Y1, 100, 0x2 * kHigh | 1u << 29},
        {PL_PAD_AKEY_X1, -100, 0x4 * kHigh | 1u << 30},
        {PL_PAD_AKEY_X1, 64, 0x8 * kHigh | 1u << 31},
        {PL_PAD_AKEY_Y2, -64, 0x10 * kHigh | 1u << 28},
        {PL_PAD_AKEY_Y2, 127, 0x20 * kHigh | 1u << 29},
        {PL_PAD_AKEY_X2, -128, 0x40 * kHigh | 1u << 30},
        {PL_PAD_AKEY_X2, 100, 0x80 * kHigh | 1u << 31},
        {PL_PAD_AKEY_X2, 63, 0},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.value);
        for (int code = PL_PAD_AKEY_Y1; code <= PL_PAD_AKEY_X2; ++code) Port(0)->logical[code] = 0;
        Port(0)->logical[r.code] = r.value;
        Frame();
        EXPECT_EQ(pad->GetHeld(), r.bits);
    }
    EXPECT_EQ(pad->GetAnalog(15), nullptr);
    EXPECT_EQ(pad->ReadPortAnalog(15), 0);
}

TEST_F(PadClientTest, SupportQueriesAndRequireLevel) {
    PlPad* pad = MakePad(3);
    EXPECT_EQ(pad->GetSupportLevel(), 0);
    EXPECT_EQ(pad->IsSupported(0x1, 0), 0);
    Frame();
    EXPECT_EQ(pad->GetSupportLevel(), 1);
    EXPECT_EQ(pad->IsSupported(0x2000, 0), 1);
    EXPECT_EQ(pad->IsSupported(0x4000, 0), 0);
    EXPECT_EQ(pad->IsSupported(0, 0x200), 1);
    EXPECT_EQ(pad->IsSupported(0, 0x400), 0);
    EXPECT_EQ(pad->IsAnalogSupported(14), 1);
    EXPECT_EQ(pad->IsAnalogSupported(15), 0);
    EXPECT_EQ(pad->IsConnected(), PL_PAD_PORT_SETUP);
    EXPECT_EQ(pad->SetOption(1), 1);
    EXPECT_EQ(pad->GetOption(), 0x81);

    // A client that requires more than the port offers reads nothing.
    PlPadSetRequireLevel(3, 2);
    PlPad* picky = MakePad(3);
    EXPECT_EQ(picky->GetRequireLevel(), 2);
    Port(3)->logical[PL_PAD_START] = 128;
    Port(3)->logical[PL_PAD_AKEY_X1] = 100;
    Frame();
    EXPECT_EQ(picky->IsConnected(), 0);
    EXPECT_EQ(picky->GetHeld(), 0u);
    EXPECT_EQ(picky->GetAnalog(1)->raw, 0);
    EXPECT_EQ(pad->GetHeld(), 0x1000u | 0x8 * kHigh | 1u << 31);
}

TEST_F(PadClientTest, CombinationListCanBeReplaced) {
    PlPad* pad = MakePad(0);
    static const PlPadCombination kList[] = {{0x1000, 0, 0, 0x8000}, {0, 0, 0, 0}};
    pad->SetCombinations(kList);
    Frame();
    Port(0)->logical[PL_PAD_START] = 128;
    Port(0)->logical[PL_PAD_B] = 128;
    Frame();
    EXPECT_EQ(pad->GetHeld(), 0x1020u | 0x8000 * kHigh);
    pad->SetCombinations(nullptr);
    Frame();
    EXPECT_EQ(pad->GetHeld(), 0x1020u);
}

TEST_F(PadClientTest, AttachedKeyboardDrivesButtonsOneFrameLate) {
    PlKeyboardInit(1);
    ASSERT_EQ(PlKeyboardServerCreate(), 1);
    PlKeyboardServerExecute();  // first step: table cleared (no display to touch)
    PlPad* pad = MakePad(0);
    EXPECT_EQ(pad->AttachKeyboard(nullptr), 1);
    ASSERT_NE(pad->GetKeyboard(), nullptr);
    Frame();
    PlKeyboardServerExecute();

    PlKeyboardServer* keys = PlKeyboardGetServer();
    keys->SetKeyBits(38, PL_KEY_DOWN, 0xFF);  // "a"
    keys->SetKeyBits(98, PL_KEY_DOWN, 0xFF);  // cursor up
    keys->SetKeyBits(22, PL_KEY_DOWN, 0xFF);  // BackSpace
    Frame();  // the pad reads the keyboard client before it is updated
    EXPECT_EQ(pad->GetHeld(), 0u);
    PlKeyboardServerExecute();
    Frame();
    EXPECT_EQ(pad->GetHeld(), 0x10u | 0x1 | 0x2000 | 1u << 25 | 1u << 28);
    EXPECT_EQ(pad->GetPressed(), pad->GetHeld());

    static const PlPadKeyAssign kTable[] = {{10, 0x40}, {0, 0}, {38, 0x10}};
    pad->AttachKeyboard(kTable);  // a new keyboard client, updated from now on
    keys->SetKeyBits(10, PL_KEY_DOWN, 0xFF);
    PlKeyboardServerExecute();
    Frame();
    EXPECT_EQ(pad->GetHeld(), 0x40u) << "the table ends at its zero entry";
    EXPECT_EQ(pad->DetachKeyboard(), 1);
    EXPECT_EQ(pad->GetKeyboard(), nullptr);
    PlKeyboardServerExecute();
    Frame();
    EXPECT_EQ(pad->GetHeld(), 0u);
}

TEST_F(PadClientTest, ServerGoneBeforeItsClients) {
    PlPad* pad = MakePad(0);
    Frame();
    Port(0)->logical[PL_PAD_B] = 128;
    Frame();
    EXPECT_EQ(pad->GetHeld(), kB);
    PlPadServerDestroy();
    EXPECT_FALSE(pad->IsValid());
    EXPECT_EQ(pad->Update(), 0);
    EXPECT_EQ(pad->ReadPortButtons(), 0u);
    EXPECT_EQ(pad->IsConnected(), 0);
    m_pads.clear();  // destroying the detached client touches nothing
}
