// Object instances: node queries, node overrides, node callback data, node
// flags and node matrices given by the caller.
#include <cstring>

#include "graphics/lib/math/qv_matrix_rotate.h"
#include "graphics/objects/model/hy_model.h"
#include "graphics/objects/model/hy_model_holder.h"
#include "graphics/objects/object/hy_object.h"
#include "graphics/objects/system/hy_error.h"
#include "graphics/objects/system/hy_system.h"

namespace {

// Elements 12 to 14 hold the translation, as in OpenGL's column-major layout.
void ZeroTranslation(QvMatrix* m, bool x, bool y, bool z) {
    if (x) m->m[12] = 0.0f;
    if (y) m->m[13] = 0.0f;
    if (z) m->m[14] = 0.0f;
}

}  // namespace

// Edits m in place. Only the multiply, replace, translation and axes modes read n; the others work
// on m alone. HY_OVERRIDE_ZERO_XY, for example, turns a translation of (1, 2, 3) into (0, 0, 3).
// Modes not listed leave m unchanged.
void HyApplyNodeOverride(QvMatrix* m, int32_t mode, const QvMatrix* n) {
    switch (mode) {
    case HY_OVERRIDE_MULTIPLY: qvMtxMultiply(m, m, n); break;
    case HY_OVERRIDE_REPLACE: *m = *n; break;
    case HY_OVERRIDE_TRANSLATION:
        m->m[12] = n->m[12];
        m->m[13] = n->m[13];
        m->m[14] = n->m[14];
        break;
    case HY_OVERRIDE_AXES: qvMtxCopyRotation(m, n); break;
    case HY_OVERRIDE_NO_TRANSLATION: ZeroTranslation(m, true, true, true); break;
    case HY_OVERRIDE_NO_ROTATION: qvMtxResetRotation(m); break;
    case HY_OVERRIDE_ZERO_XY: ZeroTranslation(m, true, true, false); break;
    case HY_OVERRIDE_ZERO_YZ: ZeroTranslation(m, false, true, true); break;
    case HY_OVERRIDE_ZERO_XZ: ZeroTranslation(m, true, false, true); break;
    case HY_OVERRIDE_ZERO_X: ZeroTranslation(m, true, false, false); break;
    case HY_OVERRIDE_ZERO_Y: ZeroTranslation(m, false, true, false); break;
    case HY_OVERRIDE_ZERO_Z: ZeroTranslation(m, false, false, true); break;
    default: break;
    }
}

// An all-ones pointer counts as no motion just like null, so test with this before dereferencing
// m_block.motion.
bool HyObject::HasMotion(const HyMotion* motion) {
    return motion != nullptr && motion != reinterpret_cast<const HyMotion*>(~uintptr_t(0));
}

int32_t HyObject::GetNodeCount() const {
    return m_block.model != nullptr ? m_block.model->GetNodeCount() : 0;
}

// Looks for the matrix in a fixed order: the motion at the current frame, then the object's own
// matrices, then the model's base matrix. It does not call Update, so own matrices are returned as
// last written, and with a motion set node overrides do not show. A bad node or missing model
// gives the identity and 0.
int HyObject::GetNodeMatrix(QvMatrix* out, int32_t node) const {
    const HyModel* model = m_block.model;
    const HyModelHolder* holder = model != nullptr ? model->GetHolder() : nullptr;
    if (holder == nullptr || node < 0 || node >= model->GetNodeCount()) {
        if (out != nullptr) *out = kQvMtxIdentity;
        return 0;
    }
    // With a null out the call serves as a check that the node exists.
    if (out == nullptr) return 1;
    if (HasMotion(m_block.motion)) {
        holder->GetMotionNodeMatrix(out, node, m_block.motion->GetMotion(), m_block.frame);
    } else if (m_ownMatrices != nullptr) {
        *out = m_ownMatrices->matrices[node];
    } else {
        holder->GetBaseNodeMatrix(out, node);
    }
    return 1;
}

// Builds translation, rotation and scale onto an identity matrix and puts the node matrix under
// it. Unlike GetNodeMatrix, it leaves out untouched when the node is not valid.
int HyObject::GetNodeMatrixAt(QvMatrix* out, const QvVector* translation,
                              const QvAngleVector* rotation, const QvVector* scale,
                              int32_t node) const {
    QvMatrix nodeMatrix;
    if (!GetNodeMatrix(&nodeMatrix, node)) return 0;
    QvMatrix m = kQvMtxIdentity;
    if (translation != nullptr) qvMtxTranslate(&m, &m, translation);
    if (rotation != nullptr) {
        // The casts keep the low 16 bits of each angle, so -1 becomes 65535 and 65536 becomes 0.
        qvMtxRotateZYX(&m, &m, QvAngle(uint16_t(rotation->x)), QvAngle(uint16_t(rotation->y)),
                       QvAngle(uint16_t(rotation->z)));
    }
    if (scale != nullptr) qvMtxScale(&m, &m, scale->x, scale->y, scale->z);
    if (out != nullptr) qvMtxMultiply(out, &m, &nodeMatrix);
    return 1;
}

int HyObject::GetNodeMatrixWith(QvMatrix* out, const QvMatrix* base, int32_t node) const {
    QvMatrix nodeMatrix;
    if (!GetNodeMatrix(&nodeMatrix, node)) return 0;
    if (out != nullptr) qvMtxMultiply(out, base != nullptr ? base : &kQvMtxIdentity, &nodeMatrix);
    return 1;
}

// m_root is written by the node hook during Update, so it changes only when a pose is recalculated
// and the hook is called for node 0; otherwise the last stored matrix is returned.
void HyObject::GetRootMatrix(QvMatrix* out) {
    Update();
    if (out != nullptr) *out = m_root;
}

// Creates the table on first use, with one entry per node of the current model. Each entry starts
// as HY_OVERRIDE_NONE with an identity matrix, so creating the table changes no pose.
HyNodeOverride* HyObject::MakeOverrides() {
    if (m_overrides != nullptr) return m_overrides;
    const int32_t nodes = GetNodeCount();
    if (nodes <= 0) return nullptr;
    auto* table = static_cast<HyNodeOverride*>(HySysAlloc(uint32_t(nodes) * sizeof(HyNodeOverride)));
    if (table == nullptr) return nullptr;
    for (int32_t i = 0; i < nodes; ++i) table[i] = HyNodeOverride{HY_OVERRIDE_NONE, kQvMtxIdentity};
    m_overrides = table;
    return table;
}

// Returns the entry's matrix for the caller to fill in. The object is marked dirty here, but later
// writes through a kept pointer do not mark it again. A zero reset keeps the matrix from an
// earlier override.
QvMatrix* HyObject::SetNodeOverride(int32_t node, int32_t reset, int32_t mode) {
    if (node < 0 || node >= GetNodeCount()) return nullptr;
    HyNodeOverride* table = MakeOverrides();
    if (table == nullptr) return nullptr;
    table[node].mode = mode;
    m_dirty = 1;
    if (reset) table[node].matrix = kQvMtxIdentity;
    return &table[node].matrix;
}

void HyObject::SetNodeOverrideMode(int32_t node, int32_t mode) {
    if (m_overrides == nullptr || node < 0 || node >= GetNodeCount()) return;
    // Setting the same mode again does not cost a new pose calculation.
    if (m_overrides[node].mode != mode) m_dirty = 1;
    m_overrides[node].mode = mode;
}

// Only the mode is cleared; the matrix stays and is used again if SetNodeOverrideMode turns the
// node back on.
void HyObject::ClearNodeOverride(int32_t node) {
    if (m_overrides == nullptr || node < 0 || node >= GetNodeCount()) return;
    if (m_overrides[node].mode != HY_OVERRIDE_NONE) m_dirty = 1;
    m_overrides[node].mode = HY_OVERRIDE_NONE;
}

void HyObject::ClearNodeOverrides() {
    for (int32_t i = 0; i < GetNodeCount(); ++i) ClearNodeOverride(i);
}

// The table keeps the pointer, so the datum must outlive its use by the node hook, which reads it
// as a HyNodeOverride. m_dirty is not set, so the datum waits for the next recalculation.
int HyObject::SetNodeCallbackData(int32_t node, HyNodeOverride* datum) {
    HyNodeCallbackEntry* table = m_block.nodeTable;
    if (table == nullptr || node < 0 || node >= GetNodeCount()) return 0;
    table[node].flags |= HY_NODE_CALLBACK;
    table[node].datum = datum;
    return 1;
}

int HyObject::ClearNodeCallbackFlags() {
    HyNodeCallbackEntry* table = m_block.nodeTable;
    if (table == nullptr) return 0;
    for (int32_t i = 0; i < GetNodeCount(); ++i) table[i].flags &= ~HY_NODE_CALLBACK;
    return 1;
}

// The flags are kept apart from the matrices and copied over by Update or BuildRecords, so a
// change needs no new pose. The array is made on first use, even when the flag is being turned
// off.
int HyObject::SetNodeFlag(int32_t node, int32_t on) {
    const int32_t nodes = GetNodeCount();
    if (m_block.model == nullptr || node < 0 || node >= nodes) {
        HyErrorHook(3, HY_ERR_UNEXPECTED);
        return 0;
    }
    if (m_nodeFlags == nullptr) {
        auto* flags = static_cast<uint16_t*>(HySysAlloc(uint32_t(nodes) * sizeof(uint16_t)));
        if (flags == nullptr) return 0;
        std::memset(flags, 0, size_t(nodes) * sizeof(uint16_t));
        m_nodeFlags = flags;
    }
    if (on) {
        m_nodeFlags[node] |= HY_NODE_FLAG;
    } else {
        // The complement is computed as an int, and the cast brings it back to 16 bits.
        m_nodeFlags[node] &= uint16_t(~HY_NODE_FLAG);
    }
    return 1;
}

// Copies at most one matrix per node but returns the count asked for: 70 matrices for 60 nodes
// copies 60 and returns 70.
int32_t HyObject::SetNodeMatrices(const QvMatrix* matrices, int32_t count) {
    if (m_block.model == nullptr || !MakeOwnNodeMatrices()) return 0;
    const int32_t copied = count < m_ownMatrices->nodeCount ? count : m_ownMatrices->nodeCount;
    m_ownMatrices->SetMatrices(0, matrices, copied);
    // With the dirty mark cleared, the next Update does not overwrite the caller's matrices with a
    // calculated pose.
    if (count != 0) m_dirty = 0;
    return count;
}

// Size and layout must come from the same model, since Init places its arrays inside this one
// block. Init clears only the flags, so the matrices hold no usable values until a pose is
// calculated or SetNodeMatrices fills them.
bool HyObject::MakeOwnNodeMatrices() {
    if (m_ownMatrices != nullptr) return true;
    if (m_block.model == nullptr) return false;
    auto* record = static_cast<HyNodeMatrices*>(HySysAlloc(HyNodeMatrices::GetWorkSize(m_block.model)));
    if (record == nullptr) return false;
    record->Init(m_block.model);
    m_ownMatrices = record;
    return true;
}
