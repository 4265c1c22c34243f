// The bank-name table (group, shader table id, model flag; the stems are
// the archive table's) and the variant table (overseas and display-variant
// files of a bank).
#include <array>
#include <iterator>

#include "engine/data_bank/data_bank.h"

namespace {

// Banks whose models are built without the model flag (the "_morph" banks).
constexpr int32_t kMorphBanks[] = {108, 110, 113, 115, 119, 121, 125, 127, 130, 132, 136,
                                   138, 141, 145, 147, 151, 153, 157, 159, 192, 476, 479};
// Banks whose shader flag table is table 1 (all others: table 0).
constexpr int32_t kTable1Banks[] = {193, 197, 463, 464, 467, 469, 470, 472, 475, 477};
// The group decides what survives a reset: DataBank_ResetRefCounts with a nonzero flag keeps the
// count of group 0.
constexpr int32_t kCreditBank = 167;                // group 0
constexpr int32_t kCommonBanks[] = {161, 162};      // group 1; every other bank: group 2

// A plain linear search, written as constexpr so that MakeNames can use it while the table is
// built at compile time.
constexpr bool Listed(const int32_t* first, const int32_t* last, int32_t bank) {
    for (; first != last; ++first) {
        if (*first == bank) return true;
    }
    return false;
}

constexpr std::array<DataBankName, DATA_BANK_COUNT> MakeNames() {
    std::array<DataBankName, DATA_BANK_COUNT> rows{};
    for (int32_t bank = 0; bank < DATA_BANK_COUNT; ++bank) {
        DataBankName& row = rows[size_t(bank)];
        // Bank 167 gets group 0, banks 161 and 162 get group 1, and a bank such as 200 gets 2.
        // DataBank_GetGroup uses -1 for a bad number, so no row may take that value.
        row.group = bank == kCreditBank ? 0 : Listed(std::begin(kCommonBanks), std::end(kCommonBanks), bank) ? 1 : 2;
        row.shaderTableId = Listed(std::begin(kTable1Banks), std::end(kTable1Banks), bank) ? 1 : 0;
        // The list works in reverse: a listed bank gets 0 and the others 1, so 108 has flag 0 and
        // 109 has flag 1.
        row.modelFlag = Listed(std::begin(kMorphBanks), std::end(kMorphBanks), bank) ? 0 : 1;
    }
    return rows;
}

// Being constexpr, the table is ready before any code runs, so even static initialisers can read
// it.
constexpr std::array<DataBankName, DATA_BANK_COUNT> kNames = MakeNames();

// A row holds the base bank, its overseas file bank and its display file bank, with -1 where there
// is no such variant. A base may appear twice: 206 has its overseas file 207 in one row and its
// display file 208 in another. Rows left out would be filled with zeros and count as bank 0.
constexpr DataBankVariant kVariants[DATABANK_VARIANT_COUNT] = {
    {238, 35, -1},
    {239, 36, -1},
    {240, 37, -1},
    {241, 38, -1},
    {242, 39, -1},
    {243, 40, -1},
    {244, 41, -1},
    {245, 42, -1},
    {246, 43, -1},
    {247, 44, -1},
    {248, 45, -1},
    {249, 46, -1},
    {250, 47, -1},
    {252, 48, -1},
    {253, 49, -1},
    {254, 50, -1},
    {255, 51, -1},
    {256, 52, -1},
    {257, 53, -1},
    {258, 54, -1},
    {259, 55, -1},
    {260, 56, -1},
    {261, 57, -1},
    {262, 58, -1},
    {263, 59, -1},
    {264, 60, -1},
    {265, 61, -1},
    {266, 62, -1},
    {267, 63, -1},
    {268, 64, -1},
    {269, 65, -1},
    {270, 66, -1},
    {271, 67, -1},
    {272, 68, -1},
    {273, 69, -1},
    {274, 70, -1},
    {275, 71, -1},
    {276, 72, -1},
    {277, 73, -1},
    {278, 74, -1},
    {279, 75, -1},
    {280, 76, -1},
    {281, 77, -1},
    {282, 78, -1},
    {283, 79, -1},
    {284, 80, -1},
    {285, 81, -1},
    {286, 82, -1},
    {287, 83, -1},
    {288, 84, -1},
    {289, 85, -1},
    {290, 86, -1},
    {291, 87, -1},
    {292, 88, -1},
    {324, 325, -1},
    {206, 207, -1},
    {189, 190, 191},
    {317, 318, 319},
    {327, 328, 329},
    {321, 322, 323},
    {309, 309, 310},
    {165, 165, 166},
    {232, 233, 234},
    {219, 220, 221},
    {216, 217, 218},
    {213, 214, 215},
    {235, 236, 237},
    {229, 230, 231},
    {225, 226, 227},
    {222, 223, 224},
    {194, 195, 196},
    {198, 199, 200},
    {313, 314, 315},
    {201, 202, 203},
    {96, 96, 97},
    {330, 331, -1},
    {333, 334, -1},
    {336, 337, -1},
    {339, 340, -1},
    {342, 343, -1},
    {345, 346, -1},
    {348, 349, -1},
    {170, 171, -1},
    {173, 174, -1},
    {176, 177, -1},
    {179, 180, -1},
    {182, 183, -1},
    {185, 186, -1},
    {430, 431, 432},
    {435, -1, 436},
    {480, 481, 482},
    {98, 99, 100},
    {460, 461, 462},
    {354, -1, 355},
    {351, 352, 353},
    {356, -1, 357},
    {358, -1, 359},
    {360, -1, 361},
    {362, -1, 363},
    {364, -1, 365},
    {366, -1, 367},
    {368, -1, 369},
    {370, -1, 371},
    {372, -1, 373},
    {374, -1, 375},
    {376, -1, 377},
    {378, -1, 379},
    {380, -1, 381},
    {382, -1, 383},
    {384, -1, 385},
    {386, -1, 387},
    {388, -1, 389},
    {390, -1, 391},
    {392, -1, 393},
    {394, -1, 395},
    {396, -1, 397},
    {398, -1, 399},
    {400, -1, 401},
    {402, -1, 403},
    {404, -1, 405},
    {406, -1, 407},
    {408, -1, 409},
    {410, -1, 411},
    {412, -1, 413},
    {414, -1, 415},
    {416, -1, 417},
    {418, -1, 419},
    {90, -1, 91},
    {92, 93, 94},
    {449, 450, -1},
    {443, 444, -1},
    {162, 163, 164},
    {487, 488, 489},
    {167, -1, 168},
    {206, -1, 208},
    {324, -1, 326},
    {211, -1, 212},
    {98, -1, 100},
};

}  // namespace

// The row lives in a constant table, so the pointer stays valid for the whole run and must not be
// freed.
const DataBankName* DataBank_GetNameRow(int32_t bank) {
    return bank >= 0 && bank < DATA_BANK_COUNT ? &kNames[size_t(bank)] : nullptr;
}

// The table has no end marker; a caller has to stop after DATABANK_VARIANT_COUNT rows.
const DataBankVariant* DataBank_GetVariantTable() { return kVariants; }

int32_t DataBank_ResolveFileBank(int32_t bank, int overseas, int displayClass) {
    // A number outside the table comes back unchanged, so the caller still has to cope with it.
    if (bank < 0 || bank >= DATA_BANK_COUNT) return bank;
    int32_t result = bank;
    if (overseas != 0) {
        for (const DataBankVariant& row : kVariants) {
            // The scan goes on after a match and compares with the changed result, so a later row
            // based on the new bank would apply as well. No row chains that way now: 238 becomes
            // 35, and 35 is no base.
            if (row.base == result && row.overseas >= 0) result = row.overseas;
        }
    }
    // Runs second, so a display variant replaces the overseas one. Bank 189 overseas with class 1
    // first becomes 190 and ends as 191, while class 2 leaves it at 190.
    if (displayClass != 2) {
        for (const DataBankVariant& row : kVariants) {
            // Compares with the original bank, not with the result. After 189 has become 190, a
            // search for 190 would find no row and miss 191. A row with -1 here keeps the earlier
            // choice, so 238 overseas stays 35 in each class.
            if (row.base == bank && row.display >= 0) result = row.display;
        }
    }
    return result;
}
