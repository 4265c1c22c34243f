// The ship scenery's six breakable fittings: a set made by the ship stage's
// background objects, which makes its six pieces once the ship's bank is
// loaded. Each piece shows its model with a looping effect; the first shot
// hides both and bursts it, later shots burst it again. Neither registers
// with the gimmick manager.
#pragma once

#include <cstdint>

#include "game/gimmick/base/gim_base.h"
#include "game/gimmick/effect_task/gim_effect_task.h"

class CGimShipBreakSet : public CGimBase {
public:
    static constexpr int32_t kType = GIM_TYPE_SHIP_BREAK_SET;
    static constexpr int32_t kBank = 474;
    static constexpr int32_t kPieces = 6;

    explicit CGimShipBreakSet(MlTask* parent);
    ~CGimShipBreakSet() override;

    void Main() override;
    void Draw() override {}

    int32_t GetSetState() const { return m_setState; }

private:
    int32_t m_setState = 0;
};

class CGimShipBreakPiece : public CGimBase {
public:
    static constexpr int32_t kBurstEffect = 11;
    static constexpr uint32_t kCueBurst = 0x80000000u | (6u << 16) | 30408u;

    struct Request {
        int32_t bank;
        int32_t index;  // 0..5
    };
    // One row of the piece table: model object, looping effect, gun-hit
    // collider item.
    struct Row {
        int32_t model, loopEffect, collider;
    };
    static constexpr Row kRows[6] = {
        {44, 2, 237}, {45, 3, 238}, {46, 4, 239}, {47, 5, 240}, {48, 6, 241}, {49, 7, 242},
    };
    static constexpr const Row& RowOf(int32_t index) { return kRows[index >= 0 && index < 6 ? index : 0]; }

    CGimShipBreakPiece(MlTask* set, const Request& request);
    ~CGimShipBreakPiece() override;

    void Main() override;
    void Draw() override;

    int32_t GetPieceState() const { return m_pieceState; }
    int32_t GetPieceIndex() const { return m_pieceIndex; }
    // The looping effect while it runs, else null.
    TGimEffectTask* GetLoopEffect() const { return m_loopEffect.Get(); }
    HyObject* GetDrawObject() const { return m_drawObj; }

private:
    void Burst();

    int32_t m_pieceState = 0;
    GimEffectHandle m_loopEffect;
    int32_t m_pieceIndex = 0;
    GimEffectRequest m_effectRequest{};
};
