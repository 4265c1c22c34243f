/*
 * Fills the gaps in a directory of sample bank files, going through the archive table by bank
 * number. The first step makes the banks that have content of their own; the completing step
 * copies forms from their bases and then makes up whatever is still absent. The files on disk are
 * the shared state: a bank whose file exists is skipped by the loops here, so the order of the
 * steps decides which content a bank gets. A failed write turns the result false but does not stop
 * the rest.
 */
#include "tools/formats/complete_bank_set.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string_view>
#include <vector>

#include "engine/archive/bank_stems.h"
#include "engine/data_bank/data_bank.h"
#include "tools/formats/alphabet_spr_bank.h"
#include "tools/formats/bank_writer.h"
#include "tools/formats/grid_texture.h"
#include "tools/formats/sample_banks.h"
#include "tools/formats/sample_event_bank.h"

namespace {

std::string BankSetPath(const std::string& dataDir, const std::string& stem) {
    return dataDir + "/" + stem + ".bnk";
}

bool BankSetHas(const std::string& dataDir, const std::string& stem) {
    std::error_code ec;
    // With the error_code form a failed lookup does not throw; it counts as a missing file.
    return std::filesystem::exists(BankSetPath(dataDir, stem), ec);
}

// substr cuts the count to the string's length, so a string shorter than the prefix simply
// compares unequal.
bool BankSetStartsWith(std::string_view s, std::string_view prefix) { return s.substr(0, prefix.size()) == prefix; }

bool BankSetEndsWith(std::string_view s, std::string_view suffix) {
    // The size test must come first: for a string shorter than the suffix the subtraction would
    // wrap and substr would throw.
    return s.size() >= suffix.size() && s.substr(s.size() - suffix.size()) == suffix;
}

// "mission_zp02_5" and "ENG_mission_zp02_5", not the sprite banks.
bool BankSetIsMission(std::string_view stem) {
    if (BankSetStartsWith(stem, "ENG_")) stem.remove_prefix(4);
    return (BankSetStartsWith(stem, "mission_zp") && !BankSetEndsWith(stem, "_spr")) || stem == "mission_practice";
}

// The sample effect's data (item 0) and resource list (item 1).
std::vector<uint8_t> BankSetEffectBank() {
    BankWriter w;
    w.AddChunk(0, SampleEffectData());
    w.AddChunk(0, SampleEffectResources());
    return w.Write();
}

// A texture (item 0) and the texture list of it (item 1).
std::vector<uint8_t> BankSetDdmBank(int32_t bank) {
    BankWriter w;
    // Shifts the first three colours by bank number so that neighbouring banks look different:
    // bank 9 adds 0x101010, making 0x804020 into 0x905030. The largest tint, 0x707070, lifts the
    // highest byte, 0x80, to 0xF0, so no colour byte carries into the next.
    const uint32_t tint = 0x101010u * uint32_t(bank % 8);
    w.AddRaw(0, "HDDM", GridDds(2, 2, 8, {0x804020u + tint, 0x408020u + tint, 0x204080u + tint, 0x808080u}));
    w.AddTexList(0, {0});
    return w.Write();
}

// The base banks a form's file may copy: the variant table's base, then the
// stem without its "ENG_" prefix or "_ENG" / "_VGA" suffix.
std::vector<std::string> BankSetBases(int32_t bank) {
    // The order is a preference: the caller copies the first base whose file exists. A name may or
    // may not belong to a real bank, since stripped stems are not looked up in the table.
    std::vector<std::string> bases;
    const DataBankVariant* rows = DataBank_GetVariantTable();
    for (int32_t i = 0; i < DATA_BANK_VARIANT_COUNT; ++i) {
        if (rows[i].overseas == bank || rows[i].display == bank) bases.emplace_back(DataBankStem(rows[i].base));
    }
    std::string_view stem = DataBankStem(bank);
    if (BankSetStartsWith(stem, "ENG_")) bases.emplace_back(stem.substr(4));
    for (std::string_view suffix : {"_ENG", "_VGA"}) {
        if (BankSetEndsWith(stem, suffix)) bases.emplace_back(stem.substr(0, stem.size() - suffix.size()));
    }
    return bases;
}

bool BankSetCopy(const std::string& dataDir, const std::string& from, const std::string& to) {
    std::ifstream in(BankSetPath(dataDir, from), std::ios::binary);
    const std::vector<uint8_t> bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    // A file that could not be opened has failed without reaching its end; stopping here keeps an
    // empty bank from being written in its place.
    if (!in.eof() && in.fail()) {
        std::fprintf(stderr, "make_sample_data: cannot read %s\n", BankSetPath(dataDir, from).c_str());
        return false;
    }
    return SampleBankFileWrite(dataDir, to, bytes);
}

}  // namespace

bool SampleBankIsDebugging(int32_t bank) {
    return bank == 89 || (bank >= 483 && bank <= 486) || bank == 491;
}

bool SampleBankSetFirstWrite(const std::string& dataDir) {
    bool ok = AlphabetSprBanksWrite(dataDir);
    for (int32_t bank = 0; bank < DATA_BANK_COUNT; ++bank) {
        const std::string stem = DataBankStem(bank);
        // Keeps files already there, so a second run fills in just what is missing.
        if (BankSetHas(dataDir, stem)) continue;
        if (BankSetIsMission(stem)) {
            // The write stands before "&& ok" so that it still runs after an earlier failure; the
            // same holds for the other writes.
            ok = SampleBankFileWrite(dataDir, stem, SampleMissionEventBank(SampleMissionBankTitle(stem), "DEFEAT THE RIVAL", SampleMissionBankStage(stem),
                                                                          SampleMissionBankFighter(stem),
                                                                          SampleMissionBankCaption(stem))) && ok;
        } else if (BankSetEndsWith(stem, "_effect")) {
            ok = SampleBankFileWrite(dataDir, stem, BankSetEffectBank()) && ok;
        } else if (BankSetStartsWith(stem, "mission00_spr")) {
            // The prefix also matches the forms with a suffix; the "_VGA" one is made with false,
            // the others with true.
            ok = SampleBankFileWrite(dataDir, stem, SampleEvent2DBank(!BankSetEndsWith(stem, "_VGA"))) && ok;
        }
    }
    return ok;
}

bool SampleBankSetCompleteWrite(const std::string& dataDir) {
    bool ok = true;
    // Two passes: a form's base may itself be a form written in the first.
    for (int pass = 0; pass < 2; ++pass) {
        // Example: if bank 10 is a form of bank 20, itself a form of an existing bank, the first
        // pass reaches 10 too early and writes 20, and the second copies 20 to 10.
        for (int32_t bank = 0; bank < DATA_BANK_COUNT; ++bank) {
            const std::string stem = DataBankStem(bank);
            if (SampleBankIsDebugging(bank) || BankSetHas(dataDir, stem)) continue;
            for (const std::string& base : BankSetBases(bank)) {
                if (!BankSetHas(dataDir, base)) continue;
                ok = BankSetCopy(dataDir, base, stem) && ok;
                // One base is enough. The loop also ends here when the copy failed, without trying
                // a further base.
                break;
            }
        }
    }
    for (int32_t bank = 0; bank < DATA_BANK_COUNT; ++bank) {
        const std::string stem = DataBankStem(bank);
        if (SampleBankIsDebugging(bank) || BankSetHas(dataDir, stem)) continue;
        if (BankSetStartsWith(stem, "DDM_")) {
            ok = SampleBankFileWrite(dataDir, stem, BankSetDdmBank(bank)) && ok;
        } else {
            ok = SampleStandInBankWrite(dataDir, stem.c_str()) && ok;
        }
    }
    return ok;
}
