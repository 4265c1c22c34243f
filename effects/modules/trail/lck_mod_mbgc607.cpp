// The view-colour module.
#include "effects/modules/trail/lck_mod_mbgc607.h"

#include "effects/base/view/lck_view.h"
#include "effects/runtime/renderer/lck_quad_node.h"

LckModMBGC607::LckModMBGC607(LckEffectContext* effect, LckEmitterContext* emitter, LckRenderSlot* slot)
    : LckModFrame(effect, emitter, slot, PlMakeTag("MBGC")) {}

LCK_MODULE_ENTRY_DEFINE(LckModMBGC607)

void LckModMBGC607::OnUpdate(LckMatrix*, float) {
    LckView* view = LckGetCurrentView();
    if (IsStopped() || view == nullptr || m_slot == nullptr || m_slot->renderer == nullptr) return;
    // Only the first colour word is written. A running module writes it again on each update, so
    // with several such modules on one view the last to update decides the colour.
    view->colourWords[0] = LckPackColour(m_slot->renderer->colour);
}
