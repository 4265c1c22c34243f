// The gun sight: player 1's aiming cross at the light gun's position on
// every screen, with the zoom marks C and D and the two arcs of the zoom
// gauge while the zoom switch is on, or only the plain mark E. All six
// elements come from bank 487, which power-on keeps loaded.
#pragma once

#include <cstdint>

#include "game/sprite/task/tc_spr.h"

class TCSprSight : public TCSpr {
public:
    // One element: its player, the scene and texture list it owns (the arcs
    // share arc A's), and the arcs' rotation about z.
    struct Element {
        CSprPlayer player;
        HySprScene* scene = nullptr;
        CSprTexList* texList = nullptr;
        int32_t angle = 0;
    };

    TCSprSight(MlTask* parent, const TCSprInfo* info, int32_t variant);
    ~TCSprSight() override;

    void Main() override;
    void Draw() override;

    void SetShape(int32_t shape) { m_shape = shape; }
    int32_t GetShape() const { return m_shape; }
    void SetZoomSwitch(int32_t on) { m_zoomSwitch = on; }
    int32_t GetZoomSwitch() const { return m_zoomSwitch; }
    int32_t GetVariant() const { return m_variant; }
    const Element& GetArcA() const { return m_arcA; }
    const Element& GetArcB() const { return m_arcB; }
    const Element& GetMarkC() const { return m_markC; }
    const Element& GetMarkD() const { return m_markD; }
    const Element& GetMarkE() const { return m_markE; }

private:
    void Build();
    void Animate();
    // Identity x T(position) [x Rz(angle)] x S, when the player runs.
    void DrawElement(CSprPlayer* player, int32_t angle, bool rotate);
    static void SetLastFrame(CSprPlayer* player);

    int32_t m_shape = 1;
    int32_t m_zoomSwitch = 1;
    float m_scale[3] = {1.0f, 1.0f, 1.0f};
    int32_t m_variant;
    Element m_arcA;
    Element m_arcB;
    Element m_markC;
    Element m_markE;
    Element m_markD;
};
