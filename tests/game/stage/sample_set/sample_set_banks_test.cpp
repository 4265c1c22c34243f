// The sample data set against what the game can ask of it: every bank of the
// scene, mission and stage tables (load lists with their companions, the
// events' slots and casts, the character types' banks, the shared effect
// scenes), the power-on's resident banks and every bank of the archive
// table but the debugging ones, each in every overseas and display form,
// has its file, a bank image holding the items asked for; every placement
// file the tables name is there; and the debug font holds a glyph scene.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "engine/archive/bank_stems.h"
#include "engine/data_bank/data_bank.h"
#include "framework/chunk/chunk_archive.h"
#include "game/flow/power_on/power_on_init.h"
#include "game/stage/scene/scene_table.h"
#include "tests/support/debug_capture.h"
#include "tests/support/temp_dir.h"
#include "tools/formats/complete_bank_set.h"
#include "tools/formats/sample_data.h"
#include "tools/formats/sample_event_bank.h"

namespace {

// The highest item each asked bank must hold (-1: the bank only).
using Asks = std::map<int32_t, int32_t>;

void Ask(Asks* asks, int32_t bank, int32_t item = -1) {
    if (bank < 0) return;
    auto [at, added] = asks->emplace(bank, item);
    if (!added && item > at->second) at->second = item;
}

void AskList(Asks* asks, const int32_t* list, int32_t count) {
    for (int32_t i = 0; i < count; ++i) Ask(asks, list[i]);
}

void AskCast(Asks* asks, const int32_t* row) {
    if (row[0] < 0) return;
    for (int32_t w = 1; w < 15; ++w) Ask(asks, row[0], row[w]);
}

// Everything the tables can ask for.
Asks TableAsks() {
    Asks asks;
    int32_t list[256];
    int32_t count = 0;
    for (int32_t n = 0; n < SCENE_COUNT; ++n) {
        for (int32_t type = 0; type < CHARA_TYPE_COUNT; ++type) {
            for (int32_t variant = 0; variant < 2; ++variant) {
                SceneBuildLoadList(type, n, &count, list, variant, 256);
                AskList(&asks, list, count);
            }
        }
        for (int32_t kind : {6, 7, 8}) {
            if (SceneHasEvent(n, kind) == 0) continue;
            int32_t bank = -1, abd = -1, abr = -1, on = 0;
            float skip = 0.0f;
            SceneGetEventSlot(n, kind, &bank, &abd, &abr, &skip, &on);
            if (on != 0) {
                Ask(&asks, bank, abd);
                Ask(&asks, bank, abr);
            }
            int32_t rows[45];
            const int32_t cast = SceneGetEventCast(rows, n, kind);
            for (int32_t r = 0; r < cast; ++r) AskCast(&asks, rows + 15 * r);
        }
        int32_t bank = -1, abd = -1, abr = -1;
        SceneGetEvent2D(n, &bank, &abd, &abr);
        Ask(&asks, bank, abd);
        Ask(&asks, bank, abr);
    }
    for (int32_t stage = 0; stage < STAGE_COUNT; ++stage) {
        for (int32_t a = 0; a < CHARA_TYPE_COUNT; ++a) {
            for (int32_t b = 0; b < CHARA_TYPE_COUNT; ++b) {
                StageBuildLoadList(a, b, stage, &count, list, 0, 1, 256);
                AskList(&asks, list, count);
            }
        }
        if (const SharedEffectScene* e = StageGetEffectScene(stage)) {
            Ask(&asks, e->bank, e->dataItem);
            Ask(&asks, e->bank, e->resourceItem);
        }
    }
    for (int32_t type = 0; type < CHARA_TYPE_COUNT; ++type) {
        if (const SharedEffectScene* e = CharaGetEffectScene(type)) {
            Ask(&asks, e->bank, e->dataItem);
            Ask(&asks, e->bank, e->resourceItem);
        }
    }
    AskList(&asks, g_PowerOnBanks, POWER_ON_BANK_COUNT);
    for (int32_t bank = 0; bank < DATA_BANK_COUNT; ++bank) {
        if (!SampleBankIsDebugging(bank)) Ask(&asks, bank);
    }
    return asks;
}

// Every placement file the tables name.
std::set<std::string> TablePlacementFiles() {
    std::set<std::string> files = {"tutorial2.mxe"};
    const char* names[4];
    int32_t count = 0;
    for (int32_t n = 0; n < SCENE_COUNT; ++n) {
        SceneGetPlacementFiles(n, 4, &count, names);
        for (int32_t i = 0; i < count; ++i) files.insert(names[i]);
    }
    for (int32_t stage = 0; stage < STAGE_COUNT; ++stage) {
        StageGetPlacementFiles(stage, 4, &count, names);
        for (int32_t i = 0; i < count; ++i) files.insert(names[i]);
    }
    return files;
}

std::vector<uint8_t> ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Items of a bank image, -1 for a file that is no bank image.
int32_t ItemCount(std::vector<uint8_t> image) {
    if (image.empty() || PlChunkArchive::Check(image.data(), image.size()) == 0) return -1;
    return int32_t(PlChunkArchive::GetEntryCount(image.data()));
}

// The tag of each item of a bank image ("" for an empty slot); empty for a
// file that is no bank image.
std::vector<std::string> ItemTags(std::vector<uint8_t> image) {
    const int32_t items = ItemCount(image);
    if (items < 0 || PlChunkArchive::Relocate(image.data(), nullptr, image.size()) != 1) return {};
    std::vector<std::string> tags;
    for (int32_t i = 0; i < items; ++i) {
        const void* chunk = PlChunkArchive::GetEntry(image.data(), 0, uint32_t(i));
        tags.push_back(chunk != nullptr ? std::string(static_cast<const char*>(chunk), 4) : "");
    }
    return tags;
}

class SampleSet : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        s_dir = new TempDir;
        ASSERT_TRUE(SampleDataWrite(s_dir->Path()));
    }
    static void TearDownTestSuite() {
        delete s_dir;
        s_dir = nullptr;
    }
    static std::string BankPath(int32_t file) { return s_dir->File("test/" + std::string(DataBankStem(file)) + ".bnk"); }
    static TempDir* s_dir;
};

TempDir* SampleSet::s_dir = nullptr;

TEST_F(SampleSet, EveryBankTheGameCanAskForIsThereInEveryForm) {
    Asks asks;
    {
        DebugCapture quiet;  // the load lists' notes
        asks = TableAsks();
    }
    // The files read for them, with the highest item asked and by which bank.
    std::map<int32_t, std::pair<int32_t, int32_t>> files;
    for (const auto& [bank, item] : asks) {
        ASSERT_GE(bank, 0);
        ASSERT_LT(bank, DATA_BANK_COUNT);
        EXPECT_FALSE(SampleBankIsDebugging(bank)) << "the tables ask for debugging bank " << bank;
        for (int overseas = 0; overseas < 2; ++overseas) {
            for (int display = 0; display < 3; ++display) {
                auto [at, added] = files.emplace(DataBank_ResolveFileBank(bank, overseas, display), std::pair{item, bank});
                if (!added && item > at->second.first) at->second = {item, bank};
            }
        }
    }
    for (const auto& [file, ask] : files) {
        const int32_t items = ItemCount(ReadFile(BankPath(file)));
        EXPECT_GE(items, 0) << "\"" << DataBankStem(file) << ".bnk\" (bank " << ask.second << ") missing or no bank image";
        if (items >= 0) {
            EXPECT_GT(items, ask.first) << "\"" << DataBankStem(file) << ".bnk\" (bank " << ask.second << ") lacks item " << ask.first;
        }
    }
    // The whole archive table but the debugging banks.
    int32_t tableFiles = 0;
    for (int32_t bank = 0; bank < DATA_BANK_COUNT; ++bank) tableFiles += files.count(bank) != 0 ? 1 : 0;
    EXPECT_EQ(tableFiles, DATA_BANK_COUNT - 6);
}

TEST_F(SampleSet, EveryPlacementFileTheTablesNameIsThere) {
    for (const std::string& name : TablePlacementFiles()) {
        std::error_code ec;
        EXPECT_TRUE(std::filesystem::is_regular_file(s_dir->File("MxTestData/" + name), ec)) << name;
    }
}

TEST_F(SampleSet, EveryEventFindsItsEffectDataResourceListsAndCastsWhereTheTablesSay) {
    std::map<int32_t, std::vector<std::string>> banks;
    const auto tag = [&](int32_t bank, int32_t item) {
        auto at = banks.find(bank);
        if (at == banks.end()) at = banks.emplace(bank, ItemTags(ReadFile(BankPath(bank)))).first;
        return item >= 0 && size_t(item) < at->second.size() ? at->second[size_t(item)] : "(none)";
    };
    for (int32_t n = 0; n < SCENE_COUNT; ++n) {
        for (int32_t kind : {6, 7, 8}) {
            if (SceneHasEvent(n, kind) == 0) continue;
            SCOPED_TRACE("scene " + std::to_string(n) + " kind " + std::to_string(kind));
            int32_t bank = -1, abd = -1, abr = -1, on = 0;
            float skip = 0.0f;
            SceneGetEventSlot(n, kind, &bank, &abd, &abr, &skip, &on);
            if (on == 0) continue;
            EXPECT_EQ(tag(bank, abd), "LBDA") << "item " << abd;
            EXPECT_EQ(tag(bank, abr), "LBRS") << "item " << abr;
            // The opening event's 2-D variant comes from the event's own bank.
            int32_t sprBank = -1, sprAbd = -1, sprAbr = -1;
            SceneGetEvent2D(n, &sprBank, &sprAbd, &sprAbr);
            if (kind == 6 && sprBank != -1 && sprAbd != -1 && sprAbr != -1) {
                EXPECT_EQ(tag(bank, sprAbd), "LBDA") << "2-D item " << sprAbd;
                EXPECT_EQ(tag(bank, sprAbr), "LBRS") << "2-D item " << sprAbr;
            }
            // The mission pictures the caption names, at the picture
            // table's item of a story character's bank.
            const SampleEventCaption caption = SampleMissionBankCaption(DataBankStem(bank));
            if (caption.item >= 0) {
                EXPECT_EQ(tag(bank, caption.item), "HTEX") << "the pictures' item " << caption.item;
            }
            // Each cast row: texture, texture list, then its cut-in scenes
            // (but where the pictures stand in for one of the first two casts'
            // cut-ins, which stand behind the event's picture).
            int32_t rows[45];
            const int32_t cast = SceneGetEventCast(rows, n, kind);
            for (int32_t r = 0; r < cast; ++r) {
                const int32_t* row = rows + 15 * r;
                if (row[0] < 0) continue;
                const auto picture = [&](int32_t w) { return r < 2 && row[0] == bank && row[w] == caption.item; };
                EXPECT_EQ(tag(row[0], row[1]), "HTEX") << "cast " << r << " item " << row[1];
                EXPECT_EQ(tag(row[0], row[2]), picture(2) ? "HTEX" : "HCSC") << "cast " << r << " item " << row[2];
                for (int32_t w = 3; w < 15 && row[w] >= 0; ++w) {
                    EXPECT_EQ(tag(row[0], row[w]), picture(w) ? "HTEX" : "HCSA") << "cast " << r << " item " << row[w];
                }
            }
        }
    }
}

TEST_F(SampleSet, TheDebugFontHoldsAGlyphSceneInBothForms) {
    for (const char* stem : {"alphabet_spr", "alphabet_spr_VGA"}) {
        SCOPED_TRACE(stem);
        std::vector<uint8_t> image = ReadFile(s_dir->File(std::string("test/") + stem + ".bnk"));
        ASSERT_EQ(ItemCount(image), 3);
        ASSERT_EQ(PlChunkArchive::Relocate(image.data(), nullptr, image.size()), 1);
        const char* tags[] = {"HCSA", "HCSC", "HTEX"};
        for (uint32_t i = 0; i < 3; ++i) {
            const void* chunk = PlChunkArchive::GetEntry(image.data(), 0, i);
            ASSERT_NE(chunk, nullptr) << i;
            EXPECT_EQ(std::string(static_cast<const char*>(chunk), 4), tags[i]) << i;
        }
    }
}

}  // namespace
