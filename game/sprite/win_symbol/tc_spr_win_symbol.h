// The versus win marks (bank 487): player 1's running right from a base
// point at the left, player 2's left from one at the right. The symbol draws
// the marks already won as still copies; each new win is a mark task that
// plays its appearance at its place and stays there.
#pragma once

#include <cstdint>

#include "game/sprite/task/tc_spr.h"

constexpr int32_t SPR_WIN_SCENE = 17, SPR_WIN_TEX_LIST = 115, SPR_WIN_TEXTURE = 122;
constexpr float SPR_WIN_PITCH = 55.0f;
// The base points of players 0 and 1 (full scale).
constexpr float SPR_WIN_BASE[2][4] = {{60.0f, 214.0f, 3000.0f, 1.0f}, {1215.0f, 214.0f, 3000.0f, 1.0f}};
// The new mark's priority while it plays, and after.
constexpr float SPR_WIN_MARK_Z = 1990.0f;
constexpr int32_t SPR_WIN_MARK_LAYER = 3000;

class TCSprWinSymbol : public TCSpr {
public:
    TCSprWinSymbol(MlTask* parent, const float placement[4], int32_t variant);

    void Main() override;
    void Draw() override;

    // A new count n of player p (0 or 1): unless it is the stored one, a
    // mark for win n at its place, and the still marks show n - 1.
    void SetWins(int32_t n, int32_t player);

    int32_t GetStoredCount(int32_t player) const { return m_counts[player]; }
    int32_t GetVariant() const { return m_variant; }

private:
    int32_t m_variant;
    int32_t m_counts[2] = {};
};

class TCSprWinMark : public TCSpr {
public:
    TCSprWinMark(MlTask* parent, const float placement[4], int32_t player);

    void Main() override;
    void Draw() override;

    int32_t GetWinner() const { return m_winner; }
    TCSprWinSymbol* GetOwner() const { return m_owner; }

private:
    int32_t m_winner;  // the player whose win it is
    TCSprWinSymbol* m_owner;
};
