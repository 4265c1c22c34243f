// The think tables by use: the default table, the versus tables by
// character type, the scene tables by scene code and character slot, and
// the list the game flow's own computer players take theirs from.
#pragma once

#include <cstdint>

#include "game/chara/think/think_table.h"

namespace ThinkTables {

constexpr int32_t kListEntries = 25;

const ThinkTable* Default();
// The versus table of a character type (0..8; 8 and any other type as 0).
const ThinkTable* Versus(int32_t charaType);
// Codes 7, 12 and 100 have a table for slot 1 and one for slot 2; the codes
// without a table of their own use the default table.
const ThinkTable* Scene(int32_t charaSlot, int32_t sceneCode);
// Entry n of the 25-entry list (0..8 versus, 9..20 the game flow's, 21..24
// two further uses); null outside.
const ThinkTable* ListEntry(int32_t n);
// The further uses: use 3 takes entries 23 + n, use 5 entries 21 + n.
const ThinkTable* UseEntry(int32_t use, int32_t n);

}  // namespace ThinkTables
