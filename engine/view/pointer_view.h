// The on-screen pointer: the mouse client's position while it lies inside
// the current screen mode's window, three raw values and per-button held,
// pressed, released and repeating bits (bit 1 << b for mouse button b).
#pragma once

#include <cstdint>

#include "graphics/lib/math/qv_vector.h"

class PlMouse;

struct PointerView {
    PlMouse* mouse;
    int32_t present;   // 1 when a mouse client was created
    int32_t onScreen;
    QvVector4 position;  // x and y used
    QvVector4 previous;
    int32_t raw[3];  // the client's movement x, y, z
    uint8_t held;
    uint8_t pressed;
    uint8_t released;
    uint8_t repeat;
};

// Creates the mouse client (present when it is valid) and clears position,
// previous position, raw values and flags.
void PointerView_Open(PointerView* pointer);
// Deletes the mouse client and clears the flags.
void PointerView_Close(PointerView* pointer);
// Clears every field without deleting the client.
void PointerView_Reset(PointerView* pointer);

// Once per frame: the position becomes the previous position; a client
// position inside the window (0 <= x < W, 0 <= y < H) is stored with the raw
// values and sets the on-screen flag, one outside clears the flag and keeps
// the last position; the button bytes are read anew.
void ViewMgr_UpdatePointer(PointerView* pointer);

void PointerView_GetPosition(const PointerView* pointer, QvVector4* out);
void PointerView_GetRaw(const PointerView* pointer, int32_t out[3]);
// Button 0 to 2 (1 when its bit is set); other buttons answer 0.
int PointerView_IsHeld(const PointerView* pointer, int32_t button);
int PointerView_IsPressed(const PointerView* pointer, int32_t button);
int PointerView_IsReleased(const PointerView* pointer, int32_t button);
int PointerView_IsRepeat(const PointerView* pointer, int32_t button);
