// The controllers of a cabinet's player.
#include "game/chara/controller/link_controller.h"

#include "board/io/board.h"
#include "game/chara/player_sync/player_sync.h"
#include "game/fighter/zp/zp.h"

void CLinkController::ReadInput() {
    // A result of 0 leaves before anything is stored as sent.
    if (PlayerSync::GetInput(&m_current, m_player) == 0) return;
    // The test is on the character's slot, not on m_player, which may differ from it.
    if (m_owner != nullptr && m_owner->GetCharaSlot() == 0) PlayerSync::StoreSentInput(&m_current, 0);
}

int CLinkController::RequestKnock() { return m_player == 0 ? CBoard::SetGunKnocking(1) : 1; }

void CLocalController::ReadInput() { PlayerSync::GetLocalInput(&m_current, m_player); }
