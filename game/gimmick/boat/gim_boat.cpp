// The hanging boat.
#include "game/gimmick/boat/gim_boat.h"

#include <algorithm>

#include "engine/data_bank/data_bank.h"
#include "engine/render_pass/render_pass_mgr.h"
#include "framework/core/debug.h"
#include "framework/core/frame_timer.h"
#include "game/collision/angle/game_angle.h"
#include "game/flow/game_timer/game_timer.h"
#include "game/gimmick/base/gim_placement.h"
#include "game/gimmick/mgr/gimmick_mgr.h"
#include "game/stage/bg_ctrl/bg_ctrl.h"
#include "graphics/lib/math/qv_matrix_rotate.h"
#include "graphics/objects/draw_context/hy_draw_context.h"
#include "graphics/objects/object/hy_object.h"

namespace {

constexpr uint32_t kBoatParamBytes = 8;
constexpr int32_t kBoatLightSet = 3;
// Amplitudes in 16-bit angle units, 65536 to the full turn: 3640 is about 20 degrees of sideways
// rock, 1820 about 10 degrees about x.
constexpr float kHangerRollZ = 3640.0f, kHangerRollX = 1820.0f;
constexpr QvAngle kQuarter = 0x4000;

// cos (angle + a quarter turn), the sine's negative.
float Wave(float angle) { return qvCos(QvAngle(angle) + kQuarter); }

}  // namespace

// Without a placement or a parameter record the constructor leaves early and m_boatRec stays null,
// which Main tests before anything else. The models and colliders are not made here but in Main,
// once the bank's data is ready.
CGimBoat::CGimBoat(MlTask* loader, const uint8_t* root, const uint8_t* record) : CGimBase(loader, root, record) {
    m_classWord1 = 0;
    const uint8_t* param = TakeRecord(1, kBoatParamBytes);
    m_type = GIM_TYPE_BOAT;
    m_bank = kBank;
    m_keepTask = 1;
    m_lightPass = 0;
    if (TakePlacement() == 0) return;
    if (param == nullptr) {
        BecomeInert();
        return;
    }
    m_alive = 0;
    m_hp = m_maxHp = GimRecordWord(param, 0);
    m_boatType = GimRecordWord(param, 4);
    m_boatRec = GimBoatRecordOf(m_boatType);
    // An unknown type also ends with m_boatRec null. The object still reports ready, and m_visible
    // 0 keeps Draw from using it.
    if (m_boatRec == nullptr) {
        PlErrorPrintf("CGimBoat: no boat of type %d", m_boatType);
        m_ready = 1;
        m_visible = 0;
        return;
    }
    m_pos = m_boatRec->start;
    m_rockRate = m_boatRec->rockRate;
    // Each attach point is stored relative to its pivot, so that Hang can turn it with the hanger.
    // For type 0 the y offset is 46.205 - 75.673 = -29.468 and x and z are 0: the point hangs
    // straight below the pivot. The w of 1 lets the hanger's translation apply to it.
    for (int i = 0; i < 2; ++i) {
        const QvVector4& a = m_boatRec->attach[i];
        const QvVector4& p = m_boatRec->pivot[i];
        m_attachOffset[i] = {a.x - p.x, a.y - p.y, a.z - p.z, 1.0f};
        qvMtxIdentity(&m_hangerMatrix[i]);
    }
    qvMtxTranslateXYZ(&m_matrix, &kQvMtxIdentity, m_pos.x, m_pos.y, m_pos.z);
}

// The hangers' colliders sit in this class's own arrays, so they are released here one by one. The
// body model came from the data bank and is only forgotten, not deleted.
CGimBoat::~CGimBoat() {
    ReleaseAll();
    for (int i = 0; i < 2; ++i) {
        ReleaseWallCollAt(&m_hangerWall[i]);
        ReleaseHitCollAt(&m_hangerHit[i]);
        ReleaseSightCollAt(&m_hangerSight[i]);
    }
    m_drawObj = nullptr;
}

// Takes one step per call: state 0 waits for the data and fetches the models, state 1 makes the
// colliders, and after that Run works each frame. Run therefore starts on the third call at the
// earliest.
void CGimBoat::Main() {
    if (m_placement == nullptr || m_boatRec == nullptr) return;  // inert
    switch (m_boatState) {
    case 0:
        if (CheckDataReady() != 2) break;
        m_drawObj = DataBank_GetObject(m_bank, m_boatRec->bodyModel);
        for (int i = 0; i < 2; ++i) m_hangerModel[i] = DataBank_GetObject(m_bank, m_boatRec->hangerModel[i]);
        m_ready = 1;
        m_boatState = 1;
        break;
    case 1:
        // Made at the start point; the hangers' colliders never move.
        LoadWallColl(m_boatRec->bodyWall, 0);
        LoadHitColl(m_boatRec->bodyHit);
        LoadSightColl(m_boatRec->bodyHit, 0);
        for (int i = 0; i < 2; ++i) LoadWallCollTo(m_boatRec->hangerWall[i], &m_hangerWall[i], 0);
        for (int i = 0; i < 2; ++i) LoadHitCollTo(m_boatRec->hangerHit[i], &m_hangerHit[i]);
        for (int i = 0; i < 2; ++i) LoadSightCollTo(m_boatRec->hangerHit[i], &m_hangerSight[i], 0);
        m_boatState = 2;
        break;
    default:
        Run();
        break;
    }
    // The swing dies down in all states but never below kSwingMin, so the boat keeps moving a
    // little. At a scaled step of 1, the 0.1 from one hit is gone after 50 frames.
    if (m_swing > kSwingMin) m_swing = std::max(m_swing - CFrameTimer::GetScaledStep() * kSwingDecay, kSwingMin);
}

void CGimBoat::Run() {
    // Only the body's collider is asked here. From the resting 0.05, nine quick hits give 0.95 and
    // the tenth is held at 1.0, ignoring decay; m_state tells the capped case (1) from the
    // ordinary one (2).
    if (CheckHits(m_hitColl)) {
        const float s = m_swing + kSwingPerHit;
        if (s > kSwingMax) {
            m_swing = kSwingMax;
            m_state = 1;
        } else {
            m_swing = s;
            m_state = 2;
        }
    }
    // The angles come straight from the elapsed game time, not from a running sum, so they cannot
    // drift and both hangers stay in step. With rockRate 16384 and t = 60 the z phase is a quarter
    // turn, so z is -3640, while x runs at twice the rate and is back near 0.
    const float t = GameTimerGetElapsed();
    const float rate = float(m_rockRate);
    const int32_t z = int32_t(Wave(rate * t / 60.0f) * kHangerRollZ);
    const int32_t x = int32_t(Wave(2.0f * rate * t / 60.0f) * kHangerRollX);
    for (auto& rot : m_hangerRot) {
        rot[0] = x;
        rot[1] = 0;
        rot[2] = z;
    }
    // The swing scales the roll's amplitude: 0.05 gives 4.5 degrees, cut to 819 units, and 1.0
    // gives 90 degrees or 16384. With m_swingRate at 65536 one full sway takes 60 timer ticks.
    m_rotZ = int32_t(float(int32_t(90.0f * m_swing * 182.04445f)) * Wave(m_swingRate * t / 60.0f));
    Hang();
    UpdateParts();
}

// Places hangers and body from the angles Run has just set, so it must come after them. The deck's
// matrix moves the pivots, but its rotation is not passed on to the hangers' own matrices.
void CGimBoat::Hang() {
    const QvMatrix* deck = TBGCtrl::GetMatrix(1);
    if (deck == nullptr) deck = &kQvMtxIdentity;
    const QvVector4 origin{0.0f, 0.0f, 0.0f, 1.0f};
    QvVector4 p[2], q[2];
    for (int i = 0; i < 2; ++i) {
        qvMtxTransformPoint(&m_pivot[i], deck, &m_boatRec->pivot[i]);
        qvMtxTranslateXYZ(&m_hangerMatrix[i], &kQvMtxIdentity, m_pivot[i].x, m_pivot[i].y, m_pivot[i].z);
        qvMtxRotateZYXSelf(&m_hangerMatrix[i], m_hangerRot[i][0], m_hangerRot[i][1], m_hangerRot[i][2]);
        // The hanger's origin maps back to its pivot, so p is the upper end and q the attach point
        // at the lower end.
        qvMtxTransformPoint(&p[i], &m_hangerMatrix[i], &origin);
        qvMtxTransformPoint(&q[i], &m_hangerMatrix[i], &m_attachOffset[i]);
    }
    m_pos = {(q[0].x + q[1].x) * 0.5f, (q[0].y + q[1].y) * 0.5f, (q[0].z + q[1].z) * 0.5f, 1.0f};
    // Adding the upper and lower ends gives twice the vector between the hangers' middles; the
    // factor drops out when d is normalized. For type 0 on an identity deck the pivots lie 76.564
    // apart in z, so d becomes (0, 0, 1).
    QvVector d{(p[0].x + q[0].x) - (p[1].x + q[1].x), (p[0].y + q[0].y) - (p[1].y + q[1].y),
               (p[0].z + q[0].z) - (p[1].z + q[1].z)};
    qvVecNormalizeSelf(&d);
    QvAngle pitch = 0, yaw = 0;
    Math::DirToYawPitch(d.x, d.y, d.z, &pitch, &yaw);
    qvMtxTranslateXYZ(&m_matrix, &kQvMtxIdentity, m_pos.x, m_pos.y, m_pos.z);
    // Pitch and yaw lay the body along the line between the hangers, and m_rotZ adds the sway
    // about that line.
    qvMtxRotateZYXSelf(&m_matrix, pitch, yaw, m_rotZ);
}

void CGimBoat::Draw() {
    if (m_visible == 0 || !GimMgrIsDrawEnabled() || m_breakRequest != 0 || m_drawObj == nullptr) return;
    HyDrawContext* context = RenderPassMgr_SetCurrent(RENDER_PASS_GAME);
    if (context == nullptr) return;
    LightEnv_ApplyToPass(RENDER_PASS_GAME, kBoatLightSet, 0.0f, 0.0f, 0.0f);
    context->PushMatrix();
    context->LoadMatrix(m_matrix.m);
    DrawModel();
    // The hanger matrices are complete in themselves and overwrite the same pushed entry, so one
    // push and one pop serve all three models.
    for (int i = 0; i < 2; ++i) {
        if (m_hangerModel[i] == nullptr) continue;
        context->LoadMatrix(m_hangerMatrix[i].m);
        m_hangerModel[i]->Draw();
    }
    context->PopMatrix();
    RenderPassMgr_SetCurrent(RENDER_PASS_GAME);
}
