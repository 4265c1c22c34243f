// Morphing a model holder's model through a bound morph or morph motion.
#include "graphics/lib/morph/qv_morph.h"
#include "graphics/lib/motion/qv_motion.h"
#include "graphics/objects/model/hy_model_holder.h"
#include "graphics/objects/morph/hy_morph.h"

// Reads the base model and the targets and writes only to the work copy, so each call blends from
// undeformed vertices.
int HyModelHolder::ApplyMorph(const HyMorphBinding* morph) const {
    if (morph == nullptr || morph->GetWork() == nullptr) return 0;
    qvMorphVertices(morph->GetWork(), morph->GetBaseModel(), morph->GetTargetSet(),
                    morph->GetWeights(), QV_MORPH_ALL);
    return 1;
}

int HyModelHolder::ApplyMorphMotion(const HyMorphMotion* morph, float frame) const {
    if (morph == nullptr || morph->GetWork() == nullptr) return 0;
    // Sampling overwrites the weights array that ApplyMorph then reads, so it must come first.
    qvMorphMotionSample(morph->GetWeights(), morph->GetTargetSet(), morph->GetMotion(), frame);
    return ApplyMorph(morph);
}
