// The steam valve: loading, the burst, the steam with its hiss and wall, and
// the end of the steam.
#include "game/gimmick/valve/gim_vulve.h"

#include "engine/data_bank/data_bank.h"
#include "engine/render_pass/render_pass_mgr.h"
#include "game/collision/zone/zone_collider.h"
#include "game/gimmick/mgr/gimmick_mgr.h"
#include "game/gimmick/valve/gim_valve_draw.h"
#include "graphics/lib/math/qv_matrix_rotate.h"
#include "graphics/objects/model/hy_model.h"
#include "graphics/objects/object/hy_object.h"
#include "sound/manager/sound_manager.h"

namespace {

// Runs a steam valve that bursts at its first hit, throws off its wheel and vents steam until the
// steam task ends. Main loads the objects, then the colliders, and from then on calls BurstCheck
// each frame. A burst calls Vent, which starts the steam, hiss and wall together. Main watches the
// steam task through its handle, and when the steam is over it stops the hiss and removes the wall
// and colliders once.
constexpr float kWheelDrop = 34.5f;
constexpr float kWallShift = 10.0f;
constexpr float kValveDebrisSpeed = 0.5f;

}  // namespace

CGimVulve::CGimVulve(MlTask* loader, const uint8_t* root, const uint8_t* record)
    : CGimBase(loader, root, record) {
    m_classWord1 = 0;
    m_param.Take(TakeRecord(1, GimValveParam::kBytes));
    // SetUp comes before the early returns, so an inert valve also has the voice and object values
    // that the destructor reads.
    SetUp();
    if (TakePlacement() == 0) return;
    if (!m_param.Has()) {
        BecomeInert();
        return;
    }
    m_hp = m_maxHp = m_param.Life();
}

CGimVulve::CGimVulve(MlTask* parent) : CGimBase(parent) {
    m_classWord1 = 0;
    SetUp();
    // The parameter now points at a word inside this same valve, giving a life of 10 without any
    // record.
    m_param.Own();
    m_hp = m_maxHp = m_param.Life();
}

void CGimVulve::SetUp() {
    m_voice = -2;
    m_type = GIM_TYPE_VULVE;
    m_lightPass = 0;
    m_bank = kBank;
    m_drawObj = nullptr;
    // The request keeps a pointer to m_debrisMatrix, so BurstCheck needs only to fill in the
    // matrix and the object.
    m_debrisRequest = {nullptr, &m_debrisMatrix, 1, kValveDebrisSpeed};
}

CGimVulve::~CGimVulve() {
    StopHiss();
    // The valve's own object came from DataBank_NewObject and is released here; the wheel, fetched
    // with DataBank_GetObject, is not.
    if (m_drawObj != nullptr) m_drawObj->Release();
    m_drawObj = nullptr;
    ReleaseAll();
    DropWall();
    m_steamTask.Clear();
}

void CGimVulve::Finish() {
    if (m_breakRequest != 0) ReleaseHitColl();
}

void CGimVulve::Main() {
    if (m_breakRequest != 0 || m_placement == nullptr) return;
    switch (m_valveState) {
    case 0:
        if (CheckDataReady() != 2) return;
        m_drawObj = DataBank_NewObject(kBank, kObject);
        m_debrisObject = DataBank_GetObject(kBank, kWheelObject);
        if (m_debrisObject != nullptr)
            m_debrisObject->SetMotion(dynamic_cast<HyMotion*>(DataBank_GetItem(kBank, kWheelMotion)));
        m_ready = 1;
        m_valveState = 1;
        break;
    case 1:
        LoadHitColl(kMeshes);
        LoadSightColl(kMeshes, 0);
        LoadBodyCollB(kMeshes);
        m_valveState = 2;
        break;
    default:
        BurstCheck();
        // This silences the hiss only; steam and wall carry on.
        if (GimMgrGetPlayerStatusByte(kHushStatusByte) != 0) StopHiss();
        break;
    }
    TGimEffectTask* steam = m_steamTask.Get();
    if (steam == nullptr) {
        StopHiss();
        // A steam task that went away on its own ends the steam as well.
        if (m_steamStarted && !m_steamOver) {
            m_state = 3;
            ReleaseAll();
            DropWall();
            m_steamOver = true;
        }
        return;
    }
    if ((steam->GetStatusWord() & TGimEffectTask::kStatusFinished) == 0) return;
    m_state = 3;
    StopHiss();
    // Released once; later frames find nothing left to release.
    if (!m_steamOver) {
        ReleaseAll();
        DropWall();
        m_steamOver = true;
    }
}

void CGimVulve::BurstCheck() {
    // Burst once: later hits find nothing left to break.
    if (m_burst) return;
    // Kept from before CheckHits, which may lower the hit points. The hit cue needs a shot and
    // some life left beforehand; body contact bursts the valve without it.
    const int32_t before = m_hp;
    const bool shot = CheckHits(m_hitColl);
    const bool contact = !shot && CheckBodyHits();
    if (!shot && !contact) {
        m_state = 0;
        return;
    }
    m_state = 1;
    if (shot && before > 0) SoundPlaySe(kCueHit);
    // Any hit of any strength bursts the valve.
    m_hp = 0;
    m_burst = true;
    ReleaseHitColl();
    ReleaseSightColl();
    // Wheel, burst cue and steam all depend on the wheel object; without it the valve still ends
    // in state 2, but nothing vents.
    if (m_debrisObject != nullptr) {
        // The drop is applied before the turn, so it is along world y: a valve at height 100
        // releases its wheel at 65.5.
        qvMtxTranslateXYZ(&m_debrisMatrix, &kQvMtxIdentity, m_pos.x, m_pos.y - kWheelDrop, m_pos.z);
        qvMtxRotateZYXSelf(&m_debrisMatrix, QvAngle(m_rotX), QvAngle(m_rotY), QvAngle(m_rotZ));
        m_debrisRequest.object = m_debrisObject;
        new TGimDebrisTask(this, &m_debrisRequest, -1);
        SoundPlaySe(kCueBurst);
        Vent();
    }
    m_state = 2;
}

void CGimVulve::Vent() {
    m_steamRequest = GimEffectRequest{};
    m_steamRequest.position = m_pos;
    // Turned a half turn about the vertical axis outside area 1.
    if (GetAreaNo() != 1) m_steamRequest.angles[1] = 0x8000;
    m_steamRequest.bank = kBank;
    m_steamRequest.number = kSteamEffect;
    m_steamRequest.life = -1.0f;
    m_steamTask.Set(new TGimEffectTask(this, &m_steamRequest, 0));
    m_steamStarted = true;

    m_voice = SoundVoiceAlloc(kHissVoiceKind);
    // Without a free voice the steam simply runs silent.
    if (m_voice > 0) SoundPlayCueOn(m_voice, kCueHiss, 1.0f);

    DropWall();
    m_wall = CZoneCollider::CreateFromBank(kBank, kWallMesh);
    if (m_wall == nullptr) return;
    // Pushes the wall away from x = 0 on either side: 30 becomes 40, -30 becomes -40, and 0 counts
    // as positive and becomes 10.
    const float x = m_pos.x >= 0.0f ? m_pos.x + kWallShift : m_pos.x - kWallShift;
    const QvVector4 at{x, m_pos.y, m_pos.z, m_pos.w};
    CZoneCollider::SetPosition(m_wall, &at);
    CZoneMgr::Add(m_wall);
}

void CGimVulve::StopHiss() {
    if (m_voice <= 0) return;
    SoundVoiceStop(m_voice);
    SoundVoiceRelease(m_voice);
    // Resetting the voice makes repeated calls harmless, which Main relies on as it may call this
    // every frame.
    m_voice = -2;
}

void CGimVulve::DropWall() {
    if (m_wall == nullptr) return;
    // The wall leaves the zone manager before it is told so and the pointer is dropped; a second
    // call finds null and does nothing.
    CZoneMgr::Remove(m_wall);
    m_wall->OnUnregister();
    m_wall = nullptr;
}

void CGimVulve::Draw() {
    if (m_hp <= 0) return;
    GimValveDraw(this, m_drawObj, m_pos, m_rotX, m_rotY, m_rotZ, m_scale);
}
