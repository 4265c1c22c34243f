// The ship's gimmicks over the sample ship bank (474): the cover fixture's
// task system, frame step and shots, the ship deck's ground mesh in the
// floor list, a game timer that tests set by hand (not running), scene 6
// with its result argument 1, and both random generators seeded.
#pragma once

#include "game/collision/stage/coll_mgr.h"
#include "game/flow/game_timer/game_timer.h"
#include "game/gimmick/ship_case/gim_case.h"
#include "game/stage/scene/scene_table.h"
#include "graphics/lib/math/qv_random.h"
#include "tests/game/gimmick/cover_fixture.h"

class ShipTest : public CoverTest {
protected:
    static constexpr int32_t kShipBank = 474;
    static constexpr int32_t kDeckItem = 246;
    static constexpr float kTimeLimit = 30.0f;  // seconds

    void SetUp() override {
        CoverTest::SetUp();
        if (HasFatalFailure() || IsSkipped()) return;
        DataBank_AddRef(kShipBank);
        ASSERT_GT(LoadFrames(kShipBank, 5000), 0);
        ASSERT_TRUE(DataBank_IsReady(kShipBank));
        m_deck = CCollMgr::NearestCollider::CreateFromBank(kShipBank, kDeckItem);
        ASSERT_NE(m_deck, nullptr);
        CCollMgr::Add(1, m_deck);
        m_timer = TGameTimer::Create(m_root);
        GameTimerSetLimit(kTimeLimit);
        SetSceneNo(6);
        SetSceneResultArg(1);
        qvRandomReset();
        qvRandomSwapStateB(12345, 0);
        qvRandomSeed(777);
    }
    void TearDown() override {
        if (m_deck != nullptr) {
            CCollMgr::Remove(1, m_deck);
            m_deck->OnUnregister();
        }
        CoverTest::TearDown();
    }

    // Remaining seconds of the game timer.
    void SetRemain(float seconds) { m_timer->m_elapsed = (kTimeLimit - seconds) * 60.0f; }

    GimEntityDesc Placed(const char* name, int32_t hp, int32_t matrixMode = 0) {
        GimEntityDesc e = Entity(name, {hp}, false);
        e.placement.matrixMode = matrixMode;
        e.placement.pos[0] = 0.0f;
        e.placement.pos[1] = 30.0f;
        e.placement.pos[2] = 0.0f;
        return e;
    }

    TGameTimer* m_timer = nullptr;
    CCollMgr::Collider* m_deck = nullptr;
};
