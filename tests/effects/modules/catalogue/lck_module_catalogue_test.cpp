// The module catalogue after the engine's registration: every id with its
// tag and class, the duplicates, the ids left out, and an exhausted heap.
#include "effects/modules/catalogue/lck_module_catalogue.h"

#include <gtest/gtest.h>

#include <iterator>
#include <set>
#include <string>
#include <vector>

#include "effects/base/heap/lck_heap.h"
#include "effects/runtime/module/lck_module.h"
#include "engine/scene_resources/effect_modules.h"
#include "game/stage/effect_commands/game_effect_modules.h"
#include "tests/effects/modules/module_leaf_rig.h"
#include "tests/support/lck_runtime_scope.h"

namespace {

// Holds the module catalogue to a table of ids and tags and builds a module from each row. The
// fixture hands over the game's types before the engine's registry is made, so the registry takes
// in the catalogue and those types together. The tests then look up ids, call the factories found
// and compare tag and starting state with the table. One test fills a registry of its own without
// the game's types, and the last one drains the effect heap to see the factories fail.
struct Registered {
    // Not unique within the table: 9 and 21 each have two rows, as they have in the catalogue.
    uint32_t id;
    const char* tag;
};

// In registration order.
const Registered kOrder[] = {
    {0, "MTNO"},    {1, "MTAD"},    {2, "MTAX"},    {3, "TRNO"},    {4, "TRAD"},    {5, "TRAX"},
    {6, "MTSI"},    {7, "TRSI"},    {8, "MTGO"},    {9, "MTSP"},    {10, "MTAG"},   {11, "MTGO"},
    {9, "MTSP"},    {810001, "TRSR"}, {21, "MRAD"}, {20, "MRNO"},   {21, "MRAD"},   {22, "MRAX"},
    {23, "RRNO"},   {24, "RRAD"},   {25, "RRAX"},   {26, "MRSI"},   {27, "RRSI"},   {28, "MRGO"},
    {29, "MRGO"},   {30, "MSAG"},   {31, "MRER"},   {41, "MSAD"},   {50, "MSAG"},
    {48, "MSGO"},   {40, "MSNO"},   {45, "SRAX"},   {44, "SRAD"},   {49, "MSGO"},   {43, "SRNO"},
    {47, "SRSI"},   {46, "MSSI"},   {60, "MPFS"},   {61, "MPLS"},   {62, "MPSL"},   {63, "MPPS"},
    {450, "MCMP"},  {451, "MCMT"},  {452, "MCRL"},  {150, "MTCM"},  {612, "MTNO"},  {300, "UVCD"},
    {370, "MPLD"},  {373, "MSLD"},  {374, "MALI"},  {602, "MDEC"},  {302, "MUVS"},  {301, "MUVN"},
    {303, "MUVS"},  {401, "MFGS"},  {200, "MMCN"},  {201, "MMCS"},  {202, "MCRN"},
    {203, "MCRS"},  {204, "MMCG"},  {205, "MCRG"},  {206, "MCCD"},  {207, "MCCD"},  {502, "MBMT"},
    {500, "MMTS"},  {501, "MMT2"},  {101, "MPBE"},  {103, "MPBP"},  {120, "MBBT"},  {105, "MPBT"},
    {122, "MBBT"},  {611, "MPBE"},  {102, "MPBE"},  {230, "MMDS"},  {250, "MTSA"},  {253, "MTAE"},
    {256, "MTXS"},  {251, "MTPA"},  {254, "MTPE"},  {255, "MTLA"},  {550, "MSCP"},  {650, "MTRN"},
    {600, "MTHU"},  {613, "MLFL"},  {607, "MBGC"},  {702, "SPAC"},  {701, "SPAD"},  {709, "SPAG"},
    {712, "SPES"},  {708, "SPGL"},  {700, "SPNR"},  {706, "SRAC"},  {705, "SRAD"},  {711, "SPRG"},
    {704, "SRNR"},  {707, "SRSI"},  {703, "SPAD"},  {710, "SPSP"},  {810003, "TRSR"}, {810004, "TRSR"},
};
// Rows are compared with the catalogue by position, so a module added there needs its row at the
// same place here.
static_assert(sizeof kOrder / sizeof kOrder[0] == LCK_MODULE_CATALOGUE_SIZE);

// The game-made types, which the game gives and the registration inserts after
// the catalogue's.
const Registered kGameMade[] = {
    {42, "MSAX"}, {400, "MFGS"}, {5200, "MPRD"}, {5300, "MPRD"}, {5400, "MPRD"}, {5500, "MPRD"},
};

// Takes the four bytes in memory order and passes the length, since a tag has no terminator.
std::string TagText(uint32_t tag) { return std::string(reinterpret_cast<const char*>(&tag), 4); }

class LckModuleCatalogueTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(m_runtime.Ok());
        // Has to come before the registry is created: a registry filled while no game types are
        // set lacks them.
        GameEffectModules_Register();
        EffectModules_Create();
        m_registry = EffectModules_Get();
        ASSERT_NE(m_registry, nullptr);
    }
    void TearDown() override {
        // The registry and the default registry are reached through free functions and outlive the
        // fixture, so both are cleared for the next test. m_registry is not valid after this.
        EffectModules_Destroy();
        LckClearDefaultRegistry();
    }
    LckRuntimeScope m_runtime;
    // Borrowed from the engine, which destroys it in TearDown.
    LckModuleRegistry* m_registry = nullptr;
};

TEST_F(LckModuleCatalogueTest, EveryRegisteredIdBuildsItsClassWithItsTag) {
    // A data set whose module record has a block of zeros, for the classes
    // that read theirs at construction.
    EffectModuleDesc module;
    module.record.typeId = 0;
    module.data.assign(128, 0);
    ModuleLeafRig rig(std::vector<EffectModuleDesc>{module});
    std::vector<Registered> all(std::begin(kOrder), std::end(kOrder));
    all.insert(all.end(), std::begin(kGameMade), std::end(kGameMade));
    std::set<uint32_t> ids;
    for (uint32_t i = 0; i < all.size(); ++i) {
        const Registered& r = all[i];
        // Only the first rows have a catalogue entry at their own index; the game-made rows after
        // them are checked through the registry alone.
        if (i < LCK_MODULE_CATALOGUE_SIZE) {
            const LckModuleCatalogueEntry& entry = LckModuleCatalogue[i];
            ASSERT_NE(entry.factory, nullptr) << r.id;
            ASSERT_NE(entry.typeId, nullptr) << r.id;
            EXPECT_EQ(entry.typeId(), r.id) << "position " << i + 1;
        }
        ids.insert(r.id);
        const LckModuleFactory found = m_registry->Find(r.id);
        ASSERT_NE(found, nullptr) << r.id;
        // Built straight from the factory and not attached to the leaf, so the test deletes it
        // below.
        LckModule* m = found(&rig.effect, &rig.emitter, &rig.Leaf()->slot);
        ASSERT_NE(m, nullptr) << r.id;
        EXPECT_EQ(TagText(m->GetTag()), r.tag) << r.id;
        // The light modules, the emitters, the trails, the fog, the lens flare
        // and the game's modules but 42 take part in the draw phase from
        // construction.
        const bool draws = r.id == 370 || r.id == 373 || r.id == 374 || r.id == 101 || r.id == 103 || r.id == 105 ||
                           r.id == 102 || r.id == 611 || r.id == 120 || r.id == 122 || r.id == 600 ||
                           r.id == 401 || r.id == 613 || r.id == 400 || (r.id >= 5200 && r.id <= 5500) || r.id >= 810003;
        // Parameter drivers mark themselves so that a driver passes over them.
        const bool driver = r.id >= 700 && r.id <= 712;
        // Compares the whole state, so any further bit set at construction fails too. Ids 700 to
        // 712 are marked and do not draw; 810001 lies below the bound for the drawing replacements
        // and has neither bit.
        EXPECT_EQ(m->State(), (draws ? uint32_t(LCK_MODULE_DRAWS) : 0u) | (driver ? uint32_t(LCK_MODULE_MARKED) : 0u))
            << r.id;
        delete m;
    }
    // The catalogue's 100 rows less the second 9 and the second 21 make 98 ids, and the six
    // game-made types bring them to 104.
    EXPECT_EQ(ids.size(), 104u);
}

TEST_F(LckModuleCatalogueTest, DuplicatesFindTheFirstPairAndUnregisteredIdsNothing) {
    // Id 9 sits at positions 9 and 12 and id 21 at 14 and 16; the earlier one must be found.
    EXPECT_EQ(m_registry->Find(9), LckModuleCatalogue[9].factory);
    EXPECT_EQ(m_registry->Find(21), LckModuleCatalogue[14].factory);
    EXPECT_EQ(m_registry->Find(370), LckModuleCatalogue[47].factory);
    // None of these ids has a row in either table.
    for (uint32_t id : {5001u, 5004u, 5022u, 5100u, 5101u, 371u, 372u, 12u, 104u}) {
        EXPECT_EQ(m_registry->Find(id), nullptr) << id;
    }
    // A second registration into the same registry adds nothing.
    for (const LckModuleCatalogueEntry& entry : LckModuleCatalogue) {
        // Insert returns 0 for an id that the registry already has.
        EXPECT_EQ(m_registry->Insert(entry.factory, entry.typeId), 0);
    }
}

TEST_F(LckModuleCatalogueTest, GameMadeTypesComeOnlyFromTheGamesRegistration) {
    // With the game's list emptied, RegisterAll fills the local registry from the catalogue alone.
    // The list is put back straight after, and the registry made in SetUp keeps its game types
    // throughout.
    EffectModules_SetGameModules(nullptr, 0);
    LckModuleRegistry own;
    EffectModules_RegisterAll(&own);
    GameEffectModules_Register();
    for (const Registered& r : kGameMade) {
        EXPECT_EQ(own.Find(r.id), nullptr) << r.id;
        EXPECT_NE(m_registry->Find(r.id), nullptr) << r.id;
    }
    EXPECT_NE(own.Find(810003), nullptr);  // the library's own texture replacement
}

TEST_F(LckModuleCatalogueTest, AnExhaustedHeapGivesANullModuleAndAFailedLeaf) {
    EffectModuleDesc module;
    module.record.typeId = 0;
    module.data.assign(64, 0);
    // The rig needs the heap itself, so it is built and checked before the heap is drained.
    ModuleLeafRig rig(std::vector<EffectModuleDesc>{module});
    ASSERT_NE(rig.Leaf(), nullptr);
    ASSERT_NE(rig.Module(), nullptr);
    std::vector<void*> blocks;
    // Large blocks use up most of the heap quickly, then each halving fills the gaps the size
    // before could not, down to 8 bytes. The loop relies on this operator new returning null when
    // nothing fits.
    for (size_t size = 64 * 1024; size >= 8; size /= 2) {
        while (void* p = LckHeapObject::operator new(size)) blocks.push_back(p);
    }
    for (const Registered& r : kOrder) {
        // A factory has to hand the failed allocation on as null and not touch the missing object.
        EXPECT_EQ(m_registry->Find(r.id)(&rig.effect, &rig.emitter, &rig.Leaf()->slot), nullptr) << r.id;
    }
    // The leaf is built from the selected record, so the selection comes first.
    ASSERT_EQ(rig.effect.dataSet->SelectLeaf(0), 1);
    // The leaf itself stands on the stack, so it can be constructed with no heap left; what fails
    // is what it allocates inside.
    LckLeaf leaf(&rig.effect, &rig.emitter, LckSpawnFacts{1, 0, 0, -1, -1});
    EXPECT_TRUE(leaf.IsFailed());
    EXPECT_EQ(leaf.FirstModule(), nullptr);
    // Freed through the same class operator that gave the blocks, and before the rig is torn down
    // at the end of the scope.
    for (void* p : blocks) LckHeapObject::operator delete(p);
}

}  // namespace
