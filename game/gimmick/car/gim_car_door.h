// A car door with its window: passes its hits on to the body and blows off
// from the body's origin when the car explodes, taking its window with it.
#pragma once

#include <cstdint>

#include "game/gimmick/car/gim_car_part.h"

class CGimCarWindow;

class CGimCarDoor : public CGimCarPart {
public:
    CGimCarDoor(CGimCarPart* owner, int32_t hp, int32_t index);
    ~CGimCarDoor() override { ReleaseAll(); }

    void Main() override;
    void Draw() override;
    const QvMatrix* GetMatrix() const override { return &m_matrix; }

    CGimCarWindow* GetWindow() const { return m_window; }

private:
    CGimCarWindow* m_window = nullptr;
};
