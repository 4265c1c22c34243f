// The character effect task's four states and its immediate switches.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/fighter/effect/zp_effect.h"
#include "tests/game/fighter/zp/zp_fixture.h"

namespace {

using namespace ZpFixture;

class ZpEffectTask : public ZpTest {
protected:
    // Makes an effect with the given fade lengths in frames and forces it off, so that each test
    // starts from the Off state whatever state creation leaves.
    CZpEffect* MakeEffect(float fadeIn, float fadeOut) {
        LoggingZp* zp = Make();
        CZpEffect* effect = CZpEffect::Create(zp, {320, 25, fadeIn, fadeOut});
        EXPECT_NE(effect, nullptr);
        effect->ForceOff();
        return effect;
    }
    // The state after each of n frames.
    static std::vector<int32_t> Run(CZpEffect* effect, int n) {
        std::vector<int32_t> states;
        for (int i = 0; i < n; ++i) {
            effect->Main();
            states.push_back(effect->GetStateNo());
        }
        return states;
    }
};

constexpr int32_t S = CZpEffect::kStart, L = CZpEffect::kLoop, E = CZpEffect::kEnd, O = CZpEffect::kOff;

TEST_F(ZpEffectTask, ACharactersEffectsStartForcedOff) {
    LoggingZp* zp = Make();
    ASSERT_NE(zp->GetEffect(0), nullptr);
    EXPECT_EQ(zp->GetEffect(0)->GetStateNo(), O);
    EXPECT_EQ(zp->GetEffect(0)->GetSetup().effect, 25);
    EXPECT_EQ(zp->GetEffect(1), nullptr);
}

TEST_F(ZpEffectTask, OnFadesInHoldsAndOffFadesOutToRest) {
    CZpEffect* effect = MakeEffect(3.0f, 2.0f);
    effect->SetOn();
    // Off turns to Start in its Exec; Start passes its 3 frames on the 4th.
    EXPECT_EQ(Run(effect, 6), (std::vector<int32_t>{S, S, S, S, L, L}));
    effect->SetOff();
    // The first frame only turns to End. The fade of 2 is passed on the third frame after that,
    // which lands in Off.
    EXPECT_EQ(Run(effect, 4), (std::vector<int32_t>{E, E, E, O}));
}

TEST_F(ZpEffectTask, OffDuringStartReachesEndInTheSameFrame) {
    CZpEffect* effect = MakeEffect(10.0f, 2.0f);
    effect->SetOn();
    // Two frames leave the effect well inside its fade-in of 10, so the switch-off interrupts
    // Start itself.
    Run(effect, 2);
    ASSERT_EQ(effect->GetStateNo(), S);
    effect->SetOff();
    effect->Main();
    EXPECT_EQ(effect->GetStateNo(), E);
    EXPECT_EQ(effect->GetTimer(), 0.0f);  // the fade-out from its start
}

TEST_F(ZpEffectTask, OnDuringEndWaitsForOff) {
    CZpEffect* effect = MakeEffect(0.0f, 2.0f);
    effect->SetOn();
    EXPECT_EQ(Run(effect, 2), (std::vector<int32_t>{S, L}));  // fade-in 0: straight to Loop
    effect->SetOff();
    effect->Main();
    ASSERT_EQ(effect->GetStateNo(), E);
    effect->SetOn();
    // The request made during End is kept and does not cut the fade short. End runs its full
    // length, Off shows for one frame, and Start follows without a second SetOn.
    EXPECT_EQ(Run(effect, 4), (std::vector<int32_t>{E, E, O, S}));
}

TEST_F(ZpEffectTask, ForceOffSwitchesAtOnce) {
    CZpEffect* effect = MakeEffect(0.0f, 2.0f);
    effect->SetOn();
    Run(effect, 2);
    ASSERT_EQ(effect->GetStateNo(), L);
    // No Main runs between this call and the checks, so the state must change inside the call. The
    // previous state is Loop, which shows that End was skipped.
    effect->ForceOff();
    EXPECT_EQ(effect->GetStateNo(), O);
    EXPECT_EQ(effect->IsOn(), 0);
    EXPECT_STREQ(effect->GetMachine().GetPrevious().name, "CZpEffect::Loop");
}

}  // namespace
