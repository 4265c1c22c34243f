// Every stage event of the story on the sample data set plays and ends by
// itself: the opening event of each mission (kind 6, at the stage's start),
// the boss event after a boss mission's result (kind 7) and the last boss's
// (kind 8), made as the stage start and the stage prologue make them and
// run frame by frame until the event reports itself finished. An event
// whose scene never ends waits for START alone (the black window after
// scene 41's result did for 87 s). Events of one bank slot play the same
// scene, so each slot is played once.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <tuple>

#include "game/flow/ctrlgenerate/ctrl_generate.h"
#include "game/stage/entity/entity_loader.h"
#include "game/stage/scene/scene_table.h"
#include "tests/game/stage/event/event_scene_fixture.h"
#include "tests/support/stage_set_up.h"

namespace {

// The longest an event may take: 15 s of frames.
constexpr int kMostFrames = 900;
constexpr int32_t kKinds[] = {6, 7, 8};
// The story's missions: steps 2 to 21 of each character's row.
constexpr int32_t kFirstStep = 2;

using StageEvents = BackedEventSceneTest;

TEST_F(StageEvents, EveryStoryEventPlaysItsSceneAndEndsByItself) {
    StageSetUp stage;
    auto* loader = new TEntityLoaderList(m_root, nullptr, 0);
    stage.Get()->loaderList = loader;
    stage.Install();
    std::set<std::tuple<int32_t, int32_t, int32_t>> played;  // bank, effect data item, kind
    int events = 0;
    for (int32_t row = 0; row < SCENE_ROWS; ++row) {
        for (int32_t step = kFirstStep; step < SCENE_STEPS; ++step) {
            const int32_t scene = SceneNoLookup(row, step);
            if (scene < 0) continue;
            for (int32_t kind : kKinds) {
                if (kind != 6 && SceneHasEvent(scene, kind) == 0) continue;
                int32_t bank = -1, abd = -1, abr = -1, on = 0;
                float frames = 0.0f;
                SceneGetEventSlot(scene, kind, &bank, &abd, &abr, &frames, &on);
                if (bank < 0 || abd < 0) continue;
                if (!played.insert({bank, abd, kind}).second) continue;
                SCOPED_TRACE("scene " + std::to_string(scene) + " kind " + std::to_string(kind) + " bank " +
                             std::to_string(bank) + " item " + std::to_string(abd));
                ASSERT_NO_FATAL_FAILURE(LoadBank(bank));
                const SEventSetup setup = {nullptr, 0, 0, 0, 0, -1, SceneGetStageNo(scene)};
                TEventScene* event = TEventScene::Create(m_root, kind, row, step, scene, &setup, 1);
                ASSERT_NE(event, nullptr);
                EXPECT_NE(event->GetEffectA(), nullptr) << "the event has its scene";
                int frame = 0;
                for (; frame < kMostFrames && !Finished(event); ++frame) Frame();
                EXPECT_TRUE(Finished(event)) << "still playing after " << kMostFrames << " frames";
                EXPECT_GT(frame, 60) << "the scene plays for a while";
                TEventScene::Stop(event);
                Frame();
                event->Kill();
                m_tasks->DeleteKilled();
                DataBank_RequestRelease("test", bank);
                ++events;
            }
        }
    }
    EXPECT_GT(events, 10);
    stage.Get()->loaderList = nullptr;
}

}  // namespace
