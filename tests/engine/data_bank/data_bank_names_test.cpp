// The bank-name and variant tables: groups, flags, shader tables, and which
// bank's file is read in each region and display class.
#include <gtest/gtest.h>

#include <cstring>
#include <set>
#include <string>

#include "engine/data_bank/data_bank.h"

namespace {

const char* Stem(int32_t bank) { return DataBankStem(bank); }

TEST(DataBankNames, GroupsFlagsAndShaderTables) {
    std::set<std::string> stems;
    int32_t morph = 0, shader = 0, group[3] = {0, 0, 0};
    for (int32_t bank = 0; bank < DATA_BANK_COUNT; ++bank) {
        const DataBankName* row = DataBank_GetNameRow(bank);
        ASSERT_NE(row, nullptr);
        stems.insert(Stem(bank));
        const bool isMorph = std::string(Stem(bank)).ends_with("_morph");
        EXPECT_EQ(row->modelFlag, isMorph ? 0 : 1) << bank;
        morph += isMorph ? 1 : 0;
        shader += row->shaderTableId;
        ASSERT_GE(row->group, 0);
        ++group[row->group];
    }
    EXPECT_EQ(stems.size(), 492u);
    EXPECT_EQ(morph, 22);
    EXPECT_EQ(shader, 10);
    EXPECT_EQ(group[0], 1);
    EXPECT_EQ(group[1], 2);
    EXPECT_EQ(DataBank_GetGroup(167), 0);
    EXPECT_EQ(DataBank_GetGroup(162), 1);
    EXPECT_EQ(DataBank_GetNameRow(477)->shaderTableId, 1);
    EXPECT_STREQ(Stem(0), "DDM_boss");
    EXPECT_STREQ(Stem(490), "test_stage3");
    EXPECT_EQ(DataBank_GetNameRow(492), nullptr);
    EXPECT_EQ(DataBank_GetNameRow(-1), nullptr);
}

TEST(DataBankNames, VariantRowsNameTheEnglishAndDisplayFiles) {
    const DataBankVariant* rows = DataBank_GetVariantTable();
    int32_t english = 0, display = 0;
    for (int32_t i = 0; i < DATABANK_VARIANT_COUNT; ++i) {
        const std::string base = Stem(rows[i].base);
        if (rows[i].overseas >= 0 && rows[i].overseas != rows[i].base) {
            const std::string e = Stem(rows[i].overseas);
            EXPECT_TRUE(e == base + "_ENG" || e == "ENG_" + base) << base;
            ++english;
        }
        if (rows[i].display >= 0) {
            const std::string v = Stem(rows[i].display);
            EXPECT_TRUE(v == base + "_VGA" || (rows[i].base == 309 && v == "modeselect_VGA")) << base;
            ++display;
        }
    }
    EXPECT_EQ(english, 95);
    EXPECT_EQ(display, 67);
}

struct Resolve {
    int32_t bank;
    int overseas;
    int displayClass;
    int32_t file;
};

TEST(DataBankNames, FileBankByRegionAndDisplayClass) {
    const Resolve cases[] = {
        {238, 1, 2, 35},    // overseas mission bank: "ENG_mission_zp01_0"
        {238, 0, 2, 238},   // at home: its own file
        {238, 1, 0, 35},    // no display variant: overseas stays
        {430, 0, 0, 432},   // "result" in 4:3 reads "result_VGA"
        {430, 1, 1, 432},   // the display variant beats the overseas one
        {430, 1, 2, 431},   // 5:3 overseas: "result_ENG"
        {430, 0, 2, 430},
        {309, 1, 2, 309},   // "modeselect_ENG" is its own overseas bank
        {309, 0, 0, 310},
        {308, 1, 0, 308},   // "modeselect" has no row
        {206, 0, 1, 208},   // two rows, the same display variant
        {206, 1, 2, 207},
        {-1, 1, 0, -1},
        {492, 1, 0, 492},
    };
    for (const Resolve& c : cases) {
        EXPECT_EQ(DataBank_ResolveFileBank(c.bank, c.overseas, c.displayClass), c.file)
            << c.bank << " overseas " << c.overseas << " class " << c.displayClass;
    }
}

}  // namespace
