// The Hong Kong outdoor machines: a row of eight units handled as one
// gimmick. A unit whose hit points run out turns to its broken model and
// smokes, and the smoke stands as a wall for 540 frames; in the three
// timetable scenes the units never break and three smoke effects come and
// go on the mission clock instead.
#pragma once

#include <cstdint>

#include "game/gimmick/base/gim_base.h"
#include "game/gimmick/effect_task/gim_effect_task.h"

class CZoneCollider;

class CGimOutdoorMachine : public CGimBase {
public:
    static constexpr int32_t kUnits = 8;
    static constexpr int32_t kChannels = 3;
    static constexpr int32_t kBank = 470;
    static constexpr int32_t kSmokeWallItem = 540;
    static constexpr float kSmokeFrames = 540.0f;
    static constexpr uint32_t kCueHit = 0x800475FCu;
    static constexpr uint32_t kCueBreak = 0x800475FDu;

    // Nodes 0 and 1: the placement record and the parameter record (its
    // first word: the hit points of each unit).
    CGimOutdoorMachine(MlTask* parent, const uint8_t* root, const uint8_t* record);
    ~CGimOutdoorMachine() override;

    void Prepare() override {}
    void Main() override;
    void Draw() override;
    void RequestBreak() override;

    bool IsScripted() const { return m_scripted != 0; }
    int32_t GetMachineState() const { return m_machineState; }
    int32_t GetUnitHp(int32_t i) const { return m_unitHp[i]; }
    bool IsUnitBroken(int32_t i) const { return m_unitBroken[i] != 0; }
    HyObject* GetUnitModel(int32_t i) const { return m_unitModel[i]; }
    CHitCollider* GetUnitHit(int32_t i) const { return m_unitHit[i]; }
    CBodyCollider* GetUnitBody(int32_t i) const { return m_unitBody[i]; }
    CZoneCollider* GetSmokeWall(int32_t i) const { return m_smokeWall[i]; }
    float GetSmokeWallTimer(int32_t i) const { return m_smokeWallTimer[i]; }
    float GetSmokeTimer(int32_t i) const { return m_smokeTimer[i]; }
    TGimEffectTask* GetSmoke(int32_t i) const { return m_smokeTask[i].Get(); }
    TGimEffectTask* GetChannel(int32_t c) const { return m_scriptFx[c].Get(); }
    int32_t GetChannelWindow(int32_t c) const { return m_scriptWindow[c]; }

private:
    void Load();
    void RunUnit(int32_t i);
    void BreakUnit(int32_t i);
    void StartChannel(int32_t c);
    void RunTimetable();
    void DropSmokeWall(int32_t i);

    const uint8_t* m_machineParams = nullptr;
    int32_t m_machineState = 0;
    HyObject* m_unitModel[kUnits] = {};
    GimEffectRequest m_fxRequest{};
    int32_t m_unitBroken[kUnits] = {};
    CHitCollider* m_unitHit[kUnits] = {};
    CBodyCollider* m_unitBody[kUnits] = {};
    CCollMgr::Collider* m_unitWall[kUnits] = {};
    CZoneCollider* m_smokeWall[kUnits] = {};
    float m_smokeWallTimer[kUnits] = {};
    int32_t m_unitHp[kUnits] = {};
    GimEffectHandle m_smokeTask[kUnits];
    float m_smokeTimer[kUnits] = {};
    GimEffectHandle m_scriptFx[kChannels];
    int32_t m_scriptWindow[kChannels] = {};
    int32_t m_scripted = 0;
};
