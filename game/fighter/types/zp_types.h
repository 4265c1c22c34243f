// The ten fighting-character types. Each is a character whose model,
// motions, sounds and weapon come from its own data: the motion set-up row
// of its model variant, its constant table, the banks the character manager
// loads for it and the records its parameter operations answer. The shared
// behaviour of answering from the type's data lives in CZpType; the classes
// add what one type does differently.
#pragma once

#include <cstdint>

#include "game/chara/motion/motion_types.h"
#include "game/fighter/zp/zp.h"
#include "game/fighter/zp/zp_type_records.h"

struct ZpTypeInfo;
class CZpPartModel;
class CZpPartTask;

// A type's data banks: {count, bank numbers}.
struct CharaTypeBanks {
    int32_t count;
    const int32_t* banks;
};

// Type number 0..9 (factory types) to the class's data.
const ZpTypeInfo* ZpTypeGetInfo(int32_t type);

// The operations a type may answer with its own records.
enum ZpTypeOp : int32_t {
    kOpFace, kOpVariantNode, kOpPlacement, kOpWait, kOpTable, kOpSlide, kOpAppear, kOpHide,
    kOpStart, kOpRun, kOpMoveHide, kOpTurn, kOpReload, kOpJump, kOpDiveEffect, kOpCar,
    kOpAim, kOpAimPair, kOpEffect, kOpSecondEffect, kOpHeadShot, kOpBlowOff, kOpDown,
    kOpRecover, kOpSpin, kOpHitEffect, kOpKibaku, kOpFlinch, kOpQuickZoom, kOpTimeOutLose,
    kOpFaceUpLose, kOpLose, kOpWeapon, kOpStep, kOpSideStep, kOpSideStepAlt, kOpAttachment,
    kOpCount
};

class CZpType : public CZp {
public:
    CZpType(MlTask* parent, const CreateParam& param, int32_t type);
    const ZpTypeInfo& GetTypeInfo() const { return *m_info; }
    // 1 when the type answers the operation with its own records.
    bool Owns(ZpTypeOp op) const;

    int32_t GetVariantNode(int32_t index) const override;
    const float* GetPlacementRecord(int32_t moveMode) const override;
    int32_t GetContactPoints(const ZpContactPoint** points) const override;
    const MotionRequest* GetFaceMotion(int32_t expression) const override;
    const MotionRequest* GetWaitMotion() const override;
    const MotionRequest* GetWaitMotionAlt() const override;
    const ZpTimedMotion* GetTableMotion() const override;
    const ZpMotionTriple* GetSlideRecord() const override;
    const MotionRequest* GetLowAppearMotion() const override;
    const MotionRequest* GetStandAppearMotion() const override;
    const MotionRequest* GetSideAppearMotion() const override;
    const MotionRequest* GetCrouchAppearMotion() const override;
    const MotionRequest* GetLowHideMotion() const override;
    const MotionRequest* GetStandHideMotion() const override;
    const MotionRequest* GetSideHideMotion() const override;
    const MotionRequest* GetCrouchHideMotion() const override;
    const ZpTimedMotion* GetStartSideRecord(int32_t angle) const override;
    const ZpTimedMotion* GetStartRecordA(int32_t angle) const override;
    const ZpTimedMotion* GetStartRecordB(int32_t angle) const override;
    const ZpTimedMotion* GetStartRecordC(int32_t angle) const override;
    const ZpRunRecord* GetRunRecord() const override;
    const ZpRunRecord* GetRunRecordAlt() const override;
    const ZpRunRecord* GetLowRunRecord() const override;
    const MotionRequest* GetMoveHideMotion() const override;
    const MotionRequest* GetMoveCrouchHideMotion() const override;
    const MotionRequest* GetMoveSideHideMotion() const override;
    const MotionRequest* GetTurnMotion() const override;
    const ZpReloadRecord* GetReloadMotion() const override;
    const ZpReloadRecord* GetReloadMotionAlt() const override;
    const ZpPhaseRecord* GetAttackJumpRecord(int32_t flag) const override;
    const ZpPhaseRecord* GetDefenseJumpRecord() const override;
    const ZpPhaseRecord* GetJumpSwitchMotion() const override;
    MotionItemRef GetDiveEffectModel() const override;
    const MotionRequest* GetCarWaitMotion() const override;
    const MotionRequest* GetCarDamageMotion() const override;
    const ZpAimRecord* GetAimRecord0() const override;
    const ZpAimRecord* GetAimRecord1() const override;
    const ZpAimRecord* GetAimRecord3() const override;
    const ZpAimRecord* GetAimRecord2() const override;
    const ZpAimRecord* GetAimRecord4() const override;
    const ZpAimRecord* GetAimRecord5() const override;
    const ZpEffectSetup* GetEffectSetup() const override;
    const ZpEffectSetup* GetSecondEffectSetup() const override;
    const ZpHeadShotRecord* GetHeadShotRecord() const override;
    const ZpBlowOffSet* GetBlowOffSet() const override;
    const ZpBlowOffSet* GetBlowOffSetBack() const override;
    const MotionRequest* GetDownMotion() const override;
    MotionItemRef GetRecoverRecord() const override;
    const ZpPhaseRecord* GetSpinRecord() const override;
    const ZpPhaseRecord* GetSmallBlowRecord() const override;
    MotionItemRef GetHitEffectRecord(int32_t hitType) const override;
    const ZpMotionTriple* GetKibakuRecord() const override;
    const MotionRequest* GetFlinchMotion() const override;
    const MotionRequest* GetMoveFlinchMotion() const override;
    const MotionRequest* GetBaseFlinchMotion() const override;
    const MotionRequest* GetCrouchFlinchMotion() const override;
    const MotionRequest* GetQuickZoomMotion(int32_t coverSide, int32_t flag) const override;
    const ZpMotionPair* GetTimeOutLoseRecord() const override;
    const ZpMotionPair* GetFaceUpLoseRecord() const override;
    const ZpMotionPair* GetLoseRecord() const override;
    int32_t GetWeaponKind() const override;
    const ZpPhaseRecord* GetStepRecord() const override;
    const ZpPhaseRecord* GetSideStepRecord() const override;
    const ZpPhaseRecord* GetSideStepRecordAlt() const override;
    int CanTurnAside() const override;
    int ReversesAtTable() const override;
    const int32_t* GetAttachmentRecord() const override;
    int32_t GetSoundId(int32_t kind) const override;
    int32_t GetVoiceId(int32_t kind) const override;
    // The gun of the model variant's record in hand 0; type 4 a second in hand 1.
    void CreateParts() override;

protected:
    // The type's copy of a default record, its motions in the type's motion
    // bank, when the type owns the operation; else the default.
    template <class T>
    const T* Own(ZpTypeOp op, const T* record) const;

    const ZpTypeInfo* m_info;
};

#define ZP_TYPE_CLASS(Name, Type)                                                          \
    class Name : public CZpType {                                                          \
    public:                                                                                \
        Name(MlTask* parent, const CreateParam& param) : CZpType(parent, param, Type) {}   \
    }

ZP_TYPE_CLASS(CZp01, 0);
ZP_TYPE_CLASS(CZp02, 1);
class CZp03 : public CZpType {
public:
    CZp03(MlTask* parent, const CreateParam& param) : CZpType(parent, param, 2) {}
    // A heavy hit is guarded while moving or in a base stance and not ready to fire.
    int GuardsOnHeavyHit() const override;
};
ZP_TYPE_CLASS(CZp04, 3);
ZP_TYPE_CLASS(CZp05, 4);
class CZp06 : public CZpType {
public:
    CZp06(MlTask* parent, const CreateParam& param) : CZpType(parent, param, 5) {}
    int UsesFade() const override { return 1; }
};
class CZp07 : public CZpType {
public:
    CZp07(MlTask* parent, const CreateParam& param) : CZpType(parent, param, 6) {}
    // An impact at the target point, then the trail, from its motion bank.
    void OnShotFired(int32_t hand, const QvVector4& target) override;
    // The impact's item: 2 when the target lies 100 or more from player 1's
    // camera eye, else 1 (also without that camera).
    static int32_t ImpactItem(const QvVector4& target);
};
class CZp09 : public CZpType {
public:
    CZp09(MlTask* parent, const CreateParam& param) : CZpType(parent, param, 7) {}
    int32_t GetWeaponKind() const override { return m_weaponKind; }
    int UsesFade() const override { return m_record[4]; }
    // Before the common start request: the weapon chosen by the players'
    // status words in versus play.
    void OnStartRequest() override;
    int32_t GetChoice() const { return m_choice; }
    // The gun comes with the start request, by the weapon kind.
    void CreateParts() override {}
    // Request 81: the display part, and the fade on.
    void OnDisplayPartRequest() override;
    CZpPartModel* GetDisplayPart() const { return m_display; }

private:
    void ChooseWeapon();
    void CreateWeaponPart();

    int32_t m_weaponKind = 5;
    int32_t m_choice = 0;  // latched while slot 0's byte 18 is 1
    int32_t m_record[5] = {};  // word 4: the fade switch
    CZpPartTask* m_gun = nullptr;
    CZpPartModel* m_display = nullptr;
};
ZP_TYPE_CLASS(CZp12, 8);
ZP_TYPE_CLASS(CZp08, 9);

#undef ZP_TYPE_CLASS

// Creates the character of factory type 0..9 under the parent task; null for
// any other type or when memory runs out.
CZp* ZpTypeCreate(int32_t type, MlTask* parent, const CZp::CreateParam& param);

// The banks the character manager loads for a type: its motion bank and the
// common motion bank 160; empty outside 0..9.
CharaTypeBanks ZpTypeGetBanks(int32_t type);
