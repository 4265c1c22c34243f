// The boss: a flying fighting character in three variants that keeps the
// character's life, hits, damage, motions and hit shapes but runs a state
// machine of its own (wait, flight between hover points, satellite laser,
// middle damage, head-shot knock-back, lose) and reports a character action
// state, so that cameras, HUD and the rival see an ordinary character. It
// keeps its remote weapon units at the variant's limit.
#pragma once

#include <cstdint>

#include "game/bosses/boss/boss_tables.h"
#include "game/chara/effect_task/effect_holder.h"
#include "game/collision/path/c_path.h"
#include "game/fighter/zp/zp.h"

class CFunnel;
class TDrawTask;

// An attachment point that draw and effect tasks follow: one matrix,
// identity until set.
class CBossUnitSlot : public IMatrixSource {
public:
    CBossUnitSlot() : m_matrix(kQvMtxIdentity) {}
    const QvMatrix* GetMatrix() override { return &m_matrix; }
    void SetMatrix(const QvMatrix& m) { m_matrix = m; }

private:
    QvMatrix m_matrix;
};

class CBoss : public CZp {
public:
    using BossRec = CZpStateRec<CBoss>;
    using BossMachine = CZpStateMachine<CBoss>;
    // Request numbers, also the states' order.
    enum : int32_t { kWait = 0, kMove, kSatelliteLaser, kMiddleDamage, kHeadShot, kLose, kStates };
    static constexpr int32_t kUnitSlots = 4;
    // Reported action states.
    static constexpr int32_t kReportNormal = 29;      // "CZp::JumpAttack"
    static constexpr int32_t kReportMiddle = 26;      // "CZp::MoveDamage"
    static constexpr int32_t kReportHeadShot = 15;    // "CZp::HeadShot"
    static constexpr int32_t kReportKnockBack = 18;   // "CZp::GoOffStart"
    static constexpr int32_t kReportLose = 45;        // "CZp::LoseNormal"
    // Action phases: sliding while flying between hover points, else at rest.
    static constexpr int32_t kFlightPhase = 2;
    static constexpr int32_t kRestPhase = 4;

    CBoss(MlTask* parent, const CreateParam& param, int32_t variant);
    ~CBoss() override;

    // ---- Character operations the boss replaces -----------------------------
    void OnCreate() override;
    void Reset(const StartRecord& start) override;
    void Prepare() override;
    void Main() override;
    void Draw() override;
    int32_t GetActionState() const override { return m_reported; }
    void AddHit(int32_t type, int32_t part, float value, int32_t attackerHandle,
                const QvVector4* origin, const QvVector4* hitPoint) override;
    int InterruptCheck() override;
    void HitEffect(const CZpHitRecord* record, int32_t woundRose) override;
    int32_t GetVoiceId(int32_t kind) const override;
    int32_t GetContactPoints(const ZpContactPoint** points) const override;

    // ---- Offered to the units and the states --------------------------------
    int32_t GetVariantNo() const { return m_variant; }
    const BossLevelParam& GetLevelParam() const;
    // 0 without anchors; any anchor 1..count after none; else another one.
    int32_t PickAnchor(int32_t previous) const;
    int32_t GetAnchorCount() const { return m_anchorCount; }
    int32_t GetAnchorMask(int32_t group) const { return m_anchorMask[group & 1]; }
    void SetAnchorMask(int32_t group, int32_t mask) { m_anchorMask[group & 1] = mask; }
    void ReleaseUnit(int32_t slot);
    // Empties the slot that holds the unit (one killed without a crash)
    // and leaves the live count as it is.
    void ForgetUnit(const CFunnel* unit);
    void PlayOwnCue(int32_t cue);
    int32_t GetRequestNo() const { return m_requestNo; }
    void SetRequestNo(int32_t n) { m_requestNo = n; }
    const QvVector4* GetFacing() const { return &m_facing; }
    CBossUnitSlot* GetUnitSlot(int32_t n) { return &m_slots[n & 3]; }

    // ---- State machine --------------------------------------------------------
    // The router: the request of the request number.
    void RequestState();
    void RequestWait();
    void RequestMove();
    void RequestSatelliteLaser();
    void RequestMiddleDamage();
    void RequestHeadShot();
    void RequestLose();
    // The wave path to the hover target: 1 (nothing built) when the target
    // lies within 1.0 horizontally, else 0.
    int BuildMovePath();
    // The record of a state by its request number (kWait..kLose).
    static const BossRec& StateRec(int32_t n);
    const BossMachine& GetMachine() const { return m_machine; }
    // The state now running as its request number, -1 for none (or Null).
    int32_t GetStateNo() const;

    // ---- Read-outs ------------------------------------------------------------
    float GetStateTimer() const { return m_stateTimer; }
    const CPath& GetMovePath() const { return m_path; }
    float GetPathParam() const { return m_pathParam; }
    float GetPathLength() const { return m_pathLength; }
    float GetPathSpeed() const { return m_pathSpeed; }
    int32_t GetHomeIndex() const { return m_homeIndex; }
    const QvVector4* GetHoverTarget() const { return &m_moveTarget; }
    void SetHoverTarget(const QvVector4& target) { m_moveTarget = target; }
    CFunnel* GetUnit(int32_t slot) const { return slot >= 0 && slot < kUnitSlots ? m_units[slot] : nullptr; }
    int32_t GetLiveUnitCount() const { return m_liveUnits; }
    int32_t GetUnitLimit() const { return m_unitLimit; }
    int32_t GetLaserPhase() const { return m_scratch.phase; }
    float GetLaserTimer() const { return m_scratch.timer; }
    int32_t GetKnockPhase() const { return m_scratch.phase; }
    const QvVector4* GetKnockVelocity() const { return &m_scratch.velocity; }
    const QvVector4* GetLaserTarget() const { return &m_laserTarget; }
    int32_t GetOwnVoice() const { return m_voice; }

protected:
    // ---- State handlers -------------------------------------------------------
    void WaitInit();
    void WaitExec();
    void MoveExec();
    void LaserInit();
    void LaserCheck();
    void LaserExit();
    void MiddleDamageInit();
    void MiddleDamageExec();
    void ReportNormal();
    void HeadShotInit();
    void HeadShotExec();
    void LoseInit();
    void LoseExec();

private:
    // A state ends: the next queued one, or the Null record.
    void EndState() { m_machine.PopOrIdle(); }
    void Queue(int32_t n, float timer);
    void SwitchNow(int32_t n);
    void MachineStep();
    void ChooseState();
    int32_t ChooseByLife() const;
    void TurnToRival();
    void RelaunchUnit();
    CFunnel* LaunchUnit(int32_t slot, int32_t firstState, int32_t homeState);
    void PlayBossMotion(int32_t motion, float blend = 10.0f);
    bool IsBossMotion(int32_t motion, int32_t track = 0) const;
    // The laser's target point and the first attachment point on it.
    void LaserTarget(const QvVector4& rival);
    void LaserFollow(float dt);
    void PlaceLaserTarget(QvVector4 target);
    bool LaserMayStart() const;
    void KillLaserTasks();

    BossMachine m_machine;
    int32_t m_variant;
    QvVector4 m_facing{0, 0, 1.0f, 0};
    CPath m_path;
    float m_pathParam = 0.0f;
    float m_pathLength = 0.0f;
    float m_pathSpeed = 0.0f;
    const BossHomePoint* m_home = nullptr;
    int32_t m_homeIndex = 0;
    int32_t m_homeCount = 0;
    QvVector4 m_moveTarget{0, 0, 0, 1.0f};
    CFunnel* m_units[kUnitSlots] = {};
    int32_t m_liveUnits = 0;
    int32_t m_unitLimit = 0;
    int32_t m_anchorCount = 0;
    int32_t m_anchorMask[2] = {};
    int32_t m_requestNo = 0;
    int32_t m_inactiveRequest = 0;
    float m_stateTimer = 0.0f;
    CBossUnitSlot m_slots[kUnitSlots];
    int32_t m_voice = -2;
    // The effect data item of the common bank's scene this boss holds in the
    // shared scene cache; -1 none.
    int32_t m_sceneItem = -1;
    // Shared by the laser (phase, timer, tasks) and the knock-back (phase,
    // velocity).
    struct Scratch {
        int32_t phase;
        float timer;
        TDrawTask* tasks[3];
        QvVector4 velocity;
    } m_scratch{};
    QvVector4 m_laserTarget{0, 0, 0, 1.0f};
    int32_t m_loseCue = 0;
    int32_t m_reported = kReportNormal;
};

class CBossA : public CBoss {
public:
    static CBossA* Create(MlTask* parent, const CreateParam& param) { return new CBossA(parent, param); }
    CBossA(MlTask* parent, const CreateParam& param) : CBoss(parent, param, 0) {}
};

class CBossB : public CBoss {
public:
    static CBossB* Create(MlTask* parent, const CreateParam& param) { return new CBossB(parent, param); }
    CBossB(MlTask* parent, const CreateParam& param) : CBoss(parent, param, 1) {}
};

class CBossC : public CBoss {
public:
    static CBossC* Create(MlTask* parent, const CreateParam& param) { return new CBossC(parent, param); }
    CBossC(MlTask* parent, const CreateParam& param) : CBoss(parent, param, 2) {}
};

// The boss of the record's variant word: 1 B, 2 C, any other A; null when
// memory runs out.
CZp* BossCreate(int32_t variantWord, MlTask* parent, const CZp::CreateParam& param);
