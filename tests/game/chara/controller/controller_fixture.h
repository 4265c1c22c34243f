// Characters on empty bodies under a character manager, for the controllers
// to read and aim at; the synchronisation block and the scene table exist.
#pragma once

#include <gtest/gtest.h>

#include <memory>

#include "framework/task/task.h"
#include "game/chara/chara_mgr/chara_mgr.h"
#include "game/chara/controller/controller.h"
#include "game/chara/player_sync/player_sync.h"
#include "game/fighter/zp/zp.h"
#include "game/stage/scene/scene_table.h"

namespace ControllerFixture {

class ControllerTest : public ::testing::Test {
protected:
    void SetUp() override {
        m_root = new MlTask(&m_system);
        CCharaMgr::Create(m_root);
        SceneTableCreate();
        SetSceneNo(2);
    }
    void TearDown() override {
        PlayerSync::Destroy();
        SceneTableRelease();
    }

    // A character of the slot and side at a world position.
    CZp* Chara(int32_t slot, int32_t side, const QvVector4& at, int32_t area = 1) {
        auto* zp = new CZp(m_root, {2, 0, slot, side, area, 0, 0}, MotionSetupRecord{}, nullptr);
        zp->SetLocalPosition(at);
        return zp;
    }
    // A controller of the type for the owner, owned by the test.
    CController* Make(CZp* owner, int32_t type) {
        m_controller.reset(CController::Create(owner, type));
        return m_controller.get();
    }

    MlTaskSystem m_system;
    MlTask* m_root = nullptr;
    std::unique_ptr<CController> m_controller;
};

inline bool AllZero(const InputFrame& frame) {
    const auto* bytes = reinterpret_cast<const uint8_t*>(&frame);
    for (size_t i = 0; i < sizeof frame; ++i) {
        if (bytes[i] != 0) return false;
    }
    return true;
}

}  // namespace ControllerFixture
