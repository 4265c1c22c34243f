// Event scenes in the game's set-up under Xvfb: the win event's bank 188
// made by the effect data writer (effect i with emitter 10 + i), stand-in
// characters under a task system of the test's own, and a frame step of
// exactly 1.0.
#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "board/backup/backup_mgr.h"
#include "framework/core/frame_timer.h"
#include "framework/task/task.h"
#include "game/chara/chara_mgr/chara_mgr.h"
#include "game/fighter/zp/zp.h"
#include "game/stage/event/event_scene.h"
#include "game/stage/event_actor/event_actor.h"
#include "graphics/objects/system/hy_system.h"
#include "tests/effects/runtime/effect/play_desc.h"
#include "tests/engine/effect_scene/effect_scene_fixture.h"

// Effect i's emitter id.
constexpr int32_t EventEmitterId(int32_t effect) { return 10 + effect; }
constexpr int32_t kWinEffects = 24;

// An endless effect, or one whose emitter lives `life` frames and spawns a
// leaf of 3 frames (over after about life + 3).
inline EffectDesc EventEffect(int32_t effect, float life = -1.0f) {
    EffectLeafDesc leaf = PlayLeaf({});
    if (life >= 0.0f) leaf.record.lifeMin = 3.0f;
    EffectEmitterDesc emitter = PlayEmitter({leaf});
    emitter.record.id = uint32_t(EventEmitterId(effect));
    emitter.record.life = life;
    return PlayEffect({emitter});
}

// Bank 188 ("event00") of `count` effects: data item 0, resource item 1.
inline BankWriter EventBank(int32_t count, float life = -1.0f) {
    std::vector<EffectDesc> effects;
    for (int32_t i = 0; i < count; ++i) effects.push_back(EventEffect(i, life));
    BankWriter w;
    w.AddChunk(0, WriteEffectData(effects));
    w.AddChunk(0, SceneResourceList({}));
    return w;
}

class EventSceneTest : public EffectSceneTest {
protected:
    void SetUp() override {
        EffectSceneTest::SetUp();
        if (HasFatalFailure() || IsSkipped()) return;
        CFrameTimer::Pause();
        CFrameTimer::SetPausedStep(1.0f);
        m_tasks = std::make_unique<MlTaskSystem>();
        m_root = new MlTask(m_tasks.get());
        m_mgr = CCharaMgr::Create(m_root);
        EventSceneSetWinVariant(0);
    }
    void TearDown() override {
        m_tasks.reset();
        CFrameTimer::Resume();
        EffectSceneTest::TearDown();
    }

    // Puts and loads bank 188.
    void LoadWinBank(int32_t count = kWinEffects, float life = -1.0f) {
        BankWriter w = EventBank(count, life);
        PutBank(TEventScene::kWinBank, w);
        LoadBank(TEventScene::kWinBank);
    }
    // A stand-in character of the type in player slot `slot` (area slot + 1)
    // with its parts and effects made.
    CZp* AddChara(int32_t slot, int32_t type) {
        auto* chara = new CZp(m_root, {0, type, slot, slot, slot + 1, 0, 0}, MotionSetupRecord{}, nullptr);
        chara->OnCreate();
        return chara;
    }
    // One frame of the test's tasks as the game's frame runs it: `drawn`
    // (the game's frame, AppFrame, and what reads its picture) comes between
    // the draw pass and the finish and delete passes, which may end effects
    // whose draws are queued; the frame end drops the draws not drawn.
    void Frame(const std::function<void()>& drawn = nullptr) {
        m_tasks->RunPrepare();
        m_tasks->RunMain();
        m_tasks->RunDraw();
        if (drawn) drawn();
        m_tasks->RunFinish();
        m_tasks->DeleteKilled();
        HyFrameEnd();
    }
    static bool Finished(const MlTask* task) { return (task->GetStatusWord() & ML_TASK_STATUS_FINISHED) != 0; }

    std::unique_ptr<MlTaskSystem> m_tasks;
    MlTask* m_root = nullptr;
    CCharaMgr* m_mgr = nullptr;
};

// The same with the backup memory made first: the events' full-screen
// pictures cover the screen size it holds.
class BackedEventSceneTest : public EventSceneTest {
protected:
    void SetUp() override {
        CBackupMgr::Create(m_width, m_height);
        EventSceneTest::SetUp();
    }
    void TearDown() override {
        EventSceneTest::TearDown();
        CBackupMgr::Destroy();
    }
};
