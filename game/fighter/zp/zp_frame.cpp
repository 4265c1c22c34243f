// A fighting character's frame: Prepare, Main (with the check sequence),
// Draw and Finish, and its world matrix.
#include "engine/render_pass/render_pass_mgr.h"
#include "engine/shadow/shadow_mgr.h"
#include "framework/core/frame_timer.h"
#include "game/chara/chara_mgr/chara_mgr.h"
#include "game/chara/controller/controller.h"
#include "game/chara/player_sync/player_sync.h"
#include "game/fighter/zp/zp.h"
#include "game/flow/game_data/game_data.h"
#include "game/gimmick/mgr/gimmick_mgr.h"
#include "game/gimmick/base/gim_base.h"
#include "game/stage/bg_ctrl/bg_ctrl.h"
#include "game/stage/scene/scene_table.h"
#include "graphics/objects/draw_context/hy_draw_context.h"
#include "graphics/objects/render_attr/hy_render_attr.h"

namespace {

// Runs a character's frame and converts between its local and world placement. Prepare gathers
// input and does upkeep, Main lets the action states decide before animation, mover and collision
// move the body, Draw submits the model to the render passes, and Finish closes the hits.
// m_localPos is a copy of the mover's position, relative to the character matrix chosen by
// m_frameIndex, so code that moves one must refresh the other. The bone and point getters build on
// GetWorldMatrix, so its riding rule reaches them too.
constexpr uint32_t kShadowFlag = 0x200000;
constexpr int32_t kPassShadow0 = 1;
constexpr int32_t kPassGamePre = 3;
constexpr int32_t kPassGame = 4;
constexpr int32_t kShipStage = 7;
constexpr int32_t kBodyAttackKind = 15;

float FrameAdvance() { return CFrameTimer::GetScaledStep(); }

// Byte 22 of the synchronisation block: the third status byte of player 0.
int32_t SyncByte22() {
    PlayerStatus status{};
    if (PlayerSync::GetStatus(&status, 0) == 0) return 0;
    return status.byte[2];
}

}  // namespace

void CZp::Prepare() {
    UpdateRouteRules();
    if (m_controller != nullptr) m_controller->Update();
    // The input is blanked on each frame and refilled only while m_active is set, so an inactive
    // character sees a neutral frame instead of the last one it copied.
    m_input = InputFrame{};
    if (m_active != 0) CopyInput();
    StepPedals();
    BaseUpkeep();
    ShootStep();
    TickTimer();
    if (GetAttributes() & ZpAction::kAttrFlying) BodyAttack();
}

void CZp::Main() {
    DamageUpdate();
    if (m_faceReturn != 0 && m_player.IsFaceMotionDone()) {
        m_faceReturn = 0;
        ResetFace();
    }
    // The checks come before the step so that a state they request is already in place when the
    // action steps.
    CheckSequence();
    m_action.Step();
    // With nothing running and nothing requested, the character falls back to m_defaultRequest.
    // The ride modes change that number, for example to 35 in EnterCrane.
    if (m_action.GetRequested().id == 0 && m_action.GetCurrentId() == 0) {
        RequestDefault(m_defaultRequest);
    }
    if (IsMoving()) RouteStep();
    AimStep();
    // Taken before the mover, gravity and velocity run, so it keeps the position from before those
    // moves.
    GetWorldPosition(&m_lastWorldPos);
    m_streamer.Update();
    m_player.Update();
    m_mover.Update();
    // The copy must be refreshed here because GetWorldMatrix takes its translation from m_localPos
    // when the character is not riding.
    m_localPos = *m_mover.GetPosition();
    Gravity();
    ApplyVelocity();
    GroundProbe();
    GroundDamping();
    QvMatrix world;
    // Built after the movement steps, so the hit shapes line up with where the body ends up this
    // frame.
    GetWorldMatrix(&world);
    if (m_hitShapes != nullptr) m_hitShapes->UpdateMatrices(&world, m_player.GetModel());
    for (int32_t part = 0; part < 15; ++part) {
        m_player.ShowNodeVariant(GetVariantNode(part), m_woundLevel[part]);
    }
    NoticeStep();
    ReloadStep();
    // m_fired stays set until the controller accepts the knock, so a refused request is tried
    // again next frame.
    if (m_fired != 0 && m_controller != nullptr && m_controller->RequestKnock() != 0) m_fired = 0;
    FadeStep();
}

// The tests run in order of priority and the first one that acts ends the sequence; the current
// state's own check comes last. SetLoseState(false) clears m_losePending, which shuts the whole
// sequence off from the next call.
void CZp::CheckSequence() {
    if (m_losePending == 0) return;
    if (InterruptCheck() != 0) return;
    if (m_lose == 0) {
        const int32_t code = GameDataGetLinkPlayMode(m_param.charaSlot);
        const int32_t scene = GetSceneNo();
        const bool eventScene = scene == 32 || scene == 56 || scene == 123;
        // This case must precede the general mapping below, which would send codes 1 to 3 to 47 or
        // 52. Request 43 also leaves the ride and sets the life to 0.
        if (eventScene && SyncByte22() == 0 && m_param.charaSlot == 1 && code >= 1 && code <= 3) {
            RequestDefault(43);
            return;
        }
        // Codes 1 and 2 give 47, 3 gives 52 and 5 gives 54. Any other code, such as 4, gives -1
        // and falls through to the ordinary checks.
        const int32_t request = code == 1 || code == 2 ? 47 : code == 3 ? 52 : code == 5 ? 54 : -1;
        if (request >= 0) {
            RequestDefault(request);
            return;
        }
    }
    if (ExtraCheck() == 1) return;
    if (CanStartMove() && m_routeFlag != 0 && RouteHasFlag(103)) {
        RequestDefault(55);
        return;
    }
    if (HoldPositionStep()) return;
    m_action.GetCurrent().Run(m_action.GetCurrent().check, this);
}

// Works in two steps: an idle pose with onScreen set arms the timer, and later frames accept a
// held pedal side until the window runs out. With a window of 10 and a step of 1, the timer reads
// 1 on the frame after arming, and 9 is the last value accepted. After that it stays armed but
// idle until onScreen drops.
bool CZp::HoldPositionStep() {
    const bool onScreen = m_input.onScreen != 0;
    if (m_holdStep == 0) {
        if (IsIdlePose() && onScreen) {
            m_holdStep = 1;
            m_holdTimer = 0.0f;
        }
        return false;
    }
    if (!onScreen) {
        m_holdStep = 0;
        return false;
    }
    m_holdTimer += FrameAdvance();
    const CsdRecord* csd = GetCsdRecord();
    // Without a record the window is 0, so the timer cannot be below it and no request is made.
    const float window = csd != nullptr ? csd->quickZoomWindow : 0.0f;
    if ((m_pedalHoldSide == 0 || m_pedalHoldSide == 1) && m_holdTimer < window) {
        m_coverSide = m_pedalHoldSide;
        // During a reload the request is skipped, but the side is still stored and the step still
        // counts as handled.
        if (!IsReloading()) RequestDefault(32);
        m_holdStep = 0;
        m_holdTimer = 0.0f;
        return true;  // the state's own check is skipped this frame
    }
    return false;
}

void CZp::Draw() {
    if (m_disp == 0) return;
    if (m_controller != nullptr) m_controller->DebugDraw();
    // Saved because the pass changes below replace the current context; it is put back at the end.
    HyDrawContext* before = HyDrawContextGetCurrent();
    QvMatrix world;
    GetWorldMatrix(&world);
    QvVector4 position;
    GetWorldPosition(&position);
    RenderPassMgr_SetCurrent(kPassGame);
    LightEnv_ApplyToPass(kPassGame, GetAreaSubNo(), position.x, position.y, position.z);
    m_player.DrawModel(&world);
    const bool ship = TBGCtrl::GetStageNo() == kShipStage;
    if (!ship) {
        for (int32_t slot = 0; slot < 2; ++slot) {
            if (ShadowMgr_IsCaster(4, slot) == 0) continue;
            // Slot 0 draws into pass 1 and slot 1 into pass 2.
            HyDrawContext* pass = RenderPassMgr_SetCurrent(kPassShadow0 + slot);
            HyRenderAttr* attr = pass != nullptr ? pass->WritableAttr() : nullptr;
            // The flag is set on the pass's own attributes, so it is taken off again after the
            // draw to keep it from later draws in that pass.
            if (attr != nullptr) attr->flags |= kShadowFlag;
            m_player.DrawShadow(&world);
            if (attr != nullptr) attr->flags &= ~kShadowFlag;
        }
    } else {
        RenderPassMgr_SetCurrent(kPassGamePre);
        m_player.DrawSecond(&world);
    }
    HyDrawContextSetCurrent(before);
}

void CZp::Finish() {
    m_player.ClearFlag();
    FinishHits();
}

// While riding, the frame matrix turns and moves the character. Otherwise the frame only carries
// the position and the rotation stays the mover's own, so a frame turned by 90 degrees moves the
// character around but does not turn it.
void CZp::GetWorldMatrix(QvMatrix* out) const {
    QvMatrix local;
    m_mover.GetMatrix(&local);
    const QvMatrix* frame = CCharaMgr::GetCharaMatrix(m_frameIndex);
    if (m_ride != 0) {
        qvMtxMultiply(out, frame, &local);
        return;
    }
    *out = local;
    QvVector4 world;
    qvMtxTransformPoint(&world, frame, &m_localPos);
    QvVector v{world.x, world.y, world.z};
    qvMtxSetTranslation(out, &v);
}

// There is one static matrix for all characters, so the result holds only until the next call;
// copy it to keep it.
const QvMatrix* CZp::GetWorldMatrixShared() const {
    static QvMatrix shared;
    GetWorldMatrix(&shared);
    return &shared;
}

void CZp::GetWorldPosition(QvVector4* out) const {
    qvMtxTransformPoint(out, CCharaMgr::GetCharaMatrix(m_frameIndex), &m_localPos);
    out->w = 1.0f;
}

void CZp::LocalToWorld(QvVector4* out, const QvVector4* local) const {
    QvMatrix world;
    GetWorldMatrix(&world);
    qvMtxTransformPoint(out, &world, local);
    out->w = 1.0f;
}

void CZp::SetLocalPosition(const QvVector4& position) {
    m_localPos = {position.x, position.y, position.z, 1.0f};
    m_mover.SetPosition(position.x, position.y, position.z, 1.0f);
}

// The world matrix must be read before the index changes. It is then expressed in the new frame,
// so the world position does not jump.
void CZp::SetFrameIndex(int32_t index) {
    QvMatrix world;
    GetWorldMatrix(&world);
    m_frameIndex = index;
    SetWorldTransform(&world);
}

// A bone without a node yields the character's own world matrix, so callers get a usable result.
void CZp::GetBoneWorldMatrix(QvMatrix* out, int32_t bone) const {
    GetWorldMatrix(out);
    const QvMatrix* node = m_player.GetNodeMatrix(bone);
    if (node == nullptr) return;
    // The product needs a copy because out is both its source and its target.
    QvMatrix world = *out;
    qvMtxMultiply(out, &world, node);
}

void CZp::GetBonePosition(QvVector4* out, int32_t bone) const {
    QvMatrix m;
    GetBoneWorldMatrix(&m, bone);
    *out = {m.m[12], m.m[13], m.m[14], 1.0f};
}

void CZp::GetBonePoint(QvVector4* out, int32_t bone, const QvVector4* local) const {
    QvMatrix m;
    GetBoneWorldMatrix(&m, bone);
    const QvVector4 point{local->x, local->y, local->z, 1.0f};
    qvMtxTransformPoint(out, &m, &point);
    out->w = 1.0f;
}

void CZp::GetBoneLocalMatrix(QvMatrix* out, int32_t bone) const {
    const QvMatrix* node = m_player.GetNodeMatrix(bone);
    if (node != nullptr) {
        *out = *node;
    } else {
        qvMtxIdentity(out);
    }
}

void CZp::GetBoneLocalPosition(QvVector4* out, int32_t bone) const {
    QvMatrix m;
    GetBoneLocalMatrix(&m, bone);
    *out = {m.m[12], m.m[13], m.m[14], 1.0f};
}

void CZp::GetPartMatrix(QvMatrix* out, int32_t part) const { GetBoneWorldMatrix(out, GetPartBone(part)); }

void CZp::SetWorldTransform(const QvMatrix* world) {
    QvMatrix inverse;
    qvMtxInverse(&inverse, CCharaMgr::GetCharaMatrix(m_frameIndex));
    QvMatrix local;
    qvMtxMultiply(&local, &inverse, world);
    m_mover.SetMatrix(&local);
    // The mover has just been given a new matrix, so the copied position is read back from it.
    m_localPos = *m_mover.GetPosition();
}

const QvMatrix* CZp::GetRootMatrix() const {
    static const QvMatrix kIdentity = kQvMtxIdentity;
    const QvMatrix* root = m_player.GetNodeMatrix(m_rootNode);
    return root != nullptr ? root : &kIdentity;
}

// Part bones start at word 7 of the table, so part 3 reads word 10. A part outside 0 to 14 is
// treated as part 0, and a missing table gives -1.
int32_t CZp::GetPartBone(int32_t part) const {
    if (m_table == nullptr) return -1;
    return m_table->words[7 + (part >= 0 && part <= 14 ? part : 0)];
}

int32_t CZp::GetBodyPartEntry(int32_t n) const {
    if (m_table == nullptr || m_table->bodyParts == nullptr || n < 0 || n >= m_table->bodyPartCount) {
        return 0;
    }
    return m_table->bodyParts[n];
}

int32_t CZp::GetTypeList(const int32_t** list) const {
    const bool has = m_table != nullptr && m_table->typeList != nullptr && m_table->typeListCount > 0;
    *list = has ? m_table->typeList : nullptr;
    return has ? m_table->typeListCount : 0;
}

// The body's attack volumes strike the non-character bodies: kind 15 at
// full strength, with the character's handle and area number.
void CZp::BodyAttack() {
    if (m_hitShapes == nullptr) return;
    BodyHitInfo info;
    BodyHitInfo::Set(&info, m_handle, 1.0f, kBodyAttackKind, m_param.areaNo);
    m_hitShapes->TestAttack(&info);
}

// The current base is kept as long as it is found in the area. Otherwise the nearest one takes
// over, and if there is none the old id stays.
void CZp::BaseUpkeep() {
    if (GimMgrFindInArea(m_param.areaNo, m_baseId) != nullptr) return;
    QvVector4 position;
    GetWorldPosition(&position);
    const CGimBase* nearest = GimMgrFindNearest(m_param.areaNo, &position);
    if (nearest != nullptr) SetBase(nearest->GetHideSeq());
}
