// A piece of a rock wall: a small gimmick of its own with gun-hit and body
// colliders placed on the wall's matrix. Its hits come off the wall's life;
// knocked out, it hides its node of the wall model and falls as debris.
#pragma once

#include <cstdint>

#include "game/gimmick/base/gim_base.h"
#include "game/gimmick/debris_task/gim_debris_task.h"

class CGimRockWall;
struct GimRockPieceRow;

class CGimRockWallPiece : public CGimBase {
public:
    // Under the wall, at its position and angles, for its table row.
    CGimRockWallPiece(CGimRockWall* wall, int32_t row);
    ~CGimRockWallPiece() override;

    void Prepare() override {}
    void Main() override;
    void Draw() override {}
    void DrawPost() override {}
    // The contact rule of a piece (in place of the base's): true when a new
    // touching body counted.
    bool CheckBodyHits();

    int32_t GetPieceState() const { return m_pieceState; }
    int32_t IsBroken() const { return m_broken; }
    int32_t GetRow() const { return m_row; }
    float GetDebrisSpeed() const { return m_debris.speed; }
    HyObject* GetDebrisObject() const { return m_debrisObject; }
    const QvVector4& GetHitCentre() const { return m_hitCentre; }

private:
    void CheckShot();
    void Break();
    void CollapseWall();

    CGimRockWall* m_wall;
    int32_t m_pieceState = 0;
    const GimRockPieceRow* m_table;
    int32_t m_row;
    int32_t m_broken = 0;
    QvVector4 m_hitCentre{};
    int32_t m_lastContact = 0;
    HyObject* m_debrisObject = nullptr;
    GimDebrisRequest m_debris{};
    QvMatrix m_debrisMatrix{};
};
