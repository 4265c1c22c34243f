// The work memory shared by morphs and morph motions. It comes from the
// graphics system heap: the morph work's address words point into the base
// model's data, which only a block inside the address reservation reaches
// (a C-heap block, the framework heap's answer without a current heap, may
// lie too far away, and the copy would fail).
#include "graphics/lib/copy/qv_model_instance.h"
#include "graphics/lib/morph/qv_morph.h"
#include "graphics/lib/skin/qv_skin.h"
#include "graphics/objects/morph/hy_morph.h"
#include "graphics/objects/system/hy_error.h"
#include "graphics/objects/system/hy_system.h"

namespace {

constexpr int32_t kBindingErrorLevel = 3;
constexpr int32_t kMorphCreationFailed = 70;

int Refuse() {
    HyErrorHook(kBindingErrorLevel, kMorphCreationFailed);
    return 0;
}

}  // namespace

HyMorphBinding::HyMorphBinding(const void* data, size_t size, uint32_t tag) : HyResource(data, size) {
    m_tag = tag;
    SetState(1);
}

HyMorphBinding::~HyMorphBinding() {
    Unbind();
    if (m_owns) {
        m_motionData = nullptr;
        m_target = nullptr;
        m_owns = 0;
    }
}

void HyMorphBinding::Unbind() {
    if (m_vertexSet != nullptr) {
        qvSkinInstanceRelease(m_vertexSet);
        HySysFree(m_vertexSet);
        m_vertexSet = nullptr;
    }
    if (m_weights != nullptr) HySysFree(m_weights);
    if (m_work != nullptr) HySysFree(m_work);
    m_weights = nullptr;
    m_work = nullptr;
    m_count = 0;
    m_target = nullptr;
}

void HyMorphBinding::DataMoved(void* oldData, void* newData) {
    // The morph motion data and the work refer into place: they cannot move.
    if (oldData != nullptr && newData != nullptr && m_owns) {
        HyErrorHook(kBindingErrorLevel, HY_ERR_NOT_IMPLEMENTED);
    }
}

const QvMorphTargetSet* HyMorphBinding::GetTargetSet() const {
    return m_target != nullptr ? m_target->GetTargetSet() : nullptr;
}

int HyMorphBinding::Bind(const HyMorphTarget* target) {
    Unbind();
    const QvMorphTargetSet* set = target != nullptr ? target->GetTargetSet() : nullptr;
    if (IsFailed() || set == nullptr || m_baseModel == nullptr) return Refuse();

    const QvDataSpan span{target->GetData(), target->GetDataEnd()};
    const uint32_t workBytes = qvModelCopyInstanceSize(m_baseModel, set, QV_INSTANCE_KINDS, span);
    if (workBytes == 0) return Refuse();
    m_work = static_cast<QvObject*>(HySysAlloc(workBytes));
    if (m_work == nullptr) return Refuse();
    m_target = target;

    m_count = set->count;
    if (m_count > 0) {
        m_weights = static_cast<float*>(HySysAlloc(uint32_t(m_count) * sizeof(float)));
        if (m_weights == nullptr) {
            Unbind();
            return Refuse();
        }
        for (int32_t i = 0; i < m_count; ++i) m_weights[i] = 0.0f;
    }
    if (qvModelCopyInstance(m_work, m_baseModel, set, QV_INSTANCE_KINDS, span) == 0) {
        Unbind();
        return Refuse();
    }

    const uint32_t setBytes = qvSkinInstanceBuild(nullptr, m_work, 0);
    m_vertexSet = static_cast<QvSkinInstance*>(HySysAlloc(setBytes));
    if (m_vertexSet == nullptr) {
        Unbind();
        return Refuse();
    }
    qvSkinInstanceBuild(m_vertexSet, m_work, 0);
    return 1;
}
