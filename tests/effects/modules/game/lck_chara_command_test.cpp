// The character command module (5400) on a fighting character: commands 1
// and 2 make the character's requests 57 and 58 (its first effect task
// started and ended) when its player slot holds one, nothing otherwise.
#include <gtest/gtest.h>

#include "effects/modules/game/lck_game_blocks.h"
#include "game/chara/chara_mgr/chara_mgr.h"
#include "game/fighter/effect/zp_effect.h"
#include "tests/support/event_actor_calls.h"
#include "tests/effects/modules/module_leaf_rig.h"
#include "tests/game/fighter/zp/zp_fixture.h"
#include "tests/support/lck_runtime_scope.h"
#include "tools/formats/effect_block_writer.h"

namespace {

class LckCharaCommand : public ZpFixture::ZpTest {
protected:
    void SetUp() override {
        ZpTest::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        ASSERT_TRUE(m_runtime.Ok());
        EventActorCalls::Clear();
        ASSERT_NE(CCharaMgr::Create(m_root), nullptr);  // finds the character by slot
    }
    // Runs one module's window of (slot, command).
    static void Command(int32_t slot, int32_t command) {
        ModuleLeafRig rig({EffectBlockModule(5400, LckCharaCommandBlock{slot, command, 0})});
        rig.Frame();
        rig.Frame();
    }
    LckRuntimeScope m_runtime;
    EventActorCalls m_eventActor;
};

TEST_F(LckCharaCommand, CommandsOneAndTwoStartAndEndTheSlotCharactersEffect) {
    ZpFixture::LoggingZp* zp = Make({0, 0, 1, 1, 1, 0, 0});  // character slot 1
    CZpEffect* effect = zp->GetEffect(0);
    ASSERT_NE(effect, nullptr);
    ASSERT_EQ(effect->IsOn(), 0);
    Command(1, 1);
    EXPECT_EQ(effect->IsOn(), 1);
    Command(1, 2);
    EXPECT_EQ(effect->IsOn(), 0);
    Command(1, 1);
    Command(1, 3);  // no such command
    EXPECT_EQ(effect->IsOn(), 1);
    Command(0, 2);  // no character in slot 0
    Command(2, 2);  // not a player slot
    EXPECT_EQ(effect->IsOn(), 1);
    zp->Kill();
    m_system->DeleteKilled();
    EXPECT_EQ(CCharaMgr::GetPlayerChara(1), nullptr);
    Command(1, 2);  // nothing to reach, nothing breaks
}

}  // namespace
