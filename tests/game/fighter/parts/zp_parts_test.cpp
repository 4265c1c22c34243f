// The characters' part tasks: gun data, frames, gun motions, the types'
// parts, and the speech text's placement.
#include <gtest/gtest.h>

#include "game/fighter/parts/zp_part_task.h"
#include "game/fighter/parts/zp_serif.h"
#include "game/fighter/types/zp_type_info.h"
#include "game/fighter/types/zp_types.h"
#include "tests/game/fighter/zp/zp_fixture.h"

namespace {

using namespace ZpFixture;

// Fixture for the part tests: it builds a bare gun part on a character from a hand-written record,
// so the expected frames can be worked out from known offsets.
class ZpParts : public ZpTest {
protected:
    // The part goes into attachment slot 0, on node 2 with an offset of 1.0 in y; the muzzle test
    // counts on these numbers. The null check is an EXPECT because gtest's ASSERT cannot be used
    // in a function that returns a value, so a failed creation still reaches the caller as null.
    CZpPartTask* MakeGun(LoggingZp* zp, const CZpGunData* gun = ZpGunDataOf(0)) {
        const CZpPartRecord record{MotionFixture::kBodyBank, 0, 2, {0.0f, 1.0f, 0.0f}, {0, 0, 0}, 0};
        CZpPartTask* part = CZpPartTask::Create(zp, 0, record, gun);
        EXPECT_NE(part, nullptr);
        return part;
    }
};

TEST_F(ZpParts, TypeZerosGunDataAndMuzzleFrame) {
    const CZpGunData* gun = ZpGunDataOf(0);
    ASSERT_NE(gun, nullptr);
    const int32_t motions[8] = {0, 55, 56, 53, 54, 57, 58, 59};
    // The range test in the conditional also guards the array: i runs to 11 but motions has only
    // eight entries, so it is read for 1 to 7 alone.
    for (int32_t i = 0; i < 12; ++i) {
        EXPECT_EQ(gun->motions[i][0], i >= 1 && i <= 7 ? 106 : 0) << i;
        EXPECT_EQ(gun->motions[i][1], i >= 1 && i <= 7 ? motions[i] : 0) << i;
    }
    // Other entries differ, and the lookup can give null, so its result needs a check before use.
    EXPECT_EQ(ZpGunDataOf(7)->motions[0][0], -1);
    EXPECT_EQ(ZpGunDataOf(8)->motions[1][0], 0);
    EXPECT_EQ(ZpGunDataOf(10), nullptr);

    LoggingZp* zp = Make();
    zp->SetLocalPosition({5.0f, 0.0f, -2.0f, 1.0f});
    CZpPartTask* part = MakeGun(zp);
    EXPECT_EQ(zp->GetAttachment(0), part);
    part->Main();
    QvMatrix node;
    zp->GetBoneWorldMatrix(&node, 2);
    // The part hangs 1.0 up the node's y axis; the muzzle 0.465 further and
    // 1.4 along z; the ejection point at (-0.14, 0.6, -0.09).
    const QvMatrix* muzzle = part->GetMuzzleFrame();
    const float up = 1.0f + 0.465f;
    for (int32_t axis = 0; axis < 3; ++axis) {
        // Elements 12 to 14 hold the translation, 4 to 6 the y axis and 8 to 10 the z axis. The
        // ejection point's 1.6 is the part's 1.0 plus its own 0.6.
        EXPECT_NEAR(muzzle->m[12 + axis], node.m[12 + axis] + up * node.m[4 + axis] + 1.4f * node.m[8 + axis], 1e-4f);
        EXPECT_NEAR(part->GetEjectionFrame()->m[12 + axis],
                    node.m[12 + axis] - 0.14f * node.m[axis] + 1.6f * node.m[4 + axis] - 0.09f * node.m[8 + axis],
                    1e-4f);
    }
    EXPECT_EQ(part->GetMatrix(), muzzle);
    // Deleting the part also empties its slot, so the character keeps no dangling pointer.
    delete part;
    EXPECT_EQ(zp->GetAttachment(0), nullptr);
}

TEST_F(ZpParts, GunMotionsOutsideTheTableOrWithoutABankKeepTheRunningOne) {
    LoggingZp* zp = Make();
    CZpPartTask* part = MakeGun(zp);
    const float reloadSpeed = zp->GetCsdRecord()->reloadSpeed;
    struct Case {
        int32_t index;
        bool plays;
    };
    for (const Case& c : {Case{1, true}, Case{7, true}, Case{0, false}, Case{8, false}, Case{12, false},
                          Case{-1, false}, Case{1000, false}}) {
        // 3.0 is a marker set anew for each case: a motion that plays replaces it with the
        // record's reload speed, a refused index leaves it. Rows 0 and 8 exist but have bank 0;
        // 12, -1 and 1000 lie outside the twelve rows.
        part->GetModel()->SetSpeed(3.0f);
        part->PlayGunMotion(c.index);
        EXPECT_EQ(part->GetModel()->GetSpeed(), c.plays ? reloadSpeed : 3.0f) << c.index;
    }
}

TEST_F(ZpParts, WithoutFollowingThePartKeepsItsFrame) {
    LoggingZp* zp = Make();
    CZpPartTask* part = MakeGun(zp);
    part->Main();
    const QvMatrix before = *part->GetFrame();
    zp->SetLocalPosition({3.0f, 0.0f, 0.0f, 1.0f});
    // Mode 0 stops the following, so the character's 3.0 step along x does not reach the part
    // until Restart.
    part->SetMode(0);
    part->Main();
    EXPECT_EQ(part->GetFrame()->m[12], before.m[12]);
    part->Restart();
    part->Main();
    EXPECT_NEAR(part->GetFrame()->m[12], before.m[12] + 3.0f, 1e-4f);
}

TEST_F(ZpParts, TypesCreateTheirPartsAsAttachments) {
    auto make = [&](int32_t type) {
        CZp* zp = ZpTypeCreate(type, m_root, {0, type, 0, 0, 1, 0, 0});
        zp->OnCreate();
        return static_cast<CZpType*>(zp);
    };
    CZpType* one = make(0);
    EXPECT_NE(dynamic_cast<CZpPartTask*>(one->GetAttachment(0)), nullptr);
    EXPECT_EQ(one->GetAttachment(1), nullptr);
    CZpType* two = make(4);
    EXPECT_NE(dynamic_cast<CZpPartTask*>(two->GetAttachment(0)), nullptr);
    EXPECT_NE(dynamic_cast<CZpPartTask*>(two->GetAttachment(1)), nullptr);

    auto* seven = static_cast<CZp09*>(make(7));
    EXPECT_EQ(seven->GetAttachment(0), nullptr);  // not before its start request
    seven->Reset({7, 0, 0, 0, 0});
    auto* gun = dynamic_cast<CZpPartTask*>(seven->GetAttachment(0));
    ASSERT_NE(gun, nullptr);
    EXPECT_EQ(gun->GetRecord().object, 4);  // weapon kind 5
    EXPECT_EQ(seven->UsesFade(), 0);
    seven->RequestDefault(81);
    ASSERT_NE(seven->GetDisplayPart(), nullptr);
    // The display part is of another class and takes no attachment slot: the gun stays in slot 0
    // and slot 1 stays empty.
    EXPECT_EQ(dynamic_cast<CZpPartTask*>(seven->GetDisplayPart()), nullptr);
    EXPECT_EQ(seven->GetAttachment(0), gun);
    EXPECT_EQ(seven->GetAttachment(1), nullptr);
    EXPECT_EQ(seven->UsesFade(), 1);
}

TEST_F(ZpParts, SpeechTextHasItsKindAndScaleOne) {
    LoggingZp* zp = Make();
    CZpSerif* serif = CZpSerif::Create(zp, 1);
    ASSERT_NE(serif, nullptr);
    EXPECT_EQ(serif->GetKind(), 1);
    EXPECT_EQ(serif->GetScale(), 1.0f);
    serif->Main();  // no base gimmick: stays where it is
    EXPECT_EQ(serif->GetPos().x, 0.0f);
}

}  // namespace
