// The holder of a screen area set that a screen asks which region the gun
// points at. A holder without a set answers 0 and draws nothing.
#pragma once

#include <cstdint>

#include "game/collision/area/area_set.h"

class CAreaShape {
public:
    CAreaShape() = default;
    virtual ~CAreaShape() = default;
    CAreaShape(const CAreaShape&) = delete;
    CAreaShape& operator=(const CAreaShape&) = delete;

    // Checks the set of `size` bytes, relocates it (once) and stores it. A
    // set that fails its check is reported and the holder keeps no set.
    // Answers 1 when the holder has the set.
    static int Init(CAreaShape* holder, void* set, uint32_t size);

    // 1 when the point (screen pixels) lies in some polygon of the set, with
    // that polygon's identifier written when identifier is given.
    virtual int Test(const SAreaPoint* point, int32_t* identifier) const;
    // Queues every polygon's outline on the viewing plane of the "Game"
    // pass's camera, for debugging.
    virtual void Draw() const;

    const SAreaSet* GetSet() const { return m_set; }

private:
    const SAreaSet* m_set = nullptr;
};
