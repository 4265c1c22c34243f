// Placeholder for the game credit front end's cost copies, until the front end
// lands: COST1 to COST4 of the coin settings as the backup manager stores
// them at load (all 0 in free play).
#pragma once

#include <cstdint>

int32_t GetCost1();
int32_t GetCost2();
int32_t GetCost3();
int32_t GetCost4();
void SetCost1(int32_t cost);
void SetCost2(int32_t cost);
void SetCost3(int32_t cost);
void SetCost4(int32_t cost);
