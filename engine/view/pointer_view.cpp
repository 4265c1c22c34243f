/*
 * Turns the mouse client's state into a per-frame snapshot that the getters read without touching
 * the client. PointerView_Open creates the client and ViewMgr_UpdatePointer refreshes the
 * snapshot; a null client pointer means there is no mouse, and the update then reports no buttons.
 * PointerView_Open starts with a reset that overwrites the client pointer, so an open view has to
 * be closed before it is opened again.
 */
#include "engine/view/pointer_view.h"

#include "framework/app/screen_mode.h"
#include "framework/input/mouse_server.h"

namespace {

constexpr int32_t kButtons = 3;

// A byte of 5 has bits 0 and 2 set, so button 2 gives (5 >> 2) & 1 = 1. The range check also keeps
// a negative button from becoming a shift count.
int Bit(uint8_t byte, int32_t button) {
    if (button < 0 || button >= kButtons) return 0;
    return (byte >> button) & 1;
}

}  // namespace

void PointerView_Reset(PointerView* pointer) { *pointer = PointerView{}; }

void PointerView_Open(PointerView* pointer) {
    PointerView_Reset(pointer);
    pointer->mouse = new PlMouse;
    pointer->present = 1;
    if (pointer->mouse->IsFailed()) {
        delete pointer->mouse;
        pointer->mouse = nullptr;
        pointer->present = 0;
    }
}

// Deleting a null client does nothing, so closing twice is harmless. Position, previous position
// and raw values keep their last contents.
void PointerView_Close(PointerView* pointer) {
    delete pointer->mouse;
    pointer->mouse = nullptr;
    pointer->present = 0;
    pointer->onScreen = 0;
    pointer->held = pointer->pressed = pointer->released = pointer->repeat = 0;
}

void ViewMgr_UpdatePointer(PointerView* pointer) {
    // Copied before the client is read, so with no mouse or a pointer outside the window both
    // positions end up equal and their difference is zero.
    pointer->previous = pointer->position;
    PlMouse* mouse = pointer->mouse;
    if (mouse != nullptr) {
        const int32_t x = mouse->GetX();
        const int32_t y = mouse->GetY();
        int32_t width = 0;
        int32_t height = 0;
        ScreenModeGetSize(&width, &height);
        if (x >= 0 && x < width && y >= 0 && y < height) {
            pointer->onScreen = 1;
            pointer->position.x = float(x);
            pointer->position.y = float(y);
            pointer->raw[0] = mouse->GetMoveX();
            pointer->raw[1] = mouse->GetMoveY();
            pointer->raw[2] = mouse->GetMoveZ();
        } else {
            pointer->onScreen = 0;
        }
    }
    // Cleared ahead of the null test so that no button stays set without a client. The bits are
    // read even when the pointer is outside the window.
    pointer->held = pointer->pressed = pointer->released = pointer->repeat = 0;
    if (mouse == nullptr) return;
    for (int32_t b = 0; b < kButtons; ++b) {
        const uint8_t bit = uint8_t(1 << b);
        if (mouse->IsHeld(b)) pointer->held |= bit;
        if (mouse->IsPressed(b)) pointer->pressed |= bit;
        if (mouse->IsReleased(b)) pointer->released |= bit;
        if (mouse->IsRepeat(b)) pointer->repeat |= bit;
    }
}

void PointerView_GetPosition(const PointerView* pointer, QvVector4* out) { *out = pointer->position; }

void PointerView_GetRaw(const PointerView* pointer, int32_t out[3]) {
    for (int i = 0; i < 3; ++i) out[i] = pointer->raw[i];
}

int PointerView_IsHeld(const PointerView* pointer, int32_t button) { return Bit(pointer->held, button); }
int PointerView_IsPressed(const PointerView* pointer, int32_t button) { return Bit(pointer->pressed, button); }
int PointerView_IsReleased(const PointerView* pointer, int32_t button) { return Bit(pointer->released, button); }
int PointerView_IsRepeat(const PointerView* pointer, int32_t button) { return Bit(pointer->repeat, button); }
