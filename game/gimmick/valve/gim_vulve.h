// The warehouse's steam valve: the first hit bursts it; it throws its wheel,
// vents steam with a hiss and blocks the way with a wall until the steam
// effect ends.
#pragma once

#include <cstdint>

#include "game/gimmick/base/gim_base.h"
#include "game/gimmick/debris_task/gim_debris_task.h"
#include "game/gimmick/effect_task/gim_effect_task.h"
#include "game/gimmick/valve/gim_valve_param.h"

class CZoneCollider;

class CGimVulve : public CGimBase {
public:
    static constexpr int32_t kBank = 475;
    static constexpr int32_t kObject = 124, kWheelObject = 98, kWheelMotion = 166;
    static constexpr int32_t kMeshes = 294, kWallMesh = 295;
    static constexpr int32_t kSteamEffect = 0;
    static constexpr int32_t kHissVoiceKind = 5;
    static constexpr uint32_t kCueHit = 0x80000000u | (0u << 16) | 10103u;
    static constexpr uint32_t kCueBurst = 0x80000000u | (2u << 16) | 30003u;
    static constexpr uint32_t kCueHiss = 0x80000000u | (2u << 16) | 30004u;
    // Player 0's status byte that silences the hiss.
    static constexpr int32_t kHushStatusByte = 26;

    // Nodes 0 and 1: the placement record and the life word.
    CGimVulve(MlTask* loader, const uint8_t* root, const uint8_t* record);
    // Code-created: a random position and a life of 10.
    explicit CGimVulve(MlTask* parent);
    ~CGimVulve() override;

    void Prepare() override {}
    void Main() override;
    void Draw() override;
    void DrawPost() override {}
    void Finish() override;

    int32_t GetValveState() const { return m_valveState; }
    CZoneCollider* GetSteamWall() const { return m_wall; }
    TGimEffectTask* GetSteamTask() const { return m_steamTask.Get(); }
    HyObject* GetDrawObject() const { return m_drawObj; }

private:
    void SetUp();
    void BurstCheck();
    void Vent();
    void StopHiss();
    void DropWall();

    GimValveParam m_param;
    int32_t m_valveState = 0;
    CZoneCollider* m_wall = nullptr;
    HyObject* m_debrisObject = nullptr;
    GimDebrisRequest m_debrisRequest{};
    QvMatrix m_debrisMatrix{};
    GimEffectRequest m_steamRequest{};
    GimEffectHandle m_steamTask;
    bool m_steamStarted = false;
    bool m_steamOver = false;
    bool m_burst = false;
};
