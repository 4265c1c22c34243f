// The rock wall: breakable cover whose pieces are knocked out one by one.
// Every hit on a piece also comes off the wall's life; at a third of its
// life the wall shows its damaged model, at 0 it collapses with a sound
// and two blasts and stays on the stage collapsed.
#pragma once

#include <cstdint>

#include "game/gimmick/hide/gim_hide_base.h"
#include "game/gimmick/rock_wall/gim_rock_wall_table.h"

class CGimRockWallPiece;
class HyObject;

// The parameter record (node 2): life and variant.
inline constexpr uint32_t GIM_ROCK_PARAM_BYTES = 8;
inline constexpr float GIM_ROCK_COLLAPSE_FRAMES = 60.0f;

class CGimRockWall : public CGimHideBase {
public:
    // Placed: placement, hide and parameter records; without all three it
    // stays inert (one message).
    CGimRockWall(MlTask* loader, const uint8_t* root, const uint8_t* record);
    // Made by the manager: records of its own, life 10, variant 0.
    explicit CGimRockWall(MlTask* parent);
    ~CGimRockWall() override;

    void Prepare() override {}
    void Main() override;
    void Draw() override;
    void DrawPost() override {}

    // A piece's hit on the wall: a fighter cannot finish off the wall of
    // his own area; the damaged model follows the life.
    void DamageFromPiece(int32_t damage, int32_t attacker);
    // The collapse sound and blasts around the hit point, under `parent`;
    // the first blast only when `withNearBlast`.
    void Collapse(const QvVector4& hit, MlTask* parent, bool withNearBlast);

    int32_t GetVariant() const { return m_variant; }
    const GimRockVariant& GetVariantRow() const { return GimRockVariantOf(m_variant); }
    const GimRockPieceRow* GetPieceTable() const { return m_pieceTable; }
    int32_t GetPieceCount() const { return m_pieceCount; }
    CGimRockWallPiece* GetPiece(int32_t i) const { return i >= 0 && i < m_pieceCount ? m_pieces[i] : nullptr; }
    int32_t GetWallState() const { return m_wallState; }
    int32_t IsCollapsed() const { return m_collapsed; }
    void SetCollapsed() { m_collapsed = 1; }
    int32_t IsModelSwapped() const { return m_modelSwapped; }
    float GetCollapseTimer() const { return m_collapseTimer; }
    HyObject* GetModel() const { return m_drawObj; }

private:
    void SetUp();
    void OwnRecords();
    void Load();
    void Build();
    void TakeDamage();
    void SwapModel(int32_t before, int32_t damagedModel);
    void UpdateMatrix();

    const uint8_t* m_param = nullptr;
    int32_t m_wallState = 0;
    float m_collapseTimer = GIM_ROCK_COLLAPSE_FRAMES;
    int32_t m_collapsed = 0;
    int32_t m_modelSwapped = 0;
    const GimRockPieceRow* m_pieceTable = nullptr;
    int32_t m_pieceCount = 0;
    HyObject* m_extraModel = nullptr;
    CGimRockWallPiece* m_pieces[GIM_ROCK_MAX_PIECES] = {};
    int32_t m_variant = 0;
    uint8_t* m_ownParam = nullptr;
    bool m_inert = false;
};
