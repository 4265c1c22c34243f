// The input flag word that the menu driver builds each tick and hands to the
// menus and items.
#pragma once

#include <cstdint>

// Raw input bits: 4 SERVICE, 5 TEST; 0-3 further inputs (2 next, 3 previous;
// in the address editor 3 and 2 step a digit, 0 and 1 move the position).
enum : uint32_t {
    TCL_INPUT_RIGHT = 0x01,
    TCL_INPUT_LEFT = 0x02,
    TCL_INPUT_DOWN = 0x04,
    TCL_INPUT_UP = 0x08,
    TCL_INPUT_SERVICE = 0x10,
    TCL_INPUT_TEST = 0x20,
    TCL_INPUT_MASK = 0x3F,
};

enum : uint32_t {
    TCL_HELD_SHIFT = 0,     // bits 0-5: held now
    TCL_PRESS_SHIFT = 8,    // bits 8-13: newly pressed
    TCL_REPEAT_SHIFT = 16,  // bits 16-21: pressed or auto-repeating

    TCL_FLAG_SERVICE_PRESS = TCL_INPUT_SERVICE << TCL_PRESS_SHIFT,    // 0x1000
    TCL_FLAG_TEST_PRESS = TCL_INPUT_TEST << TCL_PRESS_SHIFT,          // 0x2000
    TCL_FLAG_SERVICE_REPEAT = TCL_INPUT_SERVICE << TCL_REPEAT_SHIFT,  // 0x100000
    TCL_FLAG_TEST_REPEAT = TCL_INPUT_TEST << TCL_REPEAT_SHIFT,        // 0x200000

    TCL_FLAG_COEXIT = 0x04000000,  // a menu above this one was closed
    TCL_FLAG_EXIT = 0x08000000,    // this menu is being closed
    TCL_FLAG_ENTER = 0x10000000,   // this menu was just opened
    TCL_FLAG_PREV = 0x20000000,    // move the cursor to the previous item
    TCL_FLAG_NEXT = 0x40000000,    // move the cursor to the next item
    TCL_FLAG_CURSOR = 0x80000000,  // this item is under the cursor
};
