/*
 * The first Main call shows the gun sight and, if asksNext is non-zero, requests the next mode;
 * m_asked makes later calls do nothing.
 */
#include "game/flow/mode_tasks_placeholder.h"

#include "game/flow/root/system_root.h"
#include "game/sprite/sight/spr_holder.h"

TModeStandIn::TModeStandIn(MlTask* parent, int32_t asksNext)
    : ApTask(parent), m_asksNext(asksNext) {}

void TModeStandIn::Main() {
    if (m_asked != 0) return;
    m_asked = 1;
    SprHolderSetVisible(1);
    if (m_asksNext != 0) AppRequestNextModeFrom(this);
}

MlTask* TGameSequenceCreate(MlTask* parent) { return new TModeStandIn(parent, 1); }
