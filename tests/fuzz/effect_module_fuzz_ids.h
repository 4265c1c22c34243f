// The module types the effect-module fuzz target exercises: the first input
// byte picks one by its index here (modulo the count). Each family adds its ids.
#pragma once

#include <cstddef>
#include <cstdint>

inline constexpr uint32_t kEffectModuleFuzzIds[] = {
    0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 810001,
    20, 21, 22, 23, 24, 25, 26, 27, 28, 29, 30, 31, 40,
    41, 43, 44, 45, 46, 47, 48, 49, 50, 550, 60, 61, 62,
    63, 370, 373, 374, 200, 201, 202, 203, 204, 205, 206, 207, 230,
    700, 701, 702, 703, 704, 705, 706, 707, 708, 709, 710, 711, 712,
    150, 450, 451, 452, 101, 103, 105, 250, 251, 253, 254, 255, 256,
    650, 300, 301, 302, 303, 500, 501, 502, 401, 602, 612, 613, 42,
    400, 5200, 5300, 5400, 5500, 810003, 810004, 102, 611, 120, 122, 607, 600};
inline constexpr size_t kEffectModuleFuzzIdCount = sizeof kEffectModuleFuzzIds / sizeof kEffectModuleFuzzIds[0];

// The index of a type id in the list, or the count when it is not there.
constexpr size_t EffectModuleFuzzIndex(uint32_t typeId) {
    size_t i = 0;
    while (i < kEffectModuleFuzzIdCount && kEffectModuleFuzzIds[i] != typeId) ++i;
    return i;
}
