// A fighting character on an empty body, without a type table (so without
// hit shapes of its own), under a task system of its own: the owner that
// hit-shape tests hang their shapes on. A character manager of its own
// finds it by handle.
#pragma once

#include <cstdint>

#include "framework/task/task.h"
#include "game/chara/chara_mgr/chara_mgr.h"
#include "game/fighter/zp/zp.h"

class BareChara {
public:
    explicit BareChara(int32_t area = 0)
        : m_root(new MlTask(&m_system)),
          m_mgr(CCharaMgr::Create(m_root)),
          m_zp(new CZp(m_root, {0, 0, 0, 0, area, 0, 0}, MotionSetupRecord{}, nullptr)) {}
    BareChara(const BareChara&) = delete;
    BareChara& operator=(const BareChara&) = delete;

    CZp* operator->() const { return m_zp; }
    CZp& operator*() const { return *m_zp; }
    CZp* get() const { return m_zp; }

private:
    MlTaskSystem m_system;  // deletes the root and the character
    MlTask* m_root;
    CCharaMgr* m_mgr;
    CZp* m_zp;
};
