// Binding a model object to bank items, its motion and its node queries.
#include "game/chara/model_obj/model_obj.h"

#include <vector>

#include "engine/data_bank/data_bank.h"
#include "graphics/objects/model/hy_model.h"
#include "graphics/objects/object/hy_object.h"
#include "graphics/objects/pose/hy_pose.h"

namespace {

// The cast gives null both for a missing item and for one that is not a motion, so callers cannot
// tell the two apart.
HyMotion* ModelObjMotionItem(int32_t bank, int32_t number) {
    return dynamic_cast<HyMotion*>(DataBank_GetItem(bank, number));
}

}  // namespace

CModelObj::CModelObj() = default;

// The qualified name fixes the call to this class's version, as virtual dispatch in a destructor
// would not reach a derived override anyway.
CModelObj::~CModelObj() { CModelObj::ReleaseModel(); }

void CModelObj::ReleaseModel() {
    // The object is released before the model copy because it was built on that copy. The material
    // motion and blend target come from the data bank, so they are only forgotten. World matrix,
    // visibility, speed and loop are kept for the next model.
    if (m_object != nullptr) m_object->Release();
    if (m_modelCopy != nullptr) m_modelCopy->Release();
    m_object = nullptr;
    m_modelCopy = nullptr;
    m_materialMotion = nullptr;
    m_blendTarget = nullptr;
    m_modelBank = m_modelNumber = -1;
    m_motionBank = m_motionNumber = -1;
    m_materialBank = m_materialNumber = -1;
}

QvMatrix* CModelObj::GetNodeMatrixArray() {
    if (m_object == nullptr || m_object->GetModel() == nullptr) return nullptr;
    HyNodeMatrices* own = m_object->GetOwnNodeMatrices();
    return own != nullptr ? own->matrices : nullptr;
}

// A failed lookup leaves the object empty with its numbers at -1. Motions have to be set after
// this call, since the release drops the old object and the motion calls do nothing without one.
void CModelObj::SetModel(int32_t bank, int32_t number) {
    ReleaseModel();
    m_object = DataBank_NewObject(bank, number);
    if (m_object == nullptr) return;
    m_modelBank = bank;
    m_modelNumber = number;
    ResetPose();
}

void CModelObj::SetModelWithMaterial(int32_t bank, int32_t number, int32_t materialBank,
                                     int32_t materialNumber) {
    ReleaseModel();
    // Looked up after ReleaseModel, which would otherwise clear it again.
    m_materialMotion = ModelObjMotionItem(materialBank, materialNumber);
    const HyObject* source = DataBank_GetObject(bank, number);
    if (source == nullptr || source->GetModel() == nullptr) return;
    // Binding materials to a private copy leaves the bank's model, which other instances may use,
    // untouched. The member keeps the copy so that ReleaseModel can free it.
    m_modelCopy = new HyModel(source->GetModel(), m_materialMotion);
    m_object = new HyObject(m_modelCopy, source->GetTexList());
    m_modelBank = bank;
    m_modelNumber = number;
    m_materialBank = materialBank;
    m_materialNumber = materialNumber;
    ResetPose();
}

void CModelObj::ResetPose() {
    const int32_t nodes = m_object != nullptr ? m_object->GetNodeCount() : 0;
    if (nodes <= 0) return;
    std::vector<QvMatrix> pose(size_t(nodes), kQvMtxIdentity);
    // All matrices are gathered in a temporary array first, then handed to the object in one call.
    for (int32_t n = 0; n < nodes; ++n) m_object->GetNodeMatrix(&pose[size_t(n)], n);
    m_object->SetNodeMatrices(pose.data(), nodes);
}

void CModelObj::SetMotion(int32_t bank, int32_t number) {
    ChangeMotion(bank, number);
    // The motion is switched first and then rewound. Callers that want looping or another speed
    // must set them after SetMotion, since both are reset here.
    SetFrame(0.0f);
    m_loop = 0;
    if (m_object != nullptr) m_speed = 1.0f;
}

void CModelObj::ChangeMotion(int32_t bank, int32_t number) {
    if (m_object == nullptr) return;
    m_motionBank = bank;
    m_motionNumber = number;
    m_object->SetMotion(ModelObjMotionItem(bank, number));
}

void CModelObj::BlendMotion(int32_t bank, int32_t number, float frames, float startFrame) {
    if (m_object == nullptr) return;
    // The numbers name the target from the start of the fade, not from its end.
    m_motionBank = bank;
    m_motionNumber = number;
    m_blendTarget = ModelObjMotionItem(bank, number);
    m_blendFrame = startFrame;
    m_blendRatio = 0.0f;
    // Ratio gained per frame: a fade over 10 frames steps by 0.1. Lengths of 1 or less, zero and
    // negative included, take the full step of 1.0, which also avoids dividing by zero.
    m_blendStep = frames > 1.0f ? 1.0f / frames : 1.0f;
    m_object->SetBlend(m_blendTarget, startFrame, 0.0f);
    m_loop = 0;
    m_speed = 1.0f;
}

void CModelObj::SetFrame(float frame) {
    if (m_object != nullptr) m_object->SetFrame(frame);
}

float CModelObj::GetFrame() const { return m_object != nullptr ? m_object->GetFrame() : 0.0f; }

void CModelObj::SetSpeed(float speed) {
    if (m_object != nullptr) m_speed = speed;
}

int32_t CModelObj::IsBlending() const {
    // A blend started with an item that is not a motion has a null target and so does not count as
    // blending.
    return m_object != nullptr && m_blendTarget != nullptr ? 1 : 0;
}

void CModelObj::SetMaterialProgress(float value) {
    // For an end frame of 60, a value of 0.5 gives frame 30. The value is not clamped.
    if (m_materialMotion != nullptr) m_materialFrame = m_materialMotion->GetEndFrame() * value;
}

void CModelObj::GetPosition(float* out) const {
    if (out == nullptr) return;
    // Writes four floats, the translation and its fourth element, so out needs room for all four.
    out[0] = m_world.m[12];
    out[1] = m_world.m[13];
    out[2] = m_world.m[14];
    out[3] = m_world.m[15];
}

HyMotion* CModelObj::CurrentMotion() const {
    return m_object != nullptr ? m_object->GetMotion() : nullptr;
}

float CModelObj::LastFrame() const {
    const float end = m_object != nullptr ? m_object->GetEndFrameOfMotion() : 0.0f;
    return m_endMinusOne != 0 ? end - 1.0f : end;
}

int32_t CModelObj::IsMotionEnd() const {
    if (m_object == nullptr) return 0;
    const float end = m_object->GetEndFrameOfMotion();
    // With an end frame of 60, end-minus-one reports the end at 59.0 and at anything later.
    // Without it only exactly 60.0 counts, so a frame set past the end answers 0.
    if (m_endMinusOne != 0) return m_object->GetFrame() >= end - 1.0f ? 1 : 0;
    return m_object->GetFrame() == end ? 1 : 0;
}

// The check is needed because LastFrame without an object would give -1 when end-minus-one is on.
float CModelObj::GetFrameCount() const { return m_object != nullptr ? LastFrame() : 0.0f; }

void CModelObj::GetNodeLocalMatrixAt(QvMatrix* out, int32_t node, float frame) const {
    if (out == nullptr) return;
    HyMotion* motion = CurrentMotion();
    if (motion == nullptr) {
        *out = kQvMtxIdentity;
        return;
    }
    // The motion is evaluated at the given frame, so the object's current frame does not change. A
    // current motion implies an object, so m_object is not null here.
    motion->Apply(out, m_object->GetModel(), frame, node);
}

void CModelObj::GetNodeLocalMatrix(QvMatrix* out, int32_t node) const {
    if (out == nullptr) return;
    // Checked here because the call below reads the frame straight from the object.
    if (m_object == nullptr) {
        *out = kQvMtxIdentity;
        return;
    }
    GetNodeLocalMatrixAt(out, node, m_object->GetFrame());
}

void CModelObj::GetNodeWorldMatrix(QvMatrix* out, int32_t node, float frame) const {
    if (out == nullptr) return;
    if (m_object == nullptr) {
        *out = m_world;
        return;
    }
    QvMatrix local;
    GetNodeLocalMatrixAt(&local, node, frame);
    // The world matrix stands on the left, so the node's matrix is taken in model space and then
    // placed in the world. Without a motion the local matrix is the identity and the result is the
    // world matrix.
    qvMtxMultiply(out, &m_world, &local);
}

void CModelObj::GetNodeMatrix(QvMatrix* out, int32_t node) const {
    GetNodeWorldMatrix(out, node, GetFrame());
}

void CModelObj::ApplyNodeAttr(const HyNodeMatrices* record) {
    if (m_object == nullptr || record == nullptr || record->matrices == nullptr) return;
    const int32_t nodes = m_object->GetNodeCount();
    // The smaller count keeps the copy inside both arrays: a record of 20 matrices for an object
    // of 16 nodes copies 16.
    m_object->SetNodeMatrices(record->matrices,
                              record->nodeCount < nodes ? record->nodeCount : nodes);
}
