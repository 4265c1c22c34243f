// A loose piece of a fallen table: a target of its own (20 hit points)
// that breaks off when shot down or touched, hiding its node of the fallen
// table's model. It draws nothing itself.
#pragma once

#include <cstdint>

#include "game/gimmick/base/gim_base.h"
#include "game/gimmick/debris_task/gim_debris_task.h"

class CGimTable;
class HyMotion;

inline constexpr int32_t GIM_TABLE_PIECE_HP = 20;

// Model, collider, (none), break motion.
struct GimTablePieceRow {
    int32_t model, collider, unused, motion;
};
const GimTablePieceRow& GimTablePieceRowOf(int32_t piece);

class CGimTablePiece : public CGimBase {
public:
    // {x, y, z, w, piece number}: the position is the table's.
    struct Record {
        float x, y, z, w;
        int32_t piece;
    };
    CGimTablePiece(CGimTable* table, const Record& record);
    ~CGimTablePiece() override;

    void Prepare() override {}
    void Main() override;
    void Draw() override {}
    void DrawPost() override {}

    int32_t GetIndex() const { return m_index; }
    int32_t GetPhase() const { return m_phase; }
    bool IsBroken() const { return m_broken; }

private:
    void Break();

    int32_t m_phase = 0;
    int32_t m_index;
    CGimTable* m_owner;
    HyObject* m_model = nullptr;
    HyMotion* m_motion = nullptr;
    GimDebrisRequest m_debris{};
    bool m_broken = false;
};
