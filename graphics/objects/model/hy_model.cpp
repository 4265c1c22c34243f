/*
 * Wraps model holders and motion data as resources. Each constructor builds its holder first and
 * then calls Finish, which marks the resource ready, so Finish can already look at what was built.
 * A model hands its work on to its holder, while a motion keeps one heap word pointing at data it
 * does not free. CalcMotion and Apply are where the two meet: the model or node comes from one
 * side and the animation data from the other. Queries on an object without a holder answer zero.
 */
#include "graphics/objects/model/hy_model.h"

#include "graphics/lib/model/qv_node_traverse.h"
#include "graphics/lib/model/qv_object.h"
#include "graphics/lib/motion/qv_motion.h"
#include "graphics/objects/chunk_file/hy_chunk_file.h"
#include "graphics/objects/model/hy_model_holder.h"

namespace {

constexpr int32_t kModelCountdown = 1;  // a released model outlives other resources by a frame

}  // namespace

HyModel::HyModel(const void* data, size_t size, int32_t prepare) : HyResource(data, size) {
    if (IsFailed()) return;
    auto* holder = new HyModelHolder;
    // The holder stays in a local until it has read the file, so a failed model keeps m_holder
    // null and its destructor has nothing to free. Clear comes before delete because the holder
    // class has no destructor to release what it owns.
    if (!holder->InitFromData(GetData(), HyChunkFileSize(GetData(), size), prepare)) {
        holder->Clear();
        delete holder;
        SetFailed();
        return;
    }
    m_holder = holder;
    m_ownsHolder = 1;
    Finish();
}

HyModel::HyModel(const HyModel* source, const HyMotion* materialMotion) : HyResource() {
    if (IsFailed()) return;
    m_holder = new HyModelHolder;
    // The result is not tested: on failure the holder's model stays null, the resource still
    // becomes ready, and its node count and radius read 0.
    m_holder->InitForMaterialMotion(source != nullptr ? source->GetModelObject() : nullptr,
                                    materialMotion != nullptr ? materialMotion->GetMotion() : nullptr);
    m_ownsHolder = 1;
    Finish();
}

HyModel::HyModel(const HyModel* source) : HyResource() {
    if (IsFailed()) return;
    if (source == nullptr || !source->m_ownsHolder || source->GetModelObject() == nullptr) return;
    m_holder = new HyModelHolder;
    m_holder->InitCopy(source->GetModelObject());
    m_ownsHolder = 1;
    Finish();
}

void HyModel::Finish() {
    SetState(HY_RESOURCE_READY);
    const QvObject* model = GetModelObject();
    // The count is stored once, so m_holder must be set before Finish runs.
    m_nodeCount = model != nullptr ? model->nodeCount : 0;
    SetCountdown(kModelCountdown);
    SetOwnsInner();
}

HyModel::~HyModel() {
    if (m_ownsHolder) {
        m_ownsHolder = 0;
        // Clear needs the holder's fields, so it has to precede the delete.
        m_holder->Clear();
        delete m_holder;
        m_holder = nullptr;
    }
}

QvObject* HyModel::GetModelObject() const { return m_holder != nullptr ? m_holder->model : nullptr; }

int HyModel::CalcMotion(const HyMotion* motion, float frame) {
    if (m_holder == nullptr || motion == nullptr) return 0;
    return m_holder->ApplyMaterialMotion(motion->GetMotion(), frame);
}

uint32_t HyModel::GetStatsWord() const { return m_holder != nullptr ? m_holder->GetStatsWord() : 0; }

float HyModel::GetRadius() const {
    const QvObject* model = GetModelObject();
    return model != nullptr ? model->sphere[3] : 0.0f;
}

HyMotion::HyMotion(const void* data, size_t size) : HyResource(data, size) {
    if (IsFailed()) return;
    void* found = nullptr;
    // Success can still leave found null when the file has no motion chunk. The motion then
    // becomes ready, GetMotion answers null and both frame queries give 0.0.
    if (!HyFindMotionChunk(&found, GetData(), HyChunkFileSize(GetData(), size))) {
        SetFailed();
        return;
    }
    // Only this pointer word is allocated; the motion data itself stays in the resource's copy of
    // the file.
    m_holder = new const QvMotion*(static_cast<const QvMotion*>(found));
    Finish();
}

HyMotion::HyMotion(const QvMotion* motion) : HyResource() {
    if (IsFailed()) return;
    m_holder = new const QvMotion*(motion);
    Finish();
}

void HyMotion::Finish() {
    m_ownsHolder = 1;
    SetState(HY_RESOURCE_READY);
    SetCountdown(0);
    SetOwnsInner();
}

HyMotion::~HyMotion() {
    if (m_ownsHolder) {
        // Frees the pointer word alone, which is why data passed in by a caller survives the
        // motion.
        delete m_holder;
        m_holder = nullptr;
        m_ownsHolder = 0;
    }
}

float HyMotion::GetStartFrame() const {
    const QvMotion* m = GetMotion();
    return m_ownsHolder && m != nullptr ? m->start : 0.0f;
}

float HyMotion::GetEndFrame() const {
    const QvMotion* m = GetMotion();
    return m_ownsHolder && m != nullptr ? m->end : 0.0f;
}

int HyMotion::Apply(QvMatrix* out, const HyModel* model, float frame, int32_t node) const {
    const QvObject* object = model != nullptr ? model->GetModelObject() : nullptr;
    // Without a model object out is left untouched although the answer is still 1, so callers
    // should not rely on the result to tell whether a matrix was written.
    if (object != nullptr) qvNodeCalcWorld(out, object, node, GetMotion(), frame, nullptr);
    return 1;
}
