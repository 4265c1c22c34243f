// The game's test host: the menu driver with the root page on its stack and
// the settings container over the board's state. One frame clears to grey,
// turns the cabinet's TEST and SERVICE into the driver's raw bits, ticks and
// draws the top page; once the root page is left the host is finished.
#pragma once

#include <cstdint>

#include "board/io/board_io.h"
#include "test/host/game_test_menu.h"
#include "test/host/tcl_test_host.h"
#include "test/menu/tcl_test.h"
#include "test/settings/tcl_test_settings.h"

// Driver bits: SERVICE held, TEST newly pressed.
constexpr uint32_t TCL_GAME_TEST_SERVICE = 0x10;
constexpr uint32_t TCL_GAME_TEST_TEST = 0x20;

// The driver's raw bits from the board's state (0 without a board).
uint32_t TclGameTestRawBits();
// 1 when the blinking text is blank at this time of the clock source: the
// last 250 ms of every second.
int32_t TclGameTestBlinkAt(int64_t usec);

class TCL_GAME_TEST : public TCL_TEST_HOST {
public:
    TCL_GAME_TEST();
    ~TCL_GAME_TEST() override;
    TCL_GAME_TEST(const TCL_GAME_TEST&) = delete;
    TCL_GAME_TEST& operator=(const TCL_GAME_TEST&) = delete;

    void Frame() override;

    int32_t IsFinished() const { return m_finished; }
    TCL_TEST& GetDriver() { return m_test; }
    TCL_GAME_TEST_MENU& GetRoot() { return m_root; }
    TCL_TEST_SETTINGS& GetSettings() { return m_settings; }

private:
    explicit TCL_GAME_TEST(BoardIoState* state);

    int32_t m_finished = 0;
    TCL_TEST m_test;
    TCL_GAME_TEST_MENU m_root;
    TCL_TEST_SETTINGS m_settings;
};
