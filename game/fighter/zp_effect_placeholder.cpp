// Placeholder for the character effect task (see the header).
#include "game/fighter/zp_effect_placeholder.h"

#include "game/fighter/zp/zp.h"

CZpEffect::CZpEffect(CZp* owner, const ZpEffectSetup& setup) : ApTask(owner), m_setup(setup) {}

CZpEffect* CZpEffect::Create(CZp* owner, const ZpEffectSetup& setup) {
    return new CZpEffect(owner, setup);
}
