// The stage background's tables and their working copies.
#include "game/stage/bg_ctrl/bg_stage_table.h"

#include <algorithm>
#include <cstring>
#include <initializer_list>

namespace {

// CountParts compares only the low 16 bits of an item with this, so a part cannot use item 0xFFFF.
constexpr int32_t kPartEnd = 0xFFFF;

// Parts sit at the origin except for z, which the factory uses to space its sections.
constexpr BGPartRecord Part(int32_t item, const char* name, float z = 0.0f, int32_t floor = 0,
                            int32_t layer = 1) {
    return {item, floor, layer, name, {0.0f, 0.0f, z, 1.0f}};
}
constexpr BGPartRecord Floor(int32_t item, const char* name, int32_t layer = 1) {
    return {item, 1, layer, name, {0.0f, 0.0f, 0.0f, 1.0f}};
}
constexpr BGPartRecord Layer(int32_t item, const char* name, int32_t layer) {
    return {item, 0, layer, name, {0.0f, 0.0f, 0.0f, 1.0f}};
}
constexpr BGPartRecord kEnd = {kPartEnd, 0, 1, nullptr, {0.0f, 0.0f, 0.0f, 1.0f}};

constexpr BGPartRecord kWarehouse[] = {Part(100, "BG"),       Part(101, "NIKAI"),
                                       Part(109, "KABE"),     Floor(113, "YUKA"),
                                       Floor(114, "YUKA_A"),  Part(112, "SOTO"),
                                       kEnd};
constexpr BGPartRecord kWarehouseAlt[] = {Part(100, "BG"),      Floor(101, "NIKAI"),
                                          Part(109, "KABE"),    Floor(113, "YUKA"),
                                          Part(114, "YUKA_A"),  Part(112, "SOTO"),
                                          kEnd};
constexpr BGPartRecord kHongKong[] = {
    Floor(72, "BG_HONGKONG_A", 3),  Floor(76, "BG_HONGKONG_B", 2), Layer(156, "BG_HONGKONG_C", 3),
    Layer(157, "BG_HONGKONG_D", 2), Part(158, "BG_HONGKONG_D_OKU"), Layer(159, "BG_HONGKONG_E", 3),
    kEnd};
constexpr BGPartRecord kDesert[] = {Part(3, "BG_DESERT"), Floor(11, "BG_DESERT_JIMEN"),
                                    Part(20, "BG_DESERT_SKY"), Part(19, "BG_DESERT_SHOP"), kEnd};
constexpr BGPartRecord kSubway[] = {Part(71, "BG_SUBWAY_BG"), Floor(73, "BG_SUBWAY_YUKA"),
                                    Part(72, "BG_SUBWAY_POSTER"), kEnd};
constexpr BGPartRecord kJapan[] = {Part(38, "BG_JAPAN01"), Part(46, "BG_JAPAN02"),
                                   Part(47, "BG_JAPAN03"), Floor(48, "BG_JAPAN_YUKA"), kEnd};
constexpr BGPartRecord kBoss[] = {Layer(103, "BG_BOSS", 2),   Layer(105, "BG_TENJOU_GLASS", 2),
                                  Layer(109, "BG_TENJOU_WAKU", 2), Layer(4, "BG_MADO", 2),
                                  Layer(7, "BG_HASHIRA", 2),  Floor(110, "BG_YUKA"),
                                  kEnd};
// The order is relied on elsewhere: GetArea reads parts 0, 2, 5 and 7 as section centres, and
// kFactorySlots maps the first eight parts to collider slots. Sections are 500 apart, so four of
// them fill one period of 2000.
constexpr BGPartRecord kFactory[] = {
    Part(31, "BG_FACTORY_A", 500.0f),  Part(36, "BG_FACTORY_PLANE_A", 500.0f),
    Part(31, "BG_FACTORY_B"),          Part(37, "BG_FACTORY_PLANE_B"),
    Part(34, "BG_FACTORY_PARTS_B"),    Part(32, "BG_FACTORY_C", -500.0f),
    Part(38, "BG_FACTORY_PLANE_C", -500.0f), Part(33, "BG_FACTORY_D", -1000.0f),
    Part(38, "BG_FACTORY_PLANE_D", -1000.0f), kEnd};
// The first two entries are scrolled as sky and the rest ride the deck, so new deck parts belong
// after them.
constexpr BGPartRecord kShip[] = {Part(5, "BG_SHIP_SKY"), Part(4, "BG_SHIP_SKY"),
                                  Part(52, "BG_SHIP_MAP"), Part(94, "BG_SHIP_TOBIRA"), kEnd};
constexpr BGPartRecord kTest[] = {Part(2, "SKY"), Part(6, "JIMEN"), Part(7, "JIMEN_E"),
                                  Part(8, "JIMEN_F"), kEnd};
constexpr BGPartRecord kNone[] = {kEnd};

// Override part lists.
constexpr BGPartRecord kFactoryShort[] = {
    Part(32, "BG_FACTORY_C1", 500.0f),  Part(38, "BG_FACTORY_PLANE_C1", 500.0f),
    Part(31, "BG_FACTORY_B1"),          Part(37, "BG_FACTORY_PLANE_B1"),
    Part(34, "BG_FACTORY_PARTS_B1"),    Part(32, "BG_FACTORY_C2", -500.0f),
    Part(38, "BG_FACTORY_PLANE_C2", -500.0f), kEnd};
constexpr BGPartRecord kFactoryAlt[] = {
    Part(33, "BG_FACTORY_A", 500.0f),  Part(38, "BG_FACTORY_PLANE_A", 500.0f),
    Part(32, "BG_FACTORY_B"),          Part(38, "BG_FACTORY_PLANE_B"),
    Part(33, "BG_FACTORY_C", -500.0f), Part(38, "BG_FACTORY_PLANE_C", -500.0f),
    Part(32, "BG_FACTORY_D", -1000.0f), Part(38, "BG_FACTORY_PLANE_D", -1000.0f), kEnd};
constexpr BGPartRecord kJapanShort[] = {Part(38, "BG_JAPAN01"), Floor(48, "BG_JAPAN_YUKA"), kEnd};
constexpr BGPartRecord kShipNoDoor[] = {Part(5, "BG_SHIP_SKY"), Part(4, "BG_SHIP_SKY"),
                                        Part(52, "BG_SHIP_MAP"), kEnd};
constexpr BGPartRecord kBossKind8[] = {
    Layer(103, "BG_BOSS", 2), Layer(105, "BG_TENJOU_GLASS", 2), Layer(109, "BG_TENJOU_WAKU", 2),
    Layer(4, "BG_MADO", 2),   Layer(2, "BG_ZOU", 2),            Layer(8, "BG_TESURI", 2),
    Floor(110, "BG_YUKA"),    kEnd};
constexpr BGPartRecord kBossKind9[] = {
    Layer(3, "BG_TENJOU_GLASS", 2), Layer(108, "BG_TENJOU_WAKU", 2), Layer(103, "BG_BOSS", 2),
    Layer(4, "BG_MADO", 2),         Floor(111, "BG_YUKA"),           Part(8, "BG_TESURI"),
    Layer(2, "BG_ZOU", 2),          kEnd};

// The position is the stage number, so entries cannot be moved. Stages 0 and 8 share one bank and
// part list.
constexpr BGStageRecord kStages[BG_STAGE_COUNT] = {
    {475, kWarehouse}, {470, kHongKong}, {467, kDesert}, {477, kSubway}, {472, kJapan}, {464, kBoss},
    {469, kFactory},   {474, kShip},     {475, kWarehouse}, {490, kTest}, {193, kNone}};

using List = int32_t[BG_LIST_ITEMS_MAX + 1];
struct StageLists {
    List list[BG_LIST_COUNT];
};

// The whole list is set to -1 before copying, so a shorter list leaves no old items behind: {250}
// over {247, 248} gives 250, -1. Items beyond the maximum are dropped and the last cell stays -1,
// which keeps readers within the list.
void Fill(List& out, std::initializer_list<int32_t> items) {
    std::fill(std::begin(out), std::end(out), -1);
    std::copy_n(items.begin(), std::min<size_t>(items.size(), BG_LIST_ITEMS_MAX), out);
}

// mask 1, gun hit, mask 4, mask 8, wall manager (the story wall lists are empty).
void DefaultLists(StageLists (&lists)[BG_STAGE_COUNT]) {
    struct Row {
        std::initializer_list<int32_t> l[5];
    };
    // One row per stage, in the order of kStages. The position within a list is the collider slot,
    // which is why the factory repeats an item: each section needs a collider of its own to move.
    const Row rows[BG_STAGE_COUNT] = {
        {{{372, 375}, {373}, {374}, {376}, {}}},
        {{{577, 630, 579, 647, 632}, {620}, {608}, {648}, {609}}},
        {{{53}, {63, 64}, {}, {56}, {}}},
        {{{239}, {240}, {251}, {351}, {}}},
        {{{136, 177, 179}, {153, 178, 180}, {150, 165}, {176}, {}}},
        {{{314}, {316}, {315}, {408, 407}, {}}},
        {{{132, 132, 132, 132, 141}, {133, 133, 135, 135, 140}, {119, 119, 119, 119},
          {142, 142, 142, 142}, {}}},
        {{{247, 248}, {249}, {245}, {246}, {}}},
        {{{372, 375}, {373}, {374}, {376}, {}}},
        {{{20, 24, 25}, {20, 24, 25}, {}, {}, {}}},
        {{{9}, {10}, {}, {}, {}}},
    };
    for (int32_t s = 0; s < BG_STAGE_COUNT; ++s) {
        for (int32_t l = 0; l < 5; ++l) Fill(lists[s].list[l], rows[s].l[l]);
        Fill(lists[s].list[BG_LIST_WALL_STORY], {});
    }
}

// Overrides are written to this copy and not to the constant tables, so Restore can bring the
// defaults back.
struct Working {
    BGStageRecord stages[BG_STAGE_COUNT];
    StageLists lists[BG_STAGE_COUNT];
};
Working g_working;
bool g_restored = false;

// GetStage, GetList and ApplyOverrides call this first, so the copy is filled on first use. It
// does not undo later overrides; that takes a direct call to Restore.
void EnsureRestored() {
    if (!g_restored) BGTable::Restore();
}

bool SceneIn(int32_t scene, std::initializer_list<int32_t> scenes) {
    return std::find(scenes.begin(), scenes.end(), scene) != scenes.end();
}

// Each entry is remaining seconds and new speed, with the seconds falling, because ScheduleCheck
// waits for one entry before it looks at the next. Once under 55 seconds remain, {55, 10.0f} cuts
// the speed from 20 to 10.
constexpr BGScheduleEntry kScheduleVersus[] = {{61, 20.0f}, {55, 10.0f}, {47, 20.0f}, {40, 10.0f},
                                               {32, 25.0f}};
constexpr BGScheduleEntry kSchedule17[] = {{26, 2.0f}, {21, 5.5f}, {10, 7.5f}};
constexpr BGScheduleEntry kSchedule38[] = {{31, 20.0f}, {29, 10.0f}};
constexpr BGScheduleEntry kSchedule39[] = {{21, 20.0f}, {13, 40.0f}, {7, 20.0f}};
constexpr BGScheduleEntry kSchedule60[] = {{26, 2.0f}, {21, 5.0f}, {10, 7.0f}};
constexpr BGScheduleEntry kSchedule61[] = {{21, 13.0f}, {8, 40.0f}, {2, 15.0f}};

constexpr BGWave kWaves[3] = {
    {100.0f, -30.0f, 1000.0f, 1820, 18},
    {100.0f, -10.0f, 1200.0f, 546, 9},
    {120.0f, -50.0f, 600.0f, 1820, 27},
};
// Each row holds four weights in the order of kWaveOfWeights in UpdateShip: BG_WAVE_A, BG_WAVE_C,
// BG_WAVE_B, BG_WAVE_A. The first row thus gives BG_WAVE_A 70 parts in 100 and BG_WAVE_B 30.
// UpdateShip adds the weights up itself, so a row need not total 100.
constexpr int32_t kPresets[4][4] = {{70, 0, 30, 0}, {30, 0, 70, 0}, {0, 100, 0, 0}, {0, 0, 100, 0}};

}  // namespace

namespace BGTable {

void Restore() {
    std::copy(std::begin(kStages), std::end(kStages), g_working.stages);
    DefaultLists(g_working.lists);
    g_restored = true;
}

const BGStageRecord* GetStage(int32_t n) {
    EnsureRestored();
    return n >= 0 && n < BG_STAGE_COUNT ? &g_working.stages[n] : nullptr;
}

const int32_t* GetList(int32_t stage, int32_t list) {
    EnsureRestored();
    if (stage < 0 || stage >= BG_STAGE_COUNT || list < 0 || list >= BG_LIST_COUNT) return nullptr;
    return g_working.lists[stage].list[list];
}

// The checks run one after another and a later match replaces what an earlier one set, so the
// mission kind has the last word on the part list. A list is replaced whole, not added to. The
// scene is not checked against the stage: the changes land on the stage passed in, and they stay
// until Restore.
void ApplyOverrides(int32_t stage, int32_t scene, int32_t missionKind) {
    EnsureRestored();
    if (stage < 0 || stage >= BG_STAGE_COUNT) return;
    StageLists& l = g_working.lists[stage];
    const BGPartRecord*& parts = g_working.stages[stage].parts;
    if (SceneIn(scene, {2, 24, 46, 68, 90, 112})) Fill(l.list[BG_LIST_MASK1], {372});
    if (SceneIn(scene, {6, 94, 70, 114})) Fill(l.list[BG_LIST_MASK1], {250});
    if (SceneIn(scene, {12, 100})) Fill(l.list[BG_LIST_GUN_HIT], {63});
    if (scene == 13) Fill(l.list[BG_LIST_MASK1], {334});
    if (SceneIn(scene, {17, 60, 127})) {
        parts = kFactoryShort;
        // Slots follow kFactorySlots: part 0 uses slot 0, part 2 slot 1 and part 5 slot 2. Hence
        // 133 in the middle, for the B1 part between C1 and C2. Mask 1 keeps its default list.
        Fill(l.list[BG_LIST_GUN_HIT], {135, 133, 135});
        Fill(l.list[BG_LIST_MASK4], {119, 119, 119});
        Fill(l.list[BG_LIST_MASK8], {142, 142, 142});
    }
    if (SceneIn(scene, {26, 72})) Fill(l.list[BG_LIST_MASK4], {150});
    if (SceneIn(scene, {27, 52, 73, 96})) {
        parts = kJapanShort;
        Fill(l.list[BG_LIST_MASK1], {136});
        Fill(l.list[BG_LIST_GUN_HIT], {153});
    }
    if (scene == 29) Fill(l.list[BG_LIST_MASK1], {577, 630, 579, 647, 632});
    if (SceneIn(scene, {30, 75})) Fill(l.list[BG_LIST_MASK4], {631});
    // Only the parts change here; the collider lists stay those of the normal factory.
    if (SceneIn(scene, {38, 39, 61, 83, 105})) parts = kFactoryAlt;
    if (SceneIn(scene, {71, 115})) parts = kShipNoDoor;
    if (SceneIn(scene, {78, 117})) Fill(l.list[BG_LIST_MASK1], {330});
    if (SceneIn(scene, {79, 118})) Fill(l.list[BG_LIST_MASK1], {332});
    if (missionKind == 8) {
        parts = kBossKind8;
        Fill(l.list[BG_LIST_MASK8], {407});
    } else if (missionKind == 9 || missionKind == 10) {
        // Kind 10 shares the list of kind 9, but the rule for parts 0 and 1 in TBGModel::Hidden
        // tests for kind 9 alone.
        parts = kBossKind9;
        Fill(l.list[BG_LIST_MASK8], {407});
    }
}

// Stops at the end marker or at BG_PARTS_MAX, the size of TBGModel's object array, so BuildParts
// can fill that array up to the result. Null counts as 0.
int32_t CountParts(const BGPartRecord* parts) {
    if (parts == nullptr) return 0;
    int32_t n = 0;
    while (n < BG_PARTS_MAX && (parts[n].item & 0xFFFF) != kPartEnd) ++n;
    return n;
}

int32_t CountItems(const int32_t* list) {
    if (list == nullptr) return 0;
    int32_t n = 0;
    while (n < BG_LIST_ITEMS_MAX && list[n] != -1) ++n;
    return n;
}

// Versus play ignores the scene. A story scene without a schedule yields null with a count of 0.
// The counts are written by hand and must match the arrays, since ScheduleCheck reads up to that
// length.
const BGScheduleEntry* GetSchedule(int32_t versus, int32_t scene, int32_t* count) {
    struct Choice {
        const BGScheduleEntry* entries;
        int32_t count;
    };
    Choice c = {nullptr, 0};
    if (versus != 0) c = {kScheduleVersus, 5};
    else if (scene == 17) c = {kSchedule17, 3};
    else if (SceneIn(scene, {38, 83, 105})) c = {kSchedule38, 2};
    else if (scene == 39) c = {kSchedule39, 3};
    else if (SceneIn(scene, {60, 127})) c = {kSchedule60, 3};
    else if (scene == 61) c = {kSchedule61, 3};
    if (count != nullptr) *count = c.count;
    return c.entries;
}

const BGWave* GetWave(int32_t wave) { return wave >= 0 && wave < 3 ? &kWaves[wave] : nullptr; }

// Numbers out of range give null, and UpdateShip reads the weights without a test, so ShipPreset
// must stay within 0 to 3.
const int32_t* GetPreset(int32_t preset) {
    return preset >= 0 && preset < 4 ? kPresets[preset] : nullptr;
}

const BGPartRecord* GetWarehouseAltParts() { return kWarehouseAlt; }

// Names must match in full; a prefix test would mix BG_FACTORY_C with BG_FACTORY_C1. Other names
// give -1 and stay unshifted. TBGModel uses the group as an index into kGroupCounter, so a new
// group needs an entry there too.
int32_t FactoryGroup(const char* name) {
    if (name == nullptr) return -1;
    static const struct {
        const char* name;
        int32_t group;
    } kGroups[] = {
        {"BG_FACTORY_A", 0},        {"BG_FACTORY_PLANE_A", 0},  {"BG_FACTORY_B", 1},
        {"BG_FACTORY_PLANE_B", 1},  {"BG_FACTORY_PARTS_B", 1},  {"BG_FACTORY_C", 2},
        {"BG_FACTORY_PLANE_C", 2},  {"BG_FACTORY_D", 3},        {"BG_FACTORY_PLANE_D", 3},
        {"BG_FACTORY_C1", 4},       {"BG_FACTORY_PLANE_C1", 4}, {"BG_FACTORY_C2", 5},
        {"BG_FACTORY_PLANE_C2", 5}, {"BG_FACTORY_B1", 6},       {"BG_FACTORY_PLANE_B1", 6},
        {"BG_FACTORY_PARTS_B1", 6},
    };
    for (const auto& g : kGroups) {
        if (std::strcmp(g.name, name) == 0) return g.group;
    }
    return -1;
}

}  // namespace BGTable
