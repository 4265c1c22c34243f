// Placeholder for the game main task until it lands: every mode sets the
// ready bit and bit 0x80 (its intro may end) at once and finishes 120 frames
// later, counting only while its parent does not hold it (bit 0x40).
#pragma once

#include <cstdint>

#include "framework/task/task.h"

struct InputFrame;

// Status word bits of the game main.
enum : uint32_t {
    GAME_MAIN_HOLD = 0x40,       // set by the parent: the game main waits
    GAME_MAIN_INTRO_END = 0x80,  // the introduction screen may end
};

class TGameMain : public ApTask {
public:
    // Null when allocation fails. Mode 0 game, 3 first game, 4 practice.
    static TGameMain* Create(MlTask* parent, int32_t mode, int32_t argument);
    TGameMain(MlTask* parent, int32_t mode, int32_t argument);
    ~TGameMain() override;
    void Main() override;

    // The running task's state, or the placeholder state (26: none).
    static int32_t GetState();
    // The running task's mode, -1 without one.
    static int32_t GetMode();
    // The input record of player slot 0 for this frame; 0 without a task.
    static int32_t GetInputFrame(InputFrame* out);
    // The running task, or null.
    static TGameMain* Get();

    int32_t GetArgument() const { return m_argument; }
    int32_t GetFrames() const { return m_frames; }
    // Test hooks: the running task's state, and the state answered without one.
    void SetState(int32_t state) { m_state = state; }
    static void SetPlaceholderState(int32_t state);

private:
    int32_t m_mode = 0;
    int32_t m_argument = 0;
    int32_t m_state = 0;
    int32_t m_frames = 0;
};
