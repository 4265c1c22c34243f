#include "game/sprite/credit_disp/credit_slots.h"

namespace {

// Scene item when overseas, scene item otherwise, loop flag.
constexpr SCreditSlot kCreditSlots[CREDIT_SLOT_COUNT] = {
    {0, 0, 0}, {1, 1, 0}, {2, 2, 0}, {36, 36, 1},  // 0-3
    {37, 37, 1}, {29, 28, 1}, {43, 42, 1}, {32, 31, 1},  // 4-7
    {26, 25, 1}, {30, 31, 1}, {24, 25, 1}, {35, 34, 1},  // 8-11
    {26, 27, 1}, {33, 34, 1}, {24, 27, 1}, {45, 23, 1},  // 12-15
    {40, 39, 1}, {44, 23, 1}, {38, 39, 1}, {48, 47, 1},  // 16-19
    {40, 41, 1}, {46, 47, 1}, {38, 41, 1}, {63, 63, 0},  // 20-23
    {64, 64, 0}, {65, 65, 0}, {56, 55, 0}, {59, 58, 0},  // 24-27
    {51, 50, 0}, {57, 58, 0}, {49, 50, 0}, {62, 61, 0},  // 28-31
    {54, 53, 0}, {60, 61, 0}, {52, 53, 0}, {72, 79, 0},  // 32-35
    {75, 74, 0}, {68, 67, 0}, {73, 74, 0}, {66, 67, 0},  // 36-39
    {78, 77, 0}, {71, 70, 0}, {76, 77, 0}, {69, 70, 0},  // 40-43
    {3, 3, 0}, {4, 4, 0}, {5, 5, 0}, {6, 6, 0},  // 44-47
    {7, 7, 0}, {8, 8, 0}, {9, 9, 0}, {10, 10, 0},  // 48-51
    {11, 11, 0}, {12, 12, 0}, {13, 13, 0}, {14, 14, 0},  // 52-55
    {15, 15, 0}, {16, 16, 0}, {17, 17, 0}, {18, 18, 0},  // 56-59
    {19, 19, 0}, {20, 20, 0}, {21, 21, 0}, {22, 22, 0},  // 60-63
};

// Covered slot; pairs for no credit at cost 1, no credit at a higher cost,
// one more credit needed, several needed; number base.
constexpr SCreditMessage kCreditMessages[4] = {
    {26, {{27, 28}, {29, 30}, {31, 32}, {33, 34}}, 54},
    {35, {{36, 37}, {38, 39}, {40, 41}, {42, 43}}, 54},
    {5, {{7, 8}, {9, 10}, {11, 12}, {13, 14}}, 44},
    {6, {{15, 16}, {17, 18}, {19, 20}, {21, 22}}, 44},
};

}  // namespace

const SCreditSlot* CreditSlotTable() { return kCreditSlots; }

const SCreditMessage* CreditMessageRecord(int32_t record) { return &kCreditMessages[record]; }
