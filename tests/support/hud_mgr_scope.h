// A HUD manager for tests, in a task system of its own that no frame runs
// (unless the test runs it): sprites placed into its slots and lists stay
// as they are made. Deletes the manager with its system.
#pragma once

#include <memory>

#include "framework/task/task.h"
#include "game/sprite/hud/hud_mgr.h"

class HudMgrScope {
public:
    HudMgrScope() : m_system(std::make_unique<MlTaskSystem>()) {
        THudMgr::Create(new MlTask(m_system.get()));
    }
    ~HudMgrScope() {
        THudMgr::Delete();
        m_system.reset();
    }
    HudMgrScope(const HudMgrScope&) = delete;
    HudMgrScope& operator=(const HudMgrScope&) = delete;

    THudMgr* Mgr() const { return THudMgr::Get(); }
    MlTaskSystem* System() const { return m_system.get(); }
    // A sprite made under the manager by the callable, placed into the slot
    // and list; the sprite.
    template <class Make>
    auto Place(int32_t slot, int32_t list, Make make) {
        auto* sprite = make(static_cast<MlTask*>(Mgr()));
        Mgr()->Place(sprite, slot, list);
        return sprite;
    }

private:
    std::unique_ptr<MlTaskSystem> m_system;
};
