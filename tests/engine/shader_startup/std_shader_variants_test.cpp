/*
 * Checks the table of shader keys prepared for the power-on build against known rows, for
 * duplicates, and against the keys that sample models really register. Keys are turned into tuples
 * of their four words, which a set can order and look up. The coverage test defers shader
 * building, registers a rigid and a skinned model under four shader lists, then looks up each
 * registered key in the table. The shader set and the deferral are shared state, so they are put
 * back at the end.
 */
#include "engine/shader_startup/std_shader_variants.h"

#include <gtest/gtest.h>

#include <set>
#include <tuple>
#include <vector>

#include "engine/shader_startup/shader_state_lists.h"
#include "graphics/lib/model/qv_model_file.h"
#include "graphics/lib/shader/qv_shader_cache.h"
#include "graphics/objects/shader/hy_std_shader.h"
#include "tests/graphics/lib/skin/qv_skin_fixture.h"
#include "tests/graphics/objects/model/quad_model.h"
#include "tools/formats/model_writer.h"

namespace {

using Words = std::tuple<uint32_t, uint32_t, uint32_t, uint32_t>;

Words WordsOf(const QvShaderKey& k) { return {k.words[0], k.words[1], k.words[2], k.words[3]}; }

std::set<Words> TableKeys() {
    std::set<Words> keys;
    const QvShaderKey* table = StdShader_VariantTable();
    for (int32_t i = 0; i < kStdShaderVariantCount; ++i) keys.insert(WordsOf(table[i]));
    return keys;
}

TEST(StdShaderVariantTable, TellingRowsAndDistinctKeys) {
    const QvShaderKey* t = StdShader_VariantTable();
    EXPECT_EQ(WordsOf(t[0]), Words(0, 0x036DB6D8, 0, 0));
    // Rows 1 to 4 differ from row 0 only in the third word, which holds the row number shifted
    // left by 8: row 3 has 0x300.
    for (uint32_t i = 1; i <= 4; ++i) EXPECT_EQ(WordsOf(t[i]), Words(0, 0x036DB6D8, i << 8, 0));
    EXPECT_EQ(WordsOf(t[5]), Words(0, 0x036DB6D8, 2, 0));
    EXPECT_EQ(WordsOf(t[kStdShaderVariantCount - 1]), Words(0x96AB, 0x0B6DB4D8, 0, 0));
    // A set drops repeats, so its size equals the row count only if all keys differ.
    EXPECT_EQ(TableKeys().size(), size_t(kStdShaderVariantCount));
}

// The variants a rigid and a skinned model register under the engine set and
// each flag table, and the library's own primitive variants, are all built at
// power-on.
TEST(StdShaderVariantTable, CoversWhatModelsAndPrimitivesRegister) {
    QvShaderProfile profile;
    qvShaderProfileInit(&profile);
    HyShaderGen_SetOptions(&profile, 512);
    // The setter is given this local's address, so the pointer is reset to null before the
    // variable goes out of scope.
    int deferred = 1;
    HySetShaderBuildDeferred(&deferred);

    std::vector<std::vector<uint8_t>> files = {ModelWriteFile(QuadModel(1.0f))};
    ModelDesc skinned = SkinModel({SkinBuffer(true)}, {1});
    skinned.flags = 0x10;
    files.push_back(ModelWriteFile(skinned));
    std::vector<const QvObject*> models;
    for (std::vector<uint8_t>& file : files) {
        models.push_back(qvModelFileLoad(file.data(), file.size()));
        ASSERT_NE(models.back(), nullptr);
    }
    const int32_t* lists[] = {Shader_GetEngineSet(), ShaderFlagTbl_Get(0), ShaderFlagTbl_Get(1),
                              ShaderFlagTbl_Get(2)};
    for (const int32_t* list : lists) {
        HySetShaderSet(list);
        for (const QvObject* model : models) HyStdShader_RegisterModel(model);
    }
    const std::set<Words> table = TableKeys();
    const QvShaderKey* registered = qvShaderKeyList();
    // Guards the loop below, which would pass without checking anything if no key had been
    // registered.
    ASSERT_GT(qvShaderRegisteredCount(), 10);
    for (int32_t i = 0; i < qvShaderRegisteredCount(); ++i) {
        // The check runs one way: a registered key missing from the table fails, while a table row
        // that nothing here registers goes unnoticed.
        EXPECT_TRUE(table.count(WordsOf(registered[i]))) << i;
    }
    HySetShaderSet(HyDefaultShaderSet());
    HySetShaderBuildDeferred(nullptr);
    HyStdShader_Shutdown();
}

}  // namespace
