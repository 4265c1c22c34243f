// The translucency bracket around a draw in the current pass: attribute flag
// bit 8 with the opacity in attribute word 3, and the depth-write switches
// (bytes 86 to 88) set for a translucent draw, restored afterwards.
#pragma once

#include <cstdint>

class HyDrawContext;

class TranslucentBracket {
public:
    // How bytes 86 and 87 come back: the saved byte 86 itself, or whether it
    // was set.
    enum class Restore { Exact, AsSwitch };
    // Opens the bracket on the context's writable attributes.
    TranslucentBracket(HyDrawContext* context, float opacity, Restore restore);
    // Flag bit 8 cleared and the switches restored.
    ~TranslucentBracket();
    TranslucentBracket(const TranslucentBracket&) = delete;
    TranslucentBracket& operator=(const TranslucentBracket&) = delete;

private:
    HyDrawContext* m_context;
    Restore m_restore;
    uint8_t m_saved86 = 0;
    uint8_t m_saved88 = 0;
};
