// The interface the test program drives: one frame per display callback and
// the keyboard, both empty here.
#pragma once

#include <cstdint>

class TCL_TEST_HOST {
public:
    virtual ~TCL_TEST_HOST() = default;
    // Runs and draws one frame.
    virtual void Frame() {}
    // A key with the pointer position; no effect unless a host overrides it.
    virtual void OnKey(uint8_t /*key*/, int /*x*/, int /*y*/) {}
};
