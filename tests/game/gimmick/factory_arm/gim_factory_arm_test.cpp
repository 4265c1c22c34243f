// The factory's arms and their loads: activation, the slide, sparks and
// colliders by play, the loads' explosion by shots and nearness, and the
// drum's dent.
#include <gtest/gtest.h>

#include "game/gimmick/blast/gim_blast_task.h"
#include "game/gimmick/factory_arm/gim_arm_charge.h"
#include "game/gimmick/factory_arm/gim_arm_drum.h"
#include "game/gimmick/factory_arm/gim_factory_arm.h"
#include "game/gimmick/factory_arm/gim_factory_slide_arm.h"
#include "graphics/objects/morph/hy_morph.h"
#include "tests/game/gimmick/factory_arm/factory_fixture.h"

namespace {

// Loads, sparks, blasts and effects all hang under the arm's task, so the helpers here and the
// fixture's SceneFx find them by walking its children rather than through getters.
class FactoryArmTest : public FactoryTrapTest {
protected:
    // The hand sits at height 60 at z -100, which the distances below are measured from. The
    // closing 300 is the load's blast damage.
    static GimArmRecord Arm(int32_t loadKind, int32_t loadHp = 40, float radius = 200.0f) {
        return GimArmRecord{{0.0f, 60.0f, -100.0f, 1.0f}, 469, 52, 62, radius, loadKind, loadHp, 300};
    }
    // Gives null for two loads as well as for none, so a non-null result also proves that the arm
    // built exactly one.
    template <class T>
    static T* LoadOf(CGimFactoryArm* arm) {
        const std::vector<T*> loads = Children<T>(arm);
        return loads.size() == 1 ? loads[0] : nullptr;
    }
    static int32_t Count(const MlTask* task, int32_t bank, int32_t number) {
        int32_t n = 0;
        for (TGimEffectTask* t : Children<TGimEffectTask>(task)) n += t->GetBank() == bank && t->GetNumber() == number;
        return n;
    }
};

// The radius of 100 is kept squared as 10000 and compared strictly in x and z only. The first
// point gives 100² + 0² = 10000 and does not wake the arm; the second differs only in height, so
// its distance is 0.
TEST_F(FactoryArmTest, AnArmWakesOnlyWhenThePlayerIsInsideItsRadius) {
    CGimFactoryArm* arm = new CGimFactoryArm(m_root, Arm(GIM_ARM_LOAD_NONE, 0, 100.0f));
    EXPECT_EQ(arm->GetType(), GIM_TYPE_ARM_TRAP);
    EXPECT_EQ(arm->GetArmRadiusSq(), 10000.0f);
    Frames(3);
    EXPECT_EQ(arm->GetArmState(), 0) << "no fighter";
    struct Case {
        QvVector4 at;
        int32_t state;
    } cases[] = {
        {{100.0f, 0.0f, -100.0f, 1.0f}, 0},   // exactly on the radius
        {{0.0f, 500.0f, -100.0f, 1.0f}, 1},   // height does not count
    };
    // The order matters: waking is one-way, so the point that must not wake the arm has to come
    // first.
    for (const Case& c : cases) {
        Player(c.at);
        Frame();
        EXPECT_EQ(arm->GetArmState(), c.state) << c.at.x;
    }
    Player({500.0f, 0.0f, 500.0f, 1.0f});
    Frame();
    EXPECT_EQ(arm->GetArmState(), 1) << "never back";
}

// The slide covers 55 in x over 60 frames, and the frame in which the player comes inside counts
// as the first: state 1 still holds after 59 frames and state 2 comes with the 60th. The trigger
// is the slide's own 300, since at 299 the player is still outside the arm's radius of 200.
TEST_F(FactoryArmTest, ASlideArmReachesItsTargetOverItsFrames) {
    GimSlideArmRecord r{Arm(GIM_ARM_LOAD_NONE), {55.0f, 60.0f, -100.0f, 1.0f}, 60.0f, 300.0f};
    CGimFactorySlideArm* arm = new CGimFactorySlideArm(m_root, r);
    EXPECT_EQ(arm->GetSlideVel().x, 55.0f / 60.0f);
    Player({0.0f, 0.0f, 200.0f, 1.0f});  // 300 away: not strictly inside
    Frame();
    EXPECT_EQ(arm->GetSlideState(), 0);
    Player({0.0f, 0.0f, 199.0f, 1.0f});
    Frames(59);
    EXPECT_EQ(arm->GetSlideState(), 1);
    Frame();
    EXPECT_EQ(arm->GetSlideState(), 2);
    EXPECT_NEAR(arm->GetArmPos().x, 55.0f, 1e-3f);
    // Further frames must not carry the arm past its target.
    Frames(5);
    EXPECT_NEAR(arm->GetArmPos().x, 55.0f, 1e-3f);
}

TEST_F(FactoryArmTest, LinkedArmsHaveNoCollidersOrSparksButTheirLoadsStillExplode) {
    for (bool linked : {false, true}) {
        // Linked play is written before the arm is built, because the constructor already decides
        // whether there is a collider. Nothing in the loop writes story play back, so the unlinked
        // pass must run first.
        if (linked) Linked();
        // Drops the fighter the previous pass left beside the drum, which would set off the new
        // one too early.
        NoPlayer();
        CGimFactoryArm* arm = new CGimFactoryArm(m_root, Arm(GIM_ARM_LOAD_DRUM));
        EXPECT_EQ(arm->GetArmColl() != nullptr, !linked);
        CGimArmDrum* drum = LoadOf<CGimArmDrum>(arm);
        ASSERT_NE(drum, nullptr);
        EXPECT_EQ(drum->GetPosition()->y, 51.0f) << "9 below the hand";
        Frame();
        ASSERT_EQ(drum->GetLoadState(), 1);
        ASSERT_NE(drum->GetHitColl(), nullptr) << "loads keep their collider in linked play";
        if (!linked) {
            // A shot on the arm: a spark and its cue, no damage.
            Shoot(arm->GetArmColl(), 10.0f, {0.0f, 70.0f, -100.0f, 1.0f});
            Frame();
            EXPECT_EQ(SceneFx(arm, 13, 466), 1);
            EXPECT_TRUE(HasCue(LastCues(), 0, 10109));
            EXPECT_EQ(arm->GetHp(), -1);
        }
        // Player 0's fighter walks to 6.5 (not inside), then inside.
        Player({drum->GetPosition()->x + 6.5f, 0.0f, drum->GetPosition()->z, 1.0f});
        Frame();
        EXPECT_FALSE(drum->IsKilled());
        Player({drum->GetPosition()->x + 6.0f, 0.0f, drum->GetPosition()->z, 1.0f});
        // Only the first two phases run here, because the drum is deleted by DeleteKilled at the
        // end of the frame and could not be asked anything after that.
        m_system.RunPrepare();
        m_system.RunMain();
        EXPECT_TRUE(drum->IsKilled()) << "killed in the frame it explodes";
        EXPECT_EQ(drum->GetHitColl(), nullptr);
        EXPECT_EQ(Count(arm, 466, 19), 1);
        // The blast belongs to the arm, not the drum, so it outlives the load that caused it.
        const std::vector<TGimBlastTask*> blasts = Children<TGimBlastTask>(arm);
        ASSERT_EQ(blasts.size(), 1u);
        EXPECT_EQ(blasts[0]->GetRadius(), 21.0f);
        EXPECT_EQ(blasts[0]->GetLifetime(), 24.0f) << "one frame of its 25 has run";
        m_system.RunDraw();
        m_system.RunFinish();
        m_system.DeleteKilled();
        EXPECT_TRUE(HasCue(TakeCues(), 2, 30005));
        EXPECT_TRUE(Children<CGimArmDrum>(arm).empty());
        arm->Kill();
        Frame();
    }
}

// No fighter is made in this test, so nearness plays no part: the drum goes off through its zero
// life alone, becoming live and being killed in the same main phase.
TEST_F(FactoryArmTest, LoadsExplodeAtNoLifeInTheirFirstLiveFrameAndChargesOnTheirFirstHit) {
    // A drum built with no hit points.
    CGimFactoryArm* empty = new CGimFactoryArm(m_root, Arm(GIM_ARM_LOAD_DRUM, 0));
    CGimArmDrum* drum = LoadOf<CGimArmDrum>(empty);
    ASSERT_NE(drum, nullptr);
    m_system.RunPrepare();
    m_system.RunMain();
    EXPECT_EQ(drum->GetLoadState(), 1);
    EXPECT_TRUE(drum->IsKilled());
    m_system.RunDraw();
    m_system.RunFinish();
    m_system.DeleteKilled();
    CHitMgr::ClearHits();
    // A charge: one hit point whatever the record says.
    CGimFactoryArm* arm = new CGimFactoryArm(m_root, Arm(GIM_ARM_LOAD_CHARGE, 40));
    CGimArmCharge* charge = LoadOf<CGimArmCharge>(arm);
    ASSERT_NE(charge, nullptr);
    EXPECT_EQ(charge->GetHp(), 1);
    EXPECT_EQ(charge->GetLoadBlastDamage(), 300);
    Frame();
    ASSERT_EQ(charge->GetLoadState(), 1);
    ASSERT_NE(charge->GetLoadModelObj(), nullptr);
    // Power 1 is enough for the charge's single hit point; had it kept the record's 40, this shot
    // would not use them up.
    Shoot(charge->GetHitColl(), 1.0f, *charge->GetPosition());
    Frame();
    // The charge is deleted within that frame, so the check goes through the arm's children and
    // not the old pointer.
    EXPECT_TRUE(Children<CGimArmCharge>(arm).empty());
    EXPECT_EQ(Children<TGimBlastTask>(arm).size(), 1u);
}

// Opens the protected hit points so that a test can set any life directly, without shots.
class DentedDrum : public CGimArmDrum {
public:
    using CGimArmDrum::CGimArmDrum;
    void SetHp(int32_t hp) { m_hp = hp; }
};

// The dent's weight is the share of life lost, 1 - hp / 40: 30 left gives 0.25 and 0 left gives 1.
// These values are exact in binary, so they can be compared for equality.
TEST_F(FactoryArmTest, TheDrumsDentFollowsItsLife) {
    CGimFactoryArm* arm = new CGimFactoryArm(m_root, Arm(GIM_ARM_LOAD_NONE));
    const GimArmLoadRecord r{1, &arm->GetModelObj(), 3, {0.0f, -9.0f, 0.0f, 0.0f}, 40, 300};
    auto* drum = new DentedDrum(arm, r);
    Frame();
    ASSERT_NE(drum->GetMorph(), nullptr);
    for (const auto& [hp, weight] : {std::pair{40, 0.0f}, std::pair{30, 0.25f}, std::pair{0, 1.0f}}) {
        drum->SetHp(hp);
        // Draw sets the weight and is called on its own. A whole frame at zero life would explode
        // the drum before the weight could be read.
        drum->Draw();
        EXPECT_EQ(drum->GetMorph()->GetWeight(0), weight) << hp;
    }
}

}  // namespace
