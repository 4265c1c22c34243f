/*
 * Turns a credit count and coin fraction into picture codes and finds the place of each on the
 * screen.
 */
#include "game/sprite/credit_disp/credit_count.h"

#include <algorithm>

namespace {

constexpr int32_t kCreditCountRows[3][5] = {
    {1101, 1132, 1180, 1209, 1239},
    {1132, 1180, 1209, 1239, 1269},
    {1130, 1160, 1190, 1269, 1299},
};

}  // namespace

SCreditCount CreditCountCodes(int32_t c, int32_t p, int32_t q) {
    c = std::clamp(c, 0, CREDIT_COUNT_CAP);
    // A fraction without a whole credit stands alone on row 2, with no leading 0.
    if (c == 0 && q > 1) return {2, 3, {p, CREDIT_CODE_BAR, q}};
    SCreditCount out = {c < 10 ? 1 : 0, 0, {}};
    // 12 credits and 1/2 give 1, 2, 1, bar, 2 on row 0, which fills all five codes.
    if (c >= 10) out.codes[out.count++] = c / 10;
    out.codes[out.count++] = c % 10;
    if (p >= 1) {
        out.codes[out.count++] = p;
        out.codes[out.count++] = CREDIT_CODE_BAR;
        out.codes[out.count++] = q;
    }
    return out;
}

int32_t CreditCountX(int32_t row, int32_t i, bool narrow) {
    const int32_t x = kCreditCountRows[row][i];
    return narrow ? x / 2 : x;
}

float CreditCountY(bool narrow) { return narrow ? 454.0f : 730.0f; }
