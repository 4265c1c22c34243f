// Stands in for the object layer's draw contexts until they are built: a
// context only carries the screen it draws on; nothing is queued or drawn.
#pragma once

#include "framework/core/object.h"

class HyScreen;

class HyDrawContext : public PlObject {
public:
    HyDrawContext() { m_tag = PlMakeTag("HENV"); }

    HyScreen* GetScreen() const { return m_screen; }
    void SetScreen(HyScreen* screen) { m_screen = screen; }

private:
    HyScreen* m_screen = nullptr;
};

// Clears the current context and the context list; 1.
int HyDrawContextSystemInit();
// The same at shut-down.
void HyDrawContextSystemClear();
// Resets the packet lists of every context (the graphics frame end).
void HyDrawContextResetAll();
