// The attract cycle's demonstration controller (controller type 15): a
// computer player whose think program the explanation's script chooses,
// with two pass-through modes that hand the aim (mode 1) or the pedals
// (mode 2) to whoever stands at the cabinet. Each live controller is named
// in a table by its character slot (0 and 1).
#pragma once

#include <cstdint>

#include "game/chara/cpu/cpu_controller.h"

class TAdvtsGameExpScript;

enum : int32_t {
    ADVTS_DEMO_CPU = 0,
    ADVTS_DEMO_AIM = 1,     // aim from the cabinet's gun
    ADVTS_DEMO_PEDALS = 2,  // pedals from the cabinet
};

constexpr int32_t ADVTS_THINK_PROGRAMS = 8;

class CAdvtsDemoController : public CCpuController {
public:
    CAdvtsDemoController(CZp* owner, const ThinkSelector& selector);
    ~CAdvtsDemoController() override;

    void ReadInput() override;

    void SetMode(int32_t mode) { m_mode = mode; }
    int32_t GetMode() const { return m_mode; }
    // The registered controller of character slot 0 or 1, or null.
    static CAdvtsDemoController* GetSlot(int32_t slot);

private:
    // The cabinet's bytes over the computer's last frame: its held flags
    // stay, its presses are not repeated.
    void KeepLastFrame();

    int32_t m_mode = ADVTS_DEMO_CPU;
};

// The think program of index 0..7; null outside.
const ThinkTable* AdvtsThinkProgram(int32_t index);

// Hands program `program` (none for a negative index) to the controller of
// `slot` unless it is the script's last program for that slot; nothing for
// a slot without a registered controller.
void AdvtsSelectThinkProgram(TAdvtsGameExpScript* script, int32_t slot, int32_t program);
