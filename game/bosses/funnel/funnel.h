// The boss's remote weapon unit: a small flying drone under the boss that
// circles it, flies to the stage's anchor points and attacks the rival with
// homing missiles, a laser, machine-gun bursts or a ramming charge, chosen
// by weighted rows of variant, level and boss life. It can be shot down; the
// boss relaunches a lost unit, which arrives 300 frames later.
#pragma once

#include <cstdint>

#include "framework/task/task.h"
#include "game/bosses/boss/boss.h"
#include "game/chara/effect_task/effect_holder.h"
#include "game/chara/model_obj/model_obj.h"
#include "game/collision/path/c_path.h"
#include "game/fighter/state_machine/zp_state_machine.h"

class CHitCollider;
class TDrawTask;

class CFunnel : public ApTask, public INodeMatrixSource {
public:
    using FunnelRec = CZpStateRec<CFunnel>;
    using FunnelMachine = CZpStateMachine<CFunnel>;
    // The states in their order (record id = index + 1).
    enum : int32_t {
        kRoundMove = 0, kAimPointMove, kMissileAttack, kLaserAttack, kMachineGunFire,
        kChargeAttack, kCrash, kKill, kRecruital, kApproach, kStates
    };
    // Request numbers of the router.
    enum : int32_t {
        kReqRound = 0, kReqAim = 1, kReqMissile1 = 2, kReqLaser = 5, kReqGun0 = 6, kReqCharge = 9,
        kReqRecruital = 10, kReqApproach = 11
    };
    // Flags.
    static constexpr int32_t kAttached = 1, kTurning = 2, kHidden = 4, kNoGround = 0x10;
    static constexpr int32_t kColliders = 22;
    static constexpr int32_t kBank = 104;

    // The unit under the boss from its launch record with the three
    // appended words; null when memory runs out.
    static CFunnel* Create(CBoss* boss, const FunnelLaunchRecord& record);
    ~CFunnel() override;

    void Prepare() override;
    void Main() override;
    void Draw() override;
    void Finish() override;
    // Also ends the effects that follow the unit's nodes.
    void Kill() override;
    void GetNodeMatrix(QvMatrix* out, int32_t node) override;

    // The router on the state number.
    void RequestState();
    // Express the base matrix in the boss's frame (flag 1) or in the world.
    void Attach();
    void Detach();
    void GetWorldMatrix(QvMatrix* out) const;
    void GetWorldPosition(QvVector4* out) const;
    // Places the unit (world matrix) whether attached or not.
    void SetWorldMatrix(const QvMatrix& world);

    // Anchors: a new one from the boss, the machine gun's pick near the
    // rival's base, a uniform one on player 0's screen; false when none.
    bool MoveToAnchor();
    bool PickAimAnchor();
    bool PickVisibleAnchor();
    // Gives the anchor up (its bit in the group mask cleared).
    void ReleaseAnchor();
    // One step towards the target; true once arrived.
    bool FlyToTarget();
    // One gun shot from the node at the rival.
    void FireGun(int32_t node);

    // The state number the attack rows choose after `state` (variant,
    // level, life percent of the boss and two draws in [0, 1) given).
    static int32_t ChooseNext(int32_t variant, int32_t level, float lifePercent, int32_t state, float draw,
                              float subDraw);

    // ---- Read-outs and test hooks ---------------------------------------------
    // The next n creations fail as if memory ran out.
    static void FailNextCreations(int32_t n);
    int32_t GetHomeState() const { return m_homeState; }
    const QvVector4& GetMount() const { return m_mount; }
    const QvVector4& GetFlightDirection() const { return m_direction; }
    CBoss* GetBoss() const { return m_boss; }
    const FunnelMachine& GetMachine() const { return m_machine; }
    // The running state (kRoundMove..kApproach), -1 for none.
    int32_t GetStateNo() const;
    int32_t GetRequestNo() const { return m_stateNo; }
    void SetRequestNo(int32_t n) { m_stateNo = n; }
    static const FunnelRec& StateRec(int32_t n);
    int32_t GetSlot() const { return m_slot; }
    int32_t GetVariant() const { return m_variant; }
    int32_t GetFlags() const { return m_flags; }
    float GetLife() const { return m_life; }
    void SetLife(float life) { m_life = life; }
    float GetSpeed() const { return m_speed; }
    int32_t GetAnchor() const { return m_anchor; }
    int32_t GetAnchorGroup() const { return m_anchorGroup; }
    const QvVector4& GetTarget() const { return m_target; }
    const QvVector4& GetAimDirection() const { return m_aim; }
    int32_t GetPhase() const { return m_phase; }
    float GetAttackTimer() const { return m_timer; }
    const QvVector4& GetBeamEnd() const { return m_beamEnd; }
    const QvVector4& GetLaserAim() const { return m_laserAim; }
    int32_t GetLaserDealt() const { return m_dealt; }
    int32_t GetObjectId() const { return m_objectId; }
    CHitCollider* GetCollider(int32_t i) const { return i >= 0 && i < kColliders ? m_colliders[i] : nullptr; }
    CBossUnitSlot* GetPoint(int32_t n) { return &m_points[n & 3]; }
    CModelObj* GetModel() { return &m_model; }
    float GetWaitLeft() const { return m_wait; }
    const CPath& GetPath() const { return m_path; }
    int32_t HasPath() const { return m_pathOn; }

protected:
    CFunnel(CBoss* boss, const FunnelLaunchRecord& record);

    // ---- State handlers -----------------------------------------------------------
    void RoundExec();
    void AimInit();
    void AimExec();
    void MissileInit();
    void MissileCheck();
    void LaserInit();
    void LaserCheck();
    void LaserExit();
    void GunInit();
    void GunCheck();
    void GunExec();
    void GunExit();
    void ChargeInit();
    void ChargeCheck();
    void ChargeExit();
    void CrashInit();
    void CrashExec();
    void KillInit();
    void KillExec();
    void RecruitalInit();
    void RecruitalExec();
    void ApproachInit();
    void ApproachExec();

private:
    void Queue(std::initializer_list<FunnelRec> states, float timer);
    void SwitchNow(int32_t n);
    void EndState() { m_machine.PopOrIdle(); }
    void Choose();
    void Accelerate(float dt);
    void Turn();
    void GroundAndWalls();
    void TakeHits();
    void MakeColliders();
    void FreeColliders();
    void MakeGlow();
    void KillGlow();
    // The unit's position, flight direction and so on.
    float UnitSpeed() const;
    void BuildCirclePath();
    // Towards the mount point in front of the boss, braking within 10; true
    // once stopped there.
    bool FlyMountPath(float dt);
    // Along the path by speed x dt, facing the movement; true within one
    // step of its end.
    bool FollowPath(float dt);
    void StartPath(const QvVector4* points, int32_t n);
    void MoveBy(const QvVector4& delta);
    void RamTest();
    // Whether the unit lies on player 0's screen.
    bool OnScreen() const;
    // Whether the unit's (or a) point lies on player 0's screen.
    static bool OnScreenPoint(const QvVector4& point);
    // The rival's situation code is 2 or 3; the rival recovers or is blown off.
    static bool RivalAiming();
    static bool RivalRecovering();
    // Attacks start when the rival aims, or the unit is seen and the rival
    // is not recovering.
    bool MayAttack() const;
    void PlayMotion(int32_t motion, bool loop, float blend = 0.0f);
    void StopVoice(int32_t n);
    void PlayCue(int32_t voice, int32_t cue);
    TDrawTask* Task(uint32_t id) const;
    void KillTask(uint32_t* id);
    uint32_t MakeSkeletonTask(int32_t item, int32_t node);
    // Anchor n's raised position and look direction; false without it.
    bool AnchorAt(int32_t n, QvVector4* position, QvVector4* look) const;
    void TakeAnchor(int32_t n);
    void UpdateLaserAim();

    CBoss* m_boss;
    FunnelMachine m_machine;
    CModelObj m_model;
    int32_t m_objectId = 0;
    QvMatrix m_base = kQvMtxIdentity;
    QvMatrix m_offset = kQvMtxIdentity;
    float m_speed = 0.0f, m_speedLimit = 0.0f, m_lowSpeed = 0.0f, m_accel = 0.0f;
    int32_t m_flags = 0;
    int32_t m_slot = 0;
    float m_life = 0.0f, m_maxLife = 0.0f;
    CHitCollider* m_colliders[kColliders] = {};
    QvVector4 m_prevPos{0, 0, 0, 1.0f};
    int32_t m_variant = 0;
    int32_t m_stateNo = 0, m_homeState = 0;
    float m_stateTimer = 0.0f;
    uint32_t m_glowTask = 0;
    CBossUnitSlot m_points[4];
    int32_t m_voices[2] = {-2, -2};
    int32_t m_beamSound = 0;
    // Attack scratch.
    int32_t m_mode = 0;  // missile count, gun mode
    int32_t m_phase = 0;
    float m_timer = 0.0f, m_wait = 0.0f;
    int32_t m_shots = 0, m_gun = 0, m_dealt = 0;
    uint32_t m_tasks[3] = {};  // laser charge, firing, beam; missiles held
    uint32_t m_flashTask = 0;
    QvVector4 m_saved[2] = {};  // charge start and turn point
    QvVector4 m_laserAim{0, 0, 0, 1.0f}, m_beamEnd{0, 0, 0, 1.0f};
    int32_t m_prevAnchor = 0;
    // Circling path.
    CPath m_path;
    int32_t m_pathOn = 0;
    float m_pathParam = 1.0f, m_pathKey1 = 0.0f, m_pathLength = 0.0f;
    QvVector4 m_mount{0, 0, 0, 1.0f}, m_direction{1.0f, 0, 0, 0}, m_up{0, 0, 1.0f, 0};
    int32_t m_anchor = 0;
    QvVector4 m_target{0, 0, 0, 1.0f}, m_aim{0, 0, 1.0f, 0};
    float m_anchorHeight = 0.0f;
    int32_t m_anchorGroup = 0;
};
