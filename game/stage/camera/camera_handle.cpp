// The camera handle: binding, module values, area conversions and the Game
// camera in local terms.
#include "game/stage/camera/camera_handle.h"

#include "engine/render_pass/render_pass_mgr.h"
#include "engine/view/pass_view_table.h"
#include "game/chara/chara_mgr/chara_mgr.h"
#include "game/fighter/zp/zp.h"
#include "game/stage/bg_ctrl/bg_ctrl.h"
#include "game/stage/camera/camera_module.h"
#include "game/stage/camera/camera_vec.h"
#include "graphics/objects/camera/hy_camera.h"

namespace {

// State shared by all camera handles: flags, target player and last target are kept per slot,
// while the two view offsets are common to every slot. Two handles with the same slot therefore
// see each other's changes.
struct CameraModule {
    uint32_t flags[3];
    int32_t targetPlayer[3];
    QvVector4 lastTarget[3];
    QvVector4 eyeOffset;
    QvVector4 targetOffset;
};

// Slot 0 looks at player 1 and the other slots at player 0, the same defaults that ResetModule
// restores.
CameraModule g_module = {{0, 0, 0}, {1, 0, 0}, {}, {0, 0, 0, 1.0f}, {0, 0, 0, 1.0f}};

// A slot outside 0 to 2 falls back to slot 0, which keeps the array access in range but means slot
// 5, for example, reads and changes slot 0's values.
int32_t SlotIndex(int32_t slot) { return slot >= 0 && slot <= 2 ? slot : 0; }

}  // namespace

namespace CameraModuleValues {

// Hands out the stored vector itself, so a write through the pointer changes the value for every
// handle of that slot.
QvVector4* LastTarget(int32_t slot) { return &g_module.lastTarget[SlotIndex(slot)]; }
const QvVector4* EyeOffset() { return &g_module.eyeOffset; }
const QvVector4* TargetOffset() { return &g_module.targetOffset; }

}  // namespace CameraModuleValues

// The camera depends on the slot, but the screen is looked up by pass alone. The camera may be
// null, and the accessors below check for it.
TCameraHandle::TCameraHandle(int32_t slot)
    : m_slot(slot),
      m_camera(ViewMgr_GetPassEntry(kPassGame, slot)),
      m_screen(ViewMgr_GetPassScreen(kPassGame)) {}

HyCamera* TCameraHandle::GetSceneCamera(int32_t pass) const { return ViewMgr_GetPassEntry(pass, m_slot); }

HyScreen* TCameraHandle::GetSceneCamera2(int32_t pass) const { return ViewMgr_GetPassScreen(pass); }

int TCameraHandle::BindPassCamera(int32_t pass, int32_t k) {
    // The pass is made current first, because the result of that call is what the entry is bound
    // to.
    return ViewMgr_BindPassEntry(RenderPassMgr_SetCurrent(pass), pass, k);
}

void TCameraHandle::ResetModule() {
    for (int32_t i = 0; i < 3; ++i) {
        g_module.flags[i] = 0;
        g_module.targetPlayer[i] = i == 0 ? 1 : 0;
        g_module.lastTarget[i] = CamVec::Make(0, 0, 0);
    }
    g_module.eyeOffset = CamVec::Make(0, 0, 0);
    g_module.targetOffset = CamVec::Make(0, 0, 0);
}

// The mask is applied before the new bits, so a bit named in both ends up set: word 6 with mask ~2
// and bits 1 becomes 5. A mask of ~0u only adds, and bits of 0 only clear. The return value is
// orBits, not the new word.
uint32_t TCameraHandle::SetCameraFlags(uint32_t andMask, uint32_t orBits) const {
    uint32_t& word = g_module.flags[SlotIndex(m_slot)];
    word = (word & andMask) | orBits;
    return orBits;
}

uint32_t TCameraHandle::GetCameraFlags() const { return GetFlagsOf(m_slot); }

uint32_t TCameraHandle::GetFlagsOf(int32_t slot) { return g_module.flags[SlotIndex(slot)]; }

void TCameraHandle::SetTargetPlayerOf(int32_t slot, int32_t player) {
    g_module.targetPlayer[SlotIndex(slot)] = player;
}

int32_t TCameraHandle::GetTargetPlayerOf(int32_t slot) { return g_module.targetPlayer[SlotIndex(slot)]; }

// A null pointer leaves that offset as it was, so either one can be changed alone.
void TCameraHandle::SetViewParam(const QvVector4* eyeOffset, const QvVector4* targetOffset) {
    if (eyeOffset != nullptr) g_module.eyeOffset = *eyeOffset;
    if (targetOffset != nullptr) g_module.targetOffset = *targetOffset;
}

CZp* TCameraHandle::GetPlayerChara(int32_t player) { return CCharaMgr::GetPlayerChara(player); }

// The area is looked up from the own character on each call, so local terms follow it when its
// area changes. Without a character or an area matrix the identity makes local and world the same.
void TCameraHandle::GetAreaMatrix(QvMatrix* out) const {
    const CZp* chara = GetOwnChara();
    const QvMatrix* area = chara != nullptr ? TBGCtrl::GetMatrix(chara->GetAreaNo()) : nullptr;
    if (area != nullptr) {
        *out = *area;
    } else {
        qvMtxIdentity(out);
    }
}

// Common path of the four conversions. With an area moved by 100 along z, the local point (0, 0,
// 5) becomes (0, 0, 105) in the world, while a vector is not shifted.
void TCameraHandle::Convert(QvVector4* v, bool toLocal, bool point) const {
    QvMatrix m;
    GetAreaMatrix(&m);
    if (toLocal) {
        const QvMatrix area = m;
        // An area matrix that cannot be inverted leaves the value unconverted.
        if (qvMtxInverse(&m, &area) == 0) return;
    }
    // Copied because v is both the source and the destination of the transform.
    const QvVector4 in = *v;
    if (point) {
        qvMtxTransformPoint(v, &m, &in);
    } else {
        qvMtxTransformVector(v, &m, &in);
    }
}

void TCameraHandle::PointToWorld(QvVector4* p) const { Convert(p, false, true); }

void TCameraHandle::PointToLocal(QvVector4* p) const { Convert(p, true, true); }

void TCameraHandle::VectorToWorld(QvVector4* v) const { Convert(v, false, false); }

void TCameraHandle::VectorToLocal(QvVector4* v) const { Convert(v, true, false); }

void TCameraHandle::GetViewMatrixLocal(QvMatrix* out) const {
    if (m_camera == nullptr) {
        qvMtxIdentity(out);
    } else {
        m_camera->GetViewMatrix(out);
    }
    ApplyInverseArea(out);
}

// Multiplies the inverse area matrix in on the right. If there is no inverse, m keeps its value.
void TCameraHandle::ApplyInverseArea(QvMatrix* m) const {
    QvMatrix area, inverse;
    GetAreaMatrix(&area);
    if (qvMtxInverse(&inverse, &area) == 0) return;
    // The copy keeps the input intact while the product is written to the same matrix.
    const QvMatrix in = *m;
    qvMtxMultiply(m, &in, &inverse);
}

void TCameraHandle::GetEye(QvVector4* out) const {
    *out = CamVec::Make(0, 0, 0);
    if (m_camera != nullptr) m_camera->GetPosition(out);
    // Runs without a camera too, so the fallback is the world origin in local terms, which is not
    // (0, 0, 0) when the area is moved.
    PointToLocal(out);
}

void TCameraHandle::GetTarget(QvVector4* out) const {
    *out = CamVec::Make(0, 0, 0);
    if (m_camera != nullptr) m_camera->GetTarget(out);
    PointToLocal(out);
}

void TCameraHandle::GetUp(QvVector4* out) const {
    *out = CamVec::Make(0, 1.0f, 0);
    if (m_camera != nullptr) m_camera->GetUpVector(out);
    // Converted as a vector: a direction must turn with the area but not pick up its translation.
    VectorToLocal(out);
}

// Answers 0 without a camera, so callers should not take 0 for a real angle.
int32_t TCameraHandle::GetFovy() const { return m_camera != nullptr ? m_camera->GetFovy() : 0; }

// Eye, target and up are stored in area terms. A record applied under another area matrix
// therefore gives the same view relative to that area, not the same place in the world.
int32_t TCameraHandle::GetView(ViewRecord* record) const {
    GetEye(&record->eye);
    GetTarget(&record->target);
    GetUp(&record->up);
    record->fovy = GetFovy();
    return record->fovy;
}

void TCameraHandle::SetEye(const QvVector4* p) const {
    // Converts a copy, so the caller's point stays in local terms and can be used again.
    QvVector4 world = *p;
    PointToWorld(&world);
    if (m_camera != nullptr) m_camera->SetPosition(CamVec::AsVec(world));
}

void TCameraHandle::SetTarget(const QvVector4* p) const {
    QvVector4 world = *p;
    PointToWorld(&world);
    if (m_camera != nullptr) m_camera->SetTarget(CamVec::AsVec(world));
}

void TCameraHandle::SetUp(const QvVector4* v) const {
    QvVector4 world = *v;
    VectorToWorld(&world);
    if (m_camera != nullptr) m_camera->SetUpVector(CamVec::AsVec(world));
}

void TCameraHandle::SetUpXYZ(float x, float y, float z) const {
    const QvVector4 v = CamVec::Make(x, y, z);
    SetUp(&v);
}

void TCameraHandle::SetFovy(int32_t angle) const {
    if (m_camera != nullptr) m_camera->SetFovy(QvAngle(angle));
}

// Takes a record as GetView fills it; each part is converted back to world terms by its own
// setter. Without a camera nothing changes.
void TCameraHandle::SetView(const ViewRecord* record) const {
    SetEye(&record->eye);
    SetTarget(&record->target);
    SetUp(&record->up);
    SetFovy(record->fovy);
}
