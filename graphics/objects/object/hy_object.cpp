// Object instances: construction, model-dependent work memory, motion,
// blend, morph, texture offsets and texture slots.
#include "graphics/objects/object/hy_object.h"

#include <cstring>

#include "graphics/lib/model/qv_object.h"
#include "graphics/lib/skin/qv_skin.h"
#include "graphics/objects/model/hy_model.h"
#include "graphics/objects/morph/hy_morph.h"
#include "graphics/objects/pose/hy_pose.h"
#include "graphics/objects/system/hy_system.h"
#include "graphics/objects/texture/hy_texture.h"

namespace {

// Taking the pointer by reference lets the caller's field become null, so releasing the same field
// twice does nothing the second time.
template <typename T>
void FreeSys(T*& block) {
    if (block != nullptr) HySysFree(block);
    block = nullptr;
}

float Clamp01(float w) { return w < 0.0f ? 0.0f : w > 1.0f ? 1.0f : w; }

}  // namespace

HyObject::HyObject() : HyResource() {
    m_tag = PlMakeTag("HOBJ");
    if (IsFailed()) return;
    SetCountdown(0);
    SetOwnsInner();
}

HyObject::HyObject(HyModel* model) : HyObject() { Construct(model, nullptr, nullptr); }

HyObject::HyObject(HyModel* model, HyMotion* motion) : HyObject() { Construct(model, motion, nullptr); }

HyObject::HyObject(HyModel* model, HyTexture* texList) : HyObject() {
    Construct(model, nullptr, texList);
}

HyObject::HyObject(HyModel* model, HyMotion* motion, HyTexture* texList) : HyObject() {
    Construct(model, motion, texList);
}

// Going through Construct gives the copy its own node-matrix record and callback table, while the
// model, motion and texture table are shared with the other instance. The frame starts at 0.
HyObject::HyObject(const HyObject* other) : HyObject() {
    if (IsFailed() || other == nullptr) return;
    Construct(other->m_block.model, other->m_block.motion, other->m_block.texList);
    m_block.copyFlag = 1;
}

void HyObject::Construct(HyModel* model, HyMotion* motion, HyTexture* texList) {
    if (IsFailed()) return;
    SetModel(model);
    SetMotion(motion);
    m_block.texListIndex = -1;
    m_block.texList = texList;
}

HyObject::~HyObject() {
    ReleaseModelData();
    DropRootOutput();
}

// Drops the work memory tied to the current model, including node overrides and node flags, so
// those edits do not survive a change of model.
void HyObject::ReleaseModelData() {
    FreeSys(m_ownMatrices);
    FreePoseBuffers();
    FreeSys(m_overrides);
    if (m_block.vertexSet != nullptr) {
        // The skin instance has to be released while its block still exists; freeing the block
        // comes second, as in HyMorphBinding::Unbind.
        qvSkinInstanceRelease(m_block.vertexSet);
        FreeSys(m_block.vertexSet);
    }
    FreeSys(m_block.nodeTable);
    FreeSys(m_block.nodeMatrices);
    FreeSys(m_nodeFlags);
}

// Setting the same model again keeps all work memory and node edits and only marks the pose dirty.
// A null model leaves the instance without work memory.
void HyObject::SetModel(HyModel* model) {
    if (model != m_block.model) {
        ReleaseModelData();
        m_block.model = model;
        if (model != nullptr) {
            const uint32_t bytes = HyNodeMatrices::GetWorkSize(model);
            auto* record = static_cast<HyNodeMatrices*>(HySysAlloc(bytes));
            // Running out of memory is not reported: the record, like the node table below, just
            // stays null, so users of either must test for that.
            if (record != nullptr) {
                record->Init(model);
                m_block.nodeMatrices = record;
            }
            const int32_t nodes = model->GetNodeCount();
            if (nodes > 0) {
                const size_t tableBytes = size_t(nodes) * sizeof(HyNodeCallbackEntry);
                auto* table = static_cast<HyNodeCallbackEntry*>(HySysAlloc(uint32_t(tableBytes)));
                // Zeroed entries carry no HY_NODE_CALLBACK bit, so no node is marked until an edit
                // marks it.
                if (table != nullptr) std::memset(table, 0, tableBytes);
                m_block.nodeTable = table;
            }
        }
        m_block.vertexSet = nullptr;
    }
    m_dirty = 1;
}

// The outgoing motion and frame are saved for a blend, even when the same motion is set again. The
// current frame is left alone, so call SetMotion before SetFrame: going from motion A at frame 10
// to B saves A and 10, but calling SetFrame(0) first would save 0.
void HyObject::SetMotion(HyMotion* motion) {
    m_previousMotion = m_block.motion;
    m_previousFrame = m_block.frame;
    if (motion != m_block.motion) m_dirty = 1;
    m_block.motion = motion;
}

void HyObject::SetFrame(float frame) {
    if (frame != m_block.frame) m_dirty = 1;
    m_block.frame = frame;
}

// HasMotion also turns away the all-ones value that stands for no motion, which a plain null test
// would let through to the call.
float HyObject::GetEndFrameOfMotion() const {
    return HasMotion(m_block.motion) ? m_block.motion->GetEndFrame() : 0.0f;
}

// The entry index belongs to the old table and is reset, so SetTexListIndex has to follow this
// call.
void HyObject::SetTexList(HyTexture* texList) {
    m_block.texList = texList;
    m_block.texListIndex = -1;
}

// The morph takes its base model from the instance's model at this moment, and SetModel does not
// pass on a later change. Set the model first, then the morph, and bind the morph after that,
// since Bind refuses without a base model.
void HyObject::SetMorph(HyMorph* morph) {
    m_block.morph = morph;
    m_block.morphMotion = nullptr;
    if (morph != nullptr) {
        morph->SetBaseModel(m_block.model != nullptr ? m_block.model->GetModelObject() : nullptr);
    }
}

void HyObject::SetMorphMotion(HyMorphMotion* morphMotion) {
    m_block.morphMotion = morphMotion;
    m_block.morph = nullptr;
    if (morphMotion != nullptr) {
        morphMotion->SetBaseModel(m_block.model != nullptr ? m_block.model->GetModelObject()
                                                           : nullptr);
    }
}

float HyObject::GetEndFrameOfMorphMotion() const {
    return m_block.morphMotion != nullptr ? m_block.morphMotion->GetEndFrame() : 0.0f;
}

void HyObject::SetBlend(HyMotion* motion, float frame, float weight) {
    // Clamping before the comparison keeps repeated calls from dirtying the pose: a weight of 1.5
    // is stored as 1.0, and a second call with 1.5 compares equal.
    weight = Clamp01(weight);
    if (motion != m_block.blendMotion || frame != m_block.blendFrame ||
        weight != m_block.blendWeight) {
        m_dirty = 1;
    }
    m_block.blendMotion = motion;
    m_block.blendFrame = frame;
    m_block.blendWeight = weight;
}

void HyObject::BlendFromPrevious(float frame, float weight) { SetBlend(m_previousMotion, frame, weight); }

void HyObject::StartBlendFromPrevious(float weight) {
    // A blend already set is left as it is, so this can be called every frame. The blend source
    // stays at the frame saved by SetMotion, whereas BlendFromPrevious takes a new frame on each
    // call.
    if (m_block.blendMotion == nullptr) SetBlend(m_previousMotion, m_previousFrame, weight);
}

void HyObject::ClearBlend() {
    if (m_block.blendMotion != nullptr || m_changed) m_dirty = 1;
    m_changed = 0;
    // A null blend motion is what marks the blend as off. The old blend frame and weight stay in
    // the block, but setting a motion again still differs from null and marks the pose dirty.
    m_block.blendMotion = nullptr;
}

void HyObject::SetTexOffset(int32_t index, float u, float v) {
    if (index < 0) {
        SetAllTexOffsets(u, v);
        return;
    }
    m_block.texOffsetU[index] = u;
    m_block.texOffsetV[index] = v;
}

// Texture offsets leave m_dirty alone: they are not part of the pose and reach drawing through the
// copied block.
void HyObject::SetAllTexOffsets(float u, float v) {
    for (int32_t i = 0; i < HY_TEX_OFFSET_COUNT; ++i) {
        m_block.texOffsetU[i] = u;
        m_block.texOffsetV[i] = v;
    }
}

void HyObject::AddTexOffset01(float du, float dv) {
    for (int32_t i = 0; i < 2; ++i) {
        m_block.texOffsetU[i] += du;
        m_block.texOffsetV[i] += dv;
    }
}

void HyObject::AddTexOffset(int32_t index, float du, float dv) {
    if (index == 0) {
        AddTexOffset01(du, dv);
        return;
    }
    // Index 1 changes entry 0 and index 20 changes entry 19, one lower than the same index in
    // SetTexOffset.
    m_block.texOffsetU[index - 1] += du;
    m_block.texOffsetV[index - 1] += dv;
}

void HyObject::GetTexOffset(int32_t index, float* u, float* v) const {
    // Index 0 and index 1 both read entry 0; entry 1, which an add with index 0 also changes, is
    // read with index 2.
    const int32_t entry = index == 0 ? 0 : index - 1;
    if (u != nullptr) *u = m_block.texOffsetU[entry];
    if (v != nullptr) *v = m_block.texOffsetV[entry];
}

void HyObject::GetTexOffset0(float* u, float* v) const { GetTexOffset(0, u, v); }

int HyObject::SetSlotTexture(int32_t n, const HyTexSurface* texture) {
    // The slot keeps the unit the surface has now, not the surface, so a unit the surface gets
    // later is not picked up. A null texture empties the slot.
    m_slots[n] = texture != nullptr ? texture->GetUnit() : nullptr;
    return 1;
}

int HyObject::SetSlotWord(int32_t n, HyTexUnit* word) {
    m_slots[n] = word;
    return 1;
}

int HyObject::SetSlotFromList(int32_t n, const HyTexture* texList, int32_t k) {
    m_slots[n] = texList != nullptr ? texList->GetUnit(k) : nullptr;
    return 1;
}

HyObject* HyObjectFromBank(HyModel* model, HyMotion* motion, HyTexture* texList) {
    return new HyObject(model, motion, texList);
}

HyObject* HyObjectCopy(const HyObject* other) {
    return other != nullptr ? new HyObject(other) : nullptr;
}
