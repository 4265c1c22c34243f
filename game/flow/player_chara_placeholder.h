// Stands in for two queries of the characters until the character manager's
// slot look-up (CCharaMgr::GetPlayerChara) and the character's shot counts
// (CZp::GetHitRatio) land: whether player slot n has a character, and that
// character's hits / shots. No character exists until a test sets one.
#pragma once

#include <cstdint>

// 1 when the slot (0..2) has a character.
int32_t PlayerCharaExists(int32_t slot);
// Hits / shots of the slot's character; 0 without one.
float PlayerCharaHitRatio(int32_t slot);
// Test hook: the slot's character present or not, with its hit ratio.
void PlayerCharaSetPlaceholder(int32_t slot, int32_t exists, float hitRatio);
