// Morph targets: the target set of a model-library chunk file.
#include <cstring>

#include "framework/core/address_word.h"
#include "graphics/objects/morph/qv_data_holder.h"
#include "graphics/lib/morph/qv_morph.h"
#include "graphics/objects/chunk_file/hy_chunk_file.h"
#include "graphics/objects/morph/hy_morph.h"
#include "graphics/objects/system/hy_error.h"

namespace {

constexpr int32_t kTargetErrorLevel = 3;
constexpr int32_t kBadTargetData = 68;

bool Inside(const void* p, size_t bytes, const void* begin, const void* end) {
    const auto at = reinterpret_cast<uintptr_t>(p);
    const auto lo = reinterpret_cast<uintptr_t>(begin);
    const auto hi = reinterpret_cast<uintptr_t>(end);
    return p != nullptr && at % 4 == 0 && at >= lo && at <= hi && bytes <= hi - at;
}

// What can be checked without the model: the target count, the target
// records and the start of every table lie in the copy. Binding checks the
// rest against the model.
bool TargetSetFits(const QvMorphTargetSet* set, const void* begin, const void* end) {
    if (!Inside(set, sizeof(QvMorphTargetSet), begin, end) || set->count < 0) return false;
    if (set->count == 0) return true;
    const QvMorphTargetRef* refs = qvMorphTargets(set);
    if (!Inside(refs, size_t(set->count) * sizeof(QvMorphTargetRef), begin, end)) return false;
    for (int32_t i = 0; i < set->count; ++i) {
        const QvListEntry* table = qvMorphTargetTable(&refs[i]);
        if (table != nullptr && !Inside(table, 0, begin, end)) return false;
    }
    return true;
}

}  // namespace

HyMorphTarget::HyMorphTarget(const void* data, size_t size) : HyResource(data, size) {
    m_tag = PlMakeTag("HMRT");
    SetState(1);
    if (IsFailed()) return;
    const size_t bytes = HyChunkFileSize(GetData(), size);
    QvShapeHolder holder{nullptr};
    if (!qvShapeOpen(&holder, GetData(), bytes) ||
        !TargetSetFits(static_cast<const QvMorphTargetSet*>(holder.data), GetData(),
                       static_cast<const uint8_t*>(GetData()) + bytes)) {
        HyErrorHook(kTargetErrorLevel, kBadTargetData);
        SetFailed();
        return;
    }
    m_data = static_cast<const QvMorphTargetSet*>(holder.data);
    m_end = static_cast<const uint8_t*>(GetData()) + bytes;
    m_owns = 1;
    SetOwnsInner();
}

HyMorphTarget::~HyMorphTarget() {
    if (m_owns) {
        m_data = nullptr;
        m_end = nullptr;
        m_owns = 0;
    }
}

void HyMorphTarget::DataMoved(void* oldData, void* newData) {
    // The target set is used in place: its data cannot move.
    if (oldData != nullptr && newData != nullptr && m_owns) {
        HyErrorHook(kTargetErrorLevel, HY_ERR_NOT_IMPLEMENTED);
    }
}
