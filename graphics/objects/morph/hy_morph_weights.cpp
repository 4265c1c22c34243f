// Morphs with weights set by game code, and morph motions with animated ones.
#include "graphics/objects/morph/qv_data_holder.h"
#include "graphics/lib/motion/qv_motion.h"
#include "graphics/lib/motion/qv_motion_check.h"
#include "graphics/objects/chunk_file/hy_chunk_file.h"
#include "graphics/objects/morph/hy_morph.h"
#include "graphics/objects/system/hy_error.h"

namespace {

constexpr int32_t kWeightsErrorLevel = 3;
constexpr int32_t kBadMotionData = 69;

}  // namespace

// The base gets no data and size 0 because this morph has no file behind it. The weight array
// exists only after Bind has succeeded with a set that has targets, and each Bind starts it again
// at 0.0, so weights have to be set after binding.
HyMorph::HyMorph() : HyMorphBinding(nullptr, 0, PlMakeTag("HMRP")) {
    if (IsFailed()) return;
    SetOwns();
    SetOwnsInner();
}

int HyMorph::SetAllWeights(float value) {
    for (int32_t i = 0; i < GetTargetCount(); ++i) GetWeights()[i] = value;
    return 1;
}

int HyMorph::SetWeight(int32_t index, float value) {
    // The answer is 1 even when there is no weight array and nothing was stored, so it cannot tell
    // a caller whether the morph is bound.
    if (GetWeights() != nullptr) GetWeights()[index] = value;
    return 1;
}

float HyMorph::GetWeight(int32_t index) const {
    return GetWeights() != nullptr ? GetWeights()[index] : 0.0f;
}

int HyMorph::SetWeightTable(const float*, int32_t) {
    HyErrorHook(kWeightsErrorLevel, HY_ERR_NOT_IMPLEMENTED);
    return 1;
}

int HyMorph::AddWeight(int32_t, float) {
    HyErrorHook(kWeightsErrorLevel, HY_ERR_NOT_IMPLEMENTED);
    return 1;
}

HyMorphMotion::HyMorphMotion(const void* data, size_t size)
    : HyMorphBinding(data, size, PlMakeTag("HMMT")) {
    if (IsFailed()) return;
    const size_t bytes = HyChunkFileSize(GetData(), size);
    const uint8_t* end = static_cast<const uint8_t*>(GetData()) + bytes;
    QvMorphMotionHolder holder{};
    // The order matters: opening relocates the image and fills the holder, and the motion check
    // then reads the relocated data. When opening fails, the check is skipped and never sees the
    // empty holder.
    if (!qvMorphMotionOpen(&holder, GetData(), bytes) ||
        !qvMotionCheck(static_cast<const QvMotion*>(holder.data), GetData(), end, "HyMorphMotion")) {
        HyErrorHook(kWeightsErrorLevel, kBadMotionData);
        SetFailed();
        return;
    }
    // This points into the resource's own image, not at a copy, which is why DataMoved reports an
    // error for an object that owns its data.
    m_motionData = static_cast<const QvMotion*>(holder.data);
    SetOwns();
    SetOwnsInner();
}

// A motion refused by the constructor returned before SetOwns, so it answers 0 here.
float HyMorphMotion::GetEndFrame() const {
    return Owns() && m_motionData != nullptr ? m_motionData->end : 0.0f;
}
