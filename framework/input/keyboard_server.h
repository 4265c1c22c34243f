// The keyboard server keeps one down bit per X keycode from the key events of
// the application's window; keyboard clients (PlKeyboard) snapshot the table
// once per step so that their answers stay stable for the whole frame.
#pragma once

#include <cstdint>

#include "framework/core/object.h"

typedef union _XEvent XEvent;
typedef struct _XDisplay Display;

class PlKeyboard;

constexpr int32_t PL_KEYBOARD_KEYS = 256;
// Bit of a key-table entry while the key is down.
constexpr uint8_t PL_KEY_DOWN = 0x80;

class PlKeyboardServer : public PlObject {
public:
    PlKeyboardServer();
    // Clients still registered are detached: they stop being updated and no
    // longer refer to the server.
    ~PlKeyboardServer() override;

    // The per-frame step. The first clears the table and switches the X
    // server's key auto-repeat off (the application puts the setting back
    // when it closes its display); later ones update the clients.
    void Execute();
    // Sets or clears the down bit of the event's key (KeyPress, KeyRelease).
    void HandleEvent(const XEvent& event);

    void Register(PlKeyboard* client);
    void Unregister(PlKeyboard* client);

    const uint8_t* GetKeyTable() const { return m_keys; }
    uint8_t* GetKeyTable() { return m_keys; }
    // Copies the 256-byte table into the buffer.
    void CopyKeyTable(uint8_t* buffer) const;
    // The entry becomes (entry OR orMask) AND andMask; keycodes outside 0 to
    // 255 are ignored.
    void SetKeyBits(int32_t keycode, uint8_t orMask, uint8_t andMask);

    PlKeyboard* GetFirstClient() const { return m_clients; }
    int32_t GetStepState() const { return m_stepState; }

private:
    PlKeyboard* m_clients = nullptr;
    uint8_t m_keys[PL_KEYBOARD_KEYS] = {};
    int32_t m_stepState = 0;
};

class PlKeyboard : public PlObject {
public:
    // Registers with the server; without one prints "Keyboard server does not
    // exist." and stays invalid and unregistered.
    PlKeyboard();
    ~PlKeyboard() override;

    // The per-client step, called by the server.
    int Update();

    // X keycode 0 to 255; any other answers 0.
    int IsHeld(int32_t keycode) const;
    int IsPressed(int32_t keycode) const;
    int IsReleased(int32_t keycode) const;
    // Pressed, or frames held above the delay and a multiple of the interval.
    int IsRepeat(int32_t keycode) const;

    // An interval below 2 is stored as 1.
    void SetRepeat(int32_t delay, int32_t interval);
    // Writes delay and interval (either pointer may be null); answers the interval.
    int32_t GetRepeat(int32_t* delay, int32_t* interval) const;

private:
    friend class PlKeyboardServer;

    const uint8_t* Current() const { return m_snapshots[m_current]; }
    const uint8_t* Previous() const { return m_snapshots[m_current ^ 1]; }

    PlKeyboard* m_next = nullptr;
    PlKeyboard* m_previous = nullptr;
    int32_t m_framesHeld[PL_KEYBOARD_KEYS] = {};
    int32_t m_repeatInterval = 1;
    int32_t m_repeatDelay = 0;
    PlKeyboardServer* m_server = nullptr;
    uint8_t m_current = 1;
    uint8_t m_snapshots[2][PL_KEYBOARD_KEYS] = {};
};

// Stores the window handle and forgets the server; answers whether the handle
// is non-zero.
int PlKeyboardInit(unsigned long window);
// 1; "Keybord Server already exist." and 0 when one exists.
int PlKeyboardServerCreate();
// Deletes the server when there is one; 1 in any case.
int PlKeyboardServerDestroy();
// Does nothing; 1.
int PlKeyboardFinish();
// The per-frame step; 1; "keyboard server does not exist." and 0 without a server.
int PlKeyboardServerExecute();
// KeyPress and KeyRelease update the key table; other events and a missing
// server are ignored silently. Answers 0.
int PlKeyboardHandleEvent(const XEvent* event);
// The graphics system's X display while it runs (null: none): the server
// turns its key auto-repeat off and looks keys up in its keyboard mapping.
void PlKeyboardSetDisplay(Display* display);
PlKeyboardServer* PlKeyboardGetServer();
unsigned long PlKeyboardGetWindow();
// The server's live 256-byte table, or null without a server.
uint8_t* PlKeyboardGetKeyTable();
