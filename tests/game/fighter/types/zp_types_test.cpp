// The ten character types: their banks, weapons, cues, variant nodes and
// own records, and type 7's weapon choice.
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <vector>

#include "game/chara/chara_mgr/chara_mgr.h"
#include "game/chara/player_sync/player_sync.h"
#include "game/fighter/types/zp_type_info.h"
#include "game/fighter/types/zp_types.h"
#include "game/fighter/zp/zp_common_motions.h"
#include "game/stage/model_fx/model_fx2.h"
#include "graphics/objects/camera/hy_camera.h"
#include "tests/game/fighter/zp/zp_fixture.h"
#include "graphics/objects/camera/hy_camera.h"
#include "tests/support/player_camera_scope.h"

namespace {

using namespace ZpFixture;

// Adds MakeType to ZpTest. It builds characters by type number through ZpTypeCreate, so these
// tests read the types' own data and not the test table that the fixture's Make passes in.
class ZpTypes : public ZpTest {
protected:
    // The slot fills both the third and the fourth creation field. The helper returns a value, so
    // a fatal ASSERT_NE cannot be used here: a failed creation is reported and null still reaches
    // the caller.
    CZpType* MakeType(int32_t type, int32_t variant = 0, int32_t slot = 0) {
        auto* zp = static_cast<CZpType*>(ZpTypeCreate(type, m_root, {0, type, slot, slot, 1, 0, variant}));
        EXPECT_NE(zp, nullptr);
        return zp;
    }
};

// Checks one row per type. Bank 160 is shared: it is the second bank of all ten types, and a type
// without its own wait or stand-hide motion takes that motion from it.
TEST_F(ZpTypes, EveryTypesBanksWeaponCuesAndOwnRecords) {
    // sheet and code feed the cue formula. Type 3 has sheet 13 and code 4, so sound 2 is cue 20001
    // + 400 = 20401 and voice 0 is cue 20403. The two flags choose motionBank or 160 as the
    // expected bank.
    struct Case {
        int32_t type, motionBank, weapon, sheet, code;
        bool ownsWait, ownsAppear;
    };
    const Case cases[] = {
        {0, 106, 0, 10, 1, true, true},   {1, 111, 0, 11, 2, true, true},  {2, 116, 2, 12, 3, true, true},
        {3, 122, 1, 13, 4, true, true},   {4, 128, 3, 14, 5, true, true},  {5, 133, 0, 15, 6, true, true},
        {6, 139, 4, 16, 7, true, true},   {7, 148, 5, 18, 9, false, true}, {8, 154, 0, 11, 12, false, false},
        {9, 143, 0, 17, 8, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "type " << c.type);
        const CharaTypeBanks banks = ZpTypeGetBanks(c.type);
        ASSERT_EQ(banks.count, 2);
        EXPECT_EQ(banks.banks[0], c.motionBank);
        EXPECT_EQ(banks.banks[1], 160);
        CZpType* zp = MakeType(c.type);
        ASSERT_NE(zp, nullptr);
        EXPECT_EQ(zp->GetCharaType(), c.type);
        EXPECT_EQ(zp->GetWeaponKind(), c.weapon);
        // Type 8 is left out of the formula: code 12 would give 212xx cues, while CueExceptions
        // finds its cues in the 202xx range.
        if (c.type != 8) {
            EXPECT_EQ(zp->GetSoundId(2), ZpCueId(c.sheet, 20001 + 100 * c.code));
            EXPECT_EQ(zp->GetVoiceId(0), ZpCueId(c.sheet, 20003 + 100 * c.code));
        }
        EXPECT_EQ(zp->GetWaitMotion()->bank, c.ownsWait ? c.motionBank : 160);
        EXPECT_EQ(zp->GetWaitMotion()->motion, ZpCommonMotion::kWait);
        EXPECT_EQ(zp->GetStandHideMotion()->bank, c.ownsAppear ? c.motionBank : 160);
        // An index that has no cue gives 0, and so does a negative one.
        EXPECT_EQ(zp->GetSoundId(7), 0);
        EXPECT_EQ(zp->GetVoiceId(-1), 0);
        const ZpContactPoint* points = nullptr;
        EXPECT_EQ(zp->GetContactPoints(&points), 16);
        EXPECT_EQ(points[7].node, 34);
        EXPECT_FLOAT_EQ(points[7].offset.y, 2.5f);
    }
    // Types run from 0 to 9. One step past either end gives an empty bank list, and creating type
    // 10 gives null instead of some default type.
    EXPECT_EQ(ZpTypeGetBanks(10).count, 0);
    EXPECT_EQ(ZpTypeGetBanks(-1).count, 0);
    EXPECT_EQ(ZpTypeCreate(10, m_root, {0, 10, 0, 0, 1, 0, 0}), nullptr);
}

TEST_F(ZpTypes, CueExceptions) {
    EXPECT_EQ(MakeType(0)->GetSoundId(2), ZpCueId(10, 20101)) << "type 0's shot";
    EXPECT_EQ(MakeType(4)->GetVoiceId(4), ZpCueId(14, 20518));
    EXPECT_EQ(MakeType(7)->GetVoiceId(5), ZpCueId(18, 20917));
    // Type 8 shares sheet 11 and the 202xx numbers with type 1, whose code in the table above is
    // 2.
    CZpType* zp12 = MakeType(8);
    EXPECT_EQ(zp12->GetSoundId(0), ZpCueId(11, 20201));
    EXPECT_EQ(zp12->GetVoiceId(3), ZpCueId(11, 20206));
    EXPECT_EQ(zp12->GetVoiceId(4), 0);
    EXPECT_EQ(zp12->GetVoiceId(5), 0);
    // The id has its top bit set, the sheet from bit 16 up (10 is 0x0A) and the cue in the low 16
    // bits (20101 is 0x4E85). The top bit makes the int32_t negative, hence the cast.
    EXPECT_EQ(ZpCueId(10, 20101), int32_t(0x800A4E85u));
}

TEST_F(ZpTypes, VariantNodesFacesPlacementAndStartRecords) {
    CZpType* zp = MakeType(0);
    EXPECT_EQ(zp->GetVariantNode(2), 47);
    // 15 and -1 fall back to entry 0 instead of being used as an index.
    EXPECT_EQ(zp->GetVariantNode(15), zp->GetVariantNode(0));
    EXPECT_EQ(zp->GetVariantNode(-1), zp->GetVariantNode(0));
    EXPECT_EQ(MakeType(9)->GetVariantNode(0), -1) << "type 9 has none";

    const float* placement = zp->GetPlacementRecord(1);
    EXPECT_EQ(placement[0], 2.0f);
    EXPECT_EQ(placement[1], 8.0f);
    EXPECT_EQ(MakeType(5)->GetPlacementRecord(1)[1], 6.5f) << "type 5 keeps the default";

    // The variant chooses the bank: type 0 takes face 2 from bank 108 as variant 0 and from bank
    // 110 as variant 1.
    EXPECT_EQ(zp->GetFaceMotion(2)->bank, 108);
    EXPECT_EQ(zp->GetFaceMotion(2)->motion, 5);
    EXPECT_EQ(MakeType(0, 1)->GetFaceMotion(2)->bank, 110) << "variant b's morph bank";
    EXPECT_TRUE(MakeType(6, 1)->GetFaceMotion(0)->IsEmpty()) << "type 6 variant b has no face";

    // min(|angle| / 0x2000, 4), one table per sign.
    const struct {
        // Angles from 0 up use items +5 to +9, negative ones items +0 to +4. 0x7FFF / 0x2000 is 3,
        // so +5 + 3 = +8. 0xFFFF gives 7, is held at 4 and lands on +9. -0x9000 gives 4 and lands
        // on +4.
        int32_t angle, item;
    } starts[] = {{0, ZpCommonMotion::kCrouchStart + 5},         {0x2000, ZpCommonMotion::kCrouchStart + 6},
                  {0x7FFF, ZpCommonMotion::kCrouchStart + 8},    {0xFFFF, ZpCommonMotion::kCrouchStart + 9},
                  {-0x2000, ZpCommonMotion::kCrouchStart + 1},   {-0x9000, ZpCommonMotion::kCrouchStart + 4}};
    for (const auto& s : starts) {
        const ZpTimedMotion* record = zp->GetStartRecordA(s.angle);
        EXPECT_EQ(record->motion.bank, 106) << s.angle;
        EXPECT_EQ(record->motion.motion, s.item) << s.angle;
    }
    // Both angles divide to 1. Comparing the pointers shows that the same record comes back, which
    // equal contents alone would not.
    EXPECT_EQ(zp->GetStartRecordA(0x2000), zp->GetStartRecordA(0x3FFF)) << "one copy per record";
}

TEST_F(ZpTypes, TypeFlagsAndEffectSetups) {
    EXPECT_EQ(MakeType(2)->CanTurnAside(), 0);
    EXPECT_EQ(MakeType(5)->CanTurnAside(), 0);
    EXPECT_EQ(MakeType(0)->CanTurnAside(), 1);
    EXPECT_EQ(MakeType(4)->ReversesAtTable(), 1);
    EXPECT_EQ(MakeType(5)->UsesFade(), 1);
    EXPECT_EQ(MakeType(7)->UsesFade(), 0);
    EXPECT_EQ(MakeType(0)->UsesFade(), 0);
    EXPECT_EQ(MakeType(5)->GetSecondEffectSetup()->bank, 133);
    EXPECT_EQ(MakeType(7)->GetSecondEffectSetup()->effect, 2);
    EXPECT_EQ(MakeType(0)->GetSecondEffectSetup()->bank, -1) << "one effect task only";
    EXPECT_NE(MakeType(6, 0)->GetEffectSetup()->effect, MakeType(6, 1)->GetEffectSetup()->effect);
    EXPECT_EQ(MakeType(4)->GetAttachmentRecord()[0], 129);
}

// The streaks under the characters' parent task, oldest first.
std::vector<TModelFx2*> Streaks() {
    std::vector<TModelFx2*> out;
    MlTask* parent = CCharaMgr::GetCharaParent();
    // The parent is null until CCharaMgr::Create has run; the list is then empty.
    for (MlTask* t = parent != nullptr ? parent->GetFirstChild() : nullptr; t != nullptr; t = t->GetNext()) {
        // A killed task can still be linked under its parent until the task system deletes it, so
        // killed streaks are passed over.
        if (auto* fx = dynamic_cast<TModelFx2*>(t); fx != nullptr && !fx->IsKilled()) out.push_back(fx);
    }
    return out;
}

TEST_F(ZpTypes, ShotTrailsFromTheHandsGun) {
    ASSERT_NE(CCharaMgr::Create(m_root), nullptr);
    const QvVector4 target{3, 4, 5, 1};
    const struct {
        int32_t type, effect;
    } cases[] = {{0, 2}, {6, 6}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.type);
        CZpType* zp = MakeType(c.type);
        zp->OnShotFired(0, target);
        EXPECT_TRUE(Streaks().empty()) << "no gun in the hand";
        // A plain task is enough as the gun: the streak here depends on the slot being filled, not
        // on the task's class.
        auto* gun = new MlTask(m_root);
        zp->SetAttachment(0, gun);
        zp->OnShotFired(0, target);
        // The size must be asserted before the first streak is read below.
        ASSERT_EQ(Streaks().size(), 1u);
        const TModelFx2* streak = Streaks()[0];
        EXPECT_EQ(streak->GetType(), c.effect);
        EXPECT_EQ(streak->GetOrigin().z, 5.0f);
        // Dropping takes the task as well as the slot, and empties the slot only when the two
        // match.
        zp->DropAttachment(0, m_root);  // not its task: stays
        EXPECT_EQ(zp->GetAttachment(0), gun);
        zp->DropAttachment(0, gun);
        EXPECT_EQ(zp->GetAttachment(0), nullptr);
        // Clears the streaks for the next row, whose first check expects none.
        for (TModelFx2* fx : Streaks()) fx->Kill();
    }
}

// The eye shares the target's x and y, so the distance is |eyeZ - 5|. 104.9 is 99.9 away and gives
// item 1; 105 and -95 are exactly 100 away and give item 2, so the limit belongs to the far item,
// on both sides.
TEST(Zp07Impact, TheFarItemFromAHundredAwayFromPlayerOnesEye) {
    const QvVector4 target{3, 4, 5, 1};
    // Must come before the scope below, which provides the camera.
    EXPECT_EQ(CZp07::ImpactItem(target), 1) << "no camera";
    PlayerCameraScope scope;
    const struct {
        float eyeZ;
        int32_t item;
    } cases[] = {{5.0f, 1}, {104.9f, 1}, {105.0f, 2}, {-95.0f, 2}, {300.0f, 2}};
    for (const auto& c : cases) {
        PlayerCameraScope::Camera()->SetPositionXYZ(3.0f, 4.0f, c.eyeZ);
        EXPECT_EQ(CZp07::ImpactItem(target), c.item) << c.eyeZ;
    }
}

class Zp09Weapon : public ZpTypes {
protected:
    void SetUp() override {
        ZpTypes::SetUp();
        // A skip or fatal failure in the base SetUp returns from that function only, so it has to
        // be tested here before going on.
        if (IsSkipped() || HasFatalFailure()) return;
        ASSERT_EQ(PlayerSync::Create(), 1);
    }
    void TearDown() override {
        // The player data goes first and the characters' task system after it, the reverse of
        // SetUp.
        PlayerSync::Destroy();
        ZpTypes::TearDown();
    }
    static void WriteSlotStatus(int32_t player, int32_t offset, const void* bytes, int32_t length) {
        PlayerSync::WriteStatus(bytes, offset, length, player);
    }
};

TEST_F(Zp09Weapon, StoryPlayKeepsKind5AndVersusPlayChoosesByTheStatusWords) {
    const uint8_t storyPlay = 0;
    WriteSlotStatus(0, PLAYER_STATUS_PLAY_TYPE, &storyPlay, 1);
    CZp09* story = static_cast<CZp09*>(MakeType(7));
    // Request 7 makes the character settle its weapon. It is a request number and has no link with
    // choice 7 below.
    story->RequestDefault(7);
    EXPECT_EQ(story->GetWeaponKind(), 5);
    EXPECT_EQ(story->GetCreateParam().csdIndex, 0);

    const uint8_t versus = 1;
    WriteSlotStatus(0, PLAYER_STATUS_PLAY_TYPE, &versus, 1);
    struct Case {
        // The row is the choice, taken as unsigned, mod 6, and the column is the round byte.
        // Choice 7 in round 1 gives row 1, column 1: kind 5 with csd 21.
        int32_t choice;
        uint8_t round;  // slot 0's byte 18
        int32_t kind, csd;
    };
    const Case cases[] = {
        {7, 1, 5, 21},   // row 1, column 1
        {0, 1, 2, 20},   // row 0, column 1
        {-1, 1, 5, 21},  // 0xFFFFFFFF mod 6 = 3: row 3, not a row outside the table
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "choice " << c.choice);
        WriteSlotStatus(0, 32, &c.choice, 4);
        WriteSlotStatus(0, 18, &c.round, 1);
        // A new character for each row, because one that has latched a choice keeps it.
        CZp09* zp = static_cast<CZp09*>(MakeType(7));
        zp->RequestDefault(7);
        EXPECT_EQ(zp->GetChoice(), c.choice);
        EXPECT_EQ(zp->GetWeaponKind(), c.kind);
        EXPECT_EQ(zp->GetCreateParam().csdIndex, c.csd);
    }
    // A later round keeps the latched choice and moves along its row.
    CZp09* zp = static_cast<CZp09*>(MakeType(7));
    const int32_t choice = 7;
    const uint8_t first = 1, second = 2;
    WriteSlotStatus(0, 32, &choice, 4);
    WriteSlotStatus(0, 18, &first, 1);
    zp->RequestDefault(7);
    // 12 mod 6 is 0, so reading the word again would move to row 0. The choice still reads 7 after
    // the second request, and only the round byte has taken effect.
    const int32_t later = 12;
    WriteSlotStatus(0, 32, &later, 4);
    WriteSlotStatus(0, 18, &second, 1);
    zp->RequestDefault(7);
    EXPECT_EQ(zp->GetChoice(), 7);
    EXPECT_EQ(zp->GetWeaponKind(), 2);  // row 1, column 2
    EXPECT_EQ(zp->GetCreateParam().csdIndex, 20);
}

}  // namespace
