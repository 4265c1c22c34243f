// The valve pipe.
#include "game/gimmick/valve/gim_vulve_pipe.h"

#include "engine/data_bank/data_bank.h"
#include "game/collision/gun_hit/coll_query.h"
#include "game/gimmick/valve/gim_valve_draw.h"
#include "sound/manager/sound_manager.h"

// Runs a pipe that reacts to shots through a small state machine. Main waits for the bank's data,
// loads the colliders one frame later, then calls React every frame. React moves the hit collider,
// answers hits with effects and a sound and, when the life word is 0 or below, counts down to
// RequestBreak. The constructors, React and Draw all read the life word from m_param.
CGimVulvePipe::CGimVulvePipe(MlTask* loader, const uint8_t* root, const uint8_t* record)
    : CGimBase(loader, root, record) {
    m_classWord1 = 0;
    m_param.Take(TakeRecord(1, GimValveParam::kBytes));
    // Runs before the placement check, so type, bank and timer are set even on the early return.
    SetUp();
    if (TakePlacement() == 0) return;
    m_alive = 0;
    if (!m_param.Has()) {
        BecomeInert();
        return;
    }
    m_hp = m_maxHp = m_param.Life();
}

CGimVulvePipe::CGimVulvePipe(MlTask* parent) : CGimBase(parent) {
    m_classWord1 = 0;
    SetUp();
    m_alive = 0;
    m_param.Own();
    m_hp = m_maxHp = m_param.Life();
}

void CGimVulvePipe::SetUp() {
    m_type = GIM_TYPE_VULVE_PIPE;
    m_lightPass = 0;
    m_bank = kBank;
    m_drawObj = nullptr;
    m_removeTimer = kRemoveFrames;
}

CGimVulvePipe::~CGimVulvePipe() {
    ReleaseAll();
    m_drawObj = nullptr;
}

void CGimVulvePipe::Finish() {
    if (m_breakRequest != 0) ReleaseHitColl();
}

void CGimVulvePipe::Main() {
    if (m_breakRequest != 0 || m_placement == nullptr) return;
    switch (m_pipeState) {
    case 0:
        if (CheckDataReady() != 2) return;
        m_drawObj = DataBank_GetObject(kBank, kObject);
        m_ready = 1;
        m_pipeState = 1;
        return;
    case 1:
        LoadHitColl(kMeshes);
        LoadSightColl(kMeshes, 0);
        m_pipeState = 2;
        return;
    default:
        React();
        return;
    }
}

void CGimVulvePipe::React() {
    // The life word is read every frame; the pipe never lowers it.
    const int32_t life = m_param.Life();
    if (m_hitColl != nullptr) {
        const QvAngleVector angles{m_rotX, m_rotY, m_rotZ};
        CollQuery::SetPosition(m_hitColl, &m_pos);
        CollQuery::SetAngles(m_hitColl, &angles);
        int32_t hits = 0;
        // m_state is a latch. A living pipe clears it again in the same call, so a frame with hits
        // gives one spark and one puff whether 1 or 5 bullets landed. Without life it ends at 2,
        // and later hits go unanswered.
        if (m_state == 0 && CollQuery::GetCount(m_hitColl, &hits) != 0 && hits > 0) {
            CollQuery::GetHitPoint(m_hitColl, 0, &m_hitPos);
            m_effectRequest = GimEffectRequest{};
            m_effectRequest.position = m_hitPos;
            m_effectRequest.life = -1.0f;
            m_effectRequest.bank = kCommonBank;
            m_effectRequest.number = kSparkEffect;
            new TGimEffectTask(this, &m_effectRequest, 1);
            m_effectRequest.bank = kBank;
            m_effectRequest.number = kPuffEffect;
            new TGimEffectTask(this, &m_effectRequest, 1);
            m_state = 1;
            if (life > 0) SoundPlaySe(kCueHit);
        }
    }
    if (life > 0) {
        m_state = 0;
        return;
    }
    // Counted frame by frame, not by the frame step.
    m_removeTimer -= 1.0f;
    // The exact comparison holds because 360 and its whole steps down are exact floats: the 360th
    // call reaches 0.0 and breaks the pipe.
    if (m_removeTimer == 0.0f) {
        m_state = 3;
        RequestBreak();
        return;
    }
    m_state = 2;
}

void CGimVulvePipe::Draw() {
    // Without life the pipe vanishes from view at once, while React still counts down its 360
    // frames.
    if (m_param.Life() <= 0) return;
    GimValveDraw(this, m_drawObj, m_pos, m_rotX, m_rotY, m_rotZ, m_scale);
}
