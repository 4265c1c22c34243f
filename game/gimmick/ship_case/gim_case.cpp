// The case thrower.
#include "game/gimmick/ship_case/gim_case.h"

#include "game/flow/game_timer/game_timer.h"
#include "game/gimmick/base/gim_placement.h"
#include "game/gimmick/mgr/gimmick_mgr.h"
#include "game/gimmick/ship_case/gim_case_box.h"
#include "game/sprite/hud/hud_mgr.h"
#include "game/stage/scene/scene_table.h"

namespace {

constexpr uint32_t kThrowerParamBytes = 4;

// Remaining seconds at which a case is thrown; -1 ends a schedule.
constexpr float kSchedules[2][CGimCase::kMarks] = {
    {20.0f, 17.0f, 15.0f, 12.0f, 10.0f, 8.0f, 5.0f, 3.0f, 1.0f, -1.0f},
    {19.5f, 18.0f, 16.0f, 13.0f, 11.0f, 9.0f, 7.0f, 4.0f, 2.0f, -1.0f},
};

// One counter serves the whole program, and building a thrower sets it back to 0, so a second
// thrower created in mid-mission would wipe the count of the first.
int32_t g_targetsShot = 0;

}  // namespace

int32_t GimCaseCountTarget() { return ++g_targetsShot; }
int32_t GimCaseGetTargetCount() { return g_targetsShot; }

float CGimCase::GetMark(int32_t s, int32_t i) {
    // An index out of range gives the same -1 as the end entry, so the loop in ThrowAtMarks stops
    // in both cases.
    if (s < 0 || s > 1 || i < 0 || i >= kMarks) return -1.0f;
    return kSchedules[s][i];
}

CGimCase::CGimCase(MlTask* parent, const uint8_t* root, const uint8_t* record) : CGimBase(parent, root, record) {
    m_type = GIM_TYPE_CASE;
    m_bank = kBank;
    m_keepTask = 1;
    g_targetsShot = 0;
    m_Param = TakeRecord(1, kThrowerParamBytes);
    if (TakePlacement() == 0) return;
    if (m_Param == nullptr) {
        BecomeInert();
        return;
    }
    m_hp = m_maxHp = GimRecordWord(m_Param, 0);
    // Matrix mode 1 picks the schedule that starts at 20.0 seconds, any other value the one that
    // starts at 19.5.
    m_Set = GimRecordWord(m_placement, GIM_PLACEMENT_MATRIX_MODE) == 1 ? 0 : 1;
    m_PrevRemain = GameTimerGetLimit() / 60.0f;
}

CGimCase::~CGimCase() { ReleaseAll(); }

void CGimCase::Main() {
    if (m_placement == nullptr) return;
    switch (m_Phase) {
    case 0:
        if (CheckDataReady() != 2) return;
        m_ready = 1;
        m_Phase = 1;
        return;
    case 1:
        // m_PrevRemain is not updated while waiting here, so marks passed in the meantime are
        // thrown by the first ThrowAtMarks call.
        if (GetSceneResultArg() < 1) return;
        THudMgr::SetMissionCountB(kMissionTarget);
        m_Phase = 2;
        return;
    default:
        ThrowAtMarks();
        return;
    }
}

void CGimCase::ThrowAtMarks() {
    const float now = GameTimerGetRemain() / 60.0f;
    const float prev = m_PrevRemain;
    m_PrevRemain = now;
    if (prev == now) return;
    // Every mark passed since the last frame throws its own case.
    for (float mark = GetMark(m_Set, m_Next); mark >= 0.0f && prev >= mark && now < mark;
         mark = GetMark(m_Set, m_Next)) {
        Throw();
        ++m_Next;
    }
}

void CGimCase::Throw() {
    const GimCaseRecord record = {kBank, m_pos.x, m_pos.y, m_pos.z, m_pos.w, 1, 1.0f};
    // The box copies its hit points from this thrower through the owner argument.
    CGimmickMgr::Register(new CGimCaseBox(this, record, CGimCaseBox::kCaseLife));
}
