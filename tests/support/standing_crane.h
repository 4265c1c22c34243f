// A crane on no records (inert: it neither moves nor draws) registered with
// the gimmick manager, made without a parent when none exists, for the
// fighters that ask whether a crane rider may be aimed at. It starts moving
// left, as a placed crane does.
#pragma once

#include "game/gimmick/crane/gim_crane.h"
#include "game/gimmick/mgr/gimmick_mgr.h"

class StandingCrane : public CGimCrane {
public:
    StandingCrane() : CGimCrane(nullptr, nullptr, nullptr) {
        if (GimMgrGet() == nullptr) m_ownMgr = GimMgrCreate(nullptr);
        CGimmickMgr::Register(this);
    }
    ~StandingCrane() override {
        if (CGimmickMgr* mgr = GimMgrGet()) {
            for (int32_t k = 0; k < GIM_MGR_LISTS; ++k) mgr->GetList(k).Remove(this);
        }
        if (m_ownMgr != nullptr && GimMgrGet() == m_ownMgr) delete m_ownMgr;
    }
    StandingCrane(const StandingCrane&) = delete;
    StandingCrane& operator=(const StandingCrane&) = delete;

    // Left (or pausing at the right end), or right.
    void SetMovingLeft(bool left) { SetTrolleySpeed(left ? -0.8f : 1.2f); }

private:
    CGimmickMgr* m_ownMgr = nullptr;
};
