// Stands in for the object layer's draw contexts until they are built: a
// context only carries the screen it draws on and its four projected-texture
// units; nothing is queued or drawn.
#pragma once

#include <cstdint>

#include "framework/core/object.h"
#include "graphics/lib/math/qv_matrix.h"

class HyScreen;

// A projected-texture unit (shadow receive): the texture projected onto the
// draws whose attribute flags select the unit.
struct HyProjUnit {
    uint32_t texture = 0;            // GL texture name; 0: unit off
    QvMatrix matrix = kQvMtxIdentity;  // texture matrix
    float params[3] = {0.0f, 0.0f, 0.0f};

    // Hands texture, matrix and parameters to the graphics library's
    // projected-texture slot (0 or 1); 1, or 0 for another slot or a unit
    // without a texture.
    int Apply(int32_t slot) const;
};

constexpr int HY_PROJ_UNITS = 4;

class HyDrawContext : public PlObject {
public:
    HyDrawContext() { m_tag = PlMakeTag("HENV"); }

    HyScreen* GetScreen() const { return m_screen; }
    void SetScreen(HyScreen* screen) { m_screen = screen; }
    // The four projected-texture units (filled by the shadow manager).
    HyProjUnit* GetProjUnits() { return m_projUnits; }

private:
    HyScreen* m_screen = nullptr;
    HyProjUnit m_projUnits[HY_PROJ_UNITS];
};

// Clears the current context and the context list; 1.
int HyDrawContextSystemInit();
// The same at shut-down.
void HyDrawContextSystemClear();
// Resets the packet lists of every context (the graphics frame end).
void HyDrawContextResetAll();
