// The file stems of the data banks, in bank order: a bank's file is "data+"
// followed by its stem (or a variant's) and ".bnk".
#pragma once

#include <cstdint>

inline constexpr int32_t DATA_BANK_COUNT = 492;

// The stem of a bank; null outside 0 to DATA_BANK_COUNT - 1.
const char* DataBankStem(int32_t bank);
