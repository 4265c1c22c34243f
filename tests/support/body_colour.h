// Whether a picture's pixel shows a sample character's body: its type's
// body colour by the shares of its channels, lit or greyed a little.
#pragma once

#include <array>
#include <cmath>
#include <cstdint>

#include "game/fighter/zp/zp.h"
#include "tools/formats/sample_character.h"
#include "tools/formats/sample_boss.h"

// The share of each channel in the colour's sum.
inline std::array<double, 3> ColourShares(double r, double g, double b) {
    const double sum = r + g + b;
    if (sum <= 0) return {0, 0, 0};
    return {r / sum, g / sum, b / sum};
}

inline bool SharesNear(const std::array<double, 3>& a, const std::array<double, 3>& b, double tolerance) {
    for (int i = 0; i < 3; ++i)
        if (std::abs(a[i] - b[i]) > tolerance) return false;
    return true;
}

// The body colour's shares of the character's type (the bosses' own).
inline std::array<double, 3> BodyShares(const CZp* chara) {
    const int32_t type = chara->GetCharaType();
    const float* body =
        SAMPLE_CHARA_BODY_COLOURS[type >= 0 && type < SAMPLE_CHARA_TYPES ? type : SAMPLE_BOSS_BODY_COLOUR];
    return ColourShares(body[0], body[1], body[2]);
}

// An RGB pixel in the body colour's mix, lit, or in that mix greyed by up to
// three tenths (the distance's fog and the lights grey a far figure); no
// stage colour comes within the tolerance of it.
inline bool IsBody(const uint8_t* c, const std::array<double, 3>& bodyShares) {
    if (c[0] + c[1] + c[2] < 90) return false;
    const std::array<double, 3> shares = ColourShares(c[0], c[1], c[2]);
    for (double grey = 0.0; grey <= 0.3 + 1e-9; grey += 0.05) {
        std::array<double, 3> greyed;
        for (int i = 0; i < 3; ++i) greyed[i] = bodyShares[i] * (1.0 - grey) + grey / 3.0;
        if (SharesNear(shares, greyed, 0.1)) return true;
    }
    return false;
}
