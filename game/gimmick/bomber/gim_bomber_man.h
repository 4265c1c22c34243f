// The Japan stage's invisible bomb thrower: while the scene runs it throws a
// bomb at player 0's fighter every 90 to 200 frames (its rank row); a throw
// is skipped while player 0 has no fighter. Created from a placement file
// and registered with the gimmick manager; its bombs are task children.
#pragma once

#include <cstdint>

#include "game/gimmick/base/gim_base.h"
#include "game/gimmick/factory_arm/gim_rank_pair.h"

struct GimBomberRankRow {
    GimRankPair interval;  // frames
    GimRankPair aim;       // percent of the way to the fighter
    GimRankPair flight;    // frames
    float spread;          // degrees
    GimRankPair bombs;     // per throw
};

class CGimBomberMan : public CGimBase {
public:
    static constexpr int32_t kBank = 472;  // "stage_japan"

    // Node 0: the placement record (the only reference), or none: the
    // thrower then stands at (164, 55, -157).
    CGimBomberMan(MlTask* parent, const uint8_t* root, const uint8_t* record);
    ~CGimBomberMan() override;

    void Prepare() override {}
    void Main() override;

    static const GimBomberRankRow& RankRow(int32_t row);

    int32_t GetBomberState() const { return m_BomberState; }
    int32_t GetThrowTimer() const { return m_ThrowTimer; }
    int32_t GetThrowInterval() const { return m_ThrowInterval; }
    HyObject* GetBombModel() const { return m_BombModel; }
    int32_t GetThrowCount() const { return m_ThrowCount; }

private:
    void Throw();

    HyObject* m_BombModel = nullptr;
    int32_t m_ThrowTimer = 0;
    int32_t m_ThrowInterval = 0;
    int32_t m_BomberState = 0;  // 0 loading, 1 waiting for play, 2 throwing, 3 finished
    int32_t m_ThrowCount = 0;
};
