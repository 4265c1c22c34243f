// The mouse server turns the pointer events of the application's window into
// per-frame state; mouse clients (PlMouse) snapshot it once per step so that
// their answers stay stable for the whole frame.
#pragma once

#include <cstdint>

#include "framework/core/object.h"

typedef union _XEvent XEvent;

class PlMouse;

// Button indexes of the client queries.
enum : int32_t {
    PL_MOUSE_LEFT = 0,
    PL_MOUSE_RIGHT = 1,
    PL_MOUSE_MIDDLE = 2,
    PL_MOUSE_BUTTONS = 3,
};

// Bit of a button byte while the button is down.
constexpr uint8_t PL_MOUSE_DOWN = 0x80;

// The server's pointer state that clients read.
struct PlMousePositionBlock {
    int32_t previous[3] = {0, 0, 0};                // x, y, z
    int32_t position[3] = {0, 0, 0};                // set by MotionNotify; z is always 0
    int32_t move[3] = {0, 0, 0};                    // position - previous, computed by each step
    uint8_t buttons[PL_MOUSE_BUTTONS] = {0, 0, 0};  // left, right, middle
};

class PlMouseServer : public PlObject {
public:
    PlMouseServer();
    // Clients still registered are detached: they stop being updated and no
    // longer refer to the server.
    ~PlMouseServer() override;

    // The per-frame step: nothing on the first, then movement and client updates.
    void Execute();
    void HandleEvent(const XEvent& event);

    void Register(PlMouse* client);
    void Unregister(PlMouse* client);

    PlMousePositionBlock* GetPositionBlock() { return &m_block; }
    PlMouse* GetFirstClient() const { return m_clients; }
    int16_t GetStepState() const { return m_stepState; }

private:
    PlMouse* m_clients = nullptr;
    int16_t m_stepState = 0;
    PlMousePositionBlock m_block;
};

class PlMouse : public PlObject {
public:
    // Registers with the server; without one prints "Mouse server does not
    // exist." and stays invalid and unregistered.
    PlMouse();
    ~PlMouse() override;

    // The per-client step, called by the server; 0 without a position block.
    int Update();

    void GetPosition(int32_t point[3]) const;
    int32_t GetX() const { return m_position[0]; }
    int32_t GetY() const { return m_position[1]; }
    int32_t GetZ() const { return m_position[2]; }
    // Overrides the position until the next update.
    void SetPosition(int32_t x, int32_t y, int32_t z);

    int32_t GetMoveX() const;
    int32_t GetMoveY() const;
    int32_t GetMoveZ() const;

    // Button index 0 to 2; any other index answers 0.
    int IsHeld(int32_t button) const;
    int IsPressed(int32_t button) const;
    int IsReleased(int32_t button) const;
    // Frames held above the delay and a multiple of the interval.
    int IsRepeat(int32_t button) const;

    // An interval below 1 is stored as 1.
    void SetRepeat(int32_t delay, int32_t interval);
    // Writes delay and interval (either pointer may be null); answers the interval.
    int32_t GetRepeat(int32_t* delay, int32_t* interval) const;

private:
    friend class PlMouseServer;

    struct Button {
        uint32_t held = 0;
        uint32_t previousHeld = 0;
        int32_t framesHeld = 0;
    };

    PlMouse* m_next = nullptr;
    PlMouse* m_previous = nullptr;
    unsigned long m_window = 0;
    const PlMousePositionBlock* m_block = nullptr;
    PlMouseServer* m_server = nullptr;
    Button m_buttons[PL_MOUSE_BUTTONS];
    int32_t m_repeatDelay = 0;
    int32_t m_repeatInterval = 1;
    int32_t m_position[3] = {0, 0, 0};
};

// Stores the window handle and forgets the server; answers whether the handle
// is non-zero.
int PlMouseInit(unsigned long window);
// 1; "mouse server already exists." and 0 when one exists.
int PlMouseServerCreate();
// 1; "mouse server does not exist." and 0 without a server.
int PlMouseServerDestroy();
// Does nothing; 1.
int PlMouseFinish();
// The per-frame step; 1; "mouse server does not exist." and 0 without a server.
int PlMouseServerExecute();
// Updates the server from one ButtonPress, ButtonRelease or MotionNotify
// event; 0 always; "mouse server does not exist." without a server.
int PlMouseHandleEvent(const XEvent* event);
PlMouseServer* PlMouseGetServer();
unsigned long PlMouseGetWindow();
