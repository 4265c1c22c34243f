/*
 * Keeps the option state shared by model draws in file-level variables, so a change made by one
 * caller holds for all until another call replaces it. The pair list is held by pointer and walked
 * by LckModelPrepareVariants, which registers a model once per pair. Pairs must therefore be set
 * before the models that need them are prepared.
 */
#include "effects/runtime/model_node/lck_model_options.h"

#include "graphics/lib/shader/qv_shader_mesh_options.h"

namespace {

constexpr uint32_t kOptionPairEnd = 0xFFFFFFFFu;

const LckModelOptionPair kDefaultOptionPairs[] = {{0x10000, 0}, {0x10000, 2}, {kOptionPairEnd, kOptionPairEnd}};

uint32_t g_optionA = LCK_MODEL_OPTION_A_DEFAULT;
uint32_t g_optionB = 0;
const LckModelOptionPair* g_pairs = kDefaultOptionPairs;
LckModelPostDraw g_postDraw = nullptr;
void* g_postDrawUser = nullptr;

bool IsOptionPairEnd(const LckModelOptionPair& p) { return p.a == kOptionPairEnd && p.b == kOptionPairEnd; }

}  // namespace

void LckModelSetOptions(uint32_t a, uint32_t b) {
    g_optionA = a;
    g_optionB = b;
}

void LckModelGetOptions(uint32_t* a, uint32_t* b) {
    if (a != nullptr) *a = g_optionA;
    if (b != nullptr) *b = g_optionB;
}

void LckModelOrOptions(uint32_t a, uint32_t b) {
    g_optionA |= a;
    g_optionB |= b;
}

void LckModelClearOptions(uint32_t a, uint32_t b) {
    g_optionA &= ~a;
    g_optionB &= ~b;
}

void LckModelResetOptions() { LckModelSetOptions(LCK_MODEL_OPTION_A_DEFAULT, 0); }

void LckModelSetOptionCount(int32_t n) {
    // Both bits are cleared first so that going from a high count to 1 leaves no stray bit. A
    // count of 2 sets both bits and so reads back as 3.
    g_optionA &= ~LCK_MODEL_OPTION_COUNT_BITS;
    if (n == 1) g_optionA |= 0x10000;
    if (n >= 2) g_optionA |= LCK_MODEL_OPTION_COUNT_BITS;
}

int32_t LckModelGetOptionCount() { return int32_t((g_optionA & LCK_MODEL_OPTION_COUNT_BITS) >> 16); }

uint32_t LckModelOptionA() { return g_optionA; }

uint32_t LckModelOptionB() { return g_optionB; }

int32_t LckModelSetOptionPairs(const LckModelOptionPair* list) {
    if (list == nullptr) return 0;
    for (int32_t i = 0; i < LCK_MODEL_OPTION_PAIRS_MAX; ++i) {
        // Finding the marker here is what guarantees that the unbounded loop in
        // LckModelPrepareVariants ends. The caller must keep the list alive and terminated while
        // it is in use.
        if (IsOptionPairEnd(list[i])) {
            g_pairs = list;
            return 1;
        }
    }
    return 0;
}

const LckModelOptionPair* LckModelGetOptionPairs() { return g_pairs; }

int32_t LckModelPrepareVariants(const QvObject* model) {
    if (model == nullptr || g_pairs == nullptr) return -1;
    int32_t result = -1;
    for (const LckModelOptionPair* p = g_pairs; !IsOptionPairEnd(*p); ++p) {
        const int32_t count = qvShaderRegisterModel(model, p->a, p->b);
        if (count >= 1) result = count;
    }
    return result;
}

void LckModelSetPostDrawCallback(LckModelPostDraw callback, void* user) {
    g_postDraw = callback;
    g_postDrawUser = user;
}

LckModelPostDraw LckModelGetPostDrawCallback(void** user) {
    if (user != nullptr) *user = g_postDrawUser;
    return g_postDraw;
}
