/*
 * Holds the constant lists of render-state pairs that the shader system works from, and hands them
 * out by pointer. Each list is flat or made of structs, but either way two words form one entry
 * and a pair with all bits set ends it. The arrays are static, so callers never free them.
 */
#include "engine/shader_startup/shader_state_lists.h"

#include "framework/core/debug.h"

namespace {

constexpr int32_t kShadowedMode = 0x20000000;
// The value does not fit a positive int32_t; the cast keeps its bits and makes it negative.
constexpr int32_t kUnlitMode = int32_t(0x800004C0u);

// States come twice, the second time with 0x2 added to the second word. New entries must be whole
// pairs placed before the closing -1, -1.
const int32_t kEngineSet[] = {
    0, 0, 0, 0x2, 0x10000, 0, 0x10000, 0x2, 0x20000, 0, 0x20000, 0x2, 0x40000, 0, 0x40000, 0x2,
    0x50000, 0, 0x50000, 0x2, 0x60000, 0, 0x60000, 0x2,
    kShadowedMode, 0, kShadowedMode, 0x2, kShadowedMode | 0x10000, 0, kShadowedMode | 0x10000, 0x2,
    kShadowedMode | 0x20000, 0, kShadowedMode | 0x20000, 0x2, kShadowedMode | 0x40000, 0,
    kShadowedMode | 0x40000, 0x2, kShadowedMode | 0x50000, 0, kShadowedMode | 0x50000, 0x2,
    kShadowedMode | 0x60000, 0, kShadowedMode | 0x60000, 0x2,
    kUnlitMode, 0x3FDFC00, kUnlitMode, 0x3FDFC02, -1, -1};

// The last pair is the unsigned form of the -1, -1 that ends the other lists.
const LckModelOptionPair kEffectList[] = {
    {0x10000, 0}, {0x20000, 0}, {0x10000, 0x2}, {0x20000, 0x2}, {0x50000, 0},
    {0x60000, 0}, {0x50000, 0x2}, {0x60000, 0x2}, {0xFFFFFFFFu, 0xFFFFFFFFu}};

// Has no end pair because table 1 appends it to its own entries; each table adds its own end. A
// change here alters tables 1 and 2 together.
#define SHADER_FLAG_TABLE_2                                                                  \
    0x20000, 0, 0x20000, 0x2, 0x10000, 0, 0x10000, 0x2, 0x10000, 0, 0x10000, 0x6, kUnlitMode, \
        0x3FDFC00, kUnlitMode, 0x3FDFC02

const int32_t kFlagTable0[] = {
    0, 0, 0, 0x2, 0x10000, 0, 0x10000, 0x2, 0x20000, 0, 0x20000, 0x2, 0x50000, 0, 0x50000, 0x2,
    0x10000, 0, 0x10000, 0x6, kUnlitMode, 0x3FDFC00, kUnlitMode, 0x3FDFC02, -1, -1};

const int32_t kFlagTable1[] = {
    0, 0, 0, 0x2, 0x10000, 0, 0x10000, 0x2, kShadowedMode, 0, kShadowedMode, 0x2,
    kShadowedMode | 0x10000, 0, kShadowedMode | 0x10000, 0x2, 0x40010000, 0, 0x40010000, 0x2,
    0x10000, 0, 0x10000, 0x2, 0x50000, 0, 0x50000, 0x2, kShadowedMode | 0x50000, 0,
    kShadowedMode | 0x50000, 0x2, 0x40050000, 0, 0x40050000, 0x2, kUnlitMode, 0x3FDFC00,
    kUnlitMode, 0x3FDFC02, SHADER_FLAG_TABLE_2, -1, -1};

const int32_t kFlagTable2[] = {SHADER_FLAG_TABLE_2, -1, -1};

#undef SHADER_FLAG_TABLE_2

}  // namespace

const int32_t* ShaderFlagTbl_Get(int32_t id) {
    switch (id) {
        case 0: return kFlagTable0;
        case 1: return kFlagTable1;
        case 2: return kFlagTable2;
        default:
            PlDebugPrintf(" ShaderFlagTblID = %d", id);
            return nullptr;
    }
}

const int32_t* Shader_GetEngineSet() { return kEngineSet; }

const LckModelOptionPair* Shader_GetEffectStateList() { return kEffectList; }

// Both words must be -1 to stop, so a lone -1 is still counted as data. The end pair is left out:
// table 2 has eight pairs and gives 8. Null gives 0, and a list without an end pair would be read
// past its end.
int32_t ShaderStateList_Count(const int32_t* pairs) {
    int32_t n = 0;
    while (pairs != nullptr && !(pairs[2 * n] == -1 && pairs[2 * n + 1] == -1)) ++n;
    return n;
}
