// The entity factory and the loader on writer-made placement files.
#include <algorithm>
#include <cstring>
#include <iterator>
#include <set>
#include <string>
#include <utility>

#include "game/stage/entity/entity.h"
#include "game/stage/entity/placement_file.h"
#include "tests/game/stage/entity/placement_fixture.h"
#include "tests/support/debug_capture.h"
#include "tests/support/task_frame.h"
#include "tools/formats/gimmick_records.h"
#include "tools/formats/sample_japan_placement.h"
#include "tools/formats/sample_placement_files.h"
#include "tools/formats/sample_ship_deck.h"
#include "tools/formats/sample_warehouse_placement.h"

namespace {

int Count(const std::string& text, const std::string& what) {
    int n = 0;
    for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
    return n;
}


}  // namespace

TEST_F(PlacementTest, TheFactoryChoosesByExactClassName) {
    struct Case {
        std::vector<std::string> classes;
        int children, gimmicks, unknownMessages;
    };
    std::vector<std::string> all(std::begin(GIM_CLASS_NAMES), std::end(GIM_CLASS_NAMES));
    const Case cases[] = {
        {{}, 0, 0, 0},
        {{"CGimVulve", "CGimVulvePipe"}, 2, 2, 0},
        {{"EntityMoveFloor", "EntityMoveFloor"}, 0, 0, 0},
        {{"CGimVulv", "cgimdrum", "*StaticModel", "CGimDrum "}, 1, 0, 3},
        {all, 34, 34, 0},
    };
    for (const Case& c : cases) {
        DebugCapture capture(3);
        TEntityLoader* loader = LoadBytes(MxeWriteClasses(c.classes));
        EXPECT_EQ(Children(loader), c.children) << c.classes.size();
        EXPECT_EQ(GimMgrGetCount(), c.gimmicks);
        EXPECT_EQ(Count(capture.Text(), "知らないEntityがある: "), c.unknownMessages);
        if (c.gimmicks == 2) {
            EXPECT_STREQ(static_cast<CEntity*>(GimMgrGetAt(0))->GetClassName(), "CGimVulve");
            EXPECT_STREQ(static_cast<CEntity*>(GimMgrGetAt(1))->GetClassName(), "CGimVulvePipe");
        }
        if (c.unknownMessages > 0) {
            EXPECT_TRUE(capture.Contains("知らないEntityがある: CGimVulv\n"));
        }
        delete loader;
        EXPECT_EQ(GimMgrGetCount(), 0);
    }
}

TEST_F(PlacementTest, NodesAndReferencesResolveInsideTheBuffer) {
    MxeWriterInput input;
    input.nodes = {{1, 2, 3, 4}, {9, 9, 9, 9, 9}, {}};
    input.entities = {{"*StaticModel", {}}, {"*StaticModel", {1, 0}}, {"CGimDrum", {2}}};
    input.targets = {1, -1};
    input.references = {0, -1, 1};
    MxeWriterLayout layout;
    const std::vector<uint8_t> bytes = MxeWrite(input, &layout);
    TEntityLoader* loader = LoadBytes(bytes);
    ASSERT_EQ(Children(loader), 3);
    const uint8_t* file = loader->GetBuffer();
    auto* bare = static_cast<CStaticModel*>(loader->GetFirstChild());
    auto* noded = static_cast<CStaticModel*>(bare->GetNext());
    auto* drum = static_cast<CEntity*>(noded->GetNext());
    EXPECT_EQ(bare->GetModelNode(), nullptr);
    EXPECT_EQ(bare->GetNode(0), nullptr);
    EXPECT_EQ(noded->GetModelNode(), file + layout.nodeData[1]);
    EXPECT_EQ(noded->GetNode(1), file + layout.nodeData[0]);
    EXPECT_EQ(noded->GetNode(2), nullptr);
    EXPECT_EQ(drum->GetNode(0), nullptr);  // node without data
    EXPECT_EQ(drum->GetRoot(), loader->GetRoot());
    // Slot 0 resolves to node 1's data, slot 1 (-1) and slot 2 (a null target) to null.
    EXPECT_EQ(MxePointer(file, layout.slots[0]), file + layout.nodeData[1]);
    EXPECT_EQ(MxePointer(file, layout.slots[1]), nullptr);
    EXPECT_EQ(MxePointer(file, layout.slots[2]), nullptr);
    for (uint32_t slot : layout.slots) EXPECT_EQ(MxeWord(file, slot + 4), 0u);
}

TEST_F(PlacementTest, AnOffsetListOfLengthFourChangesNothing) {
    MxeWriterLayout layout;
    std::vector<uint8_t> bytes = MxeWrite({}, &layout);
    for (uint32_t field : {0u, 4u, 8u, 12u}) std::memset(&bytes[layout.payload + field], 0, 4);
    const uint32_t four = 4;
    std::memcpy(&bytes[layout.list], &four, 4);
    std::vector<uint8_t> copy = bytes;
    EXPECT_EQ(MxePrepare(copy.data(), uint32_t(copy.size()), "t"), copy.data() + layout.payload);
    EXPECT_EQ(copy, bytes);
}

TEST_F(PlacementTest, EachCorruptFieldRefusesTheWholeFileWithOneMessage) {
    MxeWriterInput input;
    input.nodes = {{1, 2, 3, 4}};
    input.entities = {{"CGimDrum", {0}}, {"*StaticModel", {0}}};
    input.targets = {0};
    input.references = {0};
    MxeWriterLayout l;
    const std::vector<uint8_t> good = MxeWrite(input, &l);
    struct Case {
        const char* what;
        uint32_t at;
        uint32_t value;
    };
    const uint32_t records = l.entityRecords;
    const Case cases[] = {
        {"data chunk offset", 8, 0xFFFFFFF0u},
        {"payload size", l.chunk + 4, 0x7FFFFFFFu},
        {"payload offset", l.chunk + 8, 4},
        {"payload too short", l.chunk + 4, 8},
        {"offset-list chunk offset", l.listChunk + 8, 0x10000u},
        {"offset list length", l.list, 0x10000u},
        {"entity count", l.entityList + MXE_ENTITY_LIST_COUNT, 1000},
        {"node count", records + MXE_ENTITY_NODE_COUNT, 0x40000000u},
        {"node index", records + MXE_ENTITY_RECORD_BYTES, 0},  // patched below
        {"reference count", l.referenceTable + MXE_REFERENCE_TABLE_COUNT, 1000},
        {"reference index", l.slots[0], 0x10000},
        {"reference index at the largest word", l.slots[0], 0x7FFFFFFFu},
        {"reference -1 with a second word", l.slots[0] + 4, 1},
        {"reference slot offset", l.slotList, 0xFFFFFF00u},
        {"class name unterminated", l.names[1], 0x41414141u},
    };
    for (const Case& c : cases) {
        std::vector<uint8_t> bytes = good;
        uint32_t at = c.at, value = c.value;
        if (std::strcmp(c.what, "node index") == 0) {
            // The static model's first node index.
            uint32_t indices = 0;
            std::memcpy(&indices, &good[records + MXE_ENTITY_RECORD_BYTES + MXE_ENTITY_NODE_INDICES], 4);
            at = l.chunk + indices;
            value = 0x10000;
        }
        if (std::strcmp(c.what, "reference -1 with a second word") == 0) {
            const uint32_t minusOne = 0xFFFFFFFFu;
            std::memcpy(&bytes[l.slots[0]], &minusOne, 4);
        }
        if (std::strcmp(c.what, "class name unterminated") == 0) {
            // The last name runs to the payload's end without a terminator.
            std::memset(&bytes[l.names[1]], 'A', l.payload + l.payloadSize - l.names[1]);
        } else {
            std::memcpy(&bytes[at], &value, 4);
        }
        DebugCapture capture;
        TEntityLoader* loader = LoadBytes(bytes);
        EXPECT_EQ(Children(loader), 0) << c.what;
        EXPECT_EQ(GimMgrGetCount(), 0) << c.what;
        EXPECT_EQ(loader->GetRoot(), nullptr) << c.what;
        EXPECT_EQ(Count(capture.Text(), "[EntityLoader]"), 1) << c.what << ": " << capture.Text();
        delete loader;
    }
    // A file cut short (the file layer reads whole sectors: what is cut
    // reads as zeros), and a missing one.
    for (uint32_t keep : {0u, 11u, uint32_t(good.size() / 2)}) {
        DebugCapture capture;
        TEntityLoader* loader = LoadBytes({good.begin(), good.begin() + keep});
        EXPECT_EQ(Children(loader), 0) << keep;
        EXPECT_EQ(Count(capture.Text(), "[EntityLoader]"), 1) << keep << ": " << capture.Text();
        delete loader;
    }
    DebugCapture capture;
    TEntityLoader* loader = TEntityLoader::Create(m_root, ENTITY_LOADER_DIRECTORY, "absent.mxe");
    TaskSystemFrame(m_system);
    EXPECT_FALSE(loader->HasPending());
    EXPECT_EQ(Children(loader), 0);
    EXPECT_EQ(Count(capture.Text(), "[EntityLoader]"), 1);
    // The good file itself places both.
    EXPECT_EQ(Children(LoadBytes(good)), 2);
}

// A loader's end empties the gimmick manager's lists; the other loader's
// gimmicks live on.
TEST_F(PlacementTest, ALoaderEndEmptiesTheManagersLists) {
    TEntityLoader* first = LoadBytes(MxeWriteClasses({"CGimDrum", "CGimCar"}), "a.mxe");
    TEntityLoader* second = LoadBytes(MxeWriteClasses({"CGimBoat"}), "b.mxe");
    ASSERT_EQ(GimMgrGetCount(), 3);
    delete first;
    EXPECT_EQ(GimMgrGetCount(), 0);
    EXPECT_EQ(Children(second), 1);
}

TEST_F(PlacementTest, TheListLoadsNamedFilesInTheirFirstFrameAndHoldsFifty) {
    Put("a.mxe", MxeWriteClasses({"CGimDrum"}));
    Put("b.mxe", MxeWriteClasses({"*StaticModel", "CGimCar"}));
    const char* names[] = {"a.mxe", "b.mxe"};
    TEntityLoaderList* list = TEntityLoaderList::Create(m_root, names, 2);
    EXPECT_TRUE(list->GetSlot(0)->HasPending());
    EXPECT_EQ(GimMgrGetCount(), 0);
    TaskSystemFrame(m_system);
    EXPECT_EQ(Children(list->GetSlot(0)), 1);
    EXPECT_EQ(Children(list->GetSlot(1)), 2);
    EXPECT_EQ(GimMgrGetCount(), 2);
    for (int i = 2; i < ENTITY_LOADER_LIST_SLOTS; ++i)
        EXPECT_NE(list->LoadNow(ENTITY_LOADER_DIRECTORY, "a.mxe"), nullptr);
    EXPECT_EQ(GimMgrGetCount(), 50);
    EXPECT_EQ(list->LoadNow(ENTITY_LOADER_DIRECTORY, "a.mxe"), nullptr);
    EXPECT_EQ(Children(list), 50);
    EXPECT_EQ(GimMgrGetCount(), 50);
    delete list;
    EXPECT_EQ(GimMgrGetCount(), 0);
}

TEST_F(PlacementTest, EverySamplePlacementFilePlacesItsModelAndGimmicks) {
    for (const auto& [name, bytes] : SamplePlacementFiles()) {
        DebugCapture capture(3);
        TEntityLoader* loader = LoadBytes(bytes, name);
        // The desert car's files place a car as well, the ship's shooting
        // mission two case throwers, the versus ship stage a bomb dispenser;
        // the enemy crowd's file places the squad alone.
        int32_t gimmicks = name == "enemys.mxe" ? 1 : 3;
        // Away from the warehouse props the row leaves out its drums and
        // cardboard stacks: the versus stages' three, Hong Kong's drum, the
        // missions' drum (not the bomb's or the hostages').
        if (!SampleWarehousePropsLive(name)) {
            if (name == "stage_souko_01.mxe" || name == "stage_factory_01.mxe") gimmicks -= 3;
            if (name == "stage_hongkong_01.mxe") gimmicks -= 1;
            const bool mission = name.rfind("mid_", 0) == 0 || name.rfind("boss_hashira", 0) == 0 ||
                                 name == "crane.mxe" || name.rfind("tutorial", 0) == 0;
            if (mission && name != SAMPLE_BOMB_MISSION_FILE && name != SAMPLE_HOSTAGE_MISSION_FILE) gimmicks -= 1;
        }
        for (const char* car : SAMPLE_CAR_FILES) gimmicks += name == car ? 1 : 0;
        gimmicks += name == SAMPLE_CASE_FILE ? 2 : name == SAMPLE_SHIP_BOMB_FILE ? 1 : 0;
        // The ship's stages place the deck's gimmicks.
        if (name == "stage_ship_01.mxe" || name == "stage_ship_02.mxe")
            gimmicks = int32_t(SampleShipDeckEntities().size()) + (name == SAMPLE_SHIP_BOMB_FILE ? 1 : 0);
        if (name == "stage_japan_01.mxe") gimmicks = SAMPLE_JAPAN_GIMMICKS;
        if (name == "stage_boss_01.mxe") gimmicks = SAMPLE_BOSS_GIMMICKS;
        if (name == "stage_subway_01.mxe") gimmicks = 1;  // its drum: no cardboard without the warehouse bank
        // Hong Kong's stage adds ten signboards and a background wall.
        if (name == "stage_hongkong_01.mxe") gimmicks += 2 * 5 + 1;
        // The crane's scene and the subway's files add their machines, the
        // missions their rivals' hiding places, the versus stages their
        // start bases, the crowd's mission player 0's covers.
        gimmicks += int32_t(SampleMachineCount(name) + SampleRivalHideCount(name) + SampleVersusBaseCount(name));
        if (name == SAMPLE_CROWD_MISSION_FILE) gimmicks += int32_t(std::size(SAMPLE_CROWD_COVER_Z));
        // The desert's versus stage a hide position behind each car.
        for (const SampleCoverSide& c : SAMPLE_CAR_COVERS) gimmicks += name == c.file ? 1 : 0;
        // The tutorial's second file a weak wall behind the player's second hide point.
        if (name == "tutorial2.mxe") gimmicks += 1;
        EXPECT_EQ(Children(loader), gimmicks + 1) << name;
        EXPECT_EQ(GimMgrGetCount(), gimmicks) << name;
        EXPECT_NE(static_cast<CStaticModel*>(loader->GetFirstChild())->GetModelNode(), nullptr) << name;
        // Every placed gimmick has its records: not one error line.
        EXPECT_EQ(capture.Text(), "") << name;
        // A start request finds its base by area and sequence: no two hiding
        // places share them (the desert's open start base of area 1 took
        // base 2 ahead of the row's second pump).
        std::set<std::pair<int32_t, int32_t>> bases;
        for (int32_t i = 0; i < GimMgrGetCount(); ++i) {
            const CGimBase* g = GimMgrGetAt(i);
            if (g == nullptr || g->GetHideSeq() <= 0) continue;
            EXPECT_TRUE(bases.insert({g->GetAreaNo(), g->GetHideSeq()}).second)
                << name << ": area " << g->GetAreaNo() << " base " << g->GetHideSeq() << " twice";
        }
        delete loader;
    }
}
