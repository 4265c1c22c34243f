// The set's rows: definition, selection, values and release.
#include <cstring>
#include <new>

#include "framework/core/debug.h"
#include "framework/memory/heap.h"
#include "graphics/lib/math/qv_scalar.h"
#include "sound/movie/shader_variant/shader_variant.h"
#include "sound/movie/shader_variant/shader_variant_rows.h"

namespace {

ShaderVariantRow g_shaderVariantRows[SHADER_VARIANT_ROWS];
// Its address only tells whether the set exists; the rows themselves are static and hold no
// reference to it.
uint8_t* g_shaderVariantMarker = nullptr;

// Gives the row its own copy of a file name, so the caller's string need not outlive the
// definition, unlike the option and uniform tables.
char* VariantCopyName(const char* text) {
    const size_t length = std::strlen(text);
    char* copy = static_cast<char*>(PlHeapAlloc(uint32_t(length + 1), 0));
    if (copy != nullptr) std::memcpy(copy, text, length + 1);
    return copy;
}

// The block is zeroed so that pointers not yet filled in read as null, which VariantFreeRow relies
// on after a failed allocation. A count of 0 also gives null, so callers must tell that case from
// running out of memory.
template <typename T>
T* VariantAllocArray(int32_t count) {
    if (count <= 0) return nullptr;
    void* block = PlHeapAlloc(uint32_t(sizeof(T) * size_t(count)), 0);
    if (block != nullptr) std::memset(block, 0, sizeof(T) * size_t(count));
    return static_cast<T*>(block);
}

void VariantFreeBlock(void* block) {
    if (block != nullptr) PlHeapFree(block, 0);
}

// Everything the row owns; the row cleared.
void VariantFreeRow(ShaderVariantRow* r) {
    // The inner blocks go before the arrays that point to them, and the counts must still be
    // intact here. The null tests let this work on a row that VariantAllocRow left half built.
    if (r->slotValues != nullptr) {
        for (int32_t s = 0; s < r->slotCount; ++s) VariantFreeBlock(r->slotValues[s]);
    }
    VariantFreeBlock(r->slotValues);
    if (r->variants != nullptr) {
        for (int32_t c = 0; c < r->combinationCount; ++c) VariantFreeBlock(r->variants[c].locations);
    }
    VariantFreeBlock(r->variants);
    VariantFreeBlock(r->vertexName);
    VariantFreeBlock(r->fragmentName);
    // Also clears the defined mark, so the row can be defined again.
    std::memset(static_cast<void*>(r), 0, sizeof(*r));
}

// Allocates the row's names, records and values; false when memory runs out.
bool VariantAllocRow(ShaderVariantRow* r, const char* vertexName, const char* fragmentName) {
    r->vertexName = VariantCopyName(vertexName);
    r->fragmentName = VariantCopyName(fragmentName);
    r->variants = VariantAllocArray<ShaderVariantRecord>(r->combinationCount);
    if (r->vertexName == nullptr || r->fragmentName == nullptr || r->variants == nullptr) return false;
    for (int32_t c = 0; c < r->combinationCount; ++c) {
        // Without slots the locations stay null; VariantAllocArray would return null here and look
        // like a failure.
        if (r->slotCount == 0) continue;
        int32_t* locations = VariantAllocArray<int32_t>(r->slotCount);
        if (locations == nullptr) return false;
        for (int32_t s = 0; s < r->slotCount; ++s) locations[s] = -1;
        r->variants[c].locations = locations;
    }
    if (r->slotCount == 0) return true;
    r->slotValues = VariantAllocArray<int32_t*>(r->slotCount);
    if (r->slotValues == nullptr) return false;
    for (int32_t s = 0; s < r->slotCount; ++s) {
        r->slotValues[s] = VariantAllocArray<int32_t>(1);
        if (r->slotValues[s] == nullptr) return false;
    }
    return true;
}

}  // namespace

ShaderVariantRow* ShaderVariantDefinedRow(int32_t row) {
    // The range test comes first, so the array is not read with a bad index.
    if (row < 0 || row >= SHADER_VARIANT_ROWS || g_shaderVariantRows[row].defined == 0) return nullptr;
    return &g_shaderVariantRows[row];
}

int ShaderVariantCreate() {
    if (g_shaderVariantMarker == nullptr) g_shaderVariantMarker = new (std::nothrow) uint8_t(0);
    ShaderVariantInit(g_shaderVariantMarker);
    return 1;
}

void ShaderVariantInit(void*) {
    // Clearing the mark is enough to make a row count as undefined; ShaderVariantDefine zeroes the
    // rest before filling it.
    for (ShaderVariantRow& r : g_shaderVariantRows) r.defined = 0;
}

int ShaderVariantDestroy() {
    if (g_shaderVariantMarker == nullptr) return 0;
    ShaderVariantReleaseAll();
    delete g_shaderVariantMarker;
    g_shaderVariantMarker = nullptr;
    return 1;
}

int ShaderVariantExists() { return g_shaderVariantMarker != nullptr ? 1 : 0; }

int ShaderVariantDefine(int32_t row, const char* vertexName, const char* fragmentName,
                        const ShaderVariantOption* options, const ShaderVariantUniform* uniforms) {
    if (row < 0 || row >= SHADER_VARIANT_ROWS || vertexName == nullptr || fragmentName == nullptr ||
        options == nullptr || uniforms == nullptr) {
        return 0;
    }
    ShaderVariantRow* r = &g_shaderVariantRows[row];
    if (r->defined != 0) {
        PlWarningPrintf("ShaderVariant: row %d is defined already.", row);
        return 0;
    }
    int32_t n = 0;
    while (options[n].name != nullptr && options[n].name[0] != '\0') {
        // Counts before comparing: ten options pass, and the eleventh makes n 11 and refuses the
        // row before anything in it has changed.
        if (++n > SHADER_VARIANT_MAX_OPTIONS) {
            PlWarningPrintf("ShaderVariant: row %d has more than %d options.", row,
                            SHADER_VARIANT_MAX_OPTIONS);
            return 0;
        }
    }
    int32_t m = 0;
    while (uniforms[m].name != nullptr && uniforms[m].name[0] != '\0') ++m;
    std::memset(static_cast<void*>(r), 0, sizeof(*r));
    r->optionCount = n;
    r->slotCount = m;
    // Each option doubles the count: none gives 1 combination, three give 8 and ten give 1024. The
    // counts must be set before VariantAllocRow, which sizes its arrays by them.
    r->combinationCount = int32_t(qvPow(2.0f, float(n)));
    r->options = options;
    r->uniforms = uniforms;
    if (!VariantAllocRow(r, vertexName, fragmentName)) {
        VariantFreeRow(r);
        return 0;
    }
    // Set last, so ShaderVariantDefinedRow does not hand out a row whose arrays are incomplete.
    r->defined = 1;
    return 1;
}

int32_t ShaderVariantIndex(int32_t row, const int32_t* bits) {
    const ShaderVariantRow* r = ShaderVariantDefinedRow(row);
    if (r == nullptr || bits == nullptr) return 0;
    int32_t index = 0;
    // Bits 1, 0, 1 give 1 | 4 = 5. Any nonzero entry counts as 1, as in OptionValue.
    for (int32_t i = 0; i < r->optionCount; ++i)
        if (bits[i] != 0) index |= 1 << i;
    return index;
}

void ShaderVariantSelect(int32_t row, const int32_t* bits) {
    ShaderVariantRow* r = ShaderVariantDefinedRow(row);
    if (r == nullptr) return;
    for (int32_t c = 0; c < r->combinationCount; ++c) r->variants[c].current = 0;
    // Null bits give index 0, so the combination of all first values is selected then.
    r->variants[ShaderVariantIndex(row, bits)].current = 1;
}

void ShaderVariantSetValue(int32_t row, int32_t slot, int32_t value) {
    ShaderVariantRow* r = ShaderVariantDefinedRow(row);
    // An undefined row or a slot outside the table is ignored. The value is just stored in the
    // row; no GL call is made here.
    if (r == nullptr || slot < 0 || slot >= r->slotCount) return;
    *r->slotValues[slot] = value;
}

void ShaderVariantReleaseRow(int32_t row) {
    ShaderVariantRow* r = ShaderVariantDefinedRow(row);
    // A row that is not defined has nothing to free, so releasing twice has no further effect.
    if (r != nullptr) VariantFreeRow(r);
}

void ShaderVariantReleaseAll() {
    for (int32_t row = 0; row < SHADER_VARIANT_ROWS; ++row) ShaderVariantReleaseRow(row);
}

const ShaderVariantRow* ShaderVariantGetRow(int32_t row) {
    // Unlike ShaderVariantDefinedRow, this also returns rows that are not defined, so the caller
    // has to look at the defined field before using the pointers.
    return row >= 0 && row < SHADER_VARIANT_ROWS ? &g_shaderVariantRows[row] : nullptr;
}
