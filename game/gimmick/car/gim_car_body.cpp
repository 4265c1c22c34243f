// The car body: construction, set-up, the wait for the scene, the matrices
// rebuilt every frame and the draw with the shadow object.
#include "game/gimmick/car/gim_car_body.h"

#include <algorithm>

#include "engine/data_bank/data_bank.h"
#include "engine/render_pass/render_pass_mgr.h"
#include "game/chara/chara_mgr/chara_mgr.h"
#include "game/fighter/zp/zp.h"
#include "game/flow/game_timer/game_timer.h"
#include "game/gimmick/blast/gim_blast_task.h"
#include "game/gimmick/car/gim_car.h"
#include "game/gimmick/car/gim_car_boot.h"
#include "game/gimmick/car/gim_car_bonnet.h"
#include "game/gimmick/car/gim_car_common.h"
#include "game/gimmick/car/gim_car_door.h"
#include "game/gimmick/car/gim_car_tyre.h"
#include "game/gimmick/car/gim_car_window.h"
#include "game/gimmick/mgr/gimmick_mgr.h"
#include "game/sprite/life_bar/mini_life_bar.h"
#include "game/stage/scene/scene_table.h"
#include "graphics/lib/math/qv_matrix_rotate.h"
#include "graphics/objects/draw_context/hy_draw_context.h"
#include "graphics/objects/object/hy_object.h"
#include "graphics/objects/render_attr/hy_render_attr.h"
#include "sound/manager/sound_manager.h"

namespace {

constexpr int32_t kBodyResultPosMission = 14;
constexpr int32_t kBodyShadowPass = 1;
constexpr uint32_t kBodyShadowFlag = 0x200000;
constexpr int32_t kBodyHitItem = 146;
constexpr int32_t kBodyWallItem = 166;
constexpr int32_t kBodyDriveMotion = 94;
constexpr int32_t kBodyChargeMotion = 89;
constexpr float kBodyClearFrame = 12.0f;
constexpr float kBodyLifeBarRaise = 20.0f;

}  // namespace

// The area number is copied so that GetAreaNo still answers when m_car is null. m_pos is a copy of
// the car's position, while m_ownerPos points into the car itself.
CGimCarBody::CGimCarBody(CGimCar* car, int32_t life, int32_t index) : CGimCarPart(car) {
    m_alwaysShown = 1;
    m_lifeBar = nullptr;
    m_type = GIM_TYPE_CAR_PART_FIRST;
    m_ram = nullptr;
    m_driveA = m_driveB = 0;
    m_car = car;
    m_ownerArea = car->GetAreaNo();
    m_partState = 0;
    m_partIndex = index;
    m_hp = m_maxHp = life;
    m_ownerPos = car->GetPosition();
    m_pos = *car->GetPosition();  // plus the body offset (0, 0, 0)
    m_pos.w = 1.0f;
    m_rotX = m_rotY = m_rotZ = 0;
    m_drawObj = nullptr;
    m_exploded = 0;
    qvMtxIdentity(&m_matrix);
    qvMtxIdentity(&m_drawMatrix);
    m_explosionDone = 0;
    CGimmickMgr::Register(this);
    qvMtxIdentity(&m_frozenMatrix);
    m_partVoice = SoundVoiceAlloc(5);
    m_warnShown = m_warnCount = 0;
}

// The parts and the life bar are only forgotten here, not deleted. The voice is this object's own
// and has to be stopped and given back.
CGimCarBody::~CGimCarBody() {
    StopVoice();
    m_drawObj = nullptr;
    m_lifeBar = nullptr;
    ReleaseAll();
    for (CGimCarDoor*& door : m_doors) door = nullptr;
    m_ram = nullptr;
}

int32_t CGimCarBody::GetAreaNo() const { return m_car != nullptr ? m_car->GetAreaNo() : m_ownerArea; }

// May be called repeatedly, as EveryFrame does: a handle of 0 or less means there is no voice. The
// handle is set to -2 only if the release succeeded, so a failed release is tried again on the
// next call.
void CGimCarBody::StopVoice() {
    if (m_partVoice <= 0) return;
    SoundVoiceStop(m_partVoice);
    if (SoundVoiceRelease(m_partVoice) != 0) m_partVoice = -2;
}

// Runs the step of the current state, then EveryFrame in any state. On the first call SetUp has
// thus fetched the models and chosen the motion before the matrices are built.
void CGimCarBody::Main() {
    switch (m_state) {
    case 0:
        SetUp();
        break;
    case 1:
        WaitForScene();
        break;
    case 2:
        Live();
        break;
    case 3:
        ExplosionMotion();
        break;
    default:
        break;
    }
    EveryFrame();
}

void CGimCarBody::SetUp() {
    // There is no wait for the bank here, because the car makes its body only after its own data
    // check has succeeded.
    m_shadowObj = DataBank_GetObject(m_bank, 13);
    m_drawObj = DataBank_GetObject(m_bank, GetAreaNo() == 1 ? 0 : 31);
    GimCar::PlayMotion(m_drawObj, -1);  // the rest pose unless a scene drives it
    if (GimCar::IsStory()) {
        const int32_t scene = GetSceneNo();
        if (SceneGetKind() == kBodyResultPosMission) {
            const float at[4] = {-10.0f, 5.0f, 100.0f, 1.0f};
            SceneSetTargetPos(at);
        }
        // The two scripted cases exclude each other. A drive scene sets m_driveB: the body stays
        // hidden until the scene starts, gets a life bar and has no wall collider. The charge
        // scene sets m_driveA: the body gets the ram task and the engine sound. In both,
        // m_motionFrame starts from 0.
        if (GimCar::IsDriveScene(scene)) {
            m_motionLast = GimCar::PlayMotion(m_drawObj, kBodyDriveMotion);
            m_motionFrame = 0.0f;
            m_driveB = 1;
            m_alwaysShown = 0;
        } else if (scene == GIM_CAR_CHARGE_SCENE) {
            m_motionLast = GimCar::PlayMotion(m_drawObj, kBodyChargeMotion);
            m_motionFrame = 0.0f;
            m_driveA = 1;
            const GimBlastRecord ram{m_pos, 13.0f, 13.0f, -1.0f, 10.0f, 1, 50};
            m_ram = new TGimBlastTask(this, &ram, 6, 2, 0);
        }
    }
    LoadHitColl(kBodyHitItem);
    LoadBodyCollB(kBodyHitItem);
    if (m_driveB == 0) LoadWallColl(kBodyWallItem, 0);
    m_ready = 1;
    // The parts receive this body as their parent, so they are made last, after its model and
    // colliders.
    MakeParts();
    SetPartState(1);
}

// Only the doors and windows are kept in arrays; bonnet, boot and tyres are reached through the
// task tree alone. Windows exist for indices 0, 1, 4 and 5, so code that walks m_windows must
// expect gaps at 2 and 3.
void CGimCarBody::MakeParts() {
    new CGimCarBonnet(this, 10, 0);
    new CGimCarBoot(this, 20, 0);
    for (int32_t index : {0, 2, 1, 3}) new CGimCarTyre(this, 1, index);
    for (int32_t n = 0; n < kDoors; ++n) m_doors[n] = new CGimCarDoor(this, 50, n);
    for (int32_t index : {0, 1, 4, 5}) m_windows[index] = new CGimCarWindow(this, 5, index);
}

// Holds the body in state 1 while the scene's result argument is negative. The life bar and the
// engine sound start here, not in SetUp, so that neither appears before the scene runs.
void CGimCarBody::WaitForScene() {
    if (GetSceneResultArg() < 0) return;
    if (m_driveB != 0) {
        m_lifeBar = new CMiniLifeBar(this);
        m_lifeBar->SetRate(1.0f);
    } else if (m_driveA != 0 && m_partVoice > 0) {
        SoundPlayCueOn(m_partVoice, GimCar::Cue(GIM_CAR_CUE_ENGINE), 1.0f);
    }
    SetPartState(2);
}

void CGimCarBody::EveryFrame() {
    if (m_lifeBar != nullptr) {
        // No maximum: an empty bar.
        const float rate = m_maxHp > 0 ? float(m_hp) / float(m_maxHp) : 0.0f;
        // The clamp covers life below zero or above the maximum; 30 of 120 gives 0.25.
        m_lifeBar->SetRate(std::clamp(rate, 0.0f, 1.0f));
        // Elements 12 to 14 are the matrix's translation. m_matrix is recomputed further down, so
        // the bar uses the position of the previous frame.
        const float at[4] = {m_matrix.m[12], m_matrix.m[13] + kBodyLifeBarRaise, m_matrix.m[14], 1.0f};
        m_lifeBar->SetTarget(at);
    }
    QvMatrix n;
    MotionMatrix(&n);
    QvMatrix m;
    // After the explosion the body stays at m_frozenMatrix and no longer follows the car's frame.
    if (m_exploded != 0) {
        m = m_frozenMatrix;
        const int32_t scene = GetSceneNo();
        // In the scripted scenes the clear is reported only once the motion has passed frame 12,
        // and again on each later frame for which this holds.
        if (GimCar::IsStory() && (scene == GIM_CAR_CHARGE_SCENE || GimCar::IsDriveScene(scene)) &&
            m_motionFrame > kBodyClearFrame) {
            SceneCheckClear(6, 120.0f);
            StopVoice();
        }
    } else {
        // The car's frame comes first, then the body's local frame, then its own angles. Without a
        // car the local frame counts as world space.
        qvMtxMultiply(&m, m_car != nullptr ? &m_car->GetCarFrame() : &kQvMtxIdentity, &m_localFrame);
        qvMtxRotateZYXSelf(&m, m_rotX, m_rotY, m_rotZ);
    }
    // Two matrices are kept because the body model plays the motion itself: it is drawn without n,
    // while m_matrix includes n for the shadow object, the life bar and the character manager.
    m_drawMatrix = m;
    qvMtxMultiply(&m_matrix, &m, &n);
    UpdateParts();
    CCharaMgr::SetCharaMatrix(1, m_matrix);
    // Silences the engine when time runs out or the player status bytes call for it, but only from
    // state 2 on, after WaitForScene had its chance to start the sound.
    if (m_state >= 2 && (GameTimerGetRemain() <= 0.0f || GimMgrGetPlayerStatusByte(26) != 0 ||
                         GimMgrGetPlayerStatusByte(25) == 0))
        StopVoice();
    // Applies to drive scenes only, since SetUp clears m_alwaysShown just for them.
    if (m_alwaysShown == 0) m_partVisible = GetSceneResultArg() >= 0 ? 1 : 0;
    if (GimCar::IsStory() && SceneGetKind() == kBodyResultPosMission) {
        const CZp* rival = CCharaMgr::GetPlayerChara(1);
        // Between motion frames 400 and 600 the scene's target follows character 1. Before that,
        // the fixed point from SetUp stands as far as this class is concerned.
        if (rival != nullptr && m_motionFrame >= 400.0f && m_motionFrame <= 600.0f) {
            QvVector4 at{};
            rival->GetWorldPosition(&at);
            const float words[4] = {at.x, at.y, at.z, at.w};
            SceneSetTargetPos(words);
        }
    }
}

void CGimCarBody::Draw() {
    if (!GimMgrIsDrawEnabled() || m_partVisible == 0 || m_drawObj == nullptr) return;
    HyDrawContext* game = RenderPassMgr_SetCurrent(RENDER_PASS_GAME);
    if (game == nullptr) return;
    LightEnv_ApplyToPass(RENDER_PASS_GAME, 3, 0.0f, 0.0f, 0.0f);
    game->PushMatrix();
    game->LoadMatrix(m_drawMatrix.m);
    DrawModel();
    // The shadow object is optional: without the object or its pass, only the body is drawn.
    HyDrawContext* shadow = m_shadowObj != nullptr ? RenderPassMgr_SetCurrent(kBodyShadowPass) : nullptr;
    if (shadow != nullptr) {
        shadow->PushMatrix();
        shadow->LoadMatrix(m_matrix.m);
        HyRenderAttr* attr = shadow->WritableAttr();
        // The flag is raised on the pass's attributes for this one draw and lowered right after,
        // so that later draws in the pass do not inherit it.
        if (attr != nullptr) attr->flags |= kBodyShadowFlag;
        m_shadowObj->Draw();
        if (attr != nullptr) attr->flags &= ~kBodyShadowFlag;
        shadow->PopMatrix();
    }
    // The game pass is made current again before its matrix is popped, because the shadow draw had
    // switched passes.
    RenderPassMgr_SetCurrent(RENDER_PASS_GAME);
    game->PopMatrix();
    RenderPassMgr_SetCurrent(RENDER_PASS_GAME);
}
