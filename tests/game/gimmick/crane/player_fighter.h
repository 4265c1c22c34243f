// Player 0's fighter on an empty body, under a character manager of its
// own, with an action state and a world position the test sets.
#pragma once

#include "framework/task/task.h"
#include "game/chara/chara_mgr/chara_mgr.h"
#include "game/fighter/zp/zp.h"

class PlayerFighter {
public:
    class Zp : public CZp {
    public:
        Zp(MlTask* parent, int32_t area)
            : CZp(parent, {0, 0, 0, 0, area, 0, 0}, MotionSetupRecord{}, nullptr) {}
        int32_t GetActionState() const override { return action; }
        int32_t action = 0;
    };

    explicit PlayerFighter(int32_t area = 1) : m_root(new MlTask(&m_system)) {
        CCharaMgr::Create(m_root);
        m_zp = new Zp(m_root, area);
    }
    ~PlayerFighter() {
        m_system.KillAll();
        m_system.DeleteKilled();
    }
    PlayerFighter(const PlayerFighter&) = delete;
    PlayerFighter& operator=(const PlayerFighter&) = delete;

    Zp* operator->() const { return m_zp; }
    Zp* Get() const { return m_zp; }

private:
    MlTaskSystem m_system;
    MlTask* m_root;
    Zp* m_zp = nullptr;
};
