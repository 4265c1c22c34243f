/*
 * Keeps a small stack of mode values, the top one being current, and drives pausing through it.
 * ModeStack_Update, called repeatedly, turns a pause press into a request and carries it out on
 * the next call by pushing or popping the pause mode. Overloads without a stack argument work on
 * the one global stack.
 */
#include "engine/view/mode_stack.h"

#include "engine/view/view_mgr.h"
#include "framework/input/pad_client.h"

namespace {

constexpr int8_t kDebounceFrames = 2;

// As ModeStack_Init leaves it, constant-initialised.
ModeStack g_modeStack{{0, 0, 0, 0}, 0, 1, 0, 0, kDebounceFrames};

// Player view 0 is taken to be a PlPad; without one the button counts as not pressed.
bool PausePressed() {
    const PlPad* pad = static_cast<const PlPad*>(ViewMgr_GetPlayerView(0));
    return pad != nullptr && (pad->GetPressed() & MODE_STACK_PAUSE_BIT) != 0;
}

}  // namespace

ModeStack* ModeStack_Get() { return &g_modeStack; }

void ModeStack_Init(ModeStack* stack) {
    ModeStack_Reset(stack);
    stack->enabled = 1;
    stack->paused = 0;
    stack->request = 0;
    stack->debounce = kDebounceFrames;
}

// Higher levels may keep old values, since a push writes its level before it becomes the top. The
// pause state, request and debounce are left alone.
void ModeStack_Reset(ModeStack* stack) {
    stack->top = 0;
    stack->modes[0] = 0;
    stack->modes[1] = 0;
}

int ModeStack_IsBelow(const ModeStack* stack, uint16_t value) { return stack->modes[stack->top] < value ? 1 : 0; }
int ModeStack_IsBelow(uint16_t value) { return ModeStack_IsBelow(&g_modeStack, value); }

void ModeStack_SetTop(ModeStack* stack, uint16_t value) { stack->modes[stack->top] = value; }
void ModeStack_SetTop(uint16_t value) { ModeStack_SetTop(&g_modeStack, value); }

// Level 0 is always in use, so at most MODE_STACK_LEVELS - 1 pushes fit.
int ModeStack_Push(ModeStack* stack, uint16_t value) {
    if (stack->top + 1 >= MODE_STACK_LEVELS) return 0;
    stack->modes[++stack->top] = value;
    return 1;
}
int ModeStack_Push(uint16_t value) { return ModeStack_Push(&g_modeStack, value); }

int ModeStack_Pop(ModeStack* stack) {
    // The bottom level is never removed, so there is always a top to read.
    if (stack->top == 0) return 0;
    --stack->top;
    return 1;
}
int ModeStack_Pop() { return ModeStack_Pop(&g_modeStack); }

int ModeStack_SetAt(ModeStack* stack, int32_t index, uint16_t value) {
    if (index < 0 || index >= MODE_STACK_LEVELS) return 0;
    stack->modes[index] = value;
    return 1;
}

uint16_t ModeStack_GetTop(const ModeStack* stack) { return stack->modes[stack->top]; }
int32_t ModeStack_GetIndex(const ModeStack* stack) { return stack->top; }
void ModeStack_SetEnabled(ModeStack* stack, int32_t enabled) { stack->enabled = enabled; }
int32_t ModeStack_IsEnabled(const ModeStack* stack) { return stack->enabled; }

// One byte each from the lowest: paused, request, debounce. Paused with debounce 2 gives 0x20001.
uint32_t ModeStack_GetFlags(const ModeStack* stack) {
    return uint32_t(stack->paused) | uint32_t(stack->request) << 8 | uint32_t(uint8_t(stack->debounce)) << 16;
}
uint32_t ModeStack_GetFlags() { return ModeStack_GetFlags(&g_modeStack); }

// A press seen in call 1 pushes the pause mode in call 2, which returns before the countdown. Call
// 3 lowers the debounce from 2 to 1 and ignores the button; call 4 reaches 0 and can accept the
// unpause.
void ModeStack_Update(ModeStack* stack) {
    if (stack->request != 0) {
        // A pause that finds the stack full stays unpaused, so that the
        // unpause never pops a level it did not push.
        if (stack->paused != 0) {
            ModeStack_Pop(stack);
            stack->paused = 0;
        } else if (ModeStack_Push(stack, MODE_STACK_PAUSE_MODE)) {
            stack->paused = 1;
        }
        stack->request = 0;
        return;
    }
    stack->debounce = stack->debounce <= 1 ? 0 : int8_t(stack->debounce - 1);
    // The debounce holds back only the unpause; a press while unpaused is taken at once.
    if (stack->paused != 0 && stack->debounce != 0) return;
    // Disabling stops new pauses only, so a game already paused can still be resumed.
    if ((stack->paused != 0 || stack->enabled != 0) && PausePressed()) {
        stack->debounce = kDebounceFrames;
        stack->request = 1;
    }
}
void ModeStack_Update() { ModeStack_Update(&g_modeStack); }
