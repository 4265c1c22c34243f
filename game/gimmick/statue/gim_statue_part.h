// A breakable piece of the statue: a gimmick of its own that takes the gun
// hits on its node of the statue model (it draws nothing itself). Broken,
// it hides its node and falls as debris; piece 1, the core, destroys the
// statue, after which the others fall too.
#pragma once

#include <cstdint>

#include "game/gimmick/base/gim_base.h"
#include "game/gimmick/debris_task/gim_debris_task.h"
#include "game/gimmick/effect_task/gim_effect_task.h"

class CGimStatue;
class HyMotion;

// Model object, collider item, motion item and statue node of a piece.
struct GimStatuePieceRow {
    int32_t model, collider, motion, node;
};
const GimStatuePieceRow& GimStatuePieceRowOf(int32_t piece);
inline constexpr int32_t GIM_STATUE_CORE_PIECE = 1;
inline constexpr int32_t GIM_STATUE_PIECE_BLAST_DAMAGE = 50;

class CGimStatuePart : public CGimBase {
public:
    CGimStatuePart(CGimStatue* statue, int32_t bank, const QvVector4& pos, int32_t rotX, int32_t rotY, int32_t rotZ,
                   int32_t index);
    ~CGimStatuePart() override;

    void Prepare() override {}
    void Main() override;
    void Draw() override;
    void DrawPost() override {}

    int32_t GetIndex() const { return m_index; }
    int32_t GetPhase() const { return m_phase; }
    bool HasFallen() const { return m_fallen != 0; }

private:
    void Break(bool contact);
    void Fall();

    int32_t m_fallen = 0;
    CGimStatue* m_statue;
    int32_t m_phase = 0;
    int32_t m_index;
    HyObject* m_model = nullptr;
    HyMotion* m_motion = nullptr;
    GimDebrisRequest m_debris{};
    GimEffectRequest m_effect{};
};
