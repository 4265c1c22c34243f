/*
 * Checks how flag words become texture-role masks and role indexes, and how material records read
 * back from a model image. The record test describes three materials, lets the writer turn them
 * into a file image, loads it and reads the entries with the accessors for their kind. A
 * disagreement between the writer's layout and the record definitions thus shows up as a wrong
 * field value.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "graphics/lib/draw/qv_material_records.h"
#include "graphics/lib/draw/qv_tex_role.h"
#include "graphics/lib/model/qv_model_file.h"
#include "tools/formats/model_writer.h"

namespace {

TEST(QvTexRoleMask, SecondFlagBitsMaskTheirRoles) {
    struct Case {
        uint32_t flags2, mask;
    } cases[] = {
        {0, 0xFFFFF},
        {0x3 | 0x200, 0xFFFFF},          // bits outside 10..25 mask nothing
        {1u << 10, 0xFFFFE},             // no normal map
        {1u << 11, 0xFFFF7},             // no specular
        {1u << 12, 0xFFDFF},             // shininess
        {1u << 13, 0xFFBFF},             // dual paraboloid
        {1u << 14, 0xFF7FF},             // environment mask
        {(1u << 15) | (1u << 16) | (1u << 17), 0xFFF8F},  // modulate, add, opacity
        {1u << 18, 0xFEFFF},             // user 1
        {1u << 25, 0x7FFFF},             // user 8
        {0x3FFFC00, 0x186},              // everything maskable: base, decal, decal 2 and 3 stay
    };
    // Flag bits and role bits do not run in parallel: bit 10 clears role bit 0, bit 11 clears role
    // bit 3, and bits 18 to 25 clear role bits 12 to 19. With all sixteen flags set, role bits 1,
    // 2, 7 and 8 survive, which is 0x186.
    for (const Case& c : cases) {
        EXPECT_EQ(qvTexRoleMask(c.flags2), c.mask) << std::hex << c.flags2;
    }
}

TEST(QvTexRoleMask, RoleIndexesFollowTheCanonicalOrderWithDualParaboloidLast) {
    for (int32_t i = 0; i < kQvRoleCount; ++i) {
        // Positions above 7 move down by one, so position 8 expects index 7, while dual paraboloid
        // expects 19 wherever it stands in the order.
        const int32_t expected = kQvRoleOrder[i] == QV_ROLE_DUAL_PARABOLOID ? 19
                                 : i > 7                                   ? i - 1
                                                                           : i;
        EXPECT_EQ(qvTexRoleIndex(kQvRoleOrder[i]), expected) << std::hex << kQvRoleOrder[i];
    }
    // 0x3 has two role bits set and 0x100000 lies just above the 20-bit role mask; neither names
    // one role, so both give -1.
    EXPECT_EQ(qvTexRoleIndex(0x3), -1);
    EXPECT_EQ(qvTexRoleIndex(0x100000), -1);
}

// A model whose second-kind materials have heads of 32 (with the user
// profile) and 28 bytes, laid out back to back by the writer: the records
// read through the definitions must land on what the writer put there.
TEST(QvMaterialRecords, SecondKindHeadIsThirtyTwoBytesOnlyWithTheProfileWord) {
    ModelDesc d;
    d.nodes.resize(1);
    // 6 and 2 give second-kind heads with and without the profile word; 1 gives a first-kind head.
    for (uint32_t entryFlags : {6u, 2u, 1u}) {
        ModelMaterialDesc m;
        m.entryFlags = entryFlags;
        m.flags = 0x100 | entryFlags;
        // All three descriptions carry 77, so the 0 read from the second material below shows that
        // the entry flags decide whether the profile exists.
        m.userProfile = 77;
        m.colour.diffuse[1] = 0.25f;
        m.blend.alphaRef = 0.5f;
        ModelTextureDesc t;
        t.flags = entryFlags == 1 ? 0x10000u : uint32_t(QV_ROLE_SPECULAR);
        t.index = 3;
        t.hasLod = true;
        t.bias = -1.5f;
        m.textures.push_back(t);
        if (entryFlags == 1) m.back = ModelColourDesc{};
        d.materials.push_back(m);
    }
    ModelFileLayout layout;
    std::vector<uint8_t> image = ModelWriteFile(d, &layout);
    ASSERT_FALSE(image.empty());
    const QvObject* model = qvModelFileLoad(image.data(), image.size());
    ASSERT_NE(model, nullptr);
    const QvListEntry* entries = qvObjectMaterials(model);

    EXPECT_EQ(qvMaterialHeadBytes(6), 32u);
    EXPECT_EQ(qvMaterialHeadBytes(2), 28u);
    EXPECT_EQ(qvMaterialHeadBytes(1), 28u);
    EXPECT_EQ(qvMaterialUserProfile(&entries[0]), 77);
    EXPECT_EQ(qvMaterialUserProfile(&entries[1]), 0);

    // The same reads run on a 32-byte and a 28-byte head. An accessor with a fixed offset would
    // miss the colour and blend data of one of them by four bytes.
    for (int i = 0; i < 2; ++i) {
        const QvMaterialHead2* h = qvMaterialHead2(&entries[i]);
        EXPECT_EQ(h->flags, 0x100u | entries[i].flags);
        // The description sets no usage mask; the expected value is the role of the material's
        // only texture.
        EXPECT_EQ(h->textureUsage, uint32_t(QV_ROLE_SPECULAR));
        EXPECT_FLOAT_EQ(qvMaterialColour(h)->diffuse[1], 0.25f);
        EXPECT_FLOAT_EQ(qvMaterialBlend(h)->alphaRef, 0.5f);
        ASSERT_EQ(h->textureCount, 1);
        const QvTexEntry2* t = qvMaterialTextures(h);
        EXPECT_EQ(t->index, 3);
        ASSERT_NE(qvTexLod(t), nullptr);
        EXPECT_FLOAT_EQ(qvTexLod(t)->bias, -1.5f);
        // Only a level-of-detail record was described, so the filter lookup must give null instead
        // of landing on that record.
        EXPECT_EQ(qvTexFilter(t), nullptr);
    }
    const QvMaterialHead1* first = qvMaterialHead1(&entries[2]);
    EXPECT_NE(qvMaterialBackColour(first), nullptr);
    EXPECT_FLOAT_EQ(qvMaterialBlend(first)->alphaRef, 0.5f);
    ASSERT_EQ(first->textureCount, 1);
    EXPECT_EQ(qvMaterialTextures(first)->flags, 0x10000u);
    EXPECT_FLOAT_EQ(qvTexLod(qvMaterialTextures(first))->bias, -1.5f);
}

}  // namespace
