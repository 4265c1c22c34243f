// Fake characters for the HUD sprites: fighting characters on empty bodies
// whose action state the test sets, under a character manager of their own,
// each registered as player n (character slot and side n, as every set-up
// registers them).
#pragma once

#include <array>
#include <cstdint>

#include "framework/task/task.h"
#include "game/chara/chara_mgr/chara_mgr.h"
#include "game/fighter/zp/zp.h"

class SpriteZp : public CZp {
public:
    using CZp::CZp;
    int32_t state = ZpAction::BaseWait;
    int32_t GetActionState() const override { return state; }
    void SetCoverSide(int32_t side) { m_coverSide = side; }
    void SetPhase(int32_t phase) { m_phase = phase; }
};

class SpriteCharas {
public:
    SpriteCharas() : m_root(new MlTask(&m_system)), m_mgr(CCharaMgr::Create(m_root)) {}
    SpriteCharas(const SpriteCharas&) = delete;
    SpriteCharas& operator=(const SpriteCharas&) = delete;

    // Player n's character in the area, in the action state.
    SpriteZp* Add(int32_t n, int32_t area = 1, int32_t state = ZpAction::BaseWait) {
        auto* zp = new SpriteZp(m_root, {0, 0, n, n, area, 0, 0}, MotionSetupRecord{}, nullptr);
        zp->state = state;
        return zp;
    }
    // The task the characters live under.
    MlTask* Root() { return m_root; }

private:
    MlTaskSystem m_system;  // deletes the root, the manager and the characters
    MlTask* m_root;
    CCharaMgr* m_mgr;
};

// The packed 0xAARRGGBB of a colour, as sprite vertices carry it.
inline uint32_t SprTestColour(const std::array<uint8_t, 4>& c) {
    return uint32_t(c[3]) << 24 | uint32_t(c[0]) << 16 | uint32_t(c[1]) << 8 | c[2];
}
