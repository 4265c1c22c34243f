// The ship's invisible bomb dispenser: keeps exactly one bouncing bomb on
// the deck and throws the next in the frame the last one is done.
#pragma once

#include <cstdint>

#include "game/gimmick/base/gim_base.h"

class CGimShipBombBody;

class CGimShipBomb : public CGimBase {
public:
    static constexpr int32_t kBank = 474;

    // Nodes 0 and 1: the placement and parameter records (word 0: the hit
    // points every bomb gets).
    CGimShipBomb(MlTask* parent, const uint8_t* root, const uint8_t* record);
    ~CGimShipBomb() override;

    void Prepare() override {}
    void Main() override;
    void Draw() override {}

    int32_t GetPhase() const { return m_Phase; }
    CGimShipBombBody* GetBomb() const { return m_Bomb; }

private:
    const uint8_t* m_Param = nullptr;
    int32_t m_Phase = 0;
    CGimShipBombBody* m_Bomb = nullptr;
};
