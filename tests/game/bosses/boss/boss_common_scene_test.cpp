// The boss holds the effect scene of its common bank in the shared scene
// cache while it lives: its units' and its own effects are items of that
// scene, which no shared-scene record of a game names.
#include <gtest/gtest.h>

#include "engine/effect_scene/obj_cache.h"
#include "game/bosses/boss/boss.h"
#include "game/chara/effect_task/draw_task.h"
#include "game/fighter/csd/csd_table.h"
#include "tests/game/bosses/boss/boss_frame_fixture.h"
#include "tools/formats/sample_effect_scenes.h"

namespace {

using BossCommonScene = BossFrameTest;

TEST_F(BossCommonScene, TheBossHoldsItsCommonBanksSceneWhileItLives) {
    ASSERT_EQ(CZp::CachedDataSet(BossData::kCommonBank), nullptr);
    CsdLoad();  // the sample set's csd.bin: record 170 is variant C
    ASSERT_NE(CsdGetRecord(170), nullptr);
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        CBoss* boss = CBossC::Create(m_root, {0, 10, 1, 1, 1, 170, 0});
        ASSERT_NE(boss, nullptr);
        boss->OnCreate();
        EXPECT_NE(CZp::CachedDataSet(BossData::kCommonBank), nullptr);
        EXPECT_NE(ObjCache_Find(BossData::kCommonBank, SAMPLE_BOSS_SCENE_DATA_ITEM), nullptr);
        // Draw tasks of that scene under the boss: variant C's model part and
        // the glow of each of its four units.
        int32_t drawn = 0;
        for (MlTask* t = boss->GetFirstChild(); t != nullptr; t = t->GetNext()) {
            drawn += dynamic_cast<TDrawTask*>(t) != nullptr;
        }
        EXPECT_EQ(drawn, 5);
        boss->Kill();
        m_system.DeleteKilled();
        EXPECT_EQ(CZp::CachedDataSet(BossData::kCommonBank), nullptr) << "released with the boss";
    }
}

}  // namespace
