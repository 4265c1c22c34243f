// The model node's shader-option globals: the two option words ORed into
// every model draw, the option pairs that models prepare program variants
// for, and the post-draw callback.
#pragma once

#include <cstdint>

struct QvObject;
class LckNode;

// A (word A, word B) pair; (-1, -1) ends a list.
struct LckModelOptionPair {
    uint32_t a;
    uint32_t b;
};
static_assert(sizeof(LckModelOptionPair) == 8);

constexpr uint32_t LCK_MODEL_OPTION_A_DEFAULT = 0x10000;
constexpr uint32_t LCK_MODEL_OPTION_COUNT_BITS = 0x30000;
// The end marker must lie within this many entries of a list.
constexpr int32_t LCK_MODEL_OPTION_PAIRS_MAX = 513;

void LckModelSetOptions(uint32_t a, uint32_t b);
void LckModelGetOptions(uint32_t* a, uint32_t* b);
void LckModelOrOptions(uint32_t a, uint32_t b);
void LckModelClearOptions(uint32_t a, uint32_t b);
// Back to (0x10000, 0).
void LckModelResetOptions();
// Bits 16..17 of word A as a count: n <= 0 clears them, 1 sets 0x10000,
// 2 or more 0x30000. The getter answers 1, 2, 3 or 0 from the bits.
void LckModelSetOptionCount(int32_t n);
int32_t LckModelGetOptionCount();
uint32_t LckModelOptionA();
uint32_t LckModelOptionB();

// Kept (not copied): 1, or 0 with the list unchanged when no (-1, -1) lies
// within the first 513 entries (or for null).
int32_t LckModelSetOptionPairs(const LckModelOptionPair* list);
const LckModelOptionPair* LckModelGetOptionPairs();
// Prepares the model's program variants for every pair in order: the count
// of the last pair that reported 1 or more, -1 when none did, the list is
// empty or the model is null.
int32_t LckModelPrepareVariants(const QvObject* model);

using LckModelPostDraw = void (*)(LckNode* node, void* user);
void LckModelSetPostDrawCallback(LckModelPostDraw callback, void* user);
LckModelPostDraw LckModelGetPostDrawCallback(void** user);
