// Object instances: pose buffers, layer motion and the processor-side pose
// (Update, UpdateMotion) with the node callback that applies node overrides.
#include <cstring>

#include "graphics/lib/gl/qv_hooks.h"
#include "graphics/lib/model/qv_node.h"
#include "graphics/objects/model/hy_model.h"
#include "graphics/objects/object/hy_object.h"
#include "graphics/objects/system/hy_error.h"
#include "graphics/objects/system/hy_system.h"

namespace {

// Where the node callback copies node 0's matrix: the root matrix of the
// instance being updated.
QvMatrix* g_rootOutput = nullptr;

// Node 0 is copied out before the override is applied, so the stored root matrix does not contain
// the override. A null datum leaves the matrix as calculated.
void NodeCallback(int32_t node, QvMatrix* matrix, void* datum) {
    if (node == 0 && g_rootOutput != nullptr) *g_rootOutput = *matrix;
    if (const auto* edit = static_cast<const HyNodeOverride*>(datum)) {
        HyApplyNodeOverride(matrix, edit->mode, &edit->matrix);
    }
}

// Only null is tested here, so the all-ones marker that HasMotion filters out must not be passed
// in.
const QvMotion* MotionData(const HyMotion* motion) {
    return motion != nullptr ? motion->GetMotion() : nullptr;
}

HyPose* NewPose(const HyModel* model) {
    auto* pose = static_cast<HyPose*>(HySysAlloc(HyPose::GetWorkSize(model)));
    if (pose != nullptr) pose->Init(model);
    return pose;
}

}  // namespace

// g_rootOutput keeps pointing at the last updated object after Update returns. Dropping it stops a
// later hook call from writing into an object that is gone, and the test leaves another object's
// pointer alone.
void HyObject::DropRootOutput() {
    if (g_rootOutput == &m_root) g_rootOutput = nullptr;
}

void HyObject::FreePoseBuffers() {
    if (m_poseA != nullptr) HySysFree(m_poseA);
    if (m_poseB != nullptr) HySysFree(m_poseB);
    m_poseA = m_poseB = nullptr;
    m_poseBuffers = 0;
}

// Turns the pose buffers on as a whole or not at all, and does nothing if they are already on.
// Turning them off frees both poses but keeps the own node matrices.
int HyObject::SetPoseBuffers(int32_t on) {
    if (!on) {
        FreePoseBuffers();
        return 1;
    }
    if (m_poseBuffers) return 1;
    if (m_block.model == nullptr) return 0;
    HyPose* a = NewPose(m_block.model);
    HyPose* b = a != nullptr ? NewPose(m_block.model) : nullptr;
    // If the first pose fails, b is null as well and the matrices are not attempted.
    if (b == nullptr || !MakeOwnNodeMatrices()) {
        if (a != nullptr) HySysFree(a);
        if (b != nullptr) HySysFree(b);
        return 0;
    }
    m_poseA = a;
    m_poseB = b;
    m_poseB->SetFromModel(m_block.model);  // what a held pose blends from
    m_poseBuffers = 1;
    return 1;
}

// A layer is applied to a stored pose, so the buffers must exist first; if they cannot be made,
// the old layer settings stay.
void HyObject::SetLayerMotion(HyMotion* motion, float frame) {
    if (!SetPoseBuffers(1)) return;
    m_dirty = 1;
    m_layerMotion = motion;
    m_layerFrame = frame;
}

void HyObject::SetLayerFrame(float frame) {
    if (m_layerMotion == nullptr) return;
    m_dirty = 1;
    m_layerFrame = frame;
}

void HyObject::ClearLayerMotion() {
    SetPoseBuffers(0);
    m_layerMotion = nullptr;
    m_layerFrame = 0.0f;
    m_dirty = 1;
}

void HyObject::HoldPose() {
    if (!m_poseBuffers) return;
    // Update must run first because it sets m_cachedMotion when it blends into the pose buffers
    // and clears it for a single motion.
    Update();
    if (m_cachedMotion != nullptr) {
        HyErrorHook(3, HY_ERR_NOT_IMPLEMENTED);
        m_hold = 1;
    }
}

// Recalculates the own matrices only when m_dirty is set. If the matrices cannot be allocated it
// returns 0 with m_dirty still set, so the next call tries again.
int HyObject::Update() {
    HyModel* model = m_block.model;
    if (model == nullptr) return 0;
    if (m_dirty) {
        if (!MakeOwnNodeMatrices()) return 0;
        // The root output and the node hook are shared by all objects and are set for each
        // recalculation, so two updates must not run at the same time.
        g_rootOutput = &m_root;
        qvSetNodeHook(NodeCallback);
        HyNodeCallbackEntry* table = m_block.nodeTable;
        const int32_t nodes = model->GetNodeCount();
        // Nodes with an active override get the callback bit and their override as datum for this
        // pass; the bits are cleared again after it.
        if (m_overrides != nullptr && table != nullptr) {
            for (int32_t i = 0; i < nodes; ++i) {
                if (m_overrides[i].mode == HY_OVERRIDE_NONE) continue;
                table[i].flags |= HY_NODE_CALLBACK;
                table[i].datum = &m_overrides[i];
            }
        }

        HyNodeMatrices* own = m_ownMatrices;
        const HyMotion* motion = HasMotion(m_block.motion) ? m_block.motion : nullptr;
        const QvMotion* layer = MotionData(m_layerMotion);
        if (motion != nullptr && m_block.blendMotion != nullptr) {
            const QvMotion* m = motion->GetMotion();
            const QvMotion* b = MotionData(m_block.blendMotion);
            const float w = m_block.blendWeight;
            // A held pose blends from m_poseB instead of sampling the blend motion.
            if (m_hold && m_poseA != nullptr) {
                m_poseA->BlendWithMotion(model, m_poseB, m, m_block.frame, w);
                if (layer != nullptr) m_poseA->ApplyLayer(model, m_poseA, layer, m_layerFrame);
                own->CalcFromPose(model, m_poseA, table);
            } else if (!m_poseBuffers) {
                // Without pose buffers the blend goes through temporary arrays straight to
                // matrices; with them the blended pose stays in m_poseA.
                own->CalcFromBlend(model, b, m_block.blendFrame, m, m_block.frame, w, table);
            } else {
                m_poseA->SetFromBlend(model, b, m_block.blendFrame, m, m_block.frame, w);
                m_cachedMotion = m_block.motion;
                own->CalcFromPose(model, m_poseA, table);
            }
        } else if (motion != nullptr) {
            if (!m_poseBuffers) {
                own->CalcFromMotion(model, motion->GetMotion(), m_block.frame, table);
            } else {
                m_poseA->SetFromMotion(model, motion->GetMotion(), m_block.frame);
                // Source and target are the same pose, so the layer is laid over the motion in
                // place.
                if (layer != nullptr) m_poseA->ApplyLayer(model, m_poseA, layer, m_layerFrame);
                own->CalcFromPose(model, m_poseA, table);
            }
            // A single motion ends a hold and forgets the cached blend.
            m_cachedMotion = nullptr;
            m_hold = 0;
        } else {
            own->CalcBasePose(model, table);
        }

        m_dirty = 0;
        if (m_overrides != nullptr && table != nullptr) {
            for (int32_t i = 0; i < nodes; ++i) table[i].flags &= ~HY_NODE_CALLBACK;
        }
    }
    // This stands outside the dirty test because SetNodeFlag does not set m_dirty; flag changes
    // must get through without a new pose.
    if (m_ownMatrices != nullptr && m_nodeFlags != nullptr) {
        std::memcpy(m_ownMatrices->flags, m_nodeFlags, size_t(m_ownMatrices->nodeCount) * sizeof(uint16_t));
    }
    return 1;
}

// Objects without own matrices are posed into the block's node matrices, recalculated on each call
// and without a callback table, so overrides have no effect. Objects with a blend motion are left
// as they are.
void HyObject::UpdateMotion() {
    if (m_ownMatrices != nullptr) {
        Update();
        return;
    }
    HyNodeMatrices* work = m_block.nodeMatrices;
    const HyModel* model = m_block.model;
    if (work == nullptr || model == nullptr || model->GetModelObject() == nullptr ||
        m_block.blendMotion != nullptr) {
        return;
    }
    if (HasMotion(m_block.motion)) {
        qvNodeCalcMotionMatrices(work->matrices, model->GetModelObject(), m_block.motion->GetMotion(),
                                 m_block.frame, nullptr);
    } else {
        qvNodeCalcRestMatrices(work->matrices, model->GetModelObject(), nullptr);
    }
}
