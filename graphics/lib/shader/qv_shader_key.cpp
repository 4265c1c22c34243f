/*
 * Packs option fields into a key and unpacks them again, both by walking kRows with a running bit
 * position, so that table alone fixes the layout. Changing a width or the row order moves the
 * later fields and so changes the keys and the texts made from them. The primitive helpers fill an
 * option set and use the same packing, so their keys equal those of a mesh with the same options.
 */
#include "graphics/lib/shader/qv_shader_key.h"

#include <cstdio>
#include <cstring>

namespace {

// The option's index, the lowest value it can hold, and its width. Bias -3 with 3 bits covers -3
// to 4, stored as 0 to 7.
struct KeyField {
    int32_t field, bias, bits;
};

// Rows in ascending significance.
constexpr KeyField kRows[QV_OPT_FIELDS] = {
    {0, 0, 1},   {1, 0, 1},   {2, 0, 1},   {3, 0, 2},   {4, 0, 2},   {5, 0, 2},
    {6, 0, 1},   {7, 0, 2},   {8, 0, 1},   {9, 0, 1},   {10, 0, 1},  {11, 0, 1},
    {12, 0, 1},  {13, 0, 1},  {14, 0, 1},  {15, 0, 1},  {16, 0, 1},  {17, 0, 1},
    {18, 0, 1},  {19, 0, 1},  {20, 0, 1},  {21, 0, 1},  {22, 0, 1},  {23, 0, 2},
    {24, 0, 1},  {25, 0, 1},  {26, 0, 1},  {27, 0, 1},  {28, 0, 1},  {29, 0, 1},
    {30, -3, 3}, {31, -3, 3}, {32, -3, 3}, {33, -3, 3}, {34, -3, 3}, {35, -3, 3},
    {36, -3, 3}, {37, -3, 3}, {38, 0, 6},  {39, 0, 7},  {40, 0, 3}};

}  // namespace

QvShaderKey qvShaderMakeKey(const QvShaderOptions* options) {
    QvShaderKey key{};
    int32_t bit = 0;
    for (const KeyField& row : kRows) {
        const uint32_t mask = (1u << row.bits) - 1u;
        // Unsigned arithmetic makes negative values wrap predictably. With bias -3, a value of -1
        // is stored as 2, while 5 becomes 8, is cut to 0 and decodes as -3.
        const uint32_t value = (uint32_t(options->field[row.field]) - uint32_t(row.bias)) & mask;
        // Fields never straddle a word boundary except at bit 64 (field 39 at
        // 65): shift into the word and carry the spill into the next word.
        const int32_t word = bit >> 5, shift = bit & 31;
        key.words[word] |= value << shift;
        // Field 38 starts at bit 59: five of its bits fill word 1 and the sixth goes to bit 0 of
        // word 2. The test also keeps the shift by 32 - shift from reaching 32, which would be
        // undefined.
        if (shift + row.bits > 32) key.words[word + 1] |= value >> (32 - shift);
        bit += row.bits;
    }
    return key;
}

QvShaderOptions qvShaderKeyDecode(const QvShaderKey& key) {
    QvShaderOptions options{};
    int32_t bit = 0;
    for (const KeyField& row : kRows) {
        const uint32_t mask = (1u << row.bits) - 1u;
        const int32_t word = bit >> 5, shift = bit & 31;
        uint32_t value = key.words[word] >> shift;
        // Fetches the spilled high bits; the mask below removes the neighbouring fields that come
        // along.
        if (shift + row.bits > 32) value |= key.words[word + 1] << (32 - shift);
        options.field[row.field] = int32_t(value & mask) + row.bias;
        bit += row.bits;
    }
    return options;
}

// Prints the most significant word first, so texts do not sort in the order of qvShaderKeyCompare,
// which begins with the lowest byte of word 0.
void qvShaderKeyText(char out[kQvShaderKeyTextBytes], const QvShaderKey& key) {
    std::snprintf(out, kQvShaderKeyTextBytes, "%08x%08x%08x%08x", key.words[3], key.words[2],
                  key.words[1], key.words[0]);
}

QvShaderKey qvShaderPrimKey(int32_t textured) {
    QvShaderOptions o{};
    if (textured) o.field[QV_OPT_BASE] = 1, o.field[QV_OPT_COORD0] = 0;
    return qvShaderMakeKey(&o);
}

// The sphere argument counts only when textured is set. Its source of -1 is the one
// CoordOfFirstKind gives for environment entries.
QvShaderKey qvShaderLitPrimKey(int32_t lit, int32_t textured, int32_t sphere) {
    QvShaderOptions o{};
    o.field[QV_OPT_LIGHTING] = lit;
    if (textured) {
        o.field[QV_OPT_BASE] = 1;
        o.field[QV_OPT_COORD0] = sphere == 1 ? -1 : 0;
    }
    return qvShaderMakeKey(&o);
}
