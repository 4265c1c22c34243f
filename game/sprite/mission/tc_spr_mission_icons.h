// Two rows of mission icons from one start point, count A over the first
// of count B: each icon the pitch right of the one before (bank 211).
#pragma once

#include <cstdint>

#include "game/sprite/task/tc_spr.h"

class TCSprMissionIcons : public TCSpr {
public:
    // record: mode (0 builds the scenes), count A, count B.
    TCSprMissionIcons(MlTask* parent, const float placement[4], const int32_t record[3]);
    // Row B's player, scene and texture list, then the base.
    ~TCSprMissionIcons() override;

    void Main() override;
    void Draw() override;

    void SetCountA(int32_t n) { m_countA = n; }
    int32_t GetCountA() const { return m_countA; }
    int32_t GetCountB() const { return m_countB; }
    CSprPlayer* GetPlayerB() { return &m_playerB; }

private:
    int32_t m_mode;
    int32_t m_countA;
    int32_t m_countB;
    CSprPlayer m_playerB;
    HySprScene* m_sceneB = nullptr;
    CSprTexList* m_texListB = nullptr;
};
