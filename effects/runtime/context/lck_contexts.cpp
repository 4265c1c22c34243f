/*
 * The constructors start the matrices as identity; other members keep their in-class defaults.
 */
#include "effects/runtime/context/lck_contexts.h"

#include "effects/base/maths/lck_matrix.h"

LckEffectContext::LckEffectContext() {
    LckMtxIdentity(&world);
    LckMtxIdentity(&second);
}

LckEmitterContext::LckEmitterContext() { LckMtxIdentity(&matrix); }
