// A fighting character: one task holding its controller, three state
// machines (action, reload, notice), a motion player with its streamer, a
// movement controller, hit shapes, its parameter record, life and bullets.
// Prepare, Main, Draw and Finish run its frame in a fixed order; what it does
// changes only through the numbered action requests. Character types derive
// from it and override single operations.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "framework/task/task.h"
#include "game/chara/effect_task/effect_holder.h"
#include "game/chara/motion/motion_player.h"
#include "game/chara/motion_streamer/motion_streamer.h"
#include "game/chara/player_sync/input_frame.h"
#include "game/collision/listener/listener_table.h"
#include "game/collision/model_shape/model_hit_shapes.h"
#include "game/fighter/aim/zp_aim_state.h"
#include "game/fighter/base_geometry/zp_look_record.h"
#include "game/fighter/csd/csd_record.h"
#include "game/fighter/mover/zp_mover.h"
#include "game/fighter/route/zp_route_planner.h"
#include "game/fighter/state_machine/zp_state_machine.h"
#include "game/fighter/zp/zp_action_table.h"
#include "game/fighter/zp/zp_damage.h"
#include "game/fighter/zp/zp_type_records.h"
#include "graphics/lib/math/qv_matrix.h"

class CController;
class CGimBase;
class CHitCollider;
class CListenerLink;
class CZpEffect;
class CZpSerif;
class HyCamera;
class LckDataSet;
class TDrawTask;
struct SHitQuery;
struct SHitResult;

// The character is also the anchor of the draw tasks that follow it: the
// world matrix and the motion player's root matrix; and the node source of
// those that follow one of its bones.
class CZp : public ApTask, public IEffectAnchor, public INodeMatrixSource {
public:
    using Rec = CZpStateRec<CZp>;
    using Machine = CZpStateMachine<CZp>;
    static constexpr int32_t kMaxHits = 32;
    // "player_common": the hit, knock-back and defeat effects.
    static constexpr int32_t kPlayerCommonBank = 320;

    // The seven creation words.
    struct CreateParam {
        int32_t controllerType;
        int32_t charaType;  // 0..9 fighters, 10 the boss
        int32_t charaSlot;  // 0..2
        int32_t side;       // player number 0..2
        int32_t areaNo;     // 0..3
        int32_t csdIndex;   // parameter record
        int32_t variant;    // motion set-up row
    };
    static_assert(sizeof(CreateParam) == 28);

    // The five start words kept for Restart.
    struct StartRecord {
        int32_t request;
        int32_t baseId;
        int32_t coverSide;
        int32_t frameIndex;
        int32_t baseFrameIndex;
    };

    // The character type's constant table: words 3..6 the hit-shape data
    // (bank and the items of its three parts), words 7..21 the bone of body
    // parts 0..14; a counted list of body parts and a further list.
    struct TypeTable {
        int32_t words[22];
        const int32_t* bodyParts;
        int32_t bodyPartCount;
        const int32_t* typeList;
        int32_t typeListCount;
    };

    CZp(MlTask* parent, const CreateParam& param, const MotionSetupRecord& setup,
        const TypeTable* table);
    ~CZp() override;
    CZp(const CZp&) = delete;
    CZp& operator=(const CZp&) = delete;

    // ---- Life cycle --------------------------------------------------------
    virtual void OnCreate();
    virtual void Reset(const StartRecord& start);
    void Restart() { Reset(m_start); }

    void Prepare() override;
    void Main() override;
    void Draw() override;
    void Finish() override;

    // ---- Action machine ----------------------------------------------------
    // The state handlers of id 1..60; the base class does nothing in them.
    virtual void StateInit(int32_t id);
    virtual void StateCheck(int32_t id);
    virtual void StateExec(int32_t id);
    virtual void StateExit(int32_t id);
    // The record that enters action state id (priority 1, lock 0).
    static Rec ActionRec(int32_t id);

    // Request n for n in 0..83 (tested unsigned); nothing otherwise.
    void RequestDefault(int32_t n);
    // Run by the start request (7) before its common part; types hook in.
    virtual void OnStartRequest() {}
    // Run by request 81 before it runs request 7; types hook in.
    virtual void OnDisplayPartRequest() {}
    virtual int32_t GetActionState() const { return m_action.GetCurrentId(); }
    const Machine& GetActionMachine() const { return m_action; }
    const Machine& GetReloadMachine() const { return m_reload; }
    const Machine& GetNoticeMachine() const { return m_notice; }
    uint32_t GetAttributes() const { return ZpAction::Attributes(GetActionState()); }
    uint32_t GetPreviousAttributes() const {
        return ZpAction::Attributes(m_action.GetPrevious().id);
    }
    int32_t GetDefaultRequest() const { return m_defaultRequest; }
    int32_t GetDamageRequest() const { return m_damageRequest; }

    // ---- Input -------------------------------------------------------------
    virtual void CopyInput();
    virtual int32_t ResetPedals();
    virtual void StepPedals();
    const InputFrame& GetInput() const { return m_input; }
    int32_t GetPedalPressSide() const { return m_pedalPressSide; }
    int32_t GetPedalHoldSide() const { return m_pedalHoldSide; }
    int32_t GetPedalRepeatSide() const { return m_pedalRepeatSide; }
    // The run's turn speed at a distance d from the route's end (words 33 to
    // 35): a at c or more, else (1 - d/c) a + (d/c) b.
    int32_t RunTurnSpeed(float d) const;
    float GetPedalLastGap() const { return m_pedalLastGap; }
    // The input record's screen X and Y.
    void GetRouteState(int32_t* x, int32_t* y) const;

    // ---- Hits --------------------------------------------------------------
    virtual int ExtraCheck() { return 0; }
    // The two placement floats for a move mode.
    virtual const float* GetPlacementRecord(int32_t moveMode) const;
    // The ground contact points (a node and an offset in its frame) and
    // their count.
    virtual int32_t GetContactPoints(const ZpContactPoint** points) const;
    virtual void AddHit(int32_t type, int32_t part, float value, int32_t attackerHandle,
                        const QvVector4* origin, const QvVector4* hitPoint);
    virtual int32_t GetVoiceId(int32_t kind) const;
    // Bank and model for side 0 (words 0, 1) and the other sides (2, 3).
    virtual const int32_t* GetAttachmentRecord() const;
    virtual void CreateParts();
    // ---- Damage --------------------------------------------------------------
    // The hit appended to the list as it stands (the caller checks room).
    void AppendHitRecord(int32_t type, int32_t part, float value, int32_t attackerHandle,
                         const QvVector4* origin, const QvVector4* hitPoint);
    // False for the boss; otherwise blocked, in base stance or in MoveDamage.
    virtual int KeepsOnGround() const;
    // Stagger, flinch, damage count, hits and the last reaction cleared;
    // track 6 set up for the flinch overlay; the start-over flag set.
    virtual void ResetDamage();
    // First in Main: the damage step, stagger decay, flinch overlay, stagger
    // level.
    virtual void DamageUpdate();
    // Evaluates the hits recorded so far.
    virtual void Damage();
    // Count 0, every record and the frame's result zeroed.
    virtual void ClearHits();
    // Turns the frame's deciding hit into a reaction request; 1 when the
    // check sequence ends there.
    virtual int InterruptCheck();
    // The data set of the cached effect scene of a bank (any item), or null.
    static LckDataSet* CachedDataSet(int32_t bank);
    // Light, sound and hit model of one recorded hit.
    virtual void HitEffect(const CZpHitRecord* record, int32_t woundRose);
    virtual int32_t GetZoneClass(int32_t zone) const;
    virtual bool IsHeadZone(int32_t zone) const;
    // Adds a shot's stagger gain; the gauge after it (0 for other hits).
    virtual float AddStagger(const CZpHitRecord* record);
    virtual float GetZoneScale(int32_t zoneClass) const;
    virtual bool IsStaggerFull() const;
    virtual int32_t GetReactionKind(int32_t type, int32_t zone, int32_t attackerSituation) const;
    virtual float GetReactionScale(int32_t code) const;
    virtual float GetSituationScale(int32_t situation) const;
    // The scale of the own situation, for the attacks this character makes.
    float GetAttackScale() const { return GetSituationScale(GetSituation()); }
    // The flinch motion of the character's stance into the damage motion
    // record.
    void ChooseDamageMotion();
    void CountCombo();
    void ClearCombo();
    void ClearWounds();
    void SetKnockBack(int32_t type, const QvVector4& vector, float factor);
    // Drops the hits the damage step has evaluated, keeping later ones for
    // the next frame; the frame's result zeroed.
    void FinishHits();
    int32_t GetHitCount() const { return m_hitCount; }
    const CZpHitRecord* GetHitRecord(int32_t i) const {
        return i >= 0 && i < m_hitCount ? &m_hits[i] : nullptr;
    }
    CZpDamageResult* GetDamageArray() { return &m_damage; }
    const CZpDamageResult* GetHitInfo() const { return &m_hitInfo; }
    const MotionRequest* GetDamageMotion() const { return &m_damageMotion; }
    int32_t GetSpecialHitCount() const { return m_combo; }
    int32_t GetComboCount() const { return m_combo; }
    float GetComboTimer() const { return m_comboTimer; }
    float GetStagger() const { return m_stagger; }
    int32_t GetStaggerLevel() const { return m_staggerLevel; }
    float GetFlinchTimer() const { return m_flinchTimer; }
    float GetFlinchWeight() const { return m_flinchWeight; }
    float GetDamageCount() const { return m_damageCount; }
    int32_t GetHitThisFrame() const { return m_hitThisFrame; }
    int32_t GetWoundLevel(int32_t zone) const { return zone >= 0 && zone < 15 ? m_woundLevel[zone] : 0; }
    int32_t GetZoneDamage(int32_t zone) const { return zone >= 0 && zone < 15 ? m_zoneDamage[zone] : 0; }
    int32_t GetFaceMotionNo() const { return m_faceMotion; }
    // Plays face motion n when it outranks the current one; ResetFace plays
    // face motion 0 at once.
    void RequestFace(int32_t n);
    void ResetFace();
    int32_t GetKnockKind() const { return m_knockKind; }
    const QvVector4* GetKnockVector() const { return &m_knockVector; }
    float GetKnockFactor() const { return m_knockFactor; }
    void SetFallOnHit(int32_t on) { m_fallOnHit = on; }
    int32_t GetFallOnHit() const { return m_fallOnHit; }
    void SetStartOver(int32_t on) { m_startOver = on; }

    // ---- Per-type parameters -----------------------------------------------
    // Each answers a record of the type's tables; the defaults play motions
    // of the common motion bank. Per-cover-side records take the row of the
    // cover side (1: the second, else the first).
    virtual const MotionRequest* GetFaceMotion(int32_t expression) const;
    virtual const MotionRequest* GetWaitMotion() const;
    virtual const MotionRequest* GetWaitMotionAlt() const;
    virtual const ZpTimedMotion* GetTableMotion() const;
    virtual const ZpMotionTriple* GetSlideRecord() const;
    virtual const MotionRequest* GetLowAppearMotion() const;
    virtual const MotionRequest* GetStandAppearMotion() const;
    virtual const MotionRequest* GetSideAppearMotion() const;
    virtual const MotionRequest* GetCrouchAppearMotion() const;
    virtual const MotionRequest* GetLowHideMotion() const;
    virtual const MotionRequest* GetStandHideMotion() const;
    virtual const MotionRequest* GetSideHideMotion() const;
    virtual const MotionRequest* GetCrouchHideMotion() const;
    // By the sign of the angle; A and B by min(|angle| / 0x2000, 4), C by
    // min(|angle| / 0x2000, 2), one table for each sign.
    virtual const ZpTimedMotion* GetStartSideRecord(int32_t angle) const;
    virtual const ZpTimedMotion* GetStartRecordA(int32_t angle) const;
    virtual const ZpTimedMotion* GetStartRecordB(int32_t angle) const;
    virtual const ZpTimedMotion* GetStartRecordC(int32_t angle) const;
    virtual const ZpRunRecord* GetRunRecord() const;
    virtual const ZpRunRecord* GetRunRecordAlt() const;
    virtual const ZpRunRecord* GetLowRunRecord() const;
    virtual const MotionRequest* GetMoveHideMotion() const;
    virtual const MotionRequest* GetMoveCrouchHideMotion() const;
    virtual const MotionRequest* GetMoveSideHideMotion() const;
    virtual const MotionRequest* GetTurnMotion() const;
    virtual const ZpCraneRecord* GetCraneRecord() const;
    virtual const ZpReloadRecord* GetReloadMotion() const;
    virtual const ZpReloadRecord* GetReloadMotionAlt() const;
    virtual const ZpPhaseRecord* GetAttackJumpRecord(int32_t flag) const;
    virtual const ZpPhaseRecord* GetDefenseJumpRecord() const;
    virtual const ZpPhaseRecord* GetJumpSwitchMotion() const;
    virtual MotionItemRef GetDiveEffectModel() const;
    virtual const MotionRequest* GetCarWaitMotion() const;
    virtual const MotionRequest* GetCarDamageMotion() const;
    // 5 in SlideLoop; 1 while moving; in a quick zoom 4 in move mode 1,
    // else 0; in move mode 1 3 for cover side 1, else 2; otherwise 0.
    virtual int32_t GetAimPoseKind() const;
    virtual const ZpAimRecord* GetAimRecord0() const;
    virtual const ZpAimRecord* GetAimRecord1() const;
    virtual const ZpAimRecord* GetAimRecord3() const;
    virtual const ZpAimRecord* GetAimRecord2() const;
    virtual const ZpAimRecord* GetAimRecord4() const;
    virtual const ZpAimRecord* GetAimRecord5() const;
    // The aim record of the aim pose kind.
    const ZpAimRecord* GetAimRecord() const;
    virtual const ZpEffectSetup* GetEffectSetup() const;
    virtual const ZpEffectSetup* GetSecondEffectSetup() const;
    virtual const ZpHeadShotRecord* GetHeadShotRecord() const;
    virtual const ZpBlowOffSet* GetBlowOffSet() const;
    virtual const ZpBlowOffSet* GetBlowOffSetBack() const;
    virtual const MotionRequest* GetGuardRecord() const;
    virtual const MotionRequest* GetDownMotion() const;
    virtual MotionItemRef GetRecoverRecord() const;
    virtual const ZpPhaseRecord* GetSpinRecord() const;
    virtual const ZpPhaseRecord* GetSmallBlowRecord() const;
    // {bank, model} of a hit of that type; {-1, -1}: none.
    virtual MotionItemRef GetHitEffectRecord(int32_t hitType) const;
    virtual const ZpMotionTriple* GetKibakuRecord() const;
    // The flinch rows follow the damage zone of the frame's damage result;
    // the base flinch takes its second set for a hit from more than a
    // quarter turn off the facing yaw.
    virtual const MotionRequest* GetFlinchMotion() const;
    virtual const MotionRequest* GetMoveFlinchMotion() const;
    virtual const MotionRequest* GetBaseFlinchMotion() const;
    virtual const MotionRequest* GetCrouchFlinchMotion() const;
    virtual int32_t GetHitEffectSet() const { return 0; }
    // One record when the flag is set, else the row of the cover side.
    virtual const MotionRequest* GetQuickZoomMotion(int32_t coverSide, int32_t flag) const;
    virtual const ZpMotionPair* GetTimeOutLoseRecord() const;
    virtual const ZpMotionPair* GetFaceUpLoseRecord() const;
    virtual const ZpMotionPair* GetLoseRecord() const;
    virtual const MotionRequest* GetVanishMotion() const;
    virtual int32_t GetWeaponKind() const { return 0; }
    virtual const ZpPhaseRecord* GetStepRecord() const;
    virtual const ZpPhaseRecord* GetSideStepRecord() const;
    virtual const ZpPhaseRecord* GetSideStepRecordAlt() const;
    virtual int CanTurnAside() const { return 1; }
    virtual int ReversesAtTable() const { return 0; }
    virtual int GuardsOnHeavyHit() const { return 0; }
    virtual int32_t GetSoundId(int32_t) const { return 0; }
    virtual int UsesFade() const { return 0; }

    // ---- Accessors ---------------------------------------------------------
    // Objects told event 1 each time the character fires, keyed by its handle.
    void AddListener(CListenerLink* listener);
    void RemoveListener(CListenerLink* listener);
    // May be shot at: on a crane unless the crane defends; in JumpAttack,
    // CounterAttack and CraneAttack; otherwise, when not reloading and exposed
    // or allowed to shoot (attribute bit 9), the exposure flag.
    bool IsTargetable() const;
    // For the cameras: never while the controller reports not visible; in
    // BaseAppear; otherwise, unless hiding, waiting or reloading, the exposure
    // flag when exposed, else attribute bit 9.
    bool IsTargetableNow() const;
    // Fading off, or the fade value above parameter word 103.
    bool IsVisibleByFade() const;
    // The situation code of the character with that handle, 0 when none.
    int32_t GetSituationOf(int32_t handle) const;
    virtual int32_t GetSituation() const;
    // The effect task n (0, 1) and attachment slot n (0: A, 1: B), or null.
    CZpEffect* GetEffect(int32_t n) const { return n == 0 || n == 1 ? m_effect[n] : nullptr; }
    TDrawTask* GetAttachmentSlot(int32_t n) const { return n == 0 || n == 1 ? m_attachSlot[n] : nullptr; }

    // ---- Aim, ground probe and shots -------------------------------------
    // On the ground since this frame's probe; against a steep wall.
    bool IsGrounded() const { return m_onGround != 0; }
    bool HasWallContact() const { return m_wallContact != 0; }
    const ZpAimState& GetAimState() const { return m_aim; }
    void SetProbeSkip(int32_t on) { m_probeSkip = on; }
    // The gun-hit pick at screen point (x, y) through the camera and view of
    // the character's slot: nonzero with the collider and result on a hit.
    virtual int PickGun(float x, float y, SHitQuery* record, CHitCollider** collider, SHitResult* result);
    // The attack record built and picked: the hit point and the owner id of
    // the object hit.
    virtual int PickGunAt(float x, float y, QvVector4* point, int32_t* object);
    // The ray through the input's screen point of the slot's camera.
    virtual void ProjectAim(QvVector4* origin, QvVector4* direction);
    // Word 0 = 1 (the attacker's own colliders skipped), the handle, the
    // weapon kind's hit type and damage times the attack scale.
    void BuildAttackRecord(SHitQuery* record) const;

    // ---- Shooting and reloading (shooting/) ---------------------------------
    // Attribute bit 9, a bullet, the exposure flag, neither reloading nor
    // blocked; in ids 28 to 30 only in stance modes 1 and 2.
    bool CanShoot() const;
    // 1 left of w / 3, 2 left of 2 (w / 3), else 0.
    static int32_t AimThirdOf(int32_t x, int32_t width);
    int32_t GetAimThird() const { return m_aimThird; }
    float GetAimPressure() const { return m_aimPressure; }
    int32_t GetExposure() const { return m_exposure; }
    int32_t HasFiredThisFrame() const { return m_shotFired; }
    // The shot-notified flag: set by every shot, cleared once the controller
    // answers ready.
    void SetShotNotified() { m_fired = 1; }
    int32_t IsShotNotified() const { return m_fired; }
    int32_t GetBullets() const;
    // The magazine size instead while the ammunition is infinite.
    void SetBullets(int32_t n);
    int32_t GetMagazineSize() const;
    // The reload sound and a full magazine, unless it is full already.
    void Refill();
    void RequestReload(int32_t argument);
    // ReloadWait queued alone; switched to at once.
    void AbortReload();
    void ResetReload();
    void ResetShooting();
    int32_t IsInfiniteAmmo() const { return m_infiniteBullets; }
    void SetInfiniteAmmo(int32_t on) { m_infiniteBullets = on; }
    int32_t GetReloadArgument() const { return m_reloadArgument; }
    // Fires at screen point (x, y) with the gun of that hand: 1 when it hit
    // something (delivered, counted), 0 when it hit nothing.
    virtual int Shoot(float x, float y, int32_t gun);
    virtual void ClearHitPoint();
    int32_t GetShotCount() const { return m_shotCount; }
    int32_t GetShotHits() const { return m_shotHits; }
    // Hits / shots, 0 when either is 0.
    float GetHitRatio() const;
    const QvVector4* GetHitPoint() const { return m_hitValid != 0 ? &m_hitPoint : nullptr; }
    const QvVector4* GetMuzzlePoint() const { return &m_muzzlePoint; }
    enum : int32_t { kReloadWait = 0, kReloadStart, kReloadEnd, kReloadBack };
    // The reload machine's records: id 1 each, told apart by their handlers.
    static const Rec& ReloadRec(int32_t state);
    enum : int32_t { kNoteNone = 0, kNoteGimmick, kNoteFreeze };
    // The notice machine's records: id 1, priority 1, lock 0 each.
    static const Rec& NoticeRec(int32_t state);

    // ---- Area gimmicks -------------------------------------------------------
    // The gimmick of that id in the area row, and the base gimmick.
    CGimBase* FindAreaGimmick(int32_t id) const;
    CGimBase* GetBaseGimmick() const;
    // The side search from the character's world position (kind 0 or 1: the
    // hiding place on that side; 2: the nearest); null when none.
    CGimBase* FindNearGimmick(int32_t kind) const;
    // From the hiding place of the area row nearest to the point, walking the
    // row (next for side 0, previous for side 1), the first one that has the
    // point on that side; side 2: the nearest itself. Null when none.
    CGimBase* FindSideGimmick(const QvVector4* point, int32_t side) const;
    // The side of a point seen from a hiding place: 1 when the yaw from it to
    // the point, less its facing yaw, has bit 15 clear, else 0.
    static int32_t SideOfPoint(const CGimBase* gimmick, const QvVector4* point);

    int32_t GetHandle() const { return m_handle; }
    // What the body controller takes of a character.
    struct BodyRecord {
        int32_t handle;
        float scale;
        int32_t mask;
        int32_t area;
    };
    void FillBodyRecord(BodyRecord* out) const { *out = {m_handle, 1.0f, 15, m_param.areaNo}; }
    int HoldRef();
    int DropRef();
    int32_t GetRefCount() const { return m_refs; }
    const CreateParam& GetCreateParam() const { return m_param; }
    int32_t GetCharaType() const { return m_param.charaType; }
    int32_t GetCharaSlot() const { return m_param.charaSlot; }
    int32_t GetSide() const { return m_param.side; }
    int32_t GetAreaNo() const { return m_param.areaNo; }
    int32_t GetVariant() const { return m_param.variant; }
    const CsdRecord* GetCsdRecord() const;
    int32_t GetAreaSubNo() const;
    int32_t GetCoverSide() const { return m_coverSide; }
    int32_t GetPoseKind() const { return m_poseKind; }
    int32_t GetSideSwitch() const { return m_sideSwitch; }
    int32_t GetPhase() const { return m_phase; }
    // The screen-side test: the base's point left of the character's head in
    // the player's camera; and a's x below b's x in a camera's view space.
    bool IsHeadLeftOfBase() const;
    static bool IsLeftInView(HyCamera* camera, const QvVector4& a, const QvVector4& b);
    void ClearReaimWindow() { m_holdStep = 0; m_holdTimer = 0.0f; }
    int32_t GetStanceMode() const { return m_phase; }
    int32_t GetJumpHit() const { return m_jumpHit; }
    int32_t GetResultValue() const { return m_result; }
    // 1 while the cameras follow the character (cleared late in a fall).
    int32_t GetCameraFollow() const { return m_cameraFollow; }
    int32_t GetScoreValue() const { return m_score; }
    int32_t GetBossFlag() const { return m_lose; }
    int32_t GetLosePending() const { return m_losePending; }
    float GetRemainCount() const;
    // Words 66..77 of the parameter record (zeros without one).
    void CopyZoomParams(float out[12]) const;
    // Kind 0: words 66..69, 1: words 74..77, 2: words 70..73 (any other kind
    // as 0); zeros without a parameter record.
    const float* GetZoomParams(int32_t kind) const;
    const ZpPhaseRecord* GetSideStep() const { return &m_sideStep; }
    int32_t GetDisp() const { return m_disp; }
    void SetDisp(int32_t value);
    void SetReactEnable(int32_t on) { m_reactEnable = on; }
    void SetActive(int32_t on) { m_active = on; }
    void SetEventFlag(int32_t on) { m_eventFlag = on; }
    void SetEventTimer(float frames) { m_eventTimer = frames; }
    int32_t GetEventFlag() const { return m_eventFlag; }
    void SetVulnerable(int32_t on) { m_vulnerable = on; }
    void SetAttackEnable(int32_t on) { m_attackEnable = on; }
    void SetRideFlag(int32_t on) { m_ride = on; }
    void SetMoveMode(int32_t mode) { m_moveMode = mode; }
    int32_t GetMoveMode() const { return m_moveMode; }
    int32_t GetBaseId() const { return m_baseId; }
    int32_t GetFrameIndex() const { return m_frameIndex; }
    int32_t GetFacingYaw() const { return m_facingYaw; }
    const QvVector4* GetBasePoint() const { return &m_basePoint; }
    const QvVector4* GetVelocity() const { return &m_velocity; }
    CController* GetController() const { return m_controller.get(); }
    CMotionPlayer* GetMotionPlayer() { return &m_player; }
    CZpMover* GetMover() { return &m_mover; }
    CModelHitShapes* GetHitShapes() { return m_hitShapes.get(); }
    int32_t GetSoundPort() const { return m_soundPort; }
    int32_t GetHoldStep() const { return m_holdStep; }
    float GetHoldTimer() const { return m_holdTimer; }
    int32_t IsActive() const { return m_active; }
    int32_t IsVulnerable() const { return m_vulnerable; }
    int32_t GetHitEnable() const { return m_hitEnable; }
    // The motion player's node-matrix record.
    HyNodeMatrices* GetMotionFrame() const { return m_player.GetNodeMatrices(); }
    // Event codes: 1..6 kept, 7 -> 8, 8 and 10 -> 11, 9 -> 7, else 0.
    static int32_t MapEventType(int32_t code);
    // Counts the event timer down; at 0 the event flag clears.
    void TickTimer();

    // ---- Position and frames ----------------------------------------------
    void GetWorldMatrix(QvMatrix* out) const;
    const QvMatrix* GetWorldMatrixShared() const;
    void GetWorldPosition(QvVector4* out) const;
    void LocalToWorld(QvVector4* out, const QvVector4* local) const;
    void SetLocalPosition(const QvVector4& position);
    const QvVector4* GetLocalPosition() const { return &m_localPos; }
    void SetFrameIndex(int32_t index);
    void GetBoneWorldMatrix(QvMatrix* out, int32_t bone) const;
    void GetSkeletonBoneMatrix(QvMatrix* out, int32_t bone) const { GetBoneWorldMatrix(out, bone); }
    void GetBonePosition(QvVector4* out, int32_t bone) const;
    // A point given in bone n's frame, in the world.
    void GetBonePoint(QvVector4* out, int32_t bone, const QvVector4* local) const;
    // Bone n in model space: its matrix and its translation (identity and the
    // origin for a bone the model lacks).
    void GetBoneLocalMatrix(QvMatrix* out, int32_t bone) const;
    void GetBoneLocalPosition(QvVector4* out, int32_t bone) const;
    // World matrix of body part n's bone.
    void GetPartMatrix(QvMatrix* out, int32_t part) const;
    void GetPartBoneMatrix(QvMatrix* out, int32_t part) const { GetPartMatrix(out, part); }
    // Places the character by a world matrix: re-expressed in its frame.
    void SetWorldTransform(const QvMatrix* world);
    // The motion player's root node matrix (identity without one).
    const QvMatrix* GetRootMatrix() const;
    const QvMatrix* GetMatrix() override { return GetWorldMatrixShared(); }
    const QvMatrix* GetUserValue() override { return GetRootMatrix(); }
    void GetNodeMatrix(QvMatrix* out, int32_t node) override;
    int32_t GetPartBone(int32_t part) const;
    int32_t GetBodyPartEntry(int32_t n) const;
    // The type table's further list: its entries and their count (0 and null
    // without one).
    int32_t GetTypeList(const int32_t** list) const;
    virtual int32_t GetVariantNode(int32_t) const { return -1; }

    // ---- Predicates --------------------------------------------------------
    bool IsIdlePose() const { return m_idlePose != 0 && (GetAttributes() & ZpAction::kAttrIdlePose); }
    bool IsAttacking() const {
        return (GetAttributes() & ZpAction::kAttrAttacking) && m_attackEnable != 0;
    }
    bool IsZooming() const { return GetActionState() == ZpAction::Zoom; }
    // Request 31: Zoom in front of the queue.
    void StartZoom() { RequestDefault(31); }
    void HoldZoom() { m_zoomHold = 1; }
    bool IsMoving() const { return GetAttributes() & ZpAction::kAttrMoving; }
    bool IsDamaged() const { return GetAttributes() & ZpAction::kAttrDamaged; }
    bool IsBlownOff() const;
    bool IsWaiting() const { return GetAttributes() & ZpAction::kAttrWaiting; }
    bool IsDown() const { return GetAttributes() & ZpAction::kAttrDown; }
    bool IsBaseAction() const { return GetAttributes() & ZpAction::kAttrBaseAction; }
    bool IsHiding() const { return GetAttributes() & ZpAction::kAttrHiding; }
    bool IsQuickZoom() const;
    bool IsSliding() const;
    bool IsVanishing() const { return GetActionState() == ZpAction::Vanish; }
    bool IsBlocked() const;
    // The notice machine's current state holds the NoteGimmick handlers.
    bool IsNoticingGimmick() const;
    float GetNoticeTimer() const { return m_noticeTimer; }
    CZpSerif* GetNoticeText() const { return m_noticeText; }
    // Whether gimmick id has been noticed; an id outside the array counts
    // as noticed.
    bool IsGimmickNoticed(int32_t id) const;
    bool IsHitReacting() const;
    bool IsExposed() const;
    bool CanStartMove() const;
    bool CanReact() const;
    bool CanFlinch() const;
    int32_t CanMove() const { return m_canMove; }
    bool IsReloading() const;
    bool HasRoute() const { return m_routeFlag != 0 && !m_routeRules.empty(); }
    bool RouteHasFlag(int32_t rule) const;
    void SetRouteRules(const std::vector<int32_t>& rules);
    static bool IsSideValid(int32_t value);
    static bool IsAttackType(int32_t value);
    static bool IsStrongAttack(int32_t value);
    static bool IsHeavyAttack(int32_t value);

    // ---- Base geometry, route plans and helpers ---------------------------
    // The look record of a gimmick: its hide type, radius, further word and
    // both points in this character's frame.
    void GetBaseTransform(CZpLookRecord* out, const CGimBase* gimmick) const;
    void SetBase(int32_t baseId);
    void SetLook(const CZpLookRecord& look);
    void SetLookTarget(const QvVector4& point);
    void UpdateBasePoint();
    void BasePointFromLook(const CZpLookRecord& look, QvVector4* point, int32_t* yaw);
    void GetAppearPoint(const CZpLookRecord& look, int32_t side, QvVector4* point, int32_t* aimWord) const;
    const CZpLookRecord& GetLook() const { return m_look; }
    const QvVector4* GetBaseWorldPoint() const { return &m_baseWorldPoint; }
    // The aim point in this character's frame: the controller's, or the
    // character manager's default point without a controller.
    void GetAimPointInFrame(QvVector4* out) const;
    int32_t GetAimWord() const;

    void RouteClear();
    void RouteAddPoint(const QvVector4& point);
    void RouteAddSmoothed(float radius);
    const CZpRouteBuilder& GetRoute() const { return m_route; }
    const CZpRouteBuilder& PlanRouteToBase(int32_t reverse);
    // The route builder from the character's position to a point.
    const CZpRouteBuilder& BuildTwoPointRoute(const QvVector4& target, float offset, float turnDegrees,
                                              int32_t side);
    void PlanRouteToAppear(int32_t straight);
    void PlanRouteViaCover();
    // The jump route from the character along the line of the covers behind
    // and ahead, jumpLength (the jump motion's path length) on; shooting 1
    // for attack jumps.
    void PlanJump(float jumpLength, int32_t shooting);

    // ---- Route planner -----------------------------------------------------
    const CZpRoutePlanner& GetPlanner() const { return m_planner; }
    int32_t GetWallCollision() const { return m_wallCollision; }
    int32_t GetFloorCollision() const { return m_floorCollision; }
    int32_t GetCoverSideCopy() const { return m_coverSideCopy; }
    const QvVector4* GetRouteStartPoint() const { return &m_routeStartPoint; }
    const QvVector4* GetRouteLookPoint() const { return &m_routeLook; }
    float GetRouteProgress() const { return m_routeProgress; }
    int32_t GetReplanFlag() const { return m_replan; }
    // Plans the route from the character's position to the base point now.
    void Replan();

    void PlayVoice(int32_t kind);
    void PlaySe(int32_t kind);
    void PlaySeOn(int32_t port, int32_t kind);
    void SetFaceFrame(float value) { m_player.SetFaceFrame(value); }
    void SetMotionRequest(int32_t request) { m_motionRequest = request; }
    int32_t GetMotionRequest() const { return m_motionRequest; }
    void SetRequestNumbers(int32_t defaultRequest, int32_t damageRequest) {
        m_defaultRequest = defaultRequest;
        m_damageRequest = damageRequest;
    }
    void ResetMotionBlend();
    void ResetMoveTimer();
    void ResetGrace();
    float GetMoveGrace() const { return m_moveGrace; }
    float GetRangeDistance() const { return m_rangeDistance; }
    void SetFacingYaw(int32_t yaw) { m_facingYaw = yaw; }
    int32_t IsReloadAllowed() const { return m_reloadAllowed; }
    void SetMember4140(int32_t on) { m_reloadAllowed = on; }
    void NotifyListeners(int32_t value) { m_listeners.Notify(m_handle, value); }
    void SetLosePending(int32_t value) { m_losePending = value; }
    void SetBaseFlag(int32_t on) { m_baseFlag = on; }
    void SetKeepOnBase(int32_t on) { m_keepOnBase = on; }
    bool PrevIsBaseStance() const { return GetPreviousAttributes() & ZpAction::kAttrBaseStance; }
    bool PrevIsMoving() const { return GetPreviousAttributes() & ZpAction::kAttrMoving; }
    bool PrevIsBaseAction() const { return GetPreviousAttributes() & ZpAction::kAttrBaseAction; }
    bool PrevIsHurt() const {
        return GetPreviousAttributes() & (ZpAction::kAttrDamaged | ZpAction::kAttrBlownOff);
    }
    bool PrevIsDown() const { return GetPreviousAttributes() & ZpAction::kAttrDown; }
    bool PrevIsWaiting() const { return GetPreviousAttributes() & ZpAction::kAttrWaiting; }
    bool PrevIsMoveStart() const { return GetPreviousAttributes() & ZpAction::kAttrMoveStart; }
    bool CameFromHide(int32_t flag) const;
    static int32_t YawDiff(int32_t a, int32_t b, int32_t mode);
    const int32_t* GetControllerAngles() const { return m_mover.GetAngles(); }
    void SetControllerAngles(const int32_t* angles) {
        m_mover.SetAngles(angles[0], angles[1], angles[2], angles[3]);
    }
    void ToCharaFrame(QvVector4* out, const QvVector4& point) const;
    void OnBossLose();
    // The part tasks of the two hands (the gun models).
    void SetAttachment(int32_t index, MlTask* task);
    void DropAttachment(int32_t index, MlTask* task);
    void ClearAttachments();
    // The part tasks told their character is going; the entries cleared.
    void DetachParts();
    MlTask* GetAttachment(int32_t index) const { return index == 0 || index == 1 ? m_parts[index] : nullptr; }
    // After a shot that hit: the trail from the hand's gun to the target.
    virtual void OnShotFired(int32_t hand, const QvVector4& target);
    void SetMoverPosition(const QvVector4& point) { m_mover.SetPosition(point.x, point.y, point.z, point.w); }

    // The handler quad of id, as the state records name it.
    template <int32_t Id>
    void OnInit() { StateInit(Id); }
    template <int32_t Id>
    void OnCheck() { StateCheck(Id); }
    template <int32_t Id>
    void OnExec() { StateExec(Id); }
    template <int32_t Id>
    void OnExit() { StateExit(Id); }

protected:
    // ---- Operations of the neighbouring jobs ------------------------------
    void UpdateRouteRules();
    void BaseUpkeep();
    void ShootStep();
    void BodyAttack();
    void RouteStep();
    void AimStep();
    void UpdateTurn();
    void UpdateAimPos();
    void Gravity();
    void ApplyVelocity();
    void GroundProbe();
    void GroundDamping();
    void FadeStep();
    // The noticed array for the area (all 0), the timer 0, NoteNone at once.
    void InitNotice();
    // The notice machine's transition and Exec (Main, before the reload step).
    void NoticeStep();
    // Request 83: NoteNone at once.
    void NoticeNone();
    void SwitchNotice(const Rec& state);
    void NoteNoneInit();
    void NoteNoneExec();
    void NoteGimmickInit();
    void NoteGimmickExec();
    void NoteFreezeInit();
    void NoteFreezeExec();
    void NoteTextExit();
    // The speech text of the screen-side variant, kept as the notice text.
    void CreateNoticeText();
    void ReloadToWait();
    void StartReload(int32_t argument);
    // The placement probe of the start request: the point pushed out of
    // walls along five rays around the yaw, the record of the move mode.
    void ProbePlacement(QvVector4* point, int32_t yaw, int32_t recordMode, bool withOffset = true);
    void ResetAttachments();
    void EffectSet(int32_t task, int32_t mode);
    void AttachmentCreate(int32_t slot);
    void AttachmentKill(int32_t slot);
    void PlayHitEffect(int32_t bank, int32_t effect, const QvVector4* position,
                       const QvVector4* direction);
    void SpawnEffect(int32_t bank, int32_t item, int32_t part);
    // The reaction step's flinch on track 6.
    void Flinch();
    // A hit model of bank 320 on the hit part, at the hit point, turned from
    // the z axis to the hit's direction.
    void SpawnHitModel(int32_t model, const CZpHitRecord* record);

    // ---- Aim and ground (aim/) ---------------------------------------------
    void RefreshLookTarget();
    void TrackAimSide();
    void PlayAimPose(const ZpAimRecord& record);
    void SetWorldPosition(const QvVector4& world);
    // Floor or wall as the collision flags allow; steep: the normal's
    // horizontal length above the sine of 0x3000.
    bool AcceptsContact(const QvVector4* normal) const;
    static bool IsSteepContact(const QvVector4* normal);
    bool ProbesSphere(int32_t sphere) const;
    void WallPush(const ZpContactPoint* points, int32_t count);

    // ---- Shooting (shooting/) --------------------------------------------
    bool FireWeapon();
    bool FireBurst(int32_t shots, float interval, bool twoGuns);
    void FirePellets(const CsdRecord& csd);
    void FireGrenade(const CsdRecord& csd);
    void ShotSetup(int32_t gun);
    bool FireShot(int32_t gun, bool impact);
    bool FireShot(int32_t gun, int32_t x, int32_t y, bool impact);
    void TakeMuzzlePoint(int32_t gun);
    void RecordHit(const QvVector4& point, int32_t owner);
    void ReloadStep();
    const ZpReloadRecord* GetReloadRecord() const;
    void ReloadNothing() {}
    void ReloadWaitInit();
    void ReloadStartInit();
    void ReloadStartExec();
    void ReloadEndExec();
    void ReloadBackInit();
    void ReloadBackExec();
    void ReloadBackExit();

    // ---- Requests ----------------------------------------------------------
    void Queue(const int32_t* ids);
    void PlaceOnBase();
    void SetLoseState(bool keepPending);
    void EnterCrane();
    void EnterCar();
    void EnterRope();
    void LeaveRideFlags();
    void ToWorldFrame();

    void CheckSequence();

    // ---- Shared checks and helpers of the action states ---------------------
    static float FrameStep();
    void PlayTrack0(const MotionRequest* motion, float blend);
    bool Track0Idle() const;
    void PopOrIdle();
    float DistanceToBase() const;
    // 1 when the hiding place nearest to the character is of set B.
    int32_t NearestCoverValue() const;
    bool ExposeTest() const;
    int32_t SideFromAim() const;
    // The side of the character seen from its base.
    int32_t SideFromPosition() const;
    bool PedalMoveCheck();
    void FollowTwoPointRoute(const QvVector4& target, float offset, float turnDegrees, int32_t side);
    // A two-point route with the hiding routes' offset and turn (words 95, 96).
    void FollowHideRoute(const QvVector4& target, int32_t side);

    // States at a hiding place.
    void InitBaseStart();
    void InitBaseWait();
    void CheckBaseWait();
    void ExecBaseWait();
    void InitBaseAppear();
    bool CheckLeaveAppear();
    void CheckBaseAppear();
    void ExecBaseAppear();
    void InitBaseAttack();
    void InitBaseHide();
    void CheckBaseHide();
    void ExecBaseHide();
    void InitHideTable();
    void CheckHideTable();
    void ExecHideTable();
    void InitMoveDamage();
    void CounterFromDamage(bool byNeighbour);
    void CheckMoveDamage();
    void CheckBaseDamage();
    void ExecMoveDamage();

    // Moves between hiding places.
    void RebaseOnNearest();
    void SideFromPositionUpdate();
    void StepBase();
    bool BaseLostCheck();
    bool JumpOrSlideCheck();
    void PedalRetarget();
    bool ArrivalCheck();
    bool LowCoverChain() const;
    const ZpRunRecord* ChooseRunRecord() const;
    void InitMoveShared();
    void CheckMoveShared();
    void ExitMoveShared();
    void InitMoveCurrent();
    void InitMoveNext();
    void InitMoveNear();
    void InitMoveRecover();
    void InitMoveLoop();
    void CheckMoveLoop();
    void ExecMoveLoop();
    void InitMoveHide();
    void CheckMoveHide();
    void ExecTrackIdlePop();
    void InitMoveTurn();
    void ExecMoveTurn();
    void InitMoveTurnSoon();

    // Steps and slides.
    void SetPhaseRecord(const ZpPhaseRecord& record);
    void PhaseStep();
    void InitStep();
    void CheckStep();
    void ExitStep();
    void InitSideStep();
    void CheckSideStep();
    void ExecSideStep();
    void InitSlideStart();
    void ExitSlideStart();
    void InitSlideLoop();
    void ExecSlideLoop();
    void InitSlideEnd();
    void ExitSlideEnd();

    // Zooms.
    int32_t BaseStanceIsOne() const;
    void InitZoom();
    void CheckZoom();
    void ExecZoom();
    void ExitZoomEffect();
    void InitQuickZoomStart();
    void ExecQuickZoomStart();
    void ExitQuickZoomStart();
    void InitQuickZoomLoop();
    void ExecQuickZoomLoop();
    void InitQuickZoomEnd();
    void ExecQuickZoomEnd();
    // True when a held pedal closed the quick-zoom window this frame.
    bool HoldPositionStep();
    bool PassesContactFilter(const QvVector4* normal) const;

    // Jumps and counters.
    float Track0PathLength() const;
    // A draw task of a cached scene's item that follows the character.
    void FollowEffect(int32_t bank, int32_t item);
    void TellGuns(int32_t pose);
    // The jump's sound of kind 1, once, past the frame of track 0.
    void JumpSoundStep(float frame);
    void CheckJump();
    void InitJumpAttack();
    void ExecJumpAttack();
    void InitCounterAttack();
    // Phase 4 and the move mode.
    void ExitPhase(int32_t moveMode);
    void InitJumpAttackEnd();
    void ExecJumpAttackEnd();
    void InitJumpDefense();
    void ExecJumpDefense();
    void InitCounterDefense();

    // Knock-backs and the head shot.
    static constexpr int32_t kBlowFromBehind = 3;
    static constexpr int32_t kBlowFromFront = 4;
    // The blow-off set of the blow-off direction.
    const ZpBlowOffSet* CurrentBlowOffSet() const;
    // Position mode 1 and turn mode 2: the motion moves and turns the body.
    void HoldByMotion();
    void StopVelocity();
    int32_t YawToKnock() const;
    void ExecPhaseIdlePop();
    void InitHeadShot();
    void ExecHeadShot();
    void InitDown();
    void ExecDown();
    void InitGoOffDown();
    void InitGoOffGuard();
    void InitGoOffStart();
    void ExecGoOffStart();
    void ExitGoOffStart();
    void InitGoOffEnd();
    void CheckGoOffEnd();
    void ExecGoOffEnd();
    void ExitGoOffEnd();
    void InitGoOffRecover();
    void InitGoOffWall();
    void ExecGoOffWall();
    void InitGoOffSmall();
    void InitGoOffSpin();
    void ExecGoOffBlow();

    // Losing and vanishing.
    void LoseMotionStart(const ZpMotionPair* record, float blend);
    void LoseEndTest();
    void LoseExit();
    void InitLoseNormal();
    void ExecLoseNormal();
    void InitLoseTimeOut();
    void InitLoseFaceUp();
    void InitLoseFall();
    void ExecLoseFall();
    void InitLoseFix();
    void InitVanish();
    void CheckVanish();
    void ExecVanish();

    // Rides, the detonator and the tutorial.
    // The crane-defence test: the crane is registered and defends.
    static bool CraneDefends();
    // Track 2's blend weight per aim angle (track 1 takes its negation).
    static float CraneAimWeight(int32_t angle);
    void ClearLocalTransform();
    void CraneAimBlend();
    void PlayCraneMotions(int32_t a, int32_t b, int32_t c);
    void InitCraneAttack();
    void CheckCraneAttack();
    void InitCraneDefense();
    void CheckCraneDefense();
    void InitCraneDamage();
    void ExecCraneDamage();
    void InitCarWait();
    void InitCarDamage();
    void InitRopeWait();
    void InitRopeDamage();
    void InitKibakuStart();
    void InitKibakuLoop();
    void CheckKibakuLoop();
    void ExecKibakuLoop();
    void InitKibakuEnd();
    void InitTutorial();

    CreateParam m_param;
    const TypeTable* m_table;
    int32_t m_rootNode;
    StartRecord m_start{};
    CMotionPlayer m_player;
    CMotionStreamer m_streamer;
    CZpMover m_mover;
    QvVector4 m_localPos{0, 0, 0, 1.0f};
    std::unique_ptr<CModelHitShapes> m_hitShapes;
    ListenerTable m_listeners;
    std::vector<int32_t> m_routeRules;
    Machine m_notice;
    Machine m_reload;
    Machine m_action;
    std::unique_ptr<CController> m_controller;
    std::vector<int32_t> m_gimmickMarks;  // the noticed array
    float m_noticeTimer = 0.0f;
    CZpSerif* m_noticeText = nullptr;
    CZpHitRecord m_hits[kMaxHits] = {};
    int32_t m_hitCount = 0;
    int32_t m_hitsSeen = 0;  // evaluated by this frame's damage step
    CZpDamageResult m_damage{};
    CZpDamageResult m_hitInfo{};
    MotionRequest m_damageMotion{};
    InputFrame m_input{};

    int32_t m_handle = 0;
    int32_t m_refs = 0;
    int32_t m_soundPort = -2;

    int32_t m_canMove = 1, m_idlePose = 1, m_moveMode = 0;
    int32_t m_shotFired = 0, m_exposure = 0, m_aimThird = 0;
    float m_aimPressure = 0.0f;
    int32_t m_infiniteBullets = 0;
    int32_t m_ride = 0, m_frameIndex = 0, m_baseFrameIndex = 0;
    int32_t m_routeFlag = 1;
    int32_t m_wallCollision = 1, m_floorCollision = 1, m_gravity = 1;
    int32_t m_reloadAllowed = 1, m_hitEnable = 1, m_attackEnable = 1, m_disp = 1;
    int32_t m_active = 0, m_vulnerable = 1, m_zoomHold = 0;
    int32_t m_coverSide = 2, m_coverSideCopy = 2;
    int32_t m_pedalPressSide = 2, m_pedalHoldSide = 2, m_pedalRepeatSide = 2;
    int32_t m_lose = 0, m_losePending = 1, m_result = 0, m_reactEnable = 1;
    int32_t m_cameraFollow = 1;
    int32_t m_hold = 0, m_score = 0, m_baseFlag = 1, m_baseId = 0, m_keepOnBase = 1;
    int32_t m_phase = 4, m_phaseWord = 0, m_poseKind = 0;
    int32_t m_fallOnHit = 0, m_blowOffException = 0, m_jumpHit = 0;
    int32_t m_eventFlag = 0;
    float m_eventTimer = 0.0f;
    int32_t m_fired = 0;
    float m_fade = 1.0f, m_fadeTimer = 0.0f;
    int32_t m_faceReturn = 0;
    int32_t m_defaultRequest = 12, m_damageRequest = 0;
    int32_t m_holdStep = 0;
    float m_holdTimer = 0.0f;
    float m_startTimer = 0.0f, m_startLimit = 0.0f;
    int32_t m_facingYaw = 0;
    QvVector4 m_velocity{0, 0, 0, 1.0f};
    QvVector4 m_basePoint{0, 0, 0, 1.0f};
    QvVector4 m_baseWorldPoint{0, 0, 0, 1.0f};
    QvVector4 m_lastWorldPos{0, 0, 0, 1.0f};
    int32_t m_knockKind = 13;
    QvVector4 m_knockVector{0, 0, 0, 1.0f};
    float m_knockFactor = 0.3f;
    ZpPhaseRecord m_sideStep{};
    int32_t m_startOver = 1, m_hitThisFrame = 0;
    float m_flinchTimer = 0.0f, m_flinchWeight = 0.0f;
    float m_stagger = 0.0f;
    int32_t m_staggerLevel = 0;
    int32_t m_combo = 0;
    float m_comboTimer = 0.0f;
    float m_damageCount = 0.0f;
    int32_t m_faceMotion = 0;
    // Per damage zone: accumulated damage and the wound level, which picks
    // the part model shown at the zone's variant node.
    int32_t m_zoneDamage[15] = {};
    int32_t m_woundLevel[15] = {};
    TDrawTask* m_attachSlot[2] = {};
    CZpEffect* m_effect[2] = {};
    CZpLookRecord m_look{};
    CZpRouteBuilder m_route;
    int32_t m_motionRequest = 0;
    float m_moveGrace = 0.0f, m_rangeDistance = 0.0f;
    MlTask* m_parts[2] = {};

    // Route planner and the route step's state.
    CZpRoutePlanner m_planner{this};
    QvVector4 m_routeStartPoint{0, 0, 0, 1.0f};
    QvVector4 m_routeLook{0, 0, 0, 1.0f};
    float m_routeProgress = 0.0f;
    int32_t m_offsetLatch = 0, m_replan = 0;
    float m_arrivalDistance = 0.0f;
    int32_t m_routeDirection = 0;

    // Pedals, and the states' own members.
    float m_pedalGap = 0.0f, m_pedalLastGap = 0.0f;
    int32_t m_lastHoldSide = 2, m_heldRepeatSide = 2;
    int32_t m_sideSwitch = 0, m_appearYaw = 0, m_runVariant = 0, m_tableTipped = 0;
    QvVector4 m_attackPos{0, 0, 0, 1.0f};
    QvVector4 m_slideAnchor{0, 0, 0, 1.0f};
    ZpPhaseRecord m_phaseRecord{};
    float m_phaseTimer = 0.0f;
    ZpAimState m_aim;
    int32_t m_onGround = 0, m_wallContact = 0, m_probeSkip = 0;
    int32_t m_onScreenFrames = 0;
    float m_cooldown = 0.0f;
    int32_t m_burst = 0;
    int32_t m_reloadArgument = 0;
    float m_reloadTimer = 0.0f;
    QvVector4 m_muzzlePoint{0, 0, 0, 1.0f};
    QvVector4 m_hitPoint{0, 0, 0, 0};
    int32_t m_hitValid = 0;
    int32_t m_shotCount = 0, m_shotHits = 0;
    // The character's own random stream (a RandomState: float half, integer
    // half), kept as words so that this header stays free of the generator's.
    uint32_t m_random[4] = {};
};
