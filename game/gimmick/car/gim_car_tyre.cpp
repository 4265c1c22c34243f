// A car tyre.
#include "game/gimmick/car/gim_car_tyre.h"

#include "engine/data_bank/data_bank.h"
#include "engine/effect_scene/avp_scene.h"
#include "engine/effect_scene/obj_cache.h"
#include "game/collision/gun_hit/coll_query.h"
#include "game/gimmick/car/gim_car_common.h"
#include "game/gimmick/mgr/gimmick_mgr.h"
#include "game/stage/scene/scene_table.h"
#include "graphics/lib/math/qv_matrix_rotate.h"
#include "graphics/objects/object/hy_object.h"
#include "sound/manager/sound_manager.h"

namespace {

// The row number is the tyre's index, and the model and motion tables below use the same order, so
// a row can only move if it moves in all of them.
constexpr GimCarPieceSpec kTyre[4] = {
    {17, {-6.1232f, 2.9696f, 14.2236f}, {0, -32768, 0}, false, false},
    {17, {6.1232f, 2.9696f, 14.2236f}, {0, 0, 0}, false, false},
    {17, {-6.1232f, 2.9696f, -12.2236f}, {0, -32768, 0}, false, false},
    {17, {6.1232f, 2.9696f, -12.6244f}, {0, 0, 0}, false, false},  // the rear right sits further back
};
constexpr int32_t kTyreIntact[4] = {16, 14, 17, 15};
constexpr int32_t kTyreBroken[4] = {8, 6, 9, 7};
// SetUp starts with row 0; Live picks row 1 when the owner's GetTurnSide() is 1, and row 0 for
// other values.
constexpr int32_t kTyreCharge[2][4] = {{92, 90, 93, 91}, {87, 85, 88, 86}};  // by turn side
constexpr int32_t kTyreDrive[4] = {97, 95, 98, 96};
constexpr int32_t kTyreDust[4] = {1, 3, 2, 3};
constexpr int32_t kTyreCollider = 150;

// Keeps table reads in range: 3 stays 3, while -1 or 4 reads the entry of tyre 0.
int32_t Wheel(int32_t index) { return index >= 0 && index < 4 ? index : 0; }

}  // namespace

CGimCarTyre::CGimCarTyre(CGimCarPart* owner, int32_t hp, int32_t index) : CGimCarPart(owner) {
    SetUpPiece(owner, kTyre[Wheel(index)], hp, index);
    qvMtxIdentity(&m_driveFrame);
}

CGimCarTyre::~CGimCarTyre() {
    ReleaseAll();
    // The dust takes its matrix from m_model by way of m_dustSource, so it is let go before the
    // model is.
    m_dust.Release();
    m_model.ReleaseModel();
}

// One branch runs per call, so set-up, the wait and the live state fall in separate calls.
void CGimCarTyre::Main() {
    if (m_state == 0) {
        SetUp();
    } else if (m_state == 1) {
        // Only a charging tyre waits here until the scene result argument is no longer negative;
        // the others pass on the first call.
        if (m_driveA == 0 || GetSceneResultArg() >= 0) SetPartState(2);
    } else if (m_state == 2) {
        Live();
    }
}

void CGimCarTyre::SetUp() {
    const int32_t w = Wheel(m_partIndex);
    m_drawObj = DataBank_GetObject(m_bank, kTyreIntact[w]);
    m_model.SetModel(m_bank, kTyreIntact[w]);
    GimCar::PlayMotion(m_drawObj, -1);
    if (GimCar::IsStory()) {
        const int32_t scene = GetSceneNo();
        // At most one of the two drive flags gets set, and outside story mode neither does. Live
        // and Draw branch on these flags and do not ask for the scene again. m_motionLast holds
        // what PlayMotion returned and serves as the end frame of the roll.
        if (scene == GIM_CAR_CHARGE_SCENE) {
            m_motionLast = GimCar::PlayMotion(m_drawObj, kTyreCharge[0][w]);
            m_motionFrame = 0.0f;
            m_driveA = 1;
        } else if (GimCar::IsDriveScene(scene)) {
            m_motionLast = GimCar::PlayMotion(m_drawObj, kTyreDrive[w]);
            m_motionFrame = 0.0f;
            m_driveB = 1;
        }
    }
    LoadHitColl(kTyreCollider);
    m_ready = 1;
    SetPartState(1);
}

void CGimCarTyre::Live() {
    const int32_t w = Wheel(m_partIndex);
    m_model.Update();
    // Read once, so the model swap and the rolling below act on the same answer within a call.
    const bool wrecked = OwnerExploded();
    if (m_hitColl != nullptr) {
        UpdateParts();
        if (HasHits(m_hitColl)) {
            CollQuery::GetHitPoint(m_hitColl, 0, &m_hitPos);
            StartEffect(m_hitPos, GIM_CAR_COMMON_BANK, 13);
            SoundPlaySe(GimCar::Cue(GIM_CAR_CUE_HIT));
        }
        if (wrecked) {
            m_drawObj = DataBank_GetObject(m_bank, kTyreBroken[w]);
            GimCar::PlayMotion(m_drawObj, -1);
            // With m_driveB cleared, the single roll stops, MainPost and Finish leave the dust
            // alone, and Draw goes back to placing the tyre by its offset from the body.
            m_driveB = 0;
            m_dust.KillEmitter(-1);
        }
    }
    // The wreck's tyres roll no more.
    if (m_driveA != 0 && m_paused == 0 && !wrecked) {
        // The charge roll runs at twice the step and loops: with a step of 1 and an end frame of
        // 30 it restarts after 15 calls.
        m_motionFrame += GimCar::Step() * 2.0f;
        if (m_motionFrame >= m_motionLast) {
            const auto* body = dynamic_cast<const CGimCarPart*>(m_owner);
            // The side is read only when the loop restarts, so a change of turn shows at the next
            // restart, not in the middle of a motion. An owner that is not a car part counts as
            // side 0.
            const int32_t side = body != nullptr && body->GetTurnSide() == 1 ? 1 : 0;
            GimCar::PlayMotion(m_drawObj, kTyreCharge[side][w]);
            m_motionFrame = 0.0f;
        }
    }
    if (m_driveB != 0 && m_motionFrame < m_motionLast && GetSceneResultArg() > 0) {
        // Frame 0 marks the start of the roll. The dust has to start before the frame is advanced,
        // as this test fails from then on.
        if (m_motionFrame == 0.0f) StartDust();
        m_motionFrame += GimCar::Step();
        // Stopping exactly on the end frame makes the outer test fail for good, which is what
        // makes this roll happen once: 39.5 plus 1 with an end of 40 is cut to 40, and 40 < 40 is
        // false.
        if (m_motionFrame > m_motionLast) m_motionFrame = m_motionLast;
    }
}

void CGimCarTyre::StartDust() {
    CAvpDiamante* scene = ObjCache_Find(GIM_CAR_DESERT_BANK, -1);
    // Without the effect data m_dustBound stays 0, so the other methods skip the dust and the tyre
    // rolls without it.
    if (scene == nullptr || scene->GetDataSet() == nullptr) return;
    m_dust.Bind(scene->GetDataSet(), kTyreDust[Wheel(m_partIndex)]);
    m_dust.SetMatrixSource(&m_dustSource);
    m_dust.StartEmitter(-1, 1);
    m_dustBound = 1;
}

void CGimCarTyre::MainPost() {
    if (m_driveB != 0 && m_state >= 1 && m_dustBound != 0 && m_dust.IsEmitterAlive(-1) != 0) m_dust.Advance();
}

void CGimCarTyre::Finish() {
    if (m_driveB != 0 && m_dustBound != 0) m_dust.Execute();
}

void CGimCarTyre::Draw() {
    const auto* body = dynamic_cast<const CGimCarPart*>(m_owner);
    if (!GimMgrIsDrawEnabled() || (body != nullptr && body->IsPartVisible() == 0) || m_drawObj == nullptr) return;
    QvMatrix w = kQvMtxIdentity;
    const QvMatrix* bodyMatrix = m_owner != nullptr ? m_owner->GetMatrix() : &kQvMtxIdentity;
    if (m_driveA != 0 && !OwnerExploded()) {
        // The charge's motion places the tyre.
    } else if (m_driveB != 0) {
        // The body's matrix is copied as long as the roll has not begun. After the first step the
        // copy stays fixed, so the motion plays from where the body stood, however the body moves
        // afterwards.
        if (m_motionFrame == 0.0f) m_driveFrame = *bodyMatrix;
        w = m_driveFrame;
    } else {
        const QvVector offset{m_offset.x, m_offset.y, m_offset.z};
        // The offset is applied in the body's space and the piece's own rotation after it, so the
        // tyre turns about its own centre.
        qvMtxTranslate(&w, bodyMatrix, &offset);
        qvMtxRotateZYXSelf(&w, m_rotX, m_rotY, m_rotZ);
    }
    if (DrawAt(w) == nullptr) return;
    // The dust reads its matrix from m_model, so the model must have the new matrix before the
    // dust is drawn.
    m_model.SetMatrix(m_matrix);
    if (m_dustBound != 0) m_dust.Draw();
}
