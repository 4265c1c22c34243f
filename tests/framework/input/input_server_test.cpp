/*
 * Tests the mouse and keyboard servers together with the client objects that read them. Events or
 * key bits change the server's state at once, but clients see it only when the server is executed,
 * which compares the new state with the previous one to give held, pressed, released and repeat
 * answers. The first step after creating a server is a quiet one, so most tests spend it before
 * checking clients. The fixtures feed hand-made events without a window, while the last test runs
 * an application on a private X server and sends it events from a second connection.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <vector>

#include "framework/app/application.h"
#include "framework/input/keyboard_server.h"
#include "framework/input/mouse_server.h"
#include "framework/input/pad_server.h"
#include "graphics/objects/system/hy_application.h"
#include "tests/support/debug_capture.h"
#include "tests/support/x_display.h"

// Xlib after GoogleTest: its None macro clashes with a GoogleTest name.
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/keysym.h>

namespace {

// Only the type and position are filled in; all other fields, the window included, stay zero.
XEvent Motion(int x, int y) {
    XEvent e = {};
    e.type = MotionNotify;
    e.xmotion.x = x;
    e.xmotion.y = y;
    return e;
}

XEvent Button(int type, unsigned int button) {
    XEvent e = {};
    e.type = type;
    e.xbutton.button = button;
    return e;
}

// Unlike the mouse events, a key event needs its connection, because the keyboard server looks up
// the keysym through it.
XEvent Key(Display* display, int type, unsigned int keycode) {
    XEvent e = {};
    e.type = type;
    e.xkey.display = display;
    e.xkey.keycode = keycode;
    return e;
}

class MouseTest : public testing::Test {
protected:
    void SetUp() override {
        EXPECT_EQ(PlMouseInit(0x1234), 1);
        ASSERT_EQ(PlMouseServerCreate(), 1);
    }
    void TearDown() override {
        // The lifecycle test destroys the server itself, and a second destroy would log a message
        // and return 0.
        if (PlMouseGetServer() != nullptr) PlMouseServerDestroy();
    }
    // The handler answers 0 even when there is no server, so this result says nothing about
    // whether the event was used.
    static void Feed(const XEvent& e) { EXPECT_EQ(PlMouseHandleEvent(&e), 0); }
    // A failed ASSERT in a helper leaves only the helper; the calling test goes on.
    static void Step() { ASSERT_EQ(PlMouseServerExecute(), 1); }
};

class KeyboardTest : public testing::Test {
protected:
    void SetUp() override {
        PlKeyboardSetDisplay(nullptr);  // no graphics system: the X settings stay untouched
        EXPECT_EQ(PlKeyboardInit(0x1234), 1);
        ASSERT_EQ(PlKeyboardServerCreate(), 1);
    }
    void TearDown() override { PlKeyboardServerDestroy(); }
    // The second argument gives bits to set and the third a mask of bits to keep: down sets
    // PL_KEY_DOWN and keeps everything, up sets nothing and masks that bit away.
    static void Set(int keycode, bool down) {
        PlKeyboardGetServer()->SetKeyBits(keycode, down ? PL_KEY_DOWN : 0,
                                          down ? 0xFF : uint8_t(~PL_KEY_DOWN));
    }
    static void Step() { ASSERT_EQ(PlKeyboardServerExecute(), 1); }
};

}  // namespace

TEST_F(MouseTest, ServerAndClientLifecycle) {
    DebugCapture log;
    EXPECT_EQ(PlMouseServerCreate(), 0);
    EXPECT_EQ(PlMouseGetWindow(), 0x1234u);
    PlMouse client;
    EXPECT_FALSE(client.IsFailed());
    EXPECT_EQ(client.GetTag(), PlMakeTag("MUSC"));
    // The list of clients starts with the one registered last.
    EXPECT_EQ(PlMouseGetServer()->GetFirstClient(), &client);
    // The client is still alive here on purpose: the server has to detach it, so that its later
    // Update and its destructor do not reach a dead server.
    EXPECT_EQ(PlMouseServerDestroy(), 1);
    EXPECT_EQ(PlMouseFinish(), 1);
    EXPECT_EQ(client.Update(), 0);  // detached by the server's end
    EXPECT_EQ(PlMouseServerDestroy(), 0);
    EXPECT_EQ(PlMouseServerExecute(), 0);
    const XEvent e = Motion(1, 2);
    EXPECT_EQ(PlMouseHandleEvent(&e), 0);
    PlMouse orphan;
    EXPECT_TRUE(orphan.IsFailed());
    EXPECT_EQ(orphan.Update(), 0);
    EXPECT_EQ(orphan.IsHeld(0), 0);
    // Comparing the whole text, not searching in it, makes an extra or reordered message fail as
    // well.
    EXPECT_EQ(log.Text(),
              "00000000/mouse server already exists.\n"
              "00000000/mouse server does not exist.\n"
              "00000000/mouse server does not exist.\n"
              "00000000/mouse server does not exist.\n"
              "00000000/Mouse server does not exist.\n");
    // Zero is refused as a window.
    EXPECT_EQ(PlMouseInit(0), 0);
}

TEST_F(MouseTest, FirstStepIsQuietThenMovementAndPosition) {
    PlMouse older, newer;
    EXPECT_EQ(PlMouseGetServer()->GetFirstClient(), &newer);
    Feed(Motion(100, 50));
    Feed(Button(ButtonPress, 1));
    Step();  // first step: no movement, clients untouched
    EXPECT_EQ(newer.GetX(), 0);
    EXPECT_EQ(newer.GetMoveX(), 0);
    EXPECT_EQ(newer.IsHeld(PL_MOUSE_LEFT), 0);
    Step();  // the whole position is movement: the previous one starts at 0
    // One step updates all registered clients, the older and the newer alike. The press fed before
    // the quiet step is not lost: it shows up here as a fresh edge.
    for (PlMouse* m : {&older, &newer}) {
        EXPECT_EQ(m->GetX(), 100);
        EXPECT_EQ(m->GetY(), 50);
        EXPECT_EQ(m->GetMoveX(), 100);
        EXPECT_EQ(m->GetMoveY(), 50);
        EXPECT_EQ(m->GetMoveZ(), 0);
        EXPECT_EQ(m->IsPressed(PL_MOUSE_LEFT), 1);
    }
    Feed(Motion(90, 70));
    Step();
    // Movement is the new position minus the last one: 90 - 100 = -10 and 70 - 50 = 20.
    EXPECT_EQ(newer.GetMoveX(), -10);
    EXPECT_EQ(newer.GetMoveY(), 20);
    // Starting from -1 shows that all three values are written, including the zero for z.
    int32_t p[3] = {-1, -1, -1};
    newer.GetPosition(p);
    EXPECT_EQ(p[0], 90);
    EXPECT_EQ(p[1], 70);
    EXPECT_EQ(p[2], 0);
    // This changes only the client's own copy, which the next step replaces with the server's
    // position.
    newer.SetPosition(1, 2, 3);
    EXPECT_EQ(newer.GetZ(), 3);
    Step();
    EXPECT_EQ(newer.GetX(), 90);
    EXPECT_EQ(newer.GetZ(), 0);
    // Movement is not measured from the position set on the client: the result is 90 - 90 = 0, not
    // 90 - 1 = 89.
    EXPECT_EQ(newer.GetMoveX(), 0);
}

TEST_F(MouseTest, ButtonsAndTheWheel) {
    PlMouse m;
    Step();
    // X numbers the buttons 1 left, 2 middle and 3 right, which the server maps to its own
    // PL_MOUSE indexes.
    Feed(Button(ButtonPress, 3));
    Feed(Button(ButtonPress, 2));
    Step();
    EXPECT_EQ(m.IsHeld(PL_MOUSE_RIGHT), 1);
    EXPECT_EQ(m.IsHeld(PL_MOUSE_MIDDLE), 1);
    EXPECT_EQ(m.IsHeld(PL_MOUSE_LEFT), 0);
    Feed(Button(ButtonRelease, 3));
    Step();
    EXPECT_EQ(m.IsReleased(PL_MOUSE_RIGHT), 1);
    EXPECT_EQ(m.IsHeld(PL_MOUSE_MIDDLE), 1);
    // Pressed lasts for a single step, while held goes on until the release.
    EXPECT_EQ(m.IsPressed(PL_MOUSE_MIDDLE), 0);
    // A wheel notch within one drain leaves an up left button up...
    Feed(Button(ButtonPress, 4));
    Feed(Button(ButtonRelease, 4));
    Step();
    EXPECT_EQ(m.IsHeld(PL_MOUSE_LEFT), 0);
    EXPECT_EQ(m.IsPressed(PL_MOUSE_LEFT), 0);
    // ...and releases a held one.
    Feed(Button(ButtonPress, 1));
    Step();
    EXPECT_EQ(m.IsHeld(PL_MOUSE_LEFT), 1);
    Feed(Button(ButtonPress, 5));
    Feed(Button(ButtonRelease, 5));
    Step();
    EXPECT_EQ(m.IsReleased(PL_MOUSE_LEFT), 1);
    // Indexes outside the three buttons, 3 and -1 here, answer 0.
    EXPECT_EQ(m.IsHeld(3), 0);
    EXPECT_EQ(m.IsPressed(-1), 0);
}

TEST_F(MouseTest, RepeatExcludesThePressOnceDelayed) {
    PlMouse m;
    int32_t delay = -1, interval = -1;
    EXPECT_EQ(m.GetRepeat(&delay, &interval), 1);
    EXPECT_EQ(delay, 0);
    // An interval below 1 reads back as 1, for zero and negative values alike.
    m.SetRepeat(0, 0);
    EXPECT_EQ(m.GetRepeat(nullptr, nullptr), 1);
    m.SetRepeat(0, -3);
    EXPECT_EQ(m.GetRepeat(nullptr, nullptr), 1);

    Step();
    Feed(Button(ButtonPress, 1));
    std::vector<int> defaults;
    for (int frame = 1; frame <= 4; ++frame) {
        Step();
        if (m.IsRepeat(0)) defaults.push_back(frame);
    }
    // With delay 0 and interval 1 each held frame counts as a repeat, the press included.
    EXPECT_EQ(defaults, (std::vector<int>{1, 2, 3, 4}));  // repeat equals held
    // Releasing and stepping before the pace changes ends the old hold, so the next press is
    // counted from 1 again.
    Feed(Button(ButtonRelease, 1));
    Step();

    m.SetRepeat(10, 5);
    EXPECT_EQ(m.GetRepeat(&delay, &interval), 5);
    EXPECT_EQ(delay, 10);
    Feed(Button(ButtonPress, 1));
    std::vector<int> frames;
    for (int frame = 1; frame <= 26; ++frame) {
        Step();
        if (m.IsRepeat(0)) frames.push_back(frame);
    }
    // The first repeat comes at delay plus interval, 10 + 5 = 15, then each 5 frames. Frame 10
    // only completes the delay, and the next repeat, 30, lies beyond the loop.
    EXPECT_EQ(frames, (std::vector<int>{15, 20, 25}));
}

TEST_F(KeyboardTest, ServerAndClientLifecycle) {
    DebugCapture log;
    EXPECT_EQ(PlKeyboardServerCreate(), 0);
    EXPECT_EQ(PlKeyboardGetWindow(), 0x1234u);
    EXPECT_EQ(PlKeyboardGetKeyTable(), PlKeyboardGetServer()->GetKeyTable());
    {
        PlKeyboard a, b;
        EXPECT_EQ(a.GetTag(), PlMakeTag("KBDC"));
        EXPECT_EQ(PlKeyboardGetServer()->GetFirstClient(), &b);
    }
    // Both clients took themselves off the list when the block ended.
    EXPECT_EQ(PlKeyboardGetServer()->GetFirstClient(), nullptr);
    EXPECT_EQ(PlKeyboardServerDestroy(), 1);
    EXPECT_EQ(PlKeyboardServerDestroy(), 1);  // silently
    EXPECT_EQ(PlKeyboardFinish(), 1);
    EXPECT_EQ(PlKeyboardServerExecute(), 0);
    // Without a server the event is not looked at, so even a null pointer is accepted.
    EXPECT_EQ(PlKeyboardHandleEvent(nullptr), 0);
    EXPECT_EQ(PlKeyboardGetKeyTable(), nullptr);
    PlKeyboard orphan;
    EXPECT_TRUE(orphan.IsFailed());
    EXPECT_EQ(orphan.Update(), 0);
    EXPECT_EQ(orphan.IsHeld(38), 0);
    EXPECT_EQ(log.Text(),
              "00000000/Keybord Server already exist.\n"
              "00000000/keyboard server does not exist.\n"
              "00000000/Keyboard server does not exist.\n");
    ASSERT_EQ(PlKeyboardServerCreate(), 1);  // for TearDown
}

TEST_F(KeyboardTest, SnapshotsGiveStableEdgesPerFrame) {
    PlKeyboard k;
    Set(38, true);
    Step();  // first step: the table is cleared, no client update
    EXPECT_EQ(PlKeyboardGetServer()->GetStepState(), 1);
    EXPECT_EQ(PlKeyboardGetKeyTable()[38], 0);
    // The quiet step wiped the key, so it has to be set again before a client can see it.
    Set(38, true);
    Step();
    EXPECT_EQ(k.IsHeld(38), 1);
    // Pressed, held and repeat are all true on the frame of the press, whereas a mouse with a
    // delay leaves the press out of its repeats.
    EXPECT_EQ(k.IsPressed(38), 1);
    EXPECT_EQ(k.IsRepeat(38), 1);
    EXPECT_EQ(k.IsHeld(39), 0);
    // The answers stay the same until the next step, whatever the table does.
    Set(38, false);
    EXPECT_EQ(k.IsHeld(38), 1);
    EXPECT_EQ(k.IsPressed(38), 1);
    Step();
    EXPECT_EQ(k.IsReleased(38), 1);
    EXPECT_EQ(k.IsHeld(38), 0);
    Step();
    EXPECT_EQ(k.IsReleased(38), 0);

    // Pressed and released between two steps: never seen.
    Set(40, true);
    Set(40, false);
    Step();
    EXPECT_EQ(k.IsHeld(40) + k.IsPressed(40) + k.IsReleased(40), 0);

    uint8_t copy[256];
    // The mask also cuts the bits being set: 0x81 under mask 0x80 leaves 0x80. Keycode 255 is the
    // last entry of the table.
    PlKeyboardGetServer()->SetKeyBits(255, 0x81, 0x80);
    PlKeyboardGetServer()->SetKeyBits(256, 0x80, 0xFF);  // ignored
    // Fills all 256 bytes, so the destination must be at least that large.
    PlKeyboardGetServer()->CopyKeyTable(copy);
    EXPECT_EQ(copy[255], 0x80);
    EXPECT_EQ(k.IsHeld(256), 0);
    EXPECT_EQ(k.IsRepeat(-1), 0);
}

TEST_F(KeyboardTest, RepeatIncludesThePress) {
    PlKeyboard k;
    int32_t delay = -1, interval = -1;
    // The interval 0 is raised to 1, while the delay is kept as given.
    k.SetRepeat(3, 0);
    EXPECT_EQ(k.GetRepeat(&delay, &interval), 1);
    EXPECT_EQ(delay, 3);
    k.SetRepeat(3, 2);
    EXPECT_EQ(k.GetRepeat(nullptr, nullptr), 2);
    k.SetRepeat(10, 5);
    EXPECT_EQ(k.GetRepeat(&delay, &interval), 5);
    EXPECT_EQ(delay, 10);
    Step();
    // Setting the key once is enough for the whole loop, since after the first step the table
    // keeps a key down until something clears it.
    Set(50, true);
    std::vector<int> frames;
    for (int frame = 1; frame <= 26; ++frame) {
        Step();
        if (k.IsRepeat(50)) frames.push_back(frame);
    }
    // Same pace as the mouse, with repeats at 15, 20 and 25, plus the press itself at frame 1.
    EXPECT_EQ(frames, (std::vector<int>{1, 15, 20, 25}));
}

TEST_F(KeyboardTest, KeyEventsLandOnTheFirstKeycodeOfTheirKeysym) {
    if (std::getenv("DISPLAY") == nullptr) GTEST_SKIP() << "no X server: DISPLAY is not set";
    XDisplayKeeper keeper;
    Display* d = keeper.Get();
    ASSERT_NE(d, nullptr);
    PlKeyboard k;
    Step();
    // The keycode depends on the server's keymap, so it is asked for instead of being written as a
    // number.
    const int a = XKeysymToKeycode(d, XK_a);
    ASSERT_NE(a, 0);
    XEvent press = Key(d, KeyPress, unsigned(a));
    PlKeyboardHandleEvent(&press);
    // The table changes as soon as the event is handled; the client's answer needs the step that
    // follows.
    EXPECT_EQ(PlKeyboardGetKeyTable()[a], PL_KEY_DOWN);
    Step();
    EXPECT_EQ(k.IsPressed(a), 1);
    XEvent release = Key(d, KeyRelease, unsigned(a));
    PlKeyboardHandleEvent(&release);
    XEvent motion = Motion(1, 1);  // not a key event: ignored
    PlKeyboardHandleEvent(&motion);
    Step();
    EXPECT_EQ(k.IsReleased(a), 1);

    // A keycode whose keysym an earlier keycode also produces (keys without a
    // symbol all share NoSymbol) lands on the earlier one.
    int minCode = 0, maxCode = 0;
    XDisplayKeycodes(d, &minCode, &maxCode);
    int shared = 0, first = 0;
    // Stops at the first keycode whose keysym maps back to a different one. Zero can stand for
    // "none found" because X keycodes start at 8.
    for (int code = minCode; code <= maxCode && shared == 0; ++code) {
        XKeyEvent probe = Key(d, KeyPress, unsigned(code)).xkey;
        char text[8];
        KeySym sym = NoSymbol;
        XLookupString(&probe, text, sizeof(text), &sym, nullptr);
        const int lands = XKeysymToKeycode(d, sym);
        if (lands != code) {
            shared = code;
            first = lands;
        }
    }
    // Such a keymap offers nothing to test here, so the rest is skipped and not counted as a
    // failure.
    if (shared == 0) GTEST_SKIP() << "every keycode of the keymap has a keysym of its own";
    XEvent e = Key(d, KeyPress, unsigned(shared));
    PlKeyboardHandleEvent(&e);
    EXPECT_EQ(PlKeyboardGetKeyTable()[first], PL_KEY_DOWN) << shared << " -> " << first;
    // The entry for the keycode the event really carried stays clear.
    EXPECT_EQ(PlKeyboardGetKeyTable()[shared], 0);

    // An event without a connection cannot be looked up: ignored.
    XEvent lost = Key(nullptr, KeyPress, unsigned(a));
    PlKeyboardHandleEvent(&lost);
    // The key was released earlier, so a zero here means this press had no effect.
    EXPECT_EQ(PlKeyboardGetKeyTable()[a], 0);
}

namespace {

// A graphics application (its graphics system holds the display the keyboard
// server uses) whose frames send X events to its own window from another
// connection and read them back through mouse and keyboard clients.
class InputApp : public HyApplication {
public:
    // The sending connection is borrowed: the caller must keep it open for the life of the
    // application.
    explicit InputApp(Display* sender)
        : HyApplication("input", 320, 240, 320, 240, 60, 0, nullptr), m_sender(sender) {}

    // A limit that ends the run even if the scripted frames do not.
    static constexpr int kMaxFrames = 50;
    int frames = 0;
    // Stays -1 until the first frame runs, so a run without frames cannot pass for a valid mode.
    int autoRepeatAtFirstFrame = -1;
    std::vector<std::string> seen;

    // A client built while its server is missing counts as failed, so the clients are created
    // here, when the servers are expected to be up, and not in the constructor.
    int Initialize() override {
        m_mouse = std::make_unique<PlMouse>();
        m_keyboard = std::make_unique<PlKeyboard>();
        return HyApplication::Initialize();
    }
    int Finalize() override {
        m_mouse.reset();
        m_keyboard.reset();
        return HyApplication::Finalize();
    }

    // Plays a script over four frames in which each frame checks what the one before it sent:
    // frame 1 sends a move and two presses, frame 2 sees them as edges, frame 3 sees them merely
    // held and sends the releases, and frame 4 sees those and quits.
    int Frame() override {
        ++frames;
        const int a = XKeysymToKeycode(m_display, XK_a);
        if (frames == 1) {
            // Makes the server process what this connection has requested so far, so that the
            // query through the other connection below reads the auto-repeat mode already changed.
            XSync(m_display, False);
            Record("graphics display", HyGetDisplay() == m_display);
            autoRepeatAtFirstFrame = KeyboardAutoRepeat(m_sender);
            Send(MotionNotify, 0, 40, 30);
            Send(ButtonPress, Button1, 40, 30);
            Send(KeyPress, unsigned(a), 40, 30);
        } else if (frames == 2) {
            // The previous position starts at 0, so the first movement equals the position, 40 and
            // 30.
            Record("move", m_mouse->GetMoveX() == 40 && m_mouse->GetMoveY() == 30);
            Record("position", m_mouse->GetX() == 40 && m_mouse->GetY() == 30);
            Record("button pressed", m_mouse->IsPressed(PL_MOUSE_LEFT) == 1);
            Record("key pressed", m_keyboard->IsPressed(a) == 1);
        } else if (frames == 3) {
            Record("still", m_mouse->GetMoveX() == 0 && m_mouse->IsPressed(PL_MOUSE_LEFT) == 0 &&
                                m_mouse->IsHeld(PL_MOUSE_LEFT) == 1 &&
                                m_keyboard->IsPressed(a) == 0 && m_keyboard->IsHeld(a) == 1);
            Send(ButtonRelease, Button1, 40, 30);
            Send(KeyRelease, unsigned(a), 40, 30);
        } else if (frames == 4) {
            Record("button released", m_mouse->IsReleased(PL_MOUSE_LEFT) == 1);
            Record("key released", m_keyboard->IsReleased(a) == 1);
            RequestQuit();
        }
        if (frames >= kMaxFrames) RequestQuit();
        return HyApplication::Frame();
    }

private:
    // Keeps the name of each check with its outcome, so one comparison at the end covers the
    // results, their order and any check that never ran.
    void Record(const char* what, bool ok) {
        seen.push_back(std::string(what) + (ok ? "" : " FAILED"));
    }

    // Sends from the other connection, then syncs both: the event is in this
    // connection's queue before the next pass drains it.
    void Send(int type, unsigned int detail, int x, int y) {
        XEvent e = {};
        e.type = type;
        long mask = 0;
        if (type == MotionNotify) {
            e.xmotion.window = m_window;
            e.xmotion.x = x;
            e.xmotion.y = y;
            e.xmotion.same_screen = True;
            mask = PointerMotionMask;
        } else if (type == ButtonPress || type == ButtonRelease) {
            e.xbutton.window = m_window;
            e.xbutton.button = detail;
            e.xbutton.x = x;
            e.xbutton.y = y;
            e.xbutton.same_screen = True;
            mask = type == ButtonPress ? ButtonPressMask : ButtonReleaseMask;
        } else {
            // The display field needs no value here: Xlib fills it in on the receiving side with
            // the connection that reads the event.
            e.xkey.window = m_window;
            e.xkey.keycode = detail;
            e.xkey.same_screen = True;
            mask = type == KeyPress ? KeyPressMask : KeyReleaseMask;
        }
        // With this mask and no propagation, the event goes only to clients that selected that
        // event type on the window, so the test also depends on the application's window asking
        // for these events.
        XSendEvent(m_sender, m_window, False, mask, &e);
        XSync(m_sender, False);
        XSync(m_display, False);
    }

    Display* m_sender;
    std::unique_ptr<PlMouse> m_mouse;
    std::unique_ptr<PlKeyboard> m_keyboard;
};

}  // namespace

TEST(InputServersX, ApplicationWindowEventsReachTheClientsAndAutoRepeatComesBack) {
    // Key auto-repeat is a setting of the whole server: on a server of its
    // own the test sees only its own changes of it.
    PrivateXServer server;
    REQUIRE_PRIVATE_X(server);
    // Has to come before the keeper and the application, so that both connect to the private
    // server and not to the user's.
    ScopedDisplayEnv env(server.Name().c_str());
    XDisplayKeeper keeper;
    Display* probe = keeper.Get();
    ASSERT_NE(probe, nullptr);
    const int original = KeyboardAutoRepeat(probe);
    // Starts from a known mode, so that Off during the run and On afterwards can only be the
    // application's doing.
    XAutoRepeatOn(probe);
    XSync(probe, False);
    PlPadSetDevicePrefix("/nonexistent/js");  // no real joystick in this test
    {
        InputApp app(probe);
        ASSERT_EQ(app.Init(0), 1);
        // Capturing starts after Init, so the empty log expected below covers the run alone.
        DebugCapture log;
        EXPECT_EQ(app.Run(), 0);
        EXPECT_EQ(app.frames, 4);
        EXPECT_EQ(app.autoRepeatAtFirstFrame, AutoRepeatModeOff);
        EXPECT_EQ(app.seen, (std::vector<std::string>{"graphics display", "move", "position",
                                                      "button pressed", "key pressed", "still",
                                                      "button released", "key released"}));
        EXPECT_EQ(log.Text(), "");
        EXPECT_EQ(KeyboardAutoRepeat(probe), AutoRepeatModeOff);  // until the window closes
    }
    PlPadSetDevicePrefix(nullptr);
    // Checked only after the block has destroyed the application, as the mode is still off when
    // Run returns.
    EXPECT_EQ(KeyboardAutoRepeat(probe), AutoRepeatModeOn);
    // Puts back the mode found at the start if it was off; otherwise it is on already.
    if (original == AutoRepeatModeOff) XAutoRepeatOff(probe);
    XSync(probe, False);
}
