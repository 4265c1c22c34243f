// The pad and mouse servers without devices, for tests that drive the pads'
// logical values and the pointer themselves. Header only: the test programs
// that use it link the framework.
#pragma once

#include <gtest/gtest.h>

#include "framework/input/mouse_server.h"
#include "framework/input/pad_server.h"
#include "tests/support/temp_dir.h"

class InputServers {
public:
    // Pads read joystick devices under a fresh folder, which has none.
    void Start() {
        PlPadSetDevicePrefix(m_dir.File("js").c_str());
        PlPadServerInit();
        ASSERT_EQ(PlPadServerCreate(), 1);
        PlMouseInit(0x1234);
        ASSERT_EQ(PlMouseServerCreate(), 1);
    }
    void Stop() {
        PlMouseServerDestroy();
        PlPadServerDestroy();
        PlPadSetDevicePrefix(nullptr);
    }

private:
    TempDir m_dir;
};
