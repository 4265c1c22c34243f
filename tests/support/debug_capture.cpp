/*
 * Swaps the framework's debug callback, flags and level for its own until destruction; the pieces
 * sit in one list for all captures, emptied at both ends, so use one at a time.
 */
#include "tests/support/debug_capture.h"

namespace {
std::vector<std::string> g_pieces;
void Collect(const char* text) { g_pieces.emplace_back(text); }
}  // namespace

DebugCapture::DebugCapture(int32_t level)
    : m_oldFlags(PlDebugGetFlags()), m_oldLevel(PlDebugGetLevel()), m_oldCallback(PlDebugGetCallback()) {
    g_pieces.clear();
    PlDebugSetCallback(Collect);
    PlDebugSetFlags(PL_DEBUG_TO_CALLBACK);
    PlDebugSetLevel(level);
}

DebugCapture::~DebugCapture() {
    PlDebugSetCallback(m_oldCallback);
    PlDebugSetFlags(m_oldFlags);
    PlDebugSetLevel(m_oldLevel);
    g_pieces.clear();
}

const std::vector<std::string>& DebugCapture::Pieces() const { return g_pieces; }

std::string DebugCapture::Text() const {
    std::string all;
    for (const auto& p : g_pieces) all += p;
    return all;
}

bool DebugCapture::Contains(const std::string& text) const {
    // Searches the joined text, so a match may span pieces: "ab" then "cd" contains "bc".
    return Text().find(text) != std::string::npos;
}

void DebugCapture::Clear() { g_pieces.clear(); }
