// The car's bonnet.
#include "game/gimmick/car/gim_car_bonnet.h"

#include "engine/data_bank/data_bank.h"
#include "game/gimmick/car/gim_car_body.h"
#include "game/gimmick/car/gim_car_common.h"
#include "sound/manager/sound_manager.h"

namespace {

// Takes the bonnet through three states: loading, living on the car, and the blow-off motion.
// While it lives, a hit is charged to the body's life word and kicks the flap, whose angle reaches
// the draw through m_rotX. The smoke is checked after the state step from state 1 on and follows
// the body's life, not the bonnet's.
constexpr GimCarPieceSpec kBonnet = {13, {0.0f, 8.814f, 9.1762f}, {0, 0, 0}, true, false};
constexpr int32_t kBonnetCollider = 147;
constexpr int32_t kBonnetBlowOff = 76;
constexpr float kBonnetKick = -10000.0f;

}  // namespace

CGimCarBonnet::CGimCarBonnet(CGimCarPart* owner, int32_t hp, int32_t index) : CGimCarPart(owner) {
    SetUpPiece(owner, kBonnet, hp, index);
    m_flapVel = 0.0f;
    m_flapAccel = 20000.0f;
    m_flapTime = 0.0f;
    m_smokeTime = 0.0f;
}

CGimCarBonnet::~CGimCarBonnet() {
    ReleaseAll();
    m_fireTask.Clear();
    StopSmoke();
}

void CGimCarBonnet::Main() {
    auto* body = dynamic_cast<CGimCarBody*>(m_owner);
    const bool intactArea = GetAreaNo() == 1;
    if (m_state == 0) {
        m_drawObj = DataBank_GetObject(m_bank, intactArea ? 1 : 32);
        LoadHitColl(kBonnetCollider);
        LoadBodyCollB(kBonnetCollider);
        m_ready = 1;
        SetPartState(1);
    } else if (m_state == 1) {
        UpdateParts();
        // Its own hits are counted on a scratch word: the bonnet's life
        // never falls.
        int32_t scratch = m_hp;
        uint32_t count = 0;
        if (CheckHitsPosed(m_hitColl, &scratch, &count)) {
            SoundPlaySe(GimCar::Cue(GIM_CAR_CUE_BONNET));
            m_motionFrame = 0.0f;
            if (body != nullptr) PassDamage(body, body->HpWord(), m_hitColl, count);
            // A new hit restarts the flap at full strength, even in the middle of a bounce.
            m_flapVel = kBonnetKick;
            m_flapTime = 0.0f;
        }
        if (OwnerExploded()) {
            m_drawObj = DataBank_GetObject(m_bank, intactArea ? 3 : 34);
            m_motionLast = GimCar::PlayMotion(m_drawObj, kBonnetBlowOff);
            SetPartState(2);
            // The draw still applies m_rotX in state 2, so a leftover flap angle would tilt the
            // whole blow-off.
            m_rotX = 0;
            m_exploded = 1;
            m_fireTask.Clear();
            StopSmoke();
        } else if (m_flapVel != 0.0f) {
            Flap();
        }
    } else if (m_state == 2) {
        UpdateParts();
        AdvanceMotion(GimCar::Step());
    }
    if (m_state >= 1) Smoke();
}

// The angle is v*s + a*s*s/2 with s in seconds at 60 frames. The kick of -10000 against 20000
// peaks at -2500 after 30 frames and is back at zero after 60. The next bounce starts at -5000,
// peaks at -625 and takes 30 frames.
void CGimCarBonnet::Flap() {
    const float t = m_flapTime + GimCar::Step();
    const float s = t / 60.0f;
    const float fall = 0.5f * m_flapAccel * s * s;
    const float angle = m_flapVel * s + fall;
    if (fall > -m_flapVel * s) {
        // Back down: bounce with half the strength.
        m_flapVel *= 0.5f;
        m_flapTime = 0.0f;
    } else {
        m_flapTime = t;
    }
    m_rotX = int32_t(angle);
}

void CGimCarBonnet::Smoke() {
    auto* body = dynamic_cast<CGimCarBody*>(m_owner);
    // Smoke starts once at half life or less, rounded down: a maximum of 101 starts it at 50.
    // m_effectStarted is not cleared here, so it does not start again.
    if (body != nullptr && m_effectStarted == 0 && body->IsExploded() == 0 &&
        body->GetHp() <= body->GetMaxHp() / 2) {
        const QvVector4 at{m_matrix.m[12], m_matrix.m[13], m_matrix.m[14], 1.0f};
        m_effectTask.Set(StartEffect(at, GIM_CAR_DESERT_BANK, 5));
        m_effectStarted = 1;
        m_smokeTime = kSmokeFrames;
        return;
    }
    // The countdown runs only while a smoke task is held.
    if (m_effectTask.Get() == nullptr || m_smokeTime <= 0.0f) return;
    m_smokeTime -= GimCar::Step();
    if (m_smokeTime <= 0.0f) StopSmoke();
}

void CGimCarBonnet::StopSmoke() {
    // The smoke runs out; the task ends itself with its effect.
    if (TGimEffectTask* smoke = m_effectTask.Get()) smoke->StopEmitters();
    m_effectTask.Clear();
}
