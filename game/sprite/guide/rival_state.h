// The state of the first rival condensed for the guides and the character-
// state sprite, and the hiding place it stands at.
#pragma once

#include <cstdint>

class CGimBase;

// 0 to 9: 0 without a rival; 7 vanishing, 3 moving; hit-reacting: 6 (state
// 20), 5 (state 18), 4 damaged, 2 (state 15), else 1; otherwise 6 (state
// 20), 8 sliding, 9 waiting, else 0.
int32_t GetRivalStateCode();
// The gimmick of the rival's area whose sequence number is that of the kind-2
// gimmick nearest the rival; null without a rival or such a gimmick.
CGimBase* FindRivalHidePlace();
