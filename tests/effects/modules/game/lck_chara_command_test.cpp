// The character command module (5400) on a fighting character: commands 1
// and 2 make the character's requests 57 and 58 (its first effect task
// started and ended) when its player slot holds one, nothing otherwise.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "effects/modules/game/lck_game_blocks.h"
#include "game/stage/event_actor_placeholder.h"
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
        TEventActor::PlaceholderClear();
        ZpPartsPlaceholder::SetTrace(&m_trace);
    }
    // The effect notes of one module's window.
    std::vector<std::string> Effects(int32_t slot, int32_t command) {
        m_trace.clear();
        ModuleLeafRig rig({EffectBlockModule(5400, LckCharaCommandBlock{slot, command, 0})});
        rig.Frame();
        rig.Frame();
        std::vector<std::string> notes;
        for (const char* n : m_trace) {
            if (std::string(n).rfind("Effect", 0) == 0) notes.push_back(n);
        }
        return notes;
    }
    LckRuntimeScope m_runtime;
    std::vector<const char*> m_trace;
};

TEST_F(LckCharaCommand, CommandsOneAndTwoStartAndEndTheSlotCharactersEffect) {
    ZpFixture::LoggingZp* zp = Make({0, 0, 1, 1, 1, 0, 0});  // character slot 1
    EXPECT_EQ(Effects(1, 1), std::vector<std::string>{"EffectStart"});
    EXPECT_EQ(Effects(1, 2), std::vector<std::string>{"EffectEnd"});
    EXPECT_TRUE(Effects(1, 3).empty());
    EXPECT_TRUE(Effects(0, 1).empty());  // no character in slot 0
    EXPECT_TRUE(Effects(2, 1).empty());  // not a player slot
    zp->Kill();
    m_system->DeleteKilled();
    EXPECT_TRUE(Effects(1, 1).empty());
}

}  // namespace
