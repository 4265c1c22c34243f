// The hidden-command detector, a child of the title screen: each frame it
// records player 0's input and matches the history against the command
// table; a match activates its command (with the command's cue) and empties
// the history.
#pragma once

#include <cstdint>

#include "framework/task/task.h"
#include "game/flow/input_command/input_history_ring.h"

// Tokens of a sequence: the control whose press it expects, and the markers.
enum : int32_t {
    INPUT_TOKEN_PEDAL_B = 0,
    INPUT_TOKEN_PEDAL_A = 1,
    INPUT_TOKEN_TRIGGER = 2,
    INPUT_TOKEN_START = 3,
    INPUT_TOKEN_END = 4,
};

struct SInputCommand {
    const int32_t* sequence;  // start marker, tokens, end marker
    int32_t window;           // frames from the first token's press to the newest record
    int32_t onScreen;         // every record walked must have the gun on screen
    uint32_t cue;             // 0: none
};

extern const SInputCommand g_InputCommands[3];

// The history against one command: 1 when it matches.
int32_t InputCommandMatch(const CInputHistoryRing& ring, const SInputCommand& command);

class TInputCommand : public ApTask {
public:
    static TInputCommand* Create(MlTask* parent);
    explicit TInputCommand(MlTask* parent) : ApTask(parent) {}

    void Main() override;
    const CInputHistoryRing& GetRing() const { return m_ring; }

private:
    CInputHistoryRing m_ring;
};
