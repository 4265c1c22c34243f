// A car window: the first hit or body contact cracks it, the second
// shatters it into splinters; it hides when its owner (the body, or for
// windows 2 and 3 their door) explodes or blows off.
#pragma once

#include <cstdint>

#include "game/gimmick/car/gim_car_part.h"
#include "game/gimmick/debris_task/gim_debris_task.h"

class CGimCarWindow : public CGimCarPart {
public:
    enum : int32_t { kIntact = 0, kCracked = 1, kShattered = 2 };

    CGimCarWindow(CGimCarPart* owner, int32_t hp, int32_t index);
    ~CGimCarWindow() override { ReleaseAll(); }

    void Main() override;
    void Draw() override { DrawPart(); }

    int32_t GetGlass() const { return m_glass; }
    int32_t GetIndex() const { return m_partIndex; }

private:
    void Shatter();

    int32_t m_glass = kIntact;
    HyObject* m_crackedObj = nullptr;
    int32_t m_shatterMotion = -1;
    GimDebrisRequest m_debris{};
};
