// The per-type parameter getters' default records: rows by cover side, by
// angle, by flag and by the damage zone; the side-step copies of requests
// 29 and 30, the zoom parameter words and the face motion replay.
#include <gtest/gtest.h>

#include <set>

#include "game/fighter/zp/zp_common_motions.h"
#include "tests/game/fighter/zp/zp_fixture.h"

namespace {

using namespace ZpFixture;
namespace M = ZpCommonMotion;

// A character whose type getters can be watched or replaced. It overrides two virtual getters that
// CZp calls itself, so the tests see when a record is asked for, and its setters write inherited
// state directly instead of staging a hit or a face change.
class RecordZp : public LoggingZp {
public:
    using LoggingZp::LoggingZp;

    // Each expression asked for, in call order. Mutable because the getter that fills it is const.
    mutable std::vector<int32_t> faces;
    // Null leaves the choice to CZp; otherwise this record stands in for the type's own. Not
    // owned.
    const ZpPhaseRecord* sideStep = nullptr;

    // Logs the query and then answers as CZp does, so the log is the only difference in behaviour.
    const MotionRequest* GetFaceMotion(int32_t expression) const override {
        faces.push_back(expression);
        return CZp::GetFaceMotion(expression);
    }
    const ZpPhaseRecord* GetSideStepRecord() const override {
        return sideStep != nullptr ? sideStep : CZp::GetSideStepRecord();
    }
    void SetFaceReturn() { m_faceReturn = 1; }
    // Sets the zone and the horizontal direction only; direction[1] keeps its old value.
    void SetHit(int32_t zone, float dx, float dz) {
        m_damage.zone = zone;
        m_damage.direction[0] = dx;
        m_damage.direction[2] = dz;
    }
};

class ZpRecordsTest : public ZpTest {
protected:
    // The third start field is the cover side and the first is request 12, which leaves the
    // character waiting. The tests never delete the result; it is created under m_root.
    RecordZp* MakeAt(int32_t coverSide) {
        auto* zp =
            new RecordZp(m_root, {0, 0, 0, 0, 1, 0, 0}, MotionFixture::BodySetup(), &kTypeTable);
        // Called by hand because the object is built with new here, and before Reset, which
        // already plays a face motion.
        zp->OnCreate();
        zp->Reset({12, 0, coverSide, 0, 0});
        return zp;
    }
};

// The row is 1 for side 1 and 0 otherwise, so side 2 shares the row of side 0. Where a row holds
// several motions the offset scales: slide motion 2 is item 2 on side 0 and item 3 + 2 = 5 on side
// 1. Aim rows are nine items long and record 5 is followed by its side 1 twin, giving offsets 45
// and 54. Quick zoom with second argument 1 ignores the side.
TEST_F(ZpRecordsTest, PerCoverSideRecordsTakeTheSecondRowOnlyForSide1) {
    const struct {
        int32_t side;
        int32_t row;
    } cases[] = {{0, 0}, {1, 1}, {2, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.side);
        RecordZp* zp = MakeAt(c.side);
        EXPECT_EQ(zp->GetSideAppearMotion()->motion, M::kSideAppear + c.row);
        EXPECT_EQ(zp->GetSideHideMotion()->motion, M::kSideHide + c.row);
        EXPECT_EQ(zp->GetSlideRecord()->motions[2].motion, M::kSlide + 3 * c.row + 2);
        EXPECT_EQ(zp->GetRunRecord()->motion.motion, M::kRun + c.row);
        EXPECT_EQ(zp->GetTurnMotion()->motion, M::kTurn + c.row);
        EXPECT_EQ(zp->GetKibakuRecord()->motions[1].motion, M::kKibaku + 3 * c.row + 1);
        EXPECT_EQ(zp->GetSpinRecord()->motion->motion, M::kSpin + c.row);
        EXPECT_EQ(zp->GetAimRecord5()->rows.raise.motion, M::kAim + 9 * (5 + c.row));
        EXPECT_EQ(zp->GetSideStepRecord()->motion->motion, M::kSideStep + c.row);
        EXPECT_EQ(zp->GetSideStepRecordAlt()->motion->motion, M::kSideStepAlt + c.row);
        EXPECT_EQ(zp->GetQuickZoomMotion(c.side, 0)->motion, M::kQuickZoom + 1 + c.row);
        EXPECT_EQ(zp->GetQuickZoomMotion(c.side, 1)->motion, M::kQuickZoom);
    }
}

// With 0x8000 as half a turn, a bucket is 0x2000 wide, an eighth of a turn. Records A and B clamp
// the bucket at 4 and add 5 for angles from zero up: 0x6000 is bucket 3, item 5 + 3 = 8, and
// 0x20000 clamps to item 9. Record C clamps at 2, so 0x6000 gives 7. The side record looks at the
// sign alone, with zero counted as positive.
TEST_F(ZpRecordsTest, StartRecordsByTheAngleBucketAndSign) {
    const struct {
        int32_t angle;
        int32_t sideItem, aItem, bItem, cItem;
    } cases[] = {
        {0, M::kSideStart + 1, M::kCrouchStart + 5, M::kStart + 5, M::kStart + 5},
        {0x1FFF, M::kSideStart + 1, M::kCrouchStart + 5, M::kStart + 5, M::kStart + 5},
        {0x2000, M::kSideStart + 1, M::kCrouchStart + 6, M::kStart + 6, M::kStart + 6},
        {0x6000, M::kSideStart + 1, M::kCrouchStart + 8, M::kStart + 8, M::kStart + 7},
        {0x7FFF, M::kSideStart + 1, M::kCrouchStart + 8, M::kStart + 8, M::kStart + 7},
        {0x8000, M::kSideStart + 1, M::kCrouchStart + 9, M::kStart + 9, M::kStart + 7},
        {0x20000, M::kSideStart + 1, M::kCrouchStart + 9, M::kStart + 9, M::kStart + 7},
        {-1, M::kSideStart, M::kCrouchStart, M::kStart, M::kStart},
        {-0x4000, M::kSideStart, M::kCrouchStart + 2, M::kStart + 2, M::kStart + 2},
        {-0x8000, M::kSideStart, M::kCrouchStart + 4, M::kStart + 4, M::kStart + 2},
    };
    RecordZp* zp = MakeAt(0);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.angle);
        EXPECT_EQ(zp->GetStartSideRecord(c.angle)->motion.motion, c.sideItem);
        EXPECT_EQ(zp->GetStartRecordA(c.angle)->motion.motion, c.aItem);
        EXPECT_EQ(zp->GetStartRecordB(c.angle)->motion.motion, c.bItem);
        EXPECT_EQ(zp->GetStartRecordC(c.angle)->motion.motion, c.cItem);
    }
    // The run variant belongs to the record, not to the angle: the same 0x4000 gives 1 from C and
    // 0 from A.
    EXPECT_EQ(zp->GetStartRecordC(0x4000)->runVariant, 1)
        << "the fourth start runs the second run motion";
    EXPECT_EQ(zp->GetStartRecordA(0x4000)->runVariant, 0);
}

// Two independent choices: the zone picks the row for all three getters, while the direction
// matters only to the base flinch. Front and back part at a quarter turn from the facing, so with
// yaw 0 the sign of dz decides: (1, 0.2) is about 79 degrees off and counts as front, (-1, -0.1)
// about 96 degrees and counts as back.
TEST_F(ZpRecordsTest, FlinchRowsFollowTheDamageZoneAndTheBaseFlinchTheHitDirection) {
    RecordZp* zp = MakeAt(0);  // facing yaw 0: +Z
    const struct {
        int32_t zone;
        float dx, dz;
        int32_t row;
        bool behind;
    } cases[] = {
        {2, 0.0f, 1.0f, 0, false},    // head, shot from the front
        {0, 1.0f, 0.2f, 1, false},    // body, from the side but within a quarter turn
        {7, 0.0f, -1.0f, 2, true},    // limb, from behind
        {99, -1.0f, -0.1f, 1, true},  // a zone outside the table: row of zone 0
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.zone);
        zp->SetHit(c.zone, c.dx, c.dz);
        EXPECT_EQ(zp->GetMoveFlinchMotion()->motion, M::kMoveFlinch + c.row);
        EXPECT_EQ(zp->GetCrouchFlinchMotion()->motion, M::kCrouchFlinch + c.row);
        // Both choices combine here: zone 7 hit from behind gives kBaseFlinchBack + 2.
        EXPECT_EQ(zp->GetBaseFlinchMotion()->motion,
                  (c.behind ? M::kBaseFlinchBack : M::kBaseFlinch) + c.row);
    }
}

TEST_F(ZpRecordsTest, EveryDefaultMotionIsAnItemOfTheCommonBank) {
    RecordZp* zp = MakeAt(0);
    std::set<int32_t> items;
    // A failed ASSERT inside a lambda leaves only the lambda, so a null request is reported
    // without being read and the loop goes on to the next one.
    auto add = [&](const MotionRequest* r) {
        ASSERT_NE(r, nullptr);
        EXPECT_EQ(r->bank, MotionBank::kCommon);
        EXPECT_GE(r->motion, M::kWait);
        EXPECT_LT(r->motion, M::kCount);
        items.insert(r->motion);
    };
    // The getters return three shapes: a request itself, a record with the request embedded (its
    // address is taken), or a record pointing to one.
    for (const MotionRequest* r : {zp->GetWaitMotion(),
                                   zp->GetWaitMotionAlt(),
                                   zp->GetLowAppearMotion(),
                                   zp->GetStandAppearMotion(),
                                   zp->GetCrouchAppearMotion(),
                                   zp->GetLowHideMotion(),
                                   zp->GetStandHideMotion(),
                                   zp->GetCrouchHideMotion(),
                                   zp->GetMoveHideMotion(),
                                   zp->GetMoveCrouchHideMotion(),
                                   zp->GetCarWaitMotion(),
                                   zp->GetCarDamageMotion(),
                                   zp->GetGuardRecord(),
                                   zp->GetDownMotion(),
                                   zp->GetFlinchMotion(),
                                   zp->GetVanishMotion(),
                                   &zp->GetTableMotion()->motion,
                                   &zp->GetRunRecordAlt()->motion,
                                   &zp->GetLowRunRecord()->motion,
                                   &zp->GetHeadShotRecord()->motion,
                                   &zp->GetReloadMotion()->motion,
                                   &zp->GetReloadMotionAlt()->motion,
                                   zp->GetStepRecord()->motion,
                                   zp->GetDefenseJumpRecord()->motion,
                                   zp->GetJumpSwitchMotion()->motion,
                                   zp->GetAttackJumpRecord(0)->motion,
                                   zp->GetAttackJumpRecord(1)->motion,
                                   zp->GetSmallBlowRecord()->motion,
                                   zp->GetBlowOffSet()->wall.motion,
                                   zp->GetBlowOffSetBack()->start.motion}) {
        add(r);
    }
    for (const ZpMotionPair* pair :
         {zp->GetLoseRecord(), zp->GetFaceUpLoseRecord(), zp->GetTimeOutLoseRecord()}) {
        add(&pair->motions[0]);
        add(&pair->motions[1]);
    }
    for (const MotionRequest& r : zp->GetCraneRecord()->motions) add(&r);
    // Records 0 to 4 do not depend on the cover side; two rows of each stand for the rest.
    for (const ZpAimRecord* aim : {zp->GetAimRecord0(), zp->GetAimRecord1(), zp->GetAimRecord2(),
                                   zp->GetAimRecord3(), zp->GetAimRecord4()}) {
        add(&aim->rows.raise);
        add(&aim->rows.both[3]);
        EXPECT_EQ(aim->firing, 0);
    }
    EXPECT_EQ(zp->GetFaceMotion(0)->IsEmpty(), true) << "the base type has no face motions";
    // The list, the pairs and the aim rows add 30 + 6 + 10 = 46 requests before the crane's, so a
    // few may share a motion but getters that all fell back to one record would fail.
    EXPECT_GT(items.size(), 40u) << "records name distinct motions";
}

// Move mode and movement both feed the kind, and movement wins: the mode is still 1 when the last
// check expects kind 1 instead of 3.
TEST_F(ZpRecordsTest, AimPoseKindPicksTheAimRecord) {
    RecordZp* zp = MakeAt(1);
    EXPECT_EQ(zp->GetAimPoseKind(), 0);
    EXPECT_EQ(zp->GetAimRecord(), zp->GetAimRecord0());
    zp->SetMoveMode(1);
    EXPECT_EQ(zp->GetAimPoseKind(), 3) << "move mode 1 on cover side 1";
    EXPECT_EQ(zp->GetAimRecord(), zp->GetAimRecord3());
    // The request only leaves MoveLoop pending; the frame starts it, and the kind changes with it.
    zp->RequestDefault(4);  // MoveLoop: moving
    Frame();
    EXPECT_EQ(zp->GetAimPoseKind(), 1);
    EXPECT_EQ(zp->GetAimRecord(), zp->GetAimRecord1());
}

// The record is fetched when the request is made, so a type's answer counts from its next request
// 29 on.
TEST_F(ZpRecordsTest, SideStepRequestsCopyTheTypesRecordForTheCoverSide) {
    RecordZp* zp = MakeAt(1);
    zp->RequestDefault(29);
    // Pointers are compared: the copy is shallow and still refers to the type's own motion
    // request.
    EXPECT_EQ(zp->GetSideStep()->motion, zp->GetSideStepRecord()->motion);
    EXPECT_EQ(zp->GetSideStep()->motion->motion, M::kSideStep + 1);
    zp->RequestDefault(30);
    EXPECT_EQ(zp->GetSideStep()->motion->motion, M::kSideStepAlt + 1);
    EXPECT_EQ(zp->GetSideStep()->bounds[1], zp->GetSideStepRecordAlt()->bounds[1]);

    // Static because the character keeps a pointer to kOwn after the request and is not deleted in
    // this body.
    static const MotionRequest kOwn{1, 106, 77};
    static const ZpPhaseRecord kOwnRecord{&kOwn, {5, 6}, {1.0f, 2.0f, 3.0f}};
    zp->sideStep = &kOwnRecord;
    zp->RequestDefault(29);
    EXPECT_EQ(zp->GetSideStep()->motion, &kOwn) << "a type's own record";
    EXPECT_EQ(zp->GetSideStep()->kept[1], 6);
    EXPECT_EQ(zp->GetSideStep()->bounds[2], 3.0f);
}

// Each kind has four words, but kinds 1 and 2 are swapped in memory: kind 1 starts at word 74 and
// kind 2 at word 70. Kinds outside the table read as kind 0.
TEST_F(ZpRecordsTest, ZoomParamsAreWords66To77InTheirKindOrder) {
    RecordZp* zp = MakeAt(0);
    const CsdRecord* csd = zp->GetCsdRecord();
    ASSERT_NE(csd, nullptr);
    const float* words = &csd->partOffset[0][0];  // words 66..77
    const struct {
        int32_t kind;
        int32_t first;  // word - 66
    } cases[] = {{0, 0}, {1, 8}, {2, 4}, {3, 0}, {-1, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.kind);
        EXPECT_EQ(zp->GetZoomParams(c.kind), words + c.first);
    }
    // The copy takes the twelve words in memory order, not in kind order.
    float copy[12] = {};
    zp->CopyZoomParams(copy);
    for (int i = 0; i < 12; ++i) EXPECT_EQ(copy[i], words[i]) << i;

    // Parameter number 999 has no record. Neither OnCreate nor Reset is called, as the zoom
    // getters need neither.
    RecordZp* none =
        new RecordZp(m_root, {0, 0, 0, 0, 1, 999, 0}, MotionFixture::BodySetup(), &kTypeTable);
    EXPECT_EQ(none->GetZoomParams(1)[3], 0.0f) << "no parameter record: zeros";
    // A non-zero value first, so that the zero below shows the copy overwrites the buffer even
    // without a record.
    copy[5] = 7.0f;
    none->CopyZoomParams(copy);
    EXPECT_EQ(copy[5], 0.0f);
}

// The base type's face motions are empty, so nothing visible would change; the logged queries are
// what shows that the motion was asked for.
TEST_F(ZpRecordsTest, FaceVariant0PlaysAtResetAndAgainWhenTheFaceReturns) {
    RecordZp* zp = MakeAt(0);
    EXPECT_EQ(zp->faces, (std::vector<int32_t>{0})) << "the reset plays face variant 0";
    Frame();
    EXPECT_EQ(zp->faces.size(), 1u) << "no face return pending";
    // The flag works once: the next frame asks for variant 0 again and clears it, and the frame
    // after that adds nothing.
    zp->SetFaceReturn();
    Frame();
    EXPECT_EQ(zp->faces, (std::vector<int32_t>{0, 0}));
    Frame();
    EXPECT_EQ(zp->faces.size(), 2u) << "the return flag was cleared";
}

}  // namespace
