/*
 * Looks the tutorial up anew on each call and picks its answer by the owner's side. With no
 * tutorial ReadInput leaves m_current untouched, and RequestKnock returns 1 without calling the
 * board, as it does for a null owner.
 */
#include "game/bosses/tutorial/tutorial_ctrl.h"

#include <new>

#include "board/io/board.h"
#include "game/bosses/tutorial/tutorial.h"
#include "game/fighter/zp/zp.h"

CTutorialCtrl* CTutorialCtrl::Create(CZp* owner) { return new (std::nothrow) CTutorialCtrl(owner); }

void CTutorialCtrl::ReadInput() {
    const CTutorial2* tutorial = CTutorial2::Get();
    if (tutorial == nullptr) return;
    const bool rivalSide = m_owner != nullptr && m_owner->GetSide() == 1;
    m_current = rivalSide ? tutorial->GetRivalFrame() : tutorial->GetPlayerFrame();
}

int CTutorialCtrl::RequestKnock() {
    if (m_owner == nullptr || m_owner->GetSide() != 0) return 1;
    const CTutorial2* tutorial = CTutorial2::Get();
    if (tutorial == nullptr || !tutorial->IsPressPassed()) return 1;
    return CBoard::SetGunKnocking(1);
}
