/*
 * Drives the pad server one PlPadServerExecute() step at a time and checks the ports, the
 * assignment text and a PlPad client afterwards. Input comes from writing a port's raw values
 * directly or from joystick events sent through a FIFO. A step walks the assignment tree before it
 * reads the devices, so an event shows in the raw values after one step and in the logical bits
 * after two. The first step after PlPadServerCreate() opens the devices and sets the ports up, so
 * a FIFO has to exist before it.
 */
#include "framework/input/pad_server.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <linux/joystick.h>
#include <sys/stat.h>
#include <unistd.h>

#include <memory>
#include <string>
#include <vector>

#include "framework/input/pad_client.h"
#include "framework/text/tree_format.h"
#include "tests/support/debug_capture.h"
#include "tests/support/temp_dir.h"
#include "tests/support/test_heap.h"

namespace {

// Moves a mask into the upper half of the 64-bit button word: 0x300 * kPadHigh is bits 40 and 41.
constexpr uint64_t kPadHigh = uint64_t(1) << 32;

// Every test runs on a heap of its own (the assignment tree lives there; the
// end of the test checks that all of it went back) and points the server at
// device paths inside a fresh directory, so that no real joystick is opened.
class PadServerTest : public testing::Test {
protected:
    // The order counts: the heap has to be there before the server puts a tree on it, and the
    // device prefix before a step opens anything.
    void SetUp() override {
        m_heap = std::make_unique<TestHeap>(kAreaSize);
        ASSERT_FALSE(m_heap->IsFailed());
        PlPadSetDevicePrefix(m_dir.File("js").c_str());
        PlPadServerInit();
        ASSERT_EQ(PlPadServerCreate(), 1);
    }
    // Destroying the server releases the tree, so it comes before the count of used blocks. The
    // null check is for tests that have destroyed the server themselves.
    void TearDown() override {
        if (PlPadGetServer() != nullptr) PlPadServerDestroy();
        PlPadSetDevicePrefix(nullptr);
        for (int fd : m_writers) close(fd);
        EXPECT_EQ(m_heap->UsedBlocks(), 0u) << "the assignment tree was leaked";
        m_heap.reset();
    }

    static PlPadPort* Port(int i) { return PlPadGetServer()->GetPort(i); }

    // A FIFO standing for joystick n; the answer is its write end. The test
    // holds it open so that the server's non-blocking reads see "no data".
    int MakeDevice(int n) {
        const std::string path = m_dir.File("js" + std::to_string(n));
        EXPECT_EQ(mkfifo(path.c_str(), 0600), 0);
        // O_RDWR lets the open return at once: on Linux a FIFO opened for writing alone waits
        // until a reader turns up, and the server opens its end only later.
        const int fd = open(path.c_str(), O_RDWR | O_CLOEXEC);
        EXPECT_GE(fd, 0);
        m_writers.push_back(fd);
        return fd;
    }

    static void Send(int fd, uint8_t type, uint8_t number, int16_t value) {
        // The fields are time, value, type and number, 8 bytes in all. The ASSERT below leaves
        // only this helper; the calling test runs on.
        PlJsEvent e{0, value, type, number};
        ASSERT_EQ(write(fd, &e, sizeof(e)), ssize_t(sizeof(e)));
    }

    static constexpr uint32_t kAreaSize = 1 << 20;
    std::unique_ptr<TestHeap> m_heap;
    TempDir m_dir;
    std::vector<int> m_writers;
};

// "PORTS { ASSIGN_PORT_A { <keys> } }"
std::string PortA(const std::string& keys) { return "PORTS { ASSIGN_PORT_A { " + keys + " } }"; }

}  // namespace

TEST_F(PadServerTest, ServerLifecycleAndSettings) {
    DebugCapture log;
    EXPECT_EQ(PlPadServerCreate(), 0);
    EXPECT_TRUE(log.Contains("pad server already exists.\n"));
    EXPECT_EQ(PlPadGetPortMax(), 4);
    for (int i = 0; i < 4; ++i) EXPECT_EQ(Port(i)->index, i);
    EXPECT_EQ(PlPadGetServer()->GetTag(), PlMakeTag("PADS"));

    EXPECT_EQ(PlPadGetRequireLevel(1), 1);
    EXPECT_EQ(PlPadSetRequireLevel(1, 3), 1);
    EXPECT_EQ(PlPadGetRequireLevel(1), 3);
    EXPECT_EQ(PlPadSetRequireLevel(4, 3), 0);
    EXPECT_EQ(PlPadGetRequireLevel(-1), 0);
    EXPECT_EQ(PlPadGetRepeatContinue(2), 1);
    EXPECT_EQ(PlPadSetRepeatContinue(2, 0), 1);
    EXPECT_EQ(PlPadGetRepeatContinue(2), 0);
    EXPECT_EQ(PlPadSetRepeatContinue(4, 0), 0);
    EXPECT_EQ(PlPadGetUserFlag(), 0);
    EXPECT_EQ(PlPadSetUserFlag(), 1);
    EXPECT_EQ(PlPadGetUserFlag(), 1);
    EXPECT_EQ(PlPadClearUserFlag(), 1);
    EXPECT_EQ(PlPadGetUserFlag(), 0);
    log.Clear();
    EXPECT_EQ(PlPadSetDefaultSupportRequireLevel(), 1);
    EXPECT_EQ(log.Text(), "");  // debug level only
    {
        DebugCapture debug(3);
        PlPadSetDefaultSupportRequireLevel();
        EXPECT_TRUE(debug.Contains("PlPadSetDefaultSupportRequireLevel() is not supported."));
    }

    EXPECT_EQ(PlPadServerDestroy(), 1);
    EXPECT_EQ(PlPadGetServer(), nullptr);
    log.Clear();
    // Without a server each of these five calls answers 0 and logs one line. For
    // PlPadGetUserFlag() that is the same answer as for a cleared flag.
    EXPECT_EQ(PlPadServerExecute(), 0);
    EXPECT_EQ(PlPadServerLoadAssign("x,"), 0);
    EXPECT_EQ(PlPadServerResetAssign(), 0);
    EXPECT_EQ(PlPadGetUserFlag(), 0);
    EXPECT_EQ(PlPadServerDestroy(), 0);
    EXPECT_EQ(log.Text(),
              "00000000/pad server does not exist.\n"
              "00000000/pad server does not exist.\n"
              "00000000/pad server does not exist.\n"
              "00000000/pad server does not exist.\n"
              "00000000/pad server does not exist.\n");
}

TEST_F(PadServerTest, FirstStepSetsPortsUpWithoutDevicesSilently) {
    DebugCapture log;
    EXPECT_EQ(PlPadGetServer()->GetState(), PL_PAD_SERVER_NEW);
    EXPECT_EQ(PlPadServerExecute(), 1);
    EXPECT_EQ(PlPadGetServer()->GetState(), PL_PAD_SERVER_RUNNING);
    for (int i = 0; i < 4; ++i) {
        const PlPadPort* p = Port(i);
        EXPECT_EQ(p->state, PL_PAD_PORT_RUNNING);
        EXPECT_EQ(p->flags, PL_PAD_PORT_SETUP | PL_PAD_PORT_CHANGED);
        // 0x3FFF is the low bits 0 to 13; 0x300 * kPadHigh adds bits 40 and 41, where the cases
        // below find L2 and R2.
        EXPECT_EQ(p->supported, 0x3FFFu | 0x300u * kPadHigh);
        EXPECT_EQ(p->supportLevel, 1);
        EXPECT_EQ(p->deviceClosed, 1);
        EXPECT_EQ(p->descriptor, -1);
        for (int ch = 0; ch < PL_PAD_CHANNELS; ++ch) EXPECT_EQ(p->analogSupported[ch], 1);
        EXPECT_EQ(p->bits, 0u);
    }
    // A second step stays silent too: a device that was not there at the start is no fault, unlike
    // one that is lost later.
    EXPECT_EQ(PlPadServerExecute(), 1);
    EXPECT_EQ(log.Text(), "");
}

TEST_F(PadServerTest, PortInAnUnknownStateFails) {
    PlPadServerExecute();
    Port(2)->state = 1234;
    DebugCapture log;
    // One failed port makes the whole step answer 0, though the other ports go on, as port 1 shows
    // below.
    EXPECT_EQ(PlPadServerExecute(), 0);
    EXPECT_EQ(Port(2)->state, PL_PAD_PORT_FAILED);
    EXPECT_EQ(log.Text(), "00000000/pad port processing error.\n");
    // Restarting states carry the port through set-up again.
    Port(1)->state = 1002;
    // Cleared so that both bits found afterwards prove a new set-up and are not left over from the
    // first one.
    Port(1)->flags = 0;
    log.Clear();
    EXPECT_EQ(PlPadServerExecute(), 0);  // port 2 stays failed
    EXPECT_EQ(Port(1)->state, PL_PAD_PORT_RUNNING);
    EXPECT_EQ(Port(1)->flags, PL_PAD_PORT_SETUP | PL_PAD_PORT_CHANGED);
}

// Assignment cases: raw input set on port 0 (or 1), then two frames; the
// logical bits of the port and the walk's message.
TEST_F(PadServerTest, AssignmentFileCases) {
    struct Case {
        const char* name;
        std::string text;
        // Written to ports 0 and 1 alike, so that a case also shows that a port without an
        // assignment keeps its bits at 0.
        uint32_t rawButtons;
        std::vector<std::pair<int, float>> axes;
        uint64_t bits;  // port 0
        // The text without prefix and line end, which the loop adds; empty means that nothing may
        // be logged. The digit tells which check refused the file: 0 port count, 1 plain value as
        // port, 2 port name, 3 kind, 4 key name, 5 button values, 6 digital axis values, 7
        // direction, 8 analog axis values.
        std::string message;
        uint64_t port1Bits = 0;
    };
    // Raw button 0 gives A (0x10) and raw button 1 gives B (0x20), so raw 0x3 ends as 0x30.
    const std::string allUp = "PL_PAD_A(KIND=\"Btn\") { 0 }, PL_PAD_B(KIND=\"Btn\") { 1 }";
    // A button number counts modulo 32: 33 reads bit 1, -1 reads bit 31, and the saturated number
    // also ends at bit 31. Thresholds compare strictly. Axis 16 and axis -3 read 0 and not axis 0,
    // which holds -30000: 0 > -1 is true and sets DOWN, while 0 < -1 is false and leaves it clear.
    // A fault ends the walk where it stands, so keys before it stay applied and later ones do not;
    // too many ports is found before the first key is applied.
    const std::vector<Case> cases = {
        {"no children", "", 0xFFFFFFFF, {}, 0, ""},
        {"comments only", "// nothing\n/* here */", 0xFFFFFFFF, {}, 0, ""},
        {"buttons", PortA(allUp), 0x3, {}, 0x30, ""},
        {"button number modulo 32",
         PortA("PL_PAD_START(KIND=\"Btn\") { 33 }"),
         0x2,
         {},
         0x1000,
         ""},
        {"negative button number",
         PortA("PL_PAD_X(KIND=\"Btn\") { -1 }"),
         0x80000000u,
         {},
         0x80,
         ""},
        {"overflowing button number saturates",
         PortA("PL_PAD_Y(KIND=\"Btn\") { 99999999999999999999 }"),
         0x80000000u,
         {},
         0x100,
         ""},
        {"high-word buttons",
         PortA("PL_PAD_L2(KIND=\"Btn\") { 4 }, PL_PAD_R2(KIND=\"Btn\") { 5 }"),
         0x30,
         {},
         0x300 * kPadHigh,
         ""},
        {"axis below",
         PortA("PL_PAD_UP(KIND=\"Axe\") { 1, \"<\", -16000 }"),
         0,
         {{1, -20000}},
         0x1,
         ""},
        {"axis not below",
         PortA("PL_PAD_UP(KIND=\"Axe\") { 1, \"<\", -16000 }"),
         0,
         {{1, -16000}},
         0,
         ""},
        {"axis above, float threshold",
         PortA("PL_PAD_RIGHT(KIND=\"Axe\") { 0, \">\", 0.5 }"),
         0,
         {{0, 1}},
         0x8,
         ""},
        {"axis 16 reads 0",
         PortA("PL_PAD_DOWN(KIND=\"Axe\") { 16, \">\", -1 }"),
         0,
         {{0, -30000}},
         0x2,
         ""},
        {"negative axis reads 0",
         PortA("PL_PAD_DOWN(KIND=\"Axe\") { -3, \"<\", -1 }"),
         0,
         {{0, -30000}},
         0,
         ""},
        {"analog key of kind Btn is ignored",
         PortA("PL_PAD_AKEY_X1(KIND=\"Btn\") { 0 }"),
         1,
         {},
         0,
         ""},
        {"port B", "T { ASSIGN_PORT_B { PL_PAD_C(KIND=\"Btn\") { 2 } } }", 0x4, {}, 0, "", 0x40},
        {"five ports",
         "T { ASSIGN_PORT_A { " + allUp +
             " }, ASSIGN_PORT_B {}, ASSIGN_PORT_C {}, "
             "ASSIGN_PORT_D {}, ASSIGN_PORT_A {} }",
         0x3,
         {},
         0,
         "PlPadServer: assign file syntax-error[0]"},
        {"plain value as port",
         "T { 1, ASSIGN_PORT_A { " + allUp + " } }",
         0x3,
         {},
         0,
         "PlPadServer: assign file syntax-error[1]"},
        {"bad port name",
         "T { PORT_A { " + allUp + " } }",
         0x3,
         {},
         0,
         "PlPadServer: assign file syntax-error[2]"},
        {"port letter past D",
         "T { ASSIGN_PORT_E { " + allUp + " } }",
         0x3,
         {},
         0,
         "PlPadServer: assign file syntax-error[2]"},
        {"port letter missing",
         "T { ASSIGN_PORT_ { " + allUp + " } }",
         0x3,
         {},
         0,
         "PlPadServer: assign file syntax-error[2]"},
        {"lower-case port letter",
         "T { ASSIGN_PORT_a { " + allUp + " } }",
         0x3,
         {},
         0,
         "PlPadServer: assign file syntax-error[2]"},
        {"bad kind; earlier keys stay",
         PortA(allUp + ", PL_PAD_C(KIND=\"Knob\") { 2 }"),
         0x7,
         {},
         0x30,
         "PlPadServer: assign file syntax-error[3]"},
        {"missing kind; later keys unused",
         PortA("PL_PAD_A(KIND=\"Btn\") { 0 }, PL_PAD_B { 1 }, PL_PAD_C(KIND=\"Btn\") { 2 }"),
         0x7,
         {},
         0x10,
         "PlPadServer: assign file syntax-error[3]"},
        {"plain value as key", PortA("3"), 0, {}, 0, "PlPadServer: assign file syntax-error[3]"},
        {"unknown key",
         PortA("PL_PAD_Q(KIND=\"Btn\") { 0 }"),
         1,
         {},
         0,
         "PlPadServer: assign file syntax-error[4]"},
        {"button with two values",
         PortA("PL_PAD_A(KIND=\"Btn\") { 0, 1 }"),
         1,
         {},
         0,
         "PlPadServer: assign file syntax-error[5]"},
        {"button without values",
         PortA("PL_PAD_A(KIND=\"Btn\"),"),
         1,
         {},
         0,
         "PlPadServer: assign file syntax-error[5]"},
        {"digital axis with two values",
         PortA("PL_PAD_UP(KIND=\"Axe\") { 0, \"<\" }"),
         0,
         {},
         0,
         "PlPadServer: assign file syntax-error[6]"},
        {"bad direction",
         PortA("PL_PAD_UP(KIND=\"Axe\") { 0, \"=\", 5 }"),
         0,
         {},
         0,
         "PlPadServer: assign file syntax-error[7]"},
        {"analog axis with three values",
         PortA("PL_PAD_AKEY_Y1(KIND=\"Axe\") { 0, -1, 0 }"),
         0,
         {},
         0,
         "PlPadServer: assign file syntax-error[8]"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new server for each case, so that bits, raw values and the tree of the last case
        // cannot reach this one.
        ASSERT_EQ(PlPadServerDestroy(), 1);
        ASSERT_EQ(PlPadServerCreate(), 1);
        DebugCapture log;
        ASSERT_EQ(PlPadServerLoadAssign(c.text.c_str()), 1);
        ASSERT_EQ(log.Text(), "") << "parse: " << log.Text();
        PlPadServerExecute();  // opens (no devices) and sets the ports up
        for (int i = 0; i < 2; ++i) {
            Port(i)->rawButtons = c.rawButtons;
            for (const auto& a : c.axes) Port(i)->rawAxes[a.first] = a.second;
        }
        log.Clear();
        // A fault in the assignment text is logged but does not fail the step: the answer stays 1.
        EXPECT_EQ(PlPadServerExecute(), 1);
        EXPECT_EQ(Port(0)->bits, c.bits);
        EXPECT_EQ(Port(1)->bits, c.port1Bits);
        const std::string expected = c.message.empty() ? "" : "00000000/" + c.message + "\n";
        EXPECT_EQ(log.Text(), expected);
        // Faults are reported every frame while the file stays loaded.
        log.Clear();
        PlPadServerExecute();
        EXPECT_EQ(log.Text(), expected);
    }
}

TEST_F(PadServerTest, PortBAndLaterPortsAreReached) {
    // The letter picks the port, not the place in the text: ASSIGN_PORT_D comes second here and
    // drives port 3.
    PlPadServerLoadAssign(
        "T { ASSIGN_PORT_A { PL_PAD_A(KIND=\"Btn\") { 0 } },\n"
        "    ASSIGN_PORT_D { PL_PAD_SELECT(KIND=\"Btn\") { 9 } } }");
    PlPadServerExecute();
    Port(0)->rawButtons = 1;
    Port(3)->rawButtons = 1u << 9;
    PlPadServerExecute();
    EXPECT_EQ(Port(0)->bits, 0x10u);
    EXPECT_EQ(Port(3)->bits, 0x2000u);
    EXPECT_EQ(Port(1)->bits, 0u);
}

TEST_F(PadServerTest, AnalogAxesScaleAroundTheCentre) {
    // After the axis number come the raw values for -128, for the centre and for 127. Each side is
    // scaled by itself, cut toward zero and limited: 16384 * 127 / 32767 is about 63.5 and gives
    // 63, and -40000 stops at -128. For Y2, raw 0 lies halfway from -1000 to the centre 1000,
    // which gives -64 and shows as 64.
    PlPadServerLoadAssign(PortA("PL_PAD_AKEY_X1(KIND=\"Axe\") { 0, -32767, 0, 32767 },\n"
                                "PL_PAD_AKEY_Y1(KIND=\"Axe\") { 1, -32767, 0, 32767 },\n"
                                "PL_PAD_AKEY_X2(KIND=\"Axe\") { 2, 32767, 0, -32767 },\n"
                                "PL_PAD_AKEY_Y2(KIND=\"Axe\") { 3, -1000, 1000, 1000 },")
                              .c_str());
    PlPadServerExecute();
    struct Row {
        float raw;
        // The y columns hold the negated channel value, which is why they reach 128 but go down to
        // -127 only.
        int x1, y1Channel, x2, y2Channel;
    };
    // X2 runs the other way; Y2's centre equals its 127 end (a degenerate
    // range saturates instead of dividing by zero).
    const Row rows[] = {
        {-32767, -128, 128, 127, 128}, {0, 0, 0, 0, 64},           {32767, 127, -127, -128, -127},
        {16384, 63, -63, -64, -127},   {-16384, -64, 64, 63, 128}, {1000, 3, -3, -3, 0},
        {-40000, -128, 128, 127, 128},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.raw);
        for (int a = 0; a < 4; ++a) Port(0)->rawAxes[a] = r.raw;
        PlPadServerExecute();
        EXPECT_EQ(Port(0)->logical[PL_PAD_AKEY_X1], r.x1);
        // The channels are crossed: X1 lands in 1, Y1 in 0, X2 in 3 and Y2 in 2.
        EXPECT_EQ(Port(0)->analog[1], r.x1);
        EXPECT_EQ(Port(0)->analog[0], r.y1Channel);  // Y appears negated
        EXPECT_EQ(Port(0)->analog[3], r.x2);
        EXPECT_EQ(Port(0)->analog[2], r.y2Channel);
        for (int ch = 4; ch < PL_PAD_CHANNELS; ++ch) EXPECT_EQ(Port(0)->analog[ch], 0);
        EXPECT_EQ(Port(0)->bits, 0u);  // analog keys set no bit
    }
}

TEST_F(PadServerTest, MalformedTextsAreReportedAndAssignNothing) {
    std::string deep = "T { ASSIGN_PORT_A { PL_PAD_A(KIND=\"Btn\") { 0 } } ";
    for (int i = 0; i < 400; ++i) deep += "N { ";
    const std::vector<std::string> texts = {
        PortA("PL_PAD_A(KIND=\"Btn) { 0 }"),                       // unterminated quote
        PortA("PL_PAD_A(KIND=\"Btn\") { 0 }") + " /* not closed",  // unterminated comment
        "T { ASSIGN_PORT_A { PL_PAD_A(KIND=\"Btn\") { 0 }",        // unterminated body
        deep,
        PortA("PL_PAD_A(KIND=\"Btn\") { 0 } $"),
    };
    for (const std::string& text : texts) {
        SCOPED_TRACE(text.substr(0, 80));
        DebugCapture log;
        // Loading answers 1 even for a text that cannot be parsed; the failure shows in the log
        // and in the missing tree.
        EXPECT_EQ(PlPadServerLoadAssign(text.c_str()), 1);
        EXPECT_EQ(PlPadGetServer()->GetAssignTree(), nullptr);
        EXPECT_TRUE(log.Contains("):")) << log.Text();  // the parser's line message
        PlPadServerExecute();
        // Raw button 0 is what the key A in these texts listens to: had a part of the tree been
        // kept, 0x10 would be set.
        Port(0)->rawButtons = 1;
        log.Clear();
        EXPECT_EQ(PlPadServerExecute(), 1);
        EXPECT_EQ(Port(0)->bits, 0u);
        EXPECT_EQ(log.Text(), "");
    }
}

TEST_F(PadServerTest, ReloadReplacesAndResetDropsTheTree) {
    const std::string first = PortA("PL_PAD_A(KIND=\"Btn\") { 0 }");
    const std::string second = PortA("PL_PAD_B(KIND=\"Btn\") { 0 }");
    PlPadServerLoadAssign(first.c_str());
    PlPadServerLoadAssign(second.c_str());  // the first tree is released
    // Compares addresses, not characters: the server gives back the caller's own pointer, so the
    // string has to live as long as that pointer is used.
    EXPECT_EQ(PlPadGetServer()->GetAssignText(), second.c_str());
    PlPadServerExecute();
    Port(0)->rawButtons = 1;
    PlPadServerExecute();
    // Both texts use raw button 0, so 0x20 alone shows that the second replaced the first; a merge
    // would give 0x30.
    EXPECT_EQ(Port(0)->bits, 0x20u);
    EXPECT_EQ(PlPadServerResetAssign(), 1);
    EXPECT_EQ(PlPadGetServer()->GetAssignTree(), nullptr);
    EXPECT_EQ(PlPadGetServer()->GetAssignText(), nullptr);
    // Without a walk the logical values keep what was last written.
    Port(0)->rawButtons = 0;
    PlPadServerExecute();
    EXPECT_EQ(Port(0)->bits, 0x20u);
}

// A FIFO producing joystick events through an assignment file, read by a
// client: held, pressed, released and repeat stay stable for each frame.
TEST_F(PadServerTest, FakeJoystickThroughAssignmentGivesPerFrameMasks) {
    const int js = MakeDevice(0);
    PlPadServerLoadAssign(PortA("PL_PAD_B(KIND=\"Btn\") { 1 },\n"
                                "PL_PAD_UP(KIND=\"Axe\") { 1, \"<\", -16384 },\n"
                                "PL_PAD_AKEY_X1(KIND=\"Axe\") { 0, -32767, 0, 32767 },")
                              .c_str());
    DebugCapture log;
    PlPad pad(0);
    EXPECT_EQ(PlPadServerExecute(), 1);  // opens js0, sets the ports up
    EXPECT_EQ(Port(0)->deviceClosed, 0);
    EXPECT_GE(Port(0)->descriptor, 0);
    EXPECT_EQ(Port(1)->deviceClosed, 1);
    // The answer is the set-up flag itself and not 1. It does not tell that a device is open, as
    // the next test shows after a loss.
    EXPECT_EQ(pad.IsConnected(), PL_PAD_PORT_SETUP);

    // The initial-state events the driver sends first are read like others.
    Send(js, JS_EVENT_INIT | JS_EVENT_BUTTON, 1, 0);
    Send(js, JS_EVENT_INIT | JS_EVENT_AXIS, 0, 0);
    PlPadServerExecute();
    EXPECT_EQ(pad.GetHeld(), 0u);

    // The client adds bits of its own to those of the port: B (0x20) comes with bit 24, and up
    // (0x1) with bit 28 further down.
    const uint64_t b = 0x20 | 1u << 24;
    Send(js, 1, 1, 1);     // button 1 down
    PlPadServerExecute();  // the port reads it
    EXPECT_EQ(Port(0)->rawButtons, 0x2u);
    EXPECT_EQ(pad.GetHeld(), 0u);
    PlPadServerExecute();  // the walk sees it
    EXPECT_EQ(pad.GetHeld(), b);
    EXPECT_EQ(pad.GetPressed(), b);
    EXPECT_EQ(pad.GetRepeat(), b);
    PlPadServerExecute();
    EXPECT_EQ(pad.GetHeld(), b);
    EXPECT_EQ(pad.GetPressed(), 0u);
    EXPECT_EQ(pad.GetRepeat(), 0u);

    // Stick up and to the right while B stays down.
    Send(js, 2, 1, -20000);
    // -20000 is below the -16384 of UP. 32767 gives 127 on channel 1, which the client turns into
    // bits 35 and 31 although the port sets no bit for an analog key.
    Send(js, 2, 0, 32767);
    PlPadServerExecute();
    PlPadServerExecute();
    const uint64_t up = 0x1 | 1u << 28;
    EXPECT_EQ(Port(0)->analog[1], 127);
    EXPECT_EQ(pad.GetAnalog(1)->raw, 127);
    EXPECT_EQ(pad.GetHeld(), b | up | 0x8 * kPadHigh | 1u << 31);
    EXPECT_EQ(pad.GetPressed(), up | 0x8 * kPadHigh | 1u << 31);

    Send(js, 1, 1, 0);  // button 1 up
    Send(js, 2, 1, 0);
    Send(js, 2, 0, 0);
    PlPadServerExecute();
    PlPadServerExecute();
    EXPECT_EQ(pad.GetHeld(), 0u);
    EXPECT_EQ(pad.GetReleased(), b | up | 0x8 * kPadHigh | 1u << 31);
    PlPadServerExecute();
    EXPECT_EQ(pad.GetReleased(), 0u);

    // An event split over two reads is put together.
    PlJsEvent e{0, 1, JS_EVENT_BUTTON, 1};
    // Three of the event's 8 bytes: the server has to keep them until the rest comes, or the 5
    // bytes that follow would be taken for the start of a new event.
    ASSERT_EQ(write(js, &e, 3), 3);
    PlPadServerExecute();
    EXPECT_EQ(Port(0)->rawButtons, 0u);
    ASSERT_EQ(write(js, reinterpret_cast<const char*>(&e) + 3, 5), 5);
    PlPadServerExecute();
    EXPECT_EQ(Port(0)->rawButtons, 0x2u);
    EXPECT_EQ(log.Text(), "");
}

TEST_F(PadServerTest, DeviceThatDisappearsIsReportedAndTheGameGoesOn) {
    const int js = MakeDevice(1);
    PlPadServerLoadAssign(
        "T { ASSIGN_PORT_B { PL_PAD_START(KIND=\"Btn\") { 0 },"
        " PL_PAD_AKEY_X1(KIND=\"Axe\") { 0, -32767, 0, 32767 } } }");
    PlPad pad(1);
    PlPadServerExecute();
    Send(js, JS_EVENT_BUTTON, 0, 1);
    Send(js, JS_EVENT_AXIS, 0, 32767);
    PlPadServerExecute();
    PlPadServerExecute();
    EXPECT_EQ(pad.GetHeld() & 0x1000, 0x1000u);
    EXPECT_EQ(pad.GetAnalog(1)->raw, 127);

    // The far end goes away with the button still down.
    close(js);
    // Keeps TearDown() from closing the same descriptor number a second time, when it may belong
    // to something else.
    m_writers.clear();
    DebugCapture log;
    // The walk of this step still used the old raw values; the loss is found after it, so the bits
    // fall only in the step that follows.
    EXPECT_EQ(PlPadServerExecute(), 1);
    EXPECT_TRUE(
        log.Contains("PlPadServer: joystick device " + m_dir.File("js1") + " lost (port 1).\n"))
        << log.Text();
    EXPECT_EQ(Port(1)->deviceClosed, 1);
    EXPECT_EQ(Port(1)->descriptor, -1);
    EXPECT_EQ(Port(1)->state, PL_PAD_PORT_RUNNING);
    log.Clear();
    EXPECT_EQ(PlPadServerExecute(), 1);
    EXPECT_EQ(pad.GetHeld(), 0u);  // nothing stays stuck down
    EXPECT_EQ(pad.GetReleased() & 0x1000, 0x1000u);
    EXPECT_EQ(pad.GetAnalog(1)->raw, 0);
    for (int i = 0; i < 5; ++i) EXPECT_EQ(PlPadServerExecute(), 1);
    EXPECT_EQ(log.Text(), "");  // reported once
    EXPECT_EQ(pad.IsConnected(), PL_PAD_PORT_SETUP);
}
