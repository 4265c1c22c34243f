// The credit count of the credit display: whole credits and the coin
// fraction as picture codes (0 to 9 digits, 10 the fraction bar) on one of
// three rows of positions.
#pragma once

#include <cstdint>

constexpr int32_t CREDIT_CODE_BAR = 10;
constexpr int32_t CREDIT_COUNT_CAP = 99;

struct SCreditCount {
    int32_t row;
    int32_t count;     // codes to draw
    int32_t codes[5];  // left to right
};

// Credits c (capped at 99) and the fraction p/q.
SCreditCount CreditCountCodes(int32_t c, int32_t p, int32_t q);
// Position i of a row; halved by integer division on a narrow screen.
int32_t CreditCountX(int32_t row, int32_t i, bool narrow);
float CreditCountY(bool narrow);
