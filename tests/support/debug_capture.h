// Collects what the framework's debug output writes, piece by piece.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "framework/core/debug.h"

class DebugCapture {
public:
    // Routes output to the capture only (flags 0x10) at the given level.
    explicit DebugCapture(int32_t level = 2);
    ~DebugCapture();
    DebugCapture(const DebugCapture&) = delete;
    DebugCapture& operator=(const DebugCapture&) = delete;

    // Every piece handed to the output, in order.
    const std::vector<std::string>& Pieces() const;
    // All pieces joined.
    std::string Text() const;
    // True when the joined text contains the given text.
    bool Contains(const std::string& text) const;
    void Clear();

private:
    uint32_t m_oldFlags;
    int32_t m_oldLevel;
    PlDebugCallback m_oldCallback;
};
