// The Hong Kong outdoor machines.
#include "game/gimmick/outdoor_machine/gim_outdoor_machine.h"

#include <cstring>

#include "engine/data_bank/data_bank.h"
#include "engine/render_pass/render_pass_mgr.h"
#include "framework/core/frame_timer.h"
#include "game/collision/zone/zone_collider.h"
#include "game/flow/game_timer/game_timer.h"
#include "game/gimmick/base/gim_placement.h"
#include "game/gimmick/mgr/gimmick_mgr.h"
#include "game/stage/scene/scene_table.h"
#include "graphics/lib/math/qv_matrix_rotate.h"
#include "graphics/objects/draw_context/hy_draw_context.h"
#include "graphics/objects/object/hy_object.h"
#include "sound/manager/sound_manager.h"

namespace {

// Runs a row of eight breakable units as one gimmick, with its own models, colliders, hit points
// and timers per unit. Main waits for the bank data, loads all units in one call, and from the
// next call on lets each unit take its hits. A unit that runs out of hit points gets its broken
// model, a smoke effect and a temporary zone wall. In the scripted mode, chosen once at
// construction, no unit breaks, and a table of time windows switches three smoke effects instead.
// The arrays share the unit index, so one index must mean the same unit in all of them.
constexpr uint32_t kMachineParamBytes = 4;
constexpr int32_t kMachineSmokeEffect = 2;
constexpr float kMachineWallShift = 15.0f;
constexpr int32_t kMachineLightSet = 3;

struct MachineUnitItems {
    int32_t model, broken, collider;
};
// The row index is the unit index. One collider number serves the wall, hit and body colliders
// alike, and the broken model only replaces what is drawn: breaking a unit leaves its colliders in
// place.
constexpr MachineUnitItems kMachineUnitItems[CGimOutdoorMachine::kUnits] = {
    {160, 91, 611}, {161, 92, 612}, {162, 93, 613}, {163, 94, 614},
    {164, 95, 615}, {165, 96, 616}, {166, 97, 617}, {167, 98, 618},
};

// The timetable: where each channel smokes and its windows in seconds of
// the mission clock (start, end), ended by -1.
struct MachineChannel {
    QvVector4 at;
    float windows[5];
};
// Each row holds two start/end pairs and the closing -1. Window w reads entries 2w and 2w+1, so
// after both pairs w is 2 and entry 4, the -1, ends the channel. A row without the -1 would let
// the index run past the array.
const MachineChannel kMachineChannels[CGimOutdoorMachine::kChannels] = {
    {{122.3108f, -2.420383f, 82.42638f, 1.0f}, {4, 10, 16, 21, -1}},
    {{87.37987f, -1.534916f, 82.84792f, 1.0f}, {0, 4, 12, 21, -1}},
    {{67.52659f, -0.5235240f, 82.12894f, 1.0f}, {8, 16, 20, 21, -1}},
};

bool MachineTimetableScene(int32_t scene) { return scene == 29 || scene == 54 || scene == 74; }

}  // namespace

CGimOutdoorMachine::CGimOutdoorMachine(MlTask* parent, const uint8_t* root, const uint8_t* record)
    : CGimBase(parent, root, record) {
    m_type = GIM_TYPE_OUTDOOR_MACHINE;
    m_bank = kBank;
    const uint8_t* parameters = TakeRecord(1, kMachineParamBytes);
    // Leaving early keeps m_machineParams null, and Main does nothing while it is null.
    if (TakePlacement() == 0) return;
    if (parameters == nullptr) {
        BecomeInert();
        return;
    }
    m_machineParams = parameters;
    // Every unit gets the full value, not a share of it: a first word of 30 means 30 hit points
    // for each of the eight.
    for (int32_t& hp : m_unitHp) hp = GimRecordWord(parameters, 0);
    // Writes the position into the placement record itself, as bytes, so the record's anchor
    // matches m_pos.
    std::memcpy(m_placement + GIM_PLACEMENT_ANCHOR, &m_pos, sizeof m_pos);
    if (GimMgrGetPlayerStatusByte(2) == 0 && MachineTimetableScene(GetSceneNo())) m_scripted = 1;
}

CGimOutdoorMachine::~CGimOutdoorMachine() {
    for (int32_t i = 0; i < kUnits; ++i) {
        m_unitModel[i] = nullptr;
        m_smokeTask[i].Clear();
        DropSmokeWall(i);
        ReleaseHitCollAt(&m_unitHit[i]);
        ReleaseBodyCollAt(&m_unitBody[i]);
        ReleaseWallCollAt(&m_unitWall[i]);
    }
    for (GimEffectHandle& h : m_scriptFx) h.Clear();
}

void CGimOutdoorMachine::RequestBreak() {
    ReleaseAll();
    CGimBase::RequestBreak();
}

// Takes the wall out of the zone manager before the pointer is forgotten. The null test makes
// repeated calls harmless, which matters because the timer, BreakUnit and the destructor all come
// through here.
void CGimOutdoorMachine::DropSmokeWall(int32_t i) {
    if (m_smokeWall[i] == nullptr) return;
    CZoneMgr::Remove(m_smokeWall[i]);
    m_smokeWall[i]->OnUnregister();
    m_smokeWall[i] = nullptr;
}

void CGimOutdoorMachine::Main() {
    if (m_machineParams == nullptr) return;
    if (m_machineState == 0) {
        if (CheckDataReady() == 2) Load();
    } else {
        for (int32_t i = 0; i < kUnits; ++i) RunUnit(i);
    }
    const float step = CFrameTimer::GetScaledStep();
    // Stops each smoke once, on the call where its timer passes zero; a timer already at or below
    // zero is skipped. A unit broken in the loop above is counted down here in the same call,
    // while its wall timer first runs in the next call, so with equal steps the emitters stop one
    // call before the wall goes.
    for (int32_t i = 0; i < kUnits; ++i) {
        if (m_smokeTimer[i] <= 0.0f) continue;
        m_smokeTimer[i] -= step;
        if (m_smokeTimer[i] > 0.0f) continue;
        if (TGimEffectTask* smoke = m_smokeTask[i].Get()) smoke->StopEmitters();
    }
    if (m_scripted != 0 && GetSceneResultArg() > 0) RunTimetable();
}

void CGimOutdoorMachine::Load() {
    for (int32_t i = 0; i < kUnits; ++i) {
        const MachineUnitItems& u = kMachineUnitItems[i];
        m_unitModel[i] = DataBank_GetObject(m_bank, u.model);
        LoadWallCollTo(u.collider, &m_unitWall[i], 0);
        LoadHitCollTo(u.collider, &m_unitHit[i]);
        LoadBodyCollATo(u.collider, &m_unitBody[i]);
    }
    if (m_scripted != 0) {
        for (int32_t c = 0; c < kChannels; ++c) StartChannel(c);
        // Must follow the loop above, which would otherwise put the intact models back. Units 0 to
        // 2 only look broken: m_unitBroken stays 0 for them.
        for (int32_t i = 0; i < 3; ++i) m_unitModel[i] = DataBank_GetObject(m_bank, kMachineUnitItems[i].broken);
    }
    m_ready = 1;
    m_machineState = 1;
}

// Ages the smoke wall first, then tests both colliders against the unit's own hit points. Both
// checks run before either result is used, so a body hit does not hide a gun hit. The hit cue is
// kept for a gun hit without a body hit.
void CGimOutdoorMachine::RunUnit(int32_t i) {
    if (m_smokeWallTimer[i] > 0.0f) {
        m_smokeWallTimer[i] -= CFrameTimer::GetScaledStep();
        if (m_smokeWallTimer[i] <= 0.0f) DropSmokeWall(i);
    }
    const bool body = CheckBodyHitsOf(m_unitBody[i], &m_unitHp[i]);
    uint32_t count = 0;
    const bool gun = CheckHitsPosed(m_unitHit[i], &m_unitHp[i], &count);
    if (gun && !body) SoundPlaySe(kCueHit);
    if (!gun && !body) return;
    m_state = 1;
    // Scripted units still lose hit points and sound when hit, but stop here. m_unitBroken keeps
    // later hits on a broken unit from starting a second smoke and wall.
    if (m_scripted == 0 && m_unitBroken[i] == 0 && m_unitHp[i] <= 0) BreakUnit(i);
}

void CGimOutdoorMachine::BreakUnit(int32_t i) {
    SoundPlaySe(kCueBreak);
    m_fxRequest = GimEffectRequest{};
    // The smoke starts where the hit landed, not at a fixed point of the unit. m_hitPos is one
    // field for the whole row.
    m_fxRequest.position = m_hitPos;
    m_fxRequest.bank = kBank;
    m_fxRequest.number = kMachineSmokeEffect;
    m_fxRequest.life = -1.0f;
    m_smokeTask[i].Set(new TGimEffectTask(this, &m_fxRequest, 0));
    m_smokeTimer[i] = kSmokeFrames;

    DropSmokeWall(i);
    m_smokeWall[i] = CZoneCollider::CreateFromBank(kBank, kSmokeWallItem);
    if (m_smokeWall[i] != nullptr) {
        // Units 0 to 4 push the wall towards +z and units 5 to 7 towards -z. With a hit at z = 80,
        // unit 2 gets its wall at 95 and unit 6 at 65.
        const float shift = i <= 4 ? kMachineWallShift : -kMachineWallShift;
        const QvVector4 at{m_hitPos.x, m_hitPos.y, m_hitPos.z + shift, m_hitPos.w};
        const QvAngleVector turn{0, 0, 0x8000};
        CZoneCollider::SetPosition(m_smokeWall[i], &at);
        CZoneCollider::SetAngles(m_smokeWall[i], &turn);
        CZoneMgr::Add(m_smokeWall[i]);
    }
    m_smokeWallTimer[i] = kSmokeFrames;
    SoundPlaySe(kCueBreak);
    m_unitBroken[i] = 1;
    m_unitModel[i] = DataBank_GetObject(m_bank, kMachineUnitItems[i].broken);
}

void CGimOutdoorMachine::StartChannel(int32_t c) {
    // A channel holds at most one effect; while its handle still finds one, the call does nothing.
    if (m_scriptFx[c].Get() != nullptr) return;
    GimEffectRequest request{};
    request.position = kMachineChannels[c].at;
    request.bank = kBank;
    request.number = kMachineSmokeEffect;
    request.life = -1.0f;
    m_scriptFx[c].Set(new TGimEffectTask(this, &request, 0));
}

void CGimOutdoorMachine::RunTimetable() {
    // The elapsed time is divided by 60 to compare with windows in seconds: 240 gives 4, which
    // opens the first window of channel 0, and 600 gives 10, which closes it.
    const float t = GameTimerGetElapsed() / 60.0f;
    for (int32_t c = 0; c < kChannels; ++c) {
        const float* window = &kMachineChannels[c].windows[2 * m_scriptWindow[c]];
        if (window[0] < 0.0f) continue;
        TGimEffectTask* fx = m_scriptFx[c].Get();
        // The end is tested first, because a time past the end is also past the start. Clearing
        // the handle lets the next window start a fresh effect.
        if (t >= window[1]) {
            // Without a task the window is not left.
            if (fx == nullptr) continue;
            fx->StopEmitters();
            m_scriptFx[c].Clear();
            ++m_scriptWindow[c];
        } else if (t >= window[0]) {
            // The effects made in Load are already there when the first window opens and only need
            // drawing switched on. For the second window the handle is empty, so one call makes
            // the effect and the next switches it on.
            if (fx != nullptr)
                fx->SetDrawOn(1);
            else
                StartChannel(c);
        }
    }
}

void CGimOutdoorMachine::Draw() {
    if (m_visible == 0 || !GimMgrIsDrawEnabled() || m_breakRequest != 0) return;
    QvMatrix world;
    qvMtxTranslateXYZ(&world, &kQvMtxIdentity, m_pos.x, m_pos.y, m_pos.z);
    qvMtxRotateZYXSelf(&world, QvAngle(m_rotX), QvAngle(m_rotY), QvAngle(m_rotZ));
    // All units are drawn with the same matrix, so their places along the row must come from the
    // models. Before Load the pointers are null and nothing is drawn.
    for (HyObject* model : m_unitModel) {
        if (model == nullptr) continue;
        HyDrawContext* context = RenderPassMgr_SetCurrent(RENDER_PASS_GAME);
        if (context == nullptr) return;
        LightEnv_ApplyToPass(RENDER_PASS_GAME, kMachineLightSet, float(m_lightPass), 0.0f, 0.0f);
        context->PushMatrix();
        context->LoadMatrix(world.m);
        model->Draw();
        context->PopMatrix();
        RenderPassMgr_SetCurrent(RENDER_PASS_GAME);
    }
}
