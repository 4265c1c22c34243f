// The boss stage's statue: cover that fires one shot at the other fighter
// each time a fighter reports hiding behind it, and carries three pieces:
// breaking one cracks its look, the launcher's piece (node 3) silences it
// and the core's piece (node 2) destroys it with a blast.
#pragma once

#include <cstdint>

#include "game/gimmick/base/gim_base.h"

class CGimStatuePart;

inline constexpr int32_t GIM_STATUE_BANK = 464;
inline constexpr int32_t GIM_STATUE_PIECES = 3;
inline constexpr int32_t GIM_STATUE_MODEL = 6, GIM_STATUE_CRACKED = 106, GIM_STATUE_BROKEN = 107;
inline constexpr int32_t GIM_STATUE_CODE_HP = 10;  // a code-made statue's hit points
// The launcher, in the statue's frame.
inline constexpr float GIM_STATUE_LAUNCHER[3] = {-24.599f, 20.606f, -1.367f};

// The shot's damage and speed (units per frame) by byte 9 of player 0's
// status area; a value outside the rows reads row 0.
struct GimStatueShotParam {
    float damage, speed;
};
inline constexpr int32_t GIM_STATUE_SHOT_ROWS = 6;
const GimStatueShotParam& GimStatueShotParamOf(int32_t row);

class CGimStatue : public CGimBase {
public:
    // Placed: the placement record and the parameter record (hit points)
    // are the entity record's two references; without both it stays inert
    // (one message).
    CGimStatue(MlTask* loader, const uint8_t* root, const uint8_t* record);
    // Made by code: a random position and its own records (10 hit points).
    explicit CGimStatue(MlTask* parent);
    ~CGimStatue() override;

    void Prepare() override {}
    void Main() override;
    void Draw() override;
    void DrawPost() override {}
    // Status 2 asks for a shot: at player 1 for player 0's report, else at
    // player 0.
    void NotifyHideUse(int32_t status, int32_t player) override;

    // For the pieces.
    HyObject* GetModel() const { return m_drawObj; }
    // The model shows the piece on the node broken; node 3 silences it.
    void BreakNode(int32_t node);
    // The look of the first break: the cracked model, unless a broken or
    // cracked one shows or a node is broken already.
    void Crack();
    // Piece 1's break: no hit points, hidden, no colliders, not alive, silent.
    void Die();

    int32_t GetStatueState() const { return m_statueState; }
    bool IsCracked() const { return m_cracked != 0; }
    bool IsBroken() const { return m_broken != 0; }
    bool IsNodeBroken(int32_t node) const { return m_nodeBroken[node - 1] != 0; }
    bool CanFire() const { return m_fireEnable != 0; }
    int32_t GetFireRequest() const { return m_fireRequest; }
    const GimStatueShotParam& GetShotParam() const { return *m_shotParam; }
    CGimStatuePart* GetPiece(int32_t n) const { return m_pieces[n]; }

private:
    void SetUp();
    void SwapModel(int32_t item);
    void Fire();

    uint8_t* m_statueParam = nullptr;
    int32_t m_statueState = 0;
    int32_t m_cracked = 0;
    int32_t m_broken = 0;
    CGimStatuePart* m_pieces[GIM_STATUE_PIECES] = {};
    int32_t m_nodeBroken[GIM_STATUE_PIECES] = {};
    int32_t m_fireEnable = 1;
    int32_t m_fireRequest = 0;
    const GimStatueShotParam* m_shotParam = nullptr;
    uint8_t m_ownParam[4] = {};
};
