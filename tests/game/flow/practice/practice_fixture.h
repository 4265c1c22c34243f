// Practice under a task root, with what it reads: the synchronisation block
// and settings, the practice scene, a frame step of 1 at speed 1, the player
// and the dummy as stand-in characters whose action states the tests set,
// and fourteen standing gimmicks in the manager's registry (markers 0, 1 and
// 2 name gimmicks 11, 8 and 13). No sprite bank is loaded: sprites run
// without scenes.
#pragma once

#include <gtest/gtest.h>

#include <vector>

#include "framework/core/frame_timer.h"
#include "framework/task/task.h"
#include "game/chara/chara_mgr/chara_mgr.h"
#include "game/chara/player_sync/player_sync.h"
#include "game/fighter/zp/zp.h"
#include "game/flow/practice/practice_target.h"
#include "game/gimmick/base/gim_base.h"
#include "game/gimmick/base/gim_placement.h"
#include "game/gimmick/mgr/gimmick_mgr.h"
#include "game/stage/scene/scene_table.h"
#include "tests/game/flow/flow_fixture.h"
#include "tests/support/task_frame.h"

// A character whose action state, cover side, jump-hit word and base
// gimmick the test sets.
class PracticeChara : public CZp {
public:
    PracticeChara(MlTask* parent, int32_t slot)
        : CZp(parent, {0, slot == 1 ? 9 : 0, slot, slot, 1, 0, 0}, MotionSetupRecord{}, nullptr) {}
    int32_t GetActionState() const override { return action; }
    void SetCover(int32_t side) { m_coverSide = side; }
    void SetJumpHit(int32_t on) { m_jumpHit = on; }
    void SetBase(int32_t seq) { m_baseId = seq; }
    int32_t action = 0;
};

// A registered gimmick of area 1 with its hit points, type and sequence.
class PracticeGimmick : public CGimBase {
public:
    PracticeGimmick(MlTask* parent, int32_t seq) : CGimBase(parent), m_seq(seq) {
        GimRecordSetWord(m_placement, GIM_PLACEMENT_AREA, 1);
        SetActive(1);
        m_hp = 10;
    }
    int32_t GetHideSeq() const override { return m_seq; }
    void SetHp(int32_t hp) { m_hp = hp; }
    void SetType(int32_t type) { m_type = type; }

private:
    int32_t m_seq;
};

class PracticeTest : public FlowTest {
protected:
    static constexpr int32_t kPracticeScene = 1;  // "mid_practice.mxe"
    void SetUp() override {
        FlowTest::SetUp();
        CFrameTimer::SetGameRate();
        CFrameTimer::Pause();
        CFrameTimer::SetPausedStep(1.0f);
        CFrameTimer::SetSpeedScale(1.0f);
        m_root = new MlTask(&m_system);
        m_charaRoot = new MlTask(&m_charaSystem);
        CCharaMgr::Create(m_charaRoot);
        player = new PracticeChara(m_charaRoot, 0);
        dummy = new PracticeChara(m_charaRoot, 1);
        ASSERT_NE(GimMgrCreate(m_gimRoot = new MlTask(&m_gimSystem)), nullptr);
        for (int32_t i = 0; i < 14; ++i) {
            gimmicks.push_back(new PracticeGimmick(m_gimRoot, i));
            CGimmickMgr::Register(gimmicks.back());
        }
        ASSERT_EQ(SceneGetKindAny(kPracticeScene), 5);
        SetSceneNo(kPracticeScene);
        target = new TPracticeTarget(m_root);
    }
    void TearDown() override {
        m_system.KillAll();
        m_system.DeleteKilled();
        m_charaSystem.KillAll();
        m_charaSystem.DeleteKilled();
        m_gimSystem.KillAll();
        m_gimSystem.DeleteKilled();
        CFrameTimer::Destroy();
        FlowTest::TearDown();
    }
    void Frame(bool start = false) {
        InputFrame input{};
        input.extra1Pressed = start ? 1 : 0;
        PlayerSync::WriteInput(&input, 0);
        TaskSystemFrame(m_system);
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) Frame();
    }
    // Set up, then the mission's start: the lessons begin with lesson 0.
    void StartLessons() {
        Frames(2);
        ASSERT_EQ(target->GetState(), TPracticeTarget::kWaitStart);
        SetSceneResultArg(1);
        Frames(2);
        ASSERT_EQ(target->GetState(), TPracticeTarget::kLessons);
        ASSERT_EQ(target->GetCurrentLesson(), 0);
        ASSERT_NE(target->GetInstruction(), nullptr);
    }
    // Frames until the lesson's instruction closes (at most `limit`).
    int UntilClosed(int limit = 2000) {
        for (int i = 1; i <= limit; ++i) {
            Frame();
            if (target->GetInstruction() == nullptr) return i;
        }
        return -1;
    }
    // Frames until the instruction of a new lesson shows (at most `limit`).
    int UntilShown(int limit = 400) {
        for (int i = 1; i <= limit; ++i) {
            Frame();
            if (target->GetInstruction() != nullptr) return i;
        }
        return -1;
    }

    MlTaskSystem m_system, m_charaSystem, m_gimSystem;
    MlTask* m_root = nullptr;
    MlTask* m_charaRoot = nullptr;
    MlTask* m_gimRoot = nullptr;
    PracticeChara* player = nullptr;
    PracticeChara* dummy = nullptr;
    std::vector<PracticeGimmick*> gimmicks;
    TPracticeTarget* target = nullptr;
};
