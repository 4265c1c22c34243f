// The character of a type: built on its variant's set-up row and its
// constant table, answering from the type's data.
#include <initializer_list>

#include "game/fighter/types/zp_type_info.h"
#include "game/fighter/types/zp_type_records.h"
#include "game/fighter/types/zp_types.h"

namespace {

// Variant 1 is b; any other word is a.
int32_t ZpVariantRow(int32_t variant) { return variant == 1 ? 1 : 0; }

// Which types answer which operations with their own records, by factory
// type: a bit per type.
constexpr uint32_t ZpTypes(std::initializer_list<int32_t> types) {
    // Bit t stands for type t, so ZpTypes({3, 4, 6}) gives 8 + 16 + 64 = 88. A type listed twice
    // changes nothing, and a type must be below 32 to fit the shift.
    uint32_t bits = 0;
    for (int32_t t : types) bits |= 1u << t;
    return bits;
}
constexpr uint32_t kTypes0To6 = ZpTypes({0, 1, 2, 3, 4, 5, 6});
// Owns indexes this table by the operation's value, so the rows must keep the order of ZpTypeOp;
// the names in the row comments bind nothing. A type missing from a row gets the answer of CZp.
constexpr uint32_t kOwners[kOpCount] = {
    /* kOpFace */ ZpTypes({0, 1, 2, 3, 4, 5, 6, 7}),
    /* kOpVariantNode */ ZpTypes({0, 1, 2, 3, 4, 5, 6, 7, 8}),
    /* kOpPlacement */ ZpTypes({0, 1, 2, 3, 4, 7, 8, 9}),
    /* kOpWait */ kTypes0To6,
    /* kOpTable */ kTypes0To6,
    /* kOpSlide */ kTypes0To6,
    /* kOpAppear */ ZpTypes({0, 1, 2, 3, 4, 5, 6, 7}),
    /* kOpHide */ ZpTypes({0, 1, 2, 3, 4, 5, 6, 7}),
    /* kOpStart */ kTypes0To6,
    /* kOpRun */ kTypes0To6,
    /* kOpMoveHide */ kTypes0To6,
    /* kOpTurn */ kTypes0To6,
    /* kOpReload */ kTypes0To6,
    /* kOpJump */ kTypes0To6,
    /* kOpDiveEffect */ ZpTypes({3, 4, 6}),
    /* kOpCar */ ZpTypes({2, 4, 5}),
    /* kOpAim */ kTypes0To6,
    /* kOpAimPair */ ZpTypes({0, 1, 2, 3, 4, 5, 6, 7}),
    /* kOpEffect */ ZpTypes({0, 1, 2, 3, 4, 5, 6, 7, 8}),
    /* kOpSecondEffect */ ZpTypes({5, 7}),
    /* kOpHeadShot */ ZpTypes({0, 1, 2, 3, 4, 6}),
    /* kOpBlowOff */ kTypes0To6,
    /* kOpDown */ ZpTypes({0, 1, 2, 3, 4, 6}),
    /* kOpRecover */ ZpTypes({3, 4, 6}),
    /* kOpSpin */ ZpTypes({4, 6}),
    /* kOpHitEffect */ ZpTypes({0, 1, 2, 3, 4, 5, 6, 7, 9}),
    /* kOpKibaku */ ZpTypes({7}),
    /* kOpFlinch */ ZpTypes({0, 4, 6}),
    /* kOpQuickZoom */ kTypes0To6,
    /* kOpTimeOutLose */ ZpTypes({4, 5, 6}),
    /* kOpFaceUpLose */ ZpTypes({4, 6}),
    /* kOpLose */ ZpTypes({2, 4, 6}),
    /* kOpWeapon */ ZpTypes({2, 3, 4, 5, 6, 7}),
    /* kOpStep */ ZpTypes({0, 1, 2, 3, 5, 6}),
    /* kOpSideStep */ ZpTypes({0, 1, 3, 4}),
    /* kOpSideStepAlt */ ZpTypes({1, 2, 3, 5}),
    /* kOpAttachment */ ZpTypes({4, 6}),
};

// Type 0's placement records by move mode; the other types that own them
// use the same.
const float kTypePlacement[3][2] = {{2.0f, 10.0f}, {2.0f, 8.0f}, {2.0f, 10.0f}};

// Sound kinds 0..6 and voice kinds 0..5: cues on the type's sheet plus 100 x
// its code number; type 8 has cues of its own.
constexpr int32_t kSoundCues[7] = {20002, 20011, 20001, 20009, 20007, 20010, 20008};
constexpr int32_t kVoiceCues[6] = {20003, 20004, 20005, 20006, 20016, 20015};
// Whole cue numbers, used without the code number offset.
constexpr int32_t kType8SoundCues[7] = {20201, 20202, 20207, 20208, 20209, 20210, 20211};
// The zeros at kinds 4 and 5 mean that type 8 has no such voice; GetVoiceId returns 0 for them
// without asking for a cue.
constexpr int32_t kType8VoiceCues[6] = {20203, 20204, 20205, 20206, 0, 0};

}  // namespace

// The type must be 0 to 9: ZpTypeGetInfo returns null for others, and its result is read here
// before the body runs. The info is static data, so m_info and the table pointer handed to CZp
// stay valid for the object's whole life.
CZpType::CZpType(MlTask* parent, const CreateParam& param, int32_t type)
    : CZp(parent, param, ZpTypeGetInfo(type)->setups[ZpVariantRow(param.variant)], &ZpTypeGetInfo(type)->table),
      m_info(ZpTypeGetInfo(type)) {}

// Shifts the type's bit down to bit 0. For kOpSlide the mask is 127, so type 5 gives 127 >> 5 = 3,
// whose low bit is set, while type 8 gives 0.
bool CZpType::Owns(ZpTypeOp op) const { return (kOwners[op] >> m_info->type) & 1u; }

template <class T>
const T* CZpType::Own(ZpTypeOp op, const T* record) const {
    // The record chosen by CZp is also what the type's own version is looked up by, together with
    // the type and its motion bank. A type that does not own the operation gets the same pointer
    // back.
    return Owns(op) ? ZpTypeRecord(m_info->type, m_info->motionBank, record) : record;
}

int32_t CZpType::GetVariantNode(int32_t index) const {
    if (!Owns(kOpVariantNode)) return CZp::GetVariantNode(index);
    // An index outside 0 to 14 reads entry 0. Entries of -1 name no node, so index 2 gives node 47
    // and index 1 gives -1.
    return m_info->variantNodes[index >= 0 && index <= 14 ? index : 0];
}

const float* CZpType::GetPlacementRecord(int32_t moveMode) const {
    if (!Owns(kOpPlacement)) return CZp::GetPlacementRecord(moveMode);
    // Any mode outside 0 to 2 uses row 0; mode 1 gives {2, 8}. The caller gets a pointer into the
    // static table, not a copy.
    return kTypePlacement[moveMode >= 0 && moveMode <= 2 ? moveMode : 0];
}

int32_t CZpType::GetContactPoints(const ZpContactPoint** points) const {
    // Built once, on the first call.
    static const ZpContactPoint* const kPoints = [] {
        static const ZpContactPoint table[16] = {
            {1, {0, -0.5f, 0, 1}},           {1, {0, 0, 2.5f, 1}},     {1, {0, 0, -2.5f, 1}},
            {4, {0, 1.4353f, 0, 1}},         {4, {0, -1.3121f, 0, 1}}, {4, {0, 0, 2.11f, 1}},
            {4, {0, 0, -2.11f, 1}},          {34, {0, 2.5f, 0, 1}},    {25, {0, 0, 0, 1}},
            {40, {0, 0, 0, 1}},              {26, {0, 0, 0, 1}},       {41, {0, 0, 0, 1}},
            {10, {1.265f, -0.4149f, 0, 1}},  {17, {1.265f, -0.4149f, 0, 1}}, {28, {0, 0, 0, 1}},
            {43, {0, 0, 0, 1}},
        };
        // The table is static inside the lambda, so the pointer stays valid after the lambda
        // returns, and every fighter shares it.
        return table;
    }();
    *points = kPoints;
    // Must equal the length of the table above, as the caller has no other way to know where it
    // ends.
    return 16;
}

const MotionRequest* CZpType::GetFaceMotion(int32_t expression) const {
    // Expressions 0..6 play items 3..9 of the variant's morph bank.
    const int32_t row = ZpVariantRow(GetVariant());
    // Ownership alone is not enough: type 6 owns the operation, but its variant b has no face and
    // so takes the base motion.
    if (!Owns(kOpFace) || !m_info->hasFace[row]) return CZp::GetFaceMotion(expression);
    const int32_t e = expression >= 0 && expression <= 6 ? expression : 0;
    // The morph bank follows the model bank. Type 0 as variant b has model bank 109, so expression
    // 4 plays item 7 of bank 110; an expression out of range plays item 3.
    return ZpTypeFaceMotion(m_info->type, row, m_info->modelBanks[row] + 1, 3 + e);
}

// The qualified CZp:: call bypasses virtual dispatch; an unqualified one would call the same
// override again without end. The base getter runs even when the type owns the operation, because
// its result is the key for the lookup in Own.
#define ZP_OWN(Op, Call) return Own(Op, CZp::Call)
const MotionRequest* CZpType::GetWaitMotion() const { ZP_OWN(kOpWait, GetWaitMotion()); }
const MotionRequest* CZpType::GetWaitMotionAlt() const { ZP_OWN(kOpWait, GetWaitMotionAlt()); }
const ZpTimedMotion* CZpType::GetTableMotion() const { ZP_OWN(kOpTable, GetTableMotion()); }
const ZpMotionTriple* CZpType::GetSlideRecord() const { ZP_OWN(kOpSlide, GetSlideRecord()); }
// The four appear motions share one operation, so a type owns all of them or none. The hide
// motions below work the same way.
const MotionRequest* CZpType::GetLowAppearMotion() const { ZP_OWN(kOpAppear, GetLowAppearMotion()); }
const MotionRequest* CZpType::GetStandAppearMotion() const { ZP_OWN(kOpAppear, GetStandAppearMotion()); }
const MotionRequest* CZpType::GetSideAppearMotion() const { ZP_OWN(kOpAppear, GetSideAppearMotion()); }
const MotionRequest* CZpType::GetCrouchAppearMotion() const { ZP_OWN(kOpAppear, GetCrouchAppearMotion()); }
const MotionRequest* CZpType::GetLowHideMotion() const { ZP_OWN(kOpHide, GetLowHideMotion()); }
const MotionRequest* CZpType::GetStandHideMotion() const { ZP_OWN(kOpHide, GetStandHideMotion()); }
const MotionRequest* CZpType::GetSideHideMotion() const { ZP_OWN(kOpHide, GetSideHideMotion()); }
const MotionRequest* CZpType::GetCrouchHideMotion() const { ZP_OWN(kOpHide, GetCrouchHideMotion()); }
// The argument goes only to the base getter, which picks the record; the type's version then
// follows from that choice.
const ZpTimedMotion* CZpType::GetStartSideRecord(int32_t a) const { ZP_OWN(kOpStart, GetStartSideRecord(a)); }
const ZpTimedMotion* CZpType::GetStartRecordA(int32_t a) const { ZP_OWN(kOpStart, GetStartRecordA(a)); }
const ZpTimedMotion* CZpType::GetStartRecordB(int32_t a) const { ZP_OWN(kOpStart, GetStartRecordB(a)); }
const ZpTimedMotion* CZpType::GetStartRecordC(int32_t a) const { ZP_OWN(kOpStart, GetStartRecordC(a)); }
const ZpRunRecord* CZpType::GetRunRecord() const { ZP_OWN(kOpRun, GetRunRecord()); }
const ZpRunRecord* CZpType::GetRunRecordAlt() const { ZP_OWN(kOpRun, GetRunRecordAlt()); }
const ZpRunRecord* CZpType::GetLowRunRecord() const { ZP_OWN(kOpRun, GetLowRunRecord()); }
const MotionRequest* CZpType::GetMoveHideMotion() const { ZP_OWN(kOpMoveHide, GetMoveHideMotion()); }
const MotionRequest* CZpType::GetMoveCrouchHideMotion() const { ZP_OWN(kOpMoveHide, GetMoveCrouchHideMotion()); }
const MotionRequest* CZpType::GetMoveSideHideMotion() const { ZP_OWN(kOpMoveHide, GetMoveSideHideMotion()); }
const MotionRequest* CZpType::GetTurnMotion() const { ZP_OWN(kOpTurn, GetTurnMotion()); }
const ZpReloadRecord* CZpType::GetReloadMotion() const { ZP_OWN(kOpReload, GetReloadMotion()); }
const ZpReloadRecord* CZpType::GetReloadMotionAlt() const { ZP_OWN(kOpReload, GetReloadMotionAlt()); }
// The jump argument, too, is settled by CZp before the type's record is looked up.
const ZpPhaseRecord* CZpType::GetAttackJumpRecord(int32_t f) const { ZP_OWN(kOpJump, GetAttackJumpRecord(f)); }
const ZpPhaseRecord* CZpType::GetDefenseJumpRecord() const { ZP_OWN(kOpJump, GetDefenseJumpRecord()); }
const ZpPhaseRecord* CZpType::GetJumpSwitchMotion() const { ZP_OWN(kOpJump, GetJumpSwitchMotion()); }
const MotionRequest* CZpType::GetCarWaitMotion() const { ZP_OWN(kOpCar, GetCarWaitMotion()); }
const MotionRequest* CZpType::GetCarDamageMotion() const { ZP_OWN(kOpCar, GetCarDamageMotion()); }
// Records 0 and 1 have an operation of their own because type 7 owns these two but not records 2
// to 5.
const ZpAimRecord* CZpType::GetAimRecord0() const { ZP_OWN(kOpAimPair, GetAimRecord0()); }
const ZpAimRecord* CZpType::GetAimRecord1() const { ZP_OWN(kOpAimPair, GetAimRecord1()); }
const ZpAimRecord* CZpType::GetAimRecord3() const { ZP_OWN(kOpAim, GetAimRecord3()); }
const ZpAimRecord* CZpType::GetAimRecord2() const { ZP_OWN(kOpAim, GetAimRecord2()); }
const ZpAimRecord* CZpType::GetAimRecord4() const { ZP_OWN(kOpAim, GetAimRecord4()); }
const ZpAimRecord* CZpType::GetAimRecord5() const { ZP_OWN(kOpAim, GetAimRecord5()); }
const ZpHeadShotRecord* CZpType::GetHeadShotRecord() const { ZP_OWN(kOpHeadShot, GetHeadShotRecord()); }
const ZpBlowOffSet* CZpType::GetBlowOffSet() const { ZP_OWN(kOpBlowOff, GetBlowOffSet()); }
const ZpBlowOffSet* CZpType::GetBlowOffSetBack() const { ZP_OWN(kOpBlowOff, GetBlowOffSetBack()); }
const MotionRequest* CZpType::GetDownMotion() const { ZP_OWN(kOpDown, GetDownMotion()); }
// The spin and small blow records go together, owned by types 4 and 6.
const ZpPhaseRecord* CZpType::GetSpinRecord() const { ZP_OWN(kOpSpin, GetSpinRecord()); }
const ZpPhaseRecord* CZpType::GetSmallBlowRecord() const { ZP_OWN(kOpSpin, GetSmallBlowRecord()); }
const ZpMotionTriple* CZpType::GetKibakuRecord() const { ZP_OWN(kOpKibaku, GetKibakuRecord()); }
const MotionRequest* CZpType::GetFlinchMotion() const { ZP_OWN(kOpFlinch, GetFlinchMotion()); }
const MotionRequest* CZpType::GetMoveFlinchMotion() const { ZP_OWN(kOpFlinch, GetMoveFlinchMotion()); }
const MotionRequest* CZpType::GetBaseFlinchMotion() const { ZP_OWN(kOpFlinch, GetBaseFlinchMotion()); }
const MotionRequest* CZpType::GetCrouchFlinchMotion() const { ZP_OWN(kOpFlinch, GetCrouchFlinchMotion()); }
const MotionRequest* CZpType::GetQuickZoomMotion(int32_t side, int32_t flag) const {
    ZP_OWN(kOpQuickZoom, GetQuickZoomMotion(side, flag));
}
// The three losing records are owned separately: types 4 and 6 have them all, type 5 only this one
// and type 2 only the last.
const ZpMotionPair* CZpType::GetTimeOutLoseRecord() const { ZP_OWN(kOpTimeOutLose, GetTimeOutLoseRecord()); }
const ZpMotionPair* CZpType::GetFaceUpLoseRecord() const { ZP_OWN(kOpFaceUpLose, GetFaceUpLoseRecord()); }
const ZpMotionPair* CZpType::GetLoseRecord() const { ZP_OWN(kOpLose, GetLoseRecord()); }
const ZpPhaseRecord* CZpType::GetStepRecord() const { ZP_OWN(kOpStep, GetStepRecord()); }
// The two side step records have different owners: types 1 and 3 own both, 0 and 4 only this one,
// 2 and 5 only the alternative. Type 6 takes both from CZp.
const ZpPhaseRecord* CZpType::GetSideStepRecord() const { ZP_OWN(kOpSideStep, GetSideStepRecord()); }
const ZpPhaseRecord* CZpType::GetSideStepRecordAlt() const { ZP_OWN(kOpSideStepAlt, GetSideStepRecordAlt()); }
#undef ZP_OWN

// Model records of the type: bank 320's next models, its own effects.
MotionItemRef CZpType::GetDiveEffectModel() const {
    return Owns(kOpDiveEffect) ? MotionItemRef{320, 2} : CZp::GetDiveEffectModel();
}
MotionItemRef CZpType::GetRecoverRecord() const {
    return Owns(kOpRecover) ? MotionItemRef{320, 3} : CZp::GetRecoverRecord();
}
MotionItemRef CZpType::GetHitEffectRecord(int32_t hitType) const {
    const MotionItemRef base = CZp::GetHitEffectRecord(hitType);
    // The base answer is asked first, and one with a negative bank is passed on unchanged, so an
    // owner replaces the effect only for hit types where CZp names a bank.
    return Owns(kOpHitEffect) && base.bank >= 0 ? MotionItemRef{320, 6} : base;
}

const ZpEffectSetup* CZpType::GetEffectSetup() const {
    if (!Owns(kOpEffect)) return CZp::GetEffectSetup();
    // Type 6 picks its set-up by its model variant.
    return ZpTypeEffectSetup(m_info->type, m_info->type == 6 ? ZpVariantRow(GetVariant()) : 0);
}

const ZpEffectSetup* CZpType::GetSecondEffectSetup() const {
    if (!Owns(kOpSecondEffect)) return CZp::GetSecondEffectSetup();
    // The fade effect: type 5 bank 133 object 1, type 7 bank 148 object 2.
    static const ZpEffectSetup kFade[2] = {{133, 1, 15.0f, 15.0f}, {148, 2, 15.0f, 15.0f}};
    // Only types 5 and 7 get this far, so a single test tells them apart. Another type added to
    // kOpSecondEffect would receive the entry of type 7 unless this choice grows too.
    return &kFade[m_info->type == 5 ? 0 : 1];
}

int32_t CZpType::GetWeaponKind() const { return Owns(kOpWeapon) ? m_info->weaponKind : CZp::GetWeaponKind(); }

// Types 2 and 5 refuse whatever the state; the rest leave the answer to CZp.
int CZpType::CanTurnAside() const { return m_info->type == 2 || m_info->type == 5 ? 0 : CZp::CanTurnAside(); }

int CZpType::ReversesAtTable() const { return m_info->type == 4 ? 1 : CZp::ReversesAtTable(); }

const int32_t* CZpType::GetAttachmentRecord() const {
    if (!Owns(kOpAttachment)) return CZp::GetAttachmentRecord();
    // Passes the model bank of variant a for both variants.
    return ZpTypeAttachment(m_info->type, m_info->modelBanks[0]);
}

int32_t CZpType::GetSoundId(int32_t kind) const {
    // Keeps the kind inside the cue tables; 0 is the answer for a kind without a cue.
    if (kind < 0 || kind > 6) return 0;
    // Type 8 uses the same cue sheet as type 1. Its code number is 12, so the general rule would
    // turn kind 2 into 20001 + 1200 = 21201 instead of the listed 20207.
    if (m_info->type == 8) return ZpCueId(m_info->cueSheet, kType8SoundCues[kind]);
    // The offset comes from the code number, not the type: type 7 has code number 9, so kind 0 is
    // 20002 + 900 = 20902.
    return ZpCueId(m_info->cueSheet, kSoundCues[kind] + 100 * m_info->codeNumber);
}

int32_t CZpType::GetVoiceId(int32_t kind) const {
    if (kind < 0 || kind > 5) return 0;
    if (m_info->type == 8) {
        return kType8VoiceCues[kind] != 0 ? ZpCueId(m_info->cueSheet, kType8VoiceCues[kind]) : 0;
    }
    // An exception to the rule below, which would give 20016 + 500 = 20516.
    if (m_info->type == 4 && kind == 4) return ZpCueId(m_info->cueSheet, 20518);
    // Likewise an exception: the rule would give 20015 + 900 = 20915.
    if (m_info->type == 7 && kind == 5) return ZpCueId(m_info->cueSheet, 20917);
    return ZpCueId(m_info->cueSheet, kVoiceCues[kind] + 100 * m_info->codeNumber);
}

int CZp03::GuardsOnHeavyHit() const {
    const uint32_t attributes = GetAttributes();
    // Either attribute is enough, moving or base stance, but shooting cancels both.
    return (attributes & (ZpAction::kAttrMoving | ZpAction::kAttrBaseStance)) != 0 &&
           (attributes & ZpAction::kAttrShoot) == 0;
}
