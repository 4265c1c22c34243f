// The computer player's low actions: one record each, queued in a ring and
// run one after another; each writes the input of the frames it lasts.
#pragma once

#include <cstdint>

enum CpuLowType : int32_t {
    CPU_LOW_WAIT = 0,
    CPU_LOW_SHOT_ENEMY,
    CPU_LOW_SHOT_GIMMICK,
    CPU_LOW_JUMP_DEFENSE,
    CPU_LOW_JUMP_ATTACK,
    CPU_LOW_NORMAL_ZOOM,
    CPU_LOW_QUICK_ZOOM,
    CPU_LOW_RAWINPUT,
    CPU_LOW_MOVE_START,
    CPU_LOW_MOVE_END,
    CPU_LOW_STATE_END,
    CPU_LOW_STATE_WAIT,
    CPU_LOW_TYPES,
};

// Input flags, applied to the frame before the low action's handler runs.
enum : int32_t {
    CPU_IN_KEEP_CURSOR = 0x01,   // previous frame's cursor, on screen
    CPU_IN_HOLD_TRIGGER = 0x02,  // after the handler: held whenever pressed or held
    CPU_IN_LEFT_EDGE = 0x04,
    CPU_IN_RIGHT_EDGE = 0x08,
    CPU_IN_LIMIT_OK = 0x10,     // STATE_WAIT: the time limit is no failure
    CPU_IN_RIVAL_PART7 = 0x20,  // the rival's body part 7, 32 pixels lower
    CPU_IN_SPECIAL = 0x40,      // special button held
};

struct CpuLowAction {
    int32_t type;
    int32_t phase;   // 0 at the start, -1 when finished
    int32_t uid;     // the action number given when pushed
    float counterF;  // frames
    int32_t counterI;
    int32_t flags;     // input flags
    int32_t param[5];  // by type: frames, body part and aim offset, gimmick, pedal, state and limit
};
static_assert(sizeof(CpuLowAction) == 44);

// The ring of 1000 slots; it holds at most 999 records.
class CpuLowActionRing {
public:
    static constexpr int32_t kSlots = 1000;

    CpuLowActionRing();
    ~CpuLowActionRing();
    CpuLowActionRing(const CpuLowActionRing&) = delete;
    CpuLowActionRing& operator=(const CpuLowActionRing&) = delete;
    // Stores the record; a full ring drops it with "PUT QUEUE ERROR".
    bool Push(const CpuLowAction& action);
    // The oldest record; false when empty.
    bool Take(CpuLowAction* out);
    void Clear();
    int32_t GetCount() const { return m_count; }

private:
    CpuLowAction* m_slots;
    int32_t m_read = 0;
    int32_t m_write = 0;
    int32_t m_count = 0;
};
