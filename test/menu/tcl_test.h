// The menu driver: turns the raw switch bits into edge and auto-repeat flags
// once per frame and keeps the stack of open menus (top drawn and ticked).
#pragma once

#include <cstdint>

#include "test/menu/tcl_point.h"

class TCL_MENU;

class TCL_TEST {
public:
    static constexpr int MAX_MENUS = 8;
    static constexpr int INPUTS = 8;
    static constexpr uint8_t REPEAT_DELAY = 60;    // frames until the first auto-repeat
    static constexpr uint8_t REPEAT_INTERVAL = 6;  // frames between auto-repeats

    TCL_TEST();
    virtual ~TCL_TEST();

    // One frame: builds the flag word from the raw bits (0-5), delivers the
    // pending events to the top menu and closes it when an exit was asked.
    // Answers the depth afterwards: 0 once the last menu was closed.
    virtual int Tick(uint32_t raw);
    // Draws the top menu from the position; the position itself when empty.
    virtual TCL_POINT Draw(TCL_POINT position);

    // Opens a menu on top: its index, or -1 for null or a full stack.
    int Push(TCL_MENU* menu);
    // Closes the top menu during the next tick.
    void Exit();
    // Removes the top menu; the menu below gets the co-exit event.
    void Pop();

    int GetDepth() const { return m_depth; }
    TCL_MENU* GetTop() const { return m_depth > 0 ? m_stack[m_depth - 1] : nullptr; }
    // The flag word of the last tick.
    uint32_t GetFlags() const { return m_previousFlags; }

private:
    uint8_t m_repeat[INPUTS];
    uint8_t m_repeatDelay;
    uint8_t m_repeatInterval;
    uint32_t m_previousFlags;
    int32_t m_exitState;  // 0 none, 1 requested, 2 in progress
    int32_t m_enterPending;
    int32_t m_coExitPending;
    int32_t m_depth;
    TCL_MENU* m_stack[MAX_MENUS];
    int32_t m_firstTick;
};
