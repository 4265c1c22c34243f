// The default parameter records of a fighting character: motions of the
// common motion bank, which character types replace by their own.
#include <cstdlib>

#include "game/collision/angle/game_angle.h"
#include "game/fighter/types/zp_skeleton.h"
#include "game/fighter/zp/zp.h"
#include "game/fighter/zp/zp_common_motions.h"

namespace {

using namespace ZpCommonMotion;

// Supplies the motions, timings and effect models a fighting character falls back on. Constant
// tables are built first from item numbers of the common bank, and the CZp getters below hand out
// pointers into them. A getter picks its row from its argument or from the character's present
// state, such as cover side, move mode, action state or the zone of the recorded hit. The tables
// are shared between characters, and some records point at motion requests defined next to them,
// so those requests must stay static.
constexpr int32_t kDefaultBank = MotionBank::kCommon;

// This and DefaultLoop differ in the first word alone, 1 here and 0 there. Poses that are held,
// such as waiting, running and aiming, use the loop form.
constexpr MotionRequest DefaultOnce(int32_t item) { return {1, kDefaultBank, item}; }
constexpr MotionRequest DefaultLoop(int32_t item) { return {0, kDefaultBank, item}; }

// Row of a per-cover-side record: 1 for cover side 1, else 0.
size_t DefaultSideRow(int32_t coverSide) { return coverSide == 1 ? 1 : 0; }

// Start tables: |angle| / 0x2000 limited to the last bucket, one table for
// negative and one for positive angles.
size_t DefaultAngleBucket(int32_t angle, int32_t buckets) {
    // The sign is dropped here because DefaultAngleSign picks the table for it. A bucket is an
    // eighth of a turn wide: -0x5000 becomes 0x5000 / 0x2000 = 2. A half turn, 0x8000, gives 4,
    // which is the last of five buckets but is cut to 2 when there are three.
    const int32_t bucket = std::abs(angle) / 0x2000;
    return static_cast<size_t>(bucket < buckets ? bucket : buckets - 1);
}
// An angle of exactly 0 takes the positive table.
size_t DefaultAngleSign(int32_t angle) { return angle < 0 ? 0 : 1; }

const MotionRequest kDefaultEmpty{0, 0, 0};

const MotionRequest kWaitMotion = DefaultLoop(kWait);
const MotionRequest kWaitAltMotion = DefaultLoop(kWaitAlt);
const ZpTimedMotion kTableMotion = {DefaultOnce(kTable), 30.0f, 0};
const MotionRequest kLowAppearMotion = DefaultOnce(kLowAppear);
const MotionRequest kStandAppearMotion = DefaultOnce(kStandAppear);
const MotionRequest kCrouchAppearMotion = DefaultOnce(kCrouchAppear);
const MotionRequest kSideAppearMotion[2] = {DefaultOnce(kSideAppear), DefaultOnce(kSideAppear + 1)};
const MotionRequest kLowHideMotion = DefaultOnce(kLowHide);
const MotionRequest kStandHideMotion = DefaultOnce(kStandHide);
const MotionRequest kCrouchHideMotion = DefaultOnce(kCrouchHide);
const MotionRequest kSideHideMotion[2] = {DefaultOnce(kSideHide), DefaultOnce(kSideHide + 1)};
// Each row is one cover side's start, loop and end. The middle motion is the one that repeats, so
// it uses the loop form while its neighbours play once.
const ZpMotionTriple kSlideRecord[2] = {
    {{DefaultOnce(kSlide), DefaultLoop(kSlide + 1), DefaultOnce(kSlide + 2)}},
    {{DefaultOnce(kSlide + 3), DefaultLoop(kSlide + 4), DefaultOnce(kSlide + 5)}},
};

const ZpTimedMotion kSideStartRecord[2] = {{DefaultOnce(kSideStart), 12.0f, 0},
                                           {DefaultOnce(kSideStart + 1), 12.0f, 0}};

// Start motions laid out as rows[sign][bucket], the same two indexes that DefaultAngleSign and
// DefaultAngleBucket produce. Buckets must equal the count passed to DefaultAngleBucket by the
// getter that reads the table, or the limit would no longer fit the row.
template <int32_t First, int32_t Buckets, int32_t RunVariant>
struct DefaultStartTable {
    ZpTimedMotion rows[2][Buckets];
    // Initializing rows in the initializer list is what lets this constructor be constexpr before
    // C++20, even though the loops then overwrite every element.
    constexpr DefaultStartTable() : rows() {
        for (int32_t sign = 0; sign < 2; ++sign) {
            for (int32_t b = 0; b < Buckets; ++b) {
                // The step between signs is 5 items whatever Buckets is, because the bank stores
                // five motions per sign. With three buckets the positive row therefore still
                // begins at First + 5, not First + 3. The time grows by 4 for each bucket: 10, 14,
                // 18, 22, 26.
                rows[sign][b] = {DefaultOnce(First + sign * 5 + b), 10.0f + 4.0f * static_cast<float>(b),
                                 RunVariant};
            }
        }
    }
};
constexpr DefaultStartTable<kCrouchStart, 5, 0> kStartA;
constexpr DefaultStartTable<kStart, 5, 0> kStartB;
// Shares its motions with kStartB but stops at the third bucket and carries run variant 1 instead
// of 0.
constexpr DefaultStartTable<kStart, 3, 1> kStartC;

const ZpRunRecord kRunRecord[2] = {{DefaultLoop(kRun), 0x200, 0}, {DefaultLoop(kRun + 1), 0x200, 0}};
const ZpRunRecord kRunRecordAlt = {DefaultLoop(kRunAlt), 0x200, 0};
const ZpRunRecord kLowRunRecord = {DefaultLoop(kLowRun), 0x200, 0};
const MotionRequest kMoveHideMotion = DefaultOnce(kMoveHide);
const MotionRequest kMoveCrouchHideMotion = DefaultOnce(kMoveCrouchHide);
const MotionRequest kMoveSideHideMotion[2] = {DefaultOnce(kMoveSideHide), DefaultOnce(kMoveSideHide + 1)};
const MotionRequest kTurnMotion[2] = {DefaultOnce(kTurn), DefaultOnce(kTurn + 1)};

constexpr ZpCraneRecord MakeDefaultCraneRecord() {
    ZpCraneRecord r{};
    // The count matches the 12 items that the bank's enum sets aside from kCrane on; a thirteenth
    // would take the reload motion.
    for (int32_t i = 0; i < 12; ++i) r.motions[i] = DefaultOnce(kCrane + i);
    return r;
}
constexpr ZpCraneRecord kCraneRecord = MakeDefaultCraneRecord();

const ZpReloadRecord kReloadMotion = {5.0f, DefaultOnce(kReload), 0, nullptr};
const ZpReloadRecord kReloadMotionAlt = {5.0f, DefaultOnce(kReloadAlt), 0, nullptr};

const MotionRequest kAttackJumpMotion[2] = {DefaultOnce(kAttackJump), DefaultOnce(kAttackJump + 1)};
// A phase record stores the address of its motion, not a copy. That is why the requests are
// separate named objects: the address of a temporary would dangle once the record was built.
const ZpPhaseRecord kAttackJumpRecord[2] = {{&kAttackJumpMotion[0], {0, 0}, {8.0f, 30.0f, 40.0f}},
                                            {&kAttackJumpMotion[1], {0, 0}, {8.0f, 30.0f, 40.0f}}};
const MotionRequest kDefenseJumpMotion = DefaultOnce(kDefenseJump);
const ZpPhaseRecord kDefenseJumpRecord = {&kDefenseJumpMotion, {0, 0}, {8.0f, 30.0f, 40.0f}};
const MotionRequest kJumpSwitchRequest = DefaultOnce(kJumpSwitch);
const ZpPhaseRecord kJumpSwitchRecord = {&kJumpSwitchRequest, {0, 0}, {4.0f, 26.0f, 36.0f}};
const MotionRequest kCarWaitMotion = DefaultLoop(kCarWait);
const MotionRequest kCarDamageMotion = DefaultOnce(kCarDamage);

// Aim record n: motions from kAim + 9 n; a quarter turn gives full weight;
// the aim poses the upper body only (the lower body keeps the root's travel,
// the heading and the legs of track 0).
constexpr ZpAimRecord MakeDefaultAimRecord(int32_t n) {
    // Each record takes nine consecutive items: raise at 0, yaw at 1 and 2, pitch at 3 and 4, and
    // the combined poses at 5 to 8. Record 5 thus starts at kAim + 45. The bank reserves 63 items,
    // so n must stay within 0 to 6.
    const int32_t first = kAim + 9 * n;
    ZpAimRecord r{};
    r.rows.raise = DefaultLoop(first);
    for (int32_t i = 0; i < 2; ++i) {
        r.rows.yaw[i] = DefaultLoop(first + 1 + i);
        r.rows.pitch[i] = DefaultLoop(first + 3 + i);
    }
    for (int32_t i = 0; i < 4; ++i) r.rows.both[i] = DefaultLoop(first + 5 + i);
    r.pitchLimitNegative = -16384.0f;
    r.pitchLimitPositive = 16384.0f;
    r.yawLimitNegative = -16384.0f;
    r.yawLimitPositive = 16384.0f;
    // The count belongs to the node list on the next line; change the two together.
    r.nodeCount = ZpSkeleton::kLowerBodyCount;
    r.nodes = ZpSkeleton::kLowerBody;
    return r;
}
// The index is the pose kind returned by GetAimPoseKind, for kinds 0 to 4.
constexpr ZpAimRecord kAimRecords[5] = {MakeDefaultAimRecord(0), MakeDefaultAimRecord(1), MakeDefaultAimRecord(2),
                                        MakeDefaultAimRecord(3), MakeDefaultAimRecord(4)};
// Kind 5 has its own array because it needs one record for each cover side.
constexpr ZpAimRecord kAimRecord5[2] = {MakeDefaultAimRecord(5), MakeDefaultAimRecord(6)};

const ZpHeadShotRecord kHeadShotRecord = {1, DefaultOnce(kHeadShot), 40.0f};

const MotionRequest kBlowOffMotions[2][4] = {
    {DefaultOnce(kBlowOff), DefaultOnce(kBlowOff + 1), DefaultOnce(kBlowOff + 2), DefaultOnce(kBlowOff + 3)},
    {DefaultOnce(kBlowOffBack), DefaultOnce(kBlowOffBack + 1), DefaultOnce(kBlowOffBack + 2), DefaultOnce(kBlowOffBack + 3)},
};
// Expects four consecutive motions in the order start, landing, recovery, wall. The returned set
// keeps pointers into that array, so the array must outlive it; both callers pass a row of a
// static table.
constexpr ZpBlowOffSet MakeDefaultBlowOffSet(const MotionRequest* m) {
    return {{&m[0], {0, 0}, {10.0f, 20.0f, 30.0f}},
            {&m[1], {0, 0}, {10.0f, 20.0f, 30.0f}},
            {&m[2], {0, 0}, {10.0f, 20.0f, 30.0f}},
            {&m[3], {0, 0}, {10.0f, 20.0f, 30.0f}}};
}
const ZpBlowOffSet kBlowOffSet = MakeDefaultBlowOffSet(kBlowOffMotions[0]);
const ZpBlowOffSet kBlowOffSetBack = MakeDefaultBlowOffSet(kBlowOffMotions[1]);

const MotionRequest kGuardRecord = DefaultOnce(kGuard);
const MotionRequest kDownMotion = DefaultLoop(kDown);
const MotionRequest kSmallBlowMotion = DefaultOnce(kSmallBlow);
const ZpPhaseRecord kSmallBlowRecord = {&kSmallBlowMotion, {0, 0}, {6.0f, 16.0f, 24.0f}};
const MotionRequest kSpinMotion[2] = {DefaultOnce(kSpin), DefaultOnce(kSpin + 1)};
const ZpPhaseRecord kSpinRecord[2] = {{&kSpinMotion[0], {0, 0}, {6.0f, 20.0f, 30.0f}},
                                      {&kSpinMotion[1], {0, 0}, {6.0f, 20.0f, 30.0f}}};
const ZpMotionTriple kKibakuRecord[2] = {
    {{DefaultOnce(kKibaku), DefaultLoop(kKibaku + 1), DefaultOnce(kKibaku + 2)}},
    {{DefaultOnce(kKibaku + 3), DefaultLoop(kKibaku + 4), DefaultOnce(kKibaku + 5)}},
};

// Flinch rows by the damage zone: zone 2 (the head) row 0, zones 0 and 1
// (the body) row 1, the limbs row 2.
constexpr int32_t kDefaultZones = 15;
// Zone 2 is tested first, since the following test would otherwise need to exclude it. Zone 2
// gives 0, zones 0 and 1 give 1, and zones 3 to 14 give 2.
constexpr int32_t DefaultFlinchRow(int32_t zone) { return zone == 2 ? 0 : zone < 2 ? 1 : 2; }
// Spreads three motions over 15 zones so that a lookup is a plain index. For a table starting at
// item f, zone 2 holds f, zone 0 holds f + 1 and zone 9 holds f + 2.
struct DefaultFlinchTable {
    MotionRequest rows[kDefaultZones];
    constexpr explicit DefaultFlinchTable(int32_t first) : rows() {
        for (int32_t z = 0; z < kDefaultZones; ++z) rows[z] = DefaultOnce(first + DefaultFlinchRow(z));
    }
};
const MotionRequest kFlinchMotion = DefaultOnce(kFlinch);
constexpr DefaultFlinchTable kMoveFlinchRows(kMoveFlinch);
constexpr DefaultFlinchTable kBaseFlinchRows(kBaseFlinch);
constexpr DefaultFlinchTable kBaseFlinchBackRows(kBaseFlinchBack);
constexpr DefaultFlinchTable kCrouchFlinchRows(kCrouchFlinch);
// A zone outside 0 to 14 is treated as zone 0, which holds a body flinch, not the head flinch that
// comes first in the bank. The result is therefore never null.
const MotionRequest* DefaultFlinchOf(const DefaultFlinchTable& table, int32_t zone) {
    return &table.rows[zone >= 0 && zone < kDefaultZones ? zone : 0];
}

// Entry 0 serves a nonzero flag; entries 1 and 2 serve the cover sides when the flag is 0.
const MotionRequest kQuickZoomMotion[3] = {DefaultOnce(kQuickZoom), DefaultOnce(kQuickZoom + 1),
                                           DefaultOnce(kQuickZoom + 2)};
// In each of the three losing pairs the first motion plays once and the second is the looping
// pose.
const ZpMotionPair kTimeOutLoseRecord = {{DefaultOnce(kLoseTimeOut), DefaultLoop(kLoseTimeOut + 1)}};
const ZpMotionPair kFaceUpLoseRecord = {{DefaultOnce(kLoseFaceUp), DefaultLoop(kLoseFaceUp + 1)}};
const ZpMotionPair kLoseRecord = {{DefaultOnce(kLose), DefaultLoop(kLose + 1)}};
const MotionRequest kVanishMotion = DefaultOnce(kVanish);

const MotionRequest kStepMotion = DefaultOnce(kStep);
const ZpPhaseRecord kStepRecord = {&kStepMotion, {0, 0}, {6.0f, 14.0f, 20.0f}};
// The first index selects the normal or alternative side step, the second the cover side.
// kSideStepRecord uses the same layout and each of its entries points at the motion with equal
// indexes, so reorder both together.
const MotionRequest kSideStepMotion[2][2] = {{DefaultOnce(kSideStep), DefaultOnce(kSideStep + 1)},
                                             {DefaultOnce(kSideStepAlt), DefaultOnce(kSideStepAlt + 1)}};
const ZpPhaseRecord kSideStepRecord[2][2] = {
    {{&kSideStepMotion[0][0], {0, 0}, {4.0f, 16.0f, 22.0f}},
     {&kSideStepMotion[0][1], {0, 0}, {4.0f, 16.0f, 22.0f}}},
    {{&kSideStepMotion[1][0], {0, 0}, {4.0f, 24.0f, 30.0f}},
     {&kSideStepMotion[1][1], {0, 0}, {4.0f, 24.0f, 30.0f}}},
};

const MotionItemRef kDiveEffectModel = {320, 1};
const MotionItemRef kHitEffectModel = {320, 5};
// Getters that return a MotionItemRef do so by value and cannot return null, so -1 in both words
// marks the absence of a model.
const MotionItemRef kNoModel = {-1, -1};
const ZpEffectSetup kEffectSetup = {320, 25, 60.0f, 60.0f};
const ZpEffectSetup kNoEffectSetup = {-1, -1, 0.0f, 0.0f};

}  // namespace

// Ignores its argument and returns an all-zero request instead of null, so the result can be read
// without a null test.
const MotionRequest* CZp::GetFaceMotion(int32_t) const { return &kDefaultEmpty; }
const MotionRequest* CZp::GetWaitMotion() const { return &kWaitMotion; }
const MotionRequest* CZp::GetWaitMotionAlt() const { return &kWaitAltMotion; }
const ZpTimedMotion* CZp::GetTableMotion() const { return &kTableMotion; }
// The cover side is read at the time of the call. A pointer kept from earlier does not follow a
// later change of side, so ask again after one. The same holds for the other getters that use
// m_coverSide.
const ZpMotionTriple* CZp::GetSlideRecord() const { return &kSlideRecord[DefaultSideRow(m_coverSide)]; }
const MotionRequest* CZp::GetLowAppearMotion() const { return &kLowAppearMotion; }
const MotionRequest* CZp::GetStandAppearMotion() const { return &kStandAppearMotion; }
const MotionRequest* CZp::GetSideAppearMotion() const {
    return &kSideAppearMotion[DefaultSideRow(m_coverSide)];
}
const MotionRequest* CZp::GetCrouchAppearMotion() const { return &kCrouchAppearMotion; }
const MotionRequest* CZp::GetLowHideMotion() const { return &kLowHideMotion; }
const MotionRequest* CZp::GetStandHideMotion() const { return &kStandHideMotion; }
const MotionRequest* CZp::GetSideHideMotion() const { return &kSideHideMotion[DefaultSideRow(m_coverSide)]; }
const MotionRequest* CZp::GetCrouchHideMotion() const { return &kCrouchHideMotion; }

// Just the sign of the angle matters here; its size has no influence on the motion or its time.
const ZpTimedMotion* CZp::GetStartSideRecord(int32_t angle) const {
    return &kSideStartRecord[DefaultAngleSign(angle)];
}
const ZpTimedMotion* CZp::GetStartRecordA(int32_t angle) const {
    return &kStartA.rows[DefaultAngleSign(angle)][DefaultAngleBucket(angle, 5)];
}
const ZpTimedMotion* CZp::GetStartRecordB(int32_t angle) const {
    return &kStartB.rows[DefaultAngleSign(angle)][DefaultAngleBucket(angle, 5)];
}
// The limit of 3 is the width of kStartC's rows, and passing 5 would read beyond them. An angle of
// 0x7000 falls in bucket 3 and is cut to 2, giving time 18, where GetStartRecordB gives 22.
const ZpTimedMotion* CZp::GetStartRecordC(int32_t angle) const {
    return &kStartC.rows[DefaultAngleSign(angle)][DefaultAngleBucket(angle, 3)];
}

const ZpRunRecord* CZp::GetRunRecord() const { return &kRunRecord[DefaultSideRow(m_coverSide)]; }
const ZpRunRecord* CZp::GetRunRecordAlt() const { return &kRunRecordAlt; }
const ZpRunRecord* CZp::GetLowRunRecord() const { return &kLowRunRecord; }
const MotionRequest* CZp::GetMoveHideMotion() const { return &kMoveHideMotion; }
const MotionRequest* CZp::GetMoveCrouchHideMotion() const { return &kMoveCrouchHideMotion; }
const MotionRequest* CZp::GetMoveSideHideMotion() const {
    return &kMoveSideHideMotion[DefaultSideRow(m_coverSide)];
}
const MotionRequest* CZp::GetTurnMotion() const { return &kTurnMotion[DefaultSideRow(m_coverSide)]; }
const ZpCraneRecord* CZp::GetCraneRecord() const { return &kCraneRecord; }
const ZpReloadRecord* CZp::GetReloadMotion() const { return &kReloadMotion; }
const ZpReloadRecord* CZp::GetReloadMotionAlt() const { return &kReloadMotionAlt; }
const ZpPhaseRecord* CZp::GetAttackJumpRecord(int32_t flag) const {
    return &kAttackJumpRecord[flag != 0 ? 1 : 0];
}
const ZpPhaseRecord* CZp::GetDefenseJumpRecord() const { return &kDefenseJumpRecord; }
const ZpPhaseRecord* CZp::GetJumpSwitchMotion() const { return &kJumpSwitchRecord; }
MotionItemRef CZp::GetDiveEffectModel() const { return kDiveEffectModel; }
const MotionRequest* CZp::GetCarWaitMotion() const { return &kCarWaitMotion; }
const MotionRequest* CZp::GetCarDamageMotion() const { return &kCarDamageMotion; }

// Returns the kind that GetAimRecord turns into a record. The order of the tests decides between
// states that overlap: the slide loop comes before movement, and movement before quick zoom and
// cover.
int32_t CZp::GetAimPoseKind() const {
    const int32_t id = GetActionState();
    if (id == ZpAction::SlideLoop) return 5;
    if (IsMoving()) return 1;
    // Quick zoom is settled before the cover side is looked at, so in move mode 1 it gives kind 4
    // on either side. In other modes it uses the same record as the plain stance.
    if (IsQuickZoom()) return m_moveMode == 1 ? 4 : 0;
    if (m_moveMode == 1) return m_coverSide == 1 ? 3 : 2;
    return 0;
}
const ZpAimRecord* CZp::GetAimRecord0() const { return &kAimRecords[0]; }
const ZpAimRecord* CZp::GetAimRecord1() const { return &kAimRecords[1]; }
const ZpAimRecord* CZp::GetAimRecord2() const { return &kAimRecords[2]; }
const ZpAimRecord* CZp::GetAimRecord3() const { return &kAimRecords[3]; }
const ZpAimRecord* CZp::GetAimRecord4() const { return &kAimRecords[4]; }
const ZpAimRecord* CZp::GetAimRecord5() const { return &kAimRecord5[DefaultSideRow(m_coverSide)]; }
// Goes through the numbered getters instead of indexing kAimRecords, since kind 5 still has to
// choose its record by cover side. A new kind needs a case here, or it falls back to record 0.
const ZpAimRecord* CZp::GetAimRecord() const {
    switch (GetAimPoseKind()) {
        case 1: return GetAimRecord1();
        case 2: return GetAimRecord2();
        case 3: return GetAimRecord3();
        case 4: return GetAimRecord4();
        case 5: return GetAimRecord5();
        default: return GetAimRecord0();
    }
}

const ZpEffectSetup* CZp::GetEffectSetup() const { return &kEffectSetup; }
const ZpEffectSetup* CZp::GetSecondEffectSetup() const { return &kNoEffectSetup; }
const ZpHeadShotRecord* CZp::GetHeadShotRecord() const { return &kHeadShotRecord; }
const ZpBlowOffSet* CZp::GetBlowOffSet() const { return &kBlowOffSet; }
const ZpBlowOffSet* CZp::GetBlowOffSetBack() const { return &kBlowOffSetBack; }
const MotionRequest* CZp::GetGuardRecord() const { return &kGuardRecord; }
const MotionRequest* CZp::GetDownMotion() const { return &kDownMotion; }
MotionItemRef CZp::GetRecoverRecord() const { return kNoModel; }
const ZpPhaseRecord* CZp::GetSpinRecord() const { return &kSpinRecord[DefaultSideRow(m_coverSide)]; }
const ZpPhaseRecord* CZp::GetSmallBlowRecord() const { return &kSmallBlowRecord; }
// A hit type can also be a side number, so the type is tested first; a hit that is not an attack
// type gets the -1 pair, which callers must check before looking up a model.
MotionItemRef CZp::GetHitEffectRecord(int32_t hitType) const {
    return IsAttackType(hitType) ? kHitEffectModel : kNoModel;
}
const ZpMotionTriple* CZp::GetKibakuRecord() const { return &kKibakuRecord[DefaultSideRow(m_coverSide)]; }

const MotionRequest* CZp::GetFlinchMotion() const { return &kFlinchMotion; }
// Depends on the zone stored in m_damage, so the hit has to be recorded there before this is
// called. Unlike the base flinch, the move and crouch flinches do not distinguish front from back.
const MotionRequest* CZp::GetMoveFlinchMotion() const { return DefaultFlinchOf(kMoveFlinchRows, m_damage.zone); }
const MotionRequest* CZp::GetCrouchFlinchMotion() const {
    return DefaultFlinchOf(kCrouchFlinchRows, m_damage.zone);
}
const MotionRequest* CZp::GetBaseFlinchMotion() const {
    // From behind: the direction towards the shot's origin lies more than a
    // quarter turn off the facing yaw.
    const QvVector4 zero{0.0f, 0.0f, 0.0f, 1.0f};
    // The height is set to 0 so that a steep shot is judged by its heading alone.
    const QvVector4 towards{m_damage.direction[0], 0.0f, m_damage.direction[2], 1.0f};
    const int32_t from = Math::YawTo(&zero, &towards);
    // With a difference of 0x6000 the hit counts as from behind; at exactly 0x4000, a hit square
    // from the side, it still counts as from the front.
    const bool behind = std::abs(Math::AngleDiff(m_facingYaw, from)) > 0x4000;
    return DefaultFlinchOf(behind ? kBaseFlinchBackRows : kBaseFlinchRows, m_damage.zone);
}

// The side comes from the argument, not from m_coverSide, and has no effect when flag is nonzero.
// For example, side 1 with flag 0 gives entry 2, while side 1 with flag 1 gives entry 0.
const MotionRequest* CZp::GetQuickZoomMotion(int32_t coverSide, int32_t flag) const {
    return &kQuickZoomMotion[flag != 0 ? 0 : 1 + DefaultSideRow(coverSide)];
}
const ZpMotionPair* CZp::GetTimeOutLoseRecord() const { return &kTimeOutLoseRecord; }
const ZpMotionPair* CZp::GetFaceUpLoseRecord() const { return &kFaceUpLoseRecord; }
const ZpMotionPair* CZp::GetLoseRecord() const { return &kLoseRecord; }
const MotionRequest* CZp::GetVanishMotion() const { return &kVanishMotion; }
const ZpPhaseRecord* CZp::GetStepRecord() const { return &kStepRecord; }
const ZpPhaseRecord* CZp::GetSideStepRecord() const {
    return &kSideStepRecord[0][DefaultSideRow(m_coverSide)];
}
// Differs from GetSideStepRecord in the first index, which selects other motions and raises the
// last two times from 16 and 22 to 24 and 30.
const ZpPhaseRecord* CZp::GetSideStepRecordAlt() const {
    return &kSideStepRecord[1][DefaultSideRow(m_coverSide)];
}
