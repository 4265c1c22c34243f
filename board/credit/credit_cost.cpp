/*
 * Holds four cost values in plain process-wide variables, which are 0 until set and are neither
 * range-checked nor locked, so callers must order their access.
 */
#include "board/credit/credit_cost.h"

namespace {

int32_t g_cost3 = 0, g_cost1 = 0, g_cost4 = 0, g_cost2 = 0;

}  // namespace

int32_t GetCost1() { return g_cost1; }
int32_t GetCost2() { return g_cost2; }
int32_t GetCost3() { return g_cost3; }
int32_t GetCost4() { return g_cost4; }
void SetCost1(int32_t cost) { g_cost1 = cost; }
void SetCost2(int32_t cost) { g_cost2 = cost; }
void SetCost3(int32_t cost) { g_cost3 = cost; }
void SetCost4(int32_t cost) { g_cost4 = cost; }
