// The particle emitters' blocks: what the block writer writes reads back as
// the same settings for every type.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "effects/modules/catalogue/lck_module_frame.h"
#include "effects/modules/particle/lck_mod_mpbp103.h"
#include "effects/modules/particle/lck_particle_settings.h"
#include "tests/effects/modules/particle/particle_fixture.h"
#include "tools/formats/particle_block_writer.h"

namespace {

// Every field of the settings a distinct value.
LckParticleSettings Distinct() {
    // Both layouts are filled from one running counter, so a field that both hold is numbered
    // twice and keeps the later number, which is still unlike every other.
    LckParticleSettings s;
    uint32_t next = 1;
    // The unary plus makes decltype yield a plain value type. Without it the type would be a
    // reference, and the cast would reinterpret the counter's bits instead of converting its
    // value.
    const auto fill = [&next](uint16_t, auto* field, int n) {
        for (int i = 0; i < n; ++i) field[i] = decltype(+field[i])(next++);
    };
    LckParticleFields(LCK_MPBE101_LAYOUT, s, fill, fill);
    LckParticleFields(LCK_MPBT105_LAYOUT, s, fill, fill);
    // Set after the fills, because the counter would otherwise leave an arbitrary number where a
    // mode code is needed.
    s.velocityAngle = LCK_VELOCITY_ANGLE_PIECEWISE;
    s.rotationMode = 3;
    return s;
}

// The bits of every field the layout holds, by offset.
std::vector<uint32_t> Words(const LckParticleLayout& layout, const LckParticleSettings& s) {
    // Words that no field covers stay 0, so they can't make two settings differ.
    std::vector<uint32_t> words(layout.bytes / 4, 0);
    const auto take = [&words](uint16_t at, const auto* field, int n) {
        // Copies bits without converting, so floats and integers compare exactly. A field at byte
        // offset 8 with n of 3 lands in words 2 to 4.
        std::memcpy(&words[at / 4], field, 4 * size_t(n));
    };
    LckParticleFields(layout, s, take, take);
    return words;
}

TEST(LckParticleBlockTest, WrittenBlocksReadBack) {
    for (uint32_t type : {101u, 103u, 105u}) {
        ParticleBlockDesc desc;
        desc.type = type;
        desc.settings = Distinct();
        desc.colourKeys = {{0, 1, 0, 0, 1}, {4, 0, 0, 1, 1}};
        desc.scaleKeys = {{1, 1, 1, 0, 0, 0, 0, 0}, {2, 3, 3, 0, 0, 0, 0, 0}};
        EffectDesc effect = LckTestEffect({ParticleModule(desc)});
        LckTestDataSet data({effect});
        LckDataSet& set = data.Select(0);
        const LckModuleRecord* record = set.SelectedModule();
        // Fatal, since the record is dereferenced next.
        ASSERT_NE(record, nullptr);
        EXPECT_EQ(record->typeId, type);
        LckParticleSettings read;
        ASSERT_EQ(LckParticleDecode(type, record->data.Get<void>(), &read), 1) << type;
        const LckParticleLayout& layout = *LckParticleLayoutOf(type);
        EXPECT_EQ(Words(layout, read), Words(layout, desc.settings)) << type;
        EXPECT_EQ(read.velocityAngle, uint32_t(LCK_VELOCITY_ANGLE_PIECEWISE)) << type;
        const LckKeyListHead* colour = read.colourKeyField->Get<LckKeyListHead>();
        const LckKeyListHead* scale = read.scaleKeyField->Get<LckKeyListHead>();
        ASSERT_NE(colour, nullptr);
        ASSERT_NE(scale, nullptr);
        EXPECT_EQ(colour->count, 2u);
        // The second colour key is {4, 0, 0, 1, 1}, so float 3 is 1. The first key holds 0 there,
        // so reading the wrong entry would fail.
        EXPECT_EQ(colour->entries.At<LckKeyEntry>(1)->record.Get<float>()[3], 1.0f);
        EXPECT_EQ(scale->entries.At<LckKeyEntry>(1)->record.Get<float>()[1], 3.0f);
    }
}

}  // namespace
