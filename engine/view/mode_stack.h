// The mode stack: four 16-bit mode values with a top index, and the pause
// toggle on pad 0's START bit (0x1000) that pushes mode 3 while paused.
#pragma once

#include <cstdint>

constexpr int32_t MODE_STACK_LEVELS = 4;
constexpr uint16_t MODE_STACK_PAUSE_MODE = 3;
constexpr uint64_t MODE_STACK_PAUSE_BIT = 0x1000;

struct ModeStack {
    uint16_t modes[MODE_STACK_LEVELS];
    uint16_t top;
    int32_t enabled;
    uint8_t paused;
    uint8_t request;  // toggle request, taken by the next update
    int8_t debounce;
};

// The process's mode stack, initialised before the program's entry.
ModeStack* ModeStack_Get();

// Top 0, the first two values 0, enabled, not paused, no request,
// debounce counter 2.
void ModeStack_Init(ModeStack* stack);
// Top 0 and the first two values 0.
void ModeStack_Reset(ModeStack* stack);

// The operations on the process's stack, and on an explicit one. Push
// beyond the fourth level, Pop below level 0 and SetAt outside 0 to 3 are
// refused (0, the stack unchanged); the others answer 1.
int ModeStack_IsBelow(uint16_t value);  // 1 when the top value < value
int ModeStack_IsBelow(const ModeStack* stack, uint16_t value);
void ModeStack_SetTop(uint16_t value);
void ModeStack_SetTop(ModeStack* stack, uint16_t value);
int ModeStack_Push(uint16_t value);
int ModeStack_Push(ModeStack* stack, uint16_t value);
int ModeStack_Pop();
int ModeStack_Pop(ModeStack* stack);
int ModeStack_SetAt(ModeStack* stack, int32_t index, uint16_t value);
uint16_t ModeStack_GetTop(const ModeStack* stack);
int32_t ModeStack_GetIndex(const ModeStack* stack);
void ModeStack_SetEnabled(ModeStack* stack, int32_t enabled);
int32_t ModeStack_IsEnabled(const ModeStack* stack);
// The flag bytes as one word: paused (bits 0-7), request (8-15), debounce
// counter (16-23).
uint32_t ModeStack_GetFlags();
uint32_t ModeStack_GetFlags(const ModeStack* stack);

// The pause toggle, once per frame: a pending request pauses (push mode 3)
// or unpauses (pop); otherwise the debounce counter counts down and, when
// enabled (or while paused once the counter is 0), a press of pad 0's START
// raises the request and restarts the counter at 2.
void ModeStack_Update();
void ModeStack_Update(ModeStack* stack);
