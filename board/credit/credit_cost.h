// Cost copies (COST1 to COST4 of the coin settings, all 0 in free play), set
// by the game backup manager at load and read by the game's credit front end.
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
