// Placeholder for the ship's breakable deck fittings until they land: the
// set (type 36) made by the ship stage's background objects as their child.
// It loads, shows and breaks nothing.
#pragma once

#include "game/gimmick/base/gim_base.h"

class CGimShipBreakSet : public CGimBase {
public:
    static constexpr int32_t kType = 36;
    explicit CGimShipBreakSet(MlTask* parent) : CGimBase(parent) { m_type = kType; }
};
