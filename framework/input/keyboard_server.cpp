// The keyboard server, its global entry points and the X key events.
#include "framework/input/keyboard_server.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <cstring>

#include "framework/core/debug.h"
#include "framework/core/intrusive_list.h"

namespace {

PlKeyboardServer* g_keyboardServer = nullptr;
unsigned long g_window = 0;
Display* g_keyboardDisplay = nullptr;

}  // namespace

PlKeyboardServer::PlKeyboardServer() { m_tag = PlMakeTag("KBDS"); }

PlKeyboardServer::~PlKeyboardServer() {
    // Clients may outlive the server; with their pointer cleared, their destructors skip
    // Unregister and Update returns 0.
    PlIntrusiveClear(m_clients, {&PlKeyboard::m_next, &PlKeyboard::m_previous},
                     [](PlKeyboard* client) { client->m_server = nullptr; });
}

void PlKeyboardServer::Register(PlKeyboard* client) {
    PlIntrusivePushFront(m_clients, client, {&PlKeyboard::m_next, &PlKeyboard::m_previous});
}

void PlKeyboardServer::Unregister(PlKeyboard* client) {
    PlIntrusiveRemove(m_clients, client, {&PlKeyboard::m_next, &PlKeyboard::m_previous});
}

void PlKeyboardServer::Execute() {
    // The first call only prepares the table and updates no client. Key states recorded before it
    // are wiped.
    if (m_stepState == 0) {
        std::memset(m_keys, 0, sizeof(m_keys));
        // Without auto-repeat a held key sends one press and one release. The
        // application restores the setting it found when it closes the display.
        Display* display = g_keyboardDisplay;
        // A display set after this step has run does not get its auto-repeat turned off here.
        if (display != nullptr) {
            XAutoRepeatOff(display);
            // Xlib buffers requests, so without the flush the change could wait until something
            // else sends the buffer.
            XFlush(display);
        }
        m_stepState = 1;
        return;
    }
    for (PlKeyboard* client = m_clients; client != nullptr; client = client->m_next) {
        client->Update();
    }
}

void PlKeyboardServer::HandleEvent(const XEvent& event) {
    if (event.type != KeyPress && event.type != KeyRelease) return;
    // XLookupString reads the keyboard mapping of the event's own connection.
    if (event.xkey.display == nullptr) return;
    Display* display = g_keyboardDisplay;
    if (display == nullptr) display = event.xkey.display;

    // XLookupString takes a non-const event, so it works on a copy.
    XKeyEvent key = event.xkey;
    char text[8];
    KeySym keysym = NoSymbol;
    XLookupString(&key, text, sizeof(text), &keysym, nullptr);
    // A key lands on the first keycode that produces its keysym.
    const KeyCode keycode = XKeysymToKeycode(display, keysym);
    if (event.type == KeyPress) {
        // Only the down bit changes, so other bits set through SetKeyBits survive key events.
        m_keys[keycode] |= PL_KEY_DOWN;
    } else {
        m_keys[keycode] &= uint8_t(~PL_KEY_DOWN);
    }
}

void PlKeyboardServer::CopyKeyTable(uint8_t* buffer) const {
    // The buffer must hold the whole key table, since no size is passed.
    std::memcpy(buffer, m_keys, sizeof(m_keys));
}

void PlKeyboardServer::SetKeyBits(int32_t keycode, uint8_t orMask, uint8_t andMask) {
    if (keycode < 0 || keycode >= PL_KEYBOARD_KEYS) return;
    // The OR comes first, so a bit missing from andMask ends up clear even if orMask sets it. A
    // value of 1 with orMask 2 and andMask 0xFE becomes 3, then 2.
    m_keys[keycode] = uint8_t((m_keys[keycode] | orMask) & andMask);
}

int PlKeyboardInit(unsigned long window) {
    g_window = window;
    // Drops the pointer without deleting, so call this before PlKeyboardServerCreate. It also
    // happens when window is 0 and the call reports failure.
    g_keyboardServer = nullptr;
    return window != 0 ? 1 : 0;
}

int PlKeyboardServerCreate() {
    if (g_keyboardServer != nullptr) {
        PlWarningPrintf("Keybord Server already exist.");
        return 0;
    }
    g_keyboardServer = new PlKeyboardServer;
    return 1;
}

int PlKeyboardServerDestroy() {
    // Deleting null does nothing, so a destroy without a server also returns 1.
    delete g_keyboardServer;
    g_keyboardServer = nullptr;
    return 1;
}

int PlKeyboardFinish() { return 1; }

int PlKeyboardServerExecute() {
    if (g_keyboardServer == nullptr) {
        PlWarningPrintf("keyboard server does not exist.");
        return 0;
    }
    g_keyboardServer->Execute();
    return 1;
}

int PlKeyboardHandleEvent(const XEvent* event) {
    if (g_keyboardServer != nullptr && event != nullptr) g_keyboardServer->HandleEvent(*event);
    return 0;
}

// Has to come before the first PlKeyboardServerExecute for auto-repeat to be turned off. While it
// is null, events use their own display.
void PlKeyboardSetDisplay(Display* display) { g_keyboardDisplay = display; }

PlKeyboardServer* PlKeyboardGetServer() { return g_keyboardServer; }
unsigned long PlKeyboardGetWindow() { return g_window; }
// Null without a server, so callers have to test the result.
uint8_t* PlKeyboardGetKeyTable() { return g_keyboardServer != nullptr ? g_keyboardServer->GetKeyTable() : nullptr; }
