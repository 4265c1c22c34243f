// Placeholder for the fighting character's operations whose jobs (body
// attack, voices, contact points, nearest gimmick, knock-back effects) have
// not landed: neutral bodies, which tests may trace by name.
#pragma once

#include <vector>

namespace ZpPartsPlaceholder {

// While set, every neutral operation appends its name to the list.
void SetTrace(std::vector<const char*>* trace);

}  // namespace ZpPartsPlaceholder
