// The stage table, the character bank tables, the companion banks, the
// shared effect-scene records and the third cast row. Bank numbers and
// placement files are fixed; the colour and light values are tuning values.
#include "game/stage/scene/scene_records.h"

namespace {

// Light sets: the desert's serves stage 9 too.
constexpr StageLightSet kLightSouko = {
    {0.35f, 0.35f, 0.4f, 1.0f}, {-0.3f, -1.0f, -0.4f, 0.0f}, {0.8f, 0.8f, 0.75f, 1.0f}};
// As in the other sets, direction has y = -1 and w = 0 and is not scaled to unit length; only the
// subway's, straight along -y, has length 1.
constexpr StageLightSet kLightHongKong = {
    {0.4f, 0.35f, 0.35f, 1.0f}, {0.2f, -1.0f, -0.5f, 0.0f}, {0.9f, 0.8f, 0.7f, 1.0f}};
constexpr StageLightSet kLightDesert = {
    {0.5f, 0.45f, 0.4f, 1.0f}, {0.4f, -1.0f, 0.2f, 0.0f}, {1.0f, 0.95f, 0.85f, 1.0f}};
constexpr StageLightSet kLightSubway = {
    {0.3f, 0.3f, 0.35f, 1.0f}, {0.0f, -1.0f, 0.0f, 0.0f}, {0.7f, 0.75f, 0.8f, 1.0f}};
constexpr StageLightSet kLightJapan = {
    {0.4f, 0.4f, 0.45f, 1.0f}, {-0.5f, -1.0f, 0.3f, 0.0f}, {0.85f, 0.85f, 0.9f, 1.0f}};
constexpr StageLightSet kLightBoss = {
    {0.3f, 0.25f, 0.3f, 1.0f}, {0.0f, -1.0f, -1.0f, 0.0f}, {0.9f, 0.7f, 0.7f, 1.0f}};
constexpr StageLightSet kLightFactory = {
    {0.35f, 0.35f, 0.3f, 1.0f}, {0.3f, -1.0f, 0.3f, 0.0f}, {0.8f, 0.75f, 0.65f, 1.0f}};
constexpr StageLightSet kLightShip = {
    {0.35f, 0.4f, 0.45f, 1.0f}, {-0.2f, -1.0f, 0.6f, 0.0f}, {0.8f, 0.85f, 0.9f, 1.0f}};
constexpr StageLightSet kLightTutorial = {
    {0.5f, 0.5f, 0.5f, 1.0f}, {0.0f, -1.0f, -0.5f, 0.0f}, {0.8f, 0.8f, 0.8f, 1.0f}};

// Words 4, 5 and 6 are the same records for every stage.
constexpr StageShadowColours kShadow = {{{0.0f, 0.0f, 0.0f, 0.5f}, {0.1f, 0.1f, 0.1f, 0.3f}}};
// The two scene colours fill sceneColour[0] and sceneColour[1] in that order, through StageRow.
constexpr StageSceneColour kSceneColour0 = {{1.0f, 1.0f, 1.0f, 1.0f}};
constexpr StageSceneColour kSceneColour1 = {{0.5f, 0.5f, 0.5f, 1.0f}};

// Word 7: one entry shared by stages 0, 1, 4, 5 and 7 to 10, one each for
// stages 2, 3 and 6.
constexpr StageLightEntry kEntryCommon = {{0.5f, 0.5f, 0.55f, 1.0f}, 100.0f, 3000.0f};
// Longer range than the common entry: 200 to 4000 against 100 to 3000. In each entry nearDist
// stays below farDist.
constexpr StageLightEntry kEntryDesert = {{0.8f, 0.7f, 0.55f, 1.0f}, 200.0f, 4000.0f};
constexpr StageLightEntry kEntrySubway = {{0.2f, 0.2f, 0.25f, 1.0f}, 50.0f, 1500.0f};
constexpr StageLightEntry kEntryFactory = {{0.45f, 0.4f, 0.35f, 1.0f}, 80.0f, 2500.0f};

// Builds one stage record, adding the shared shadow and scene colour records itself. The three
// bank arguments are all int32_t, so swapping two of them still compiles.
constexpr StageRecord StageRow(int32_t bank, int32_t effectBank, const char* placement,
                               const StageLightSet* light, const StageLightEntry* entry,
                               int32_t spriteBank) {
    // The record keeps addresses, not copies, so whatever light and entry point to must live as
    // long as the table; the namespace-scope constants here do.
    return {bank,  effectBank, placement, light, &kShadow, {&kSceneColour0, &kSceneColour1},
            entry, spriteBank};
}

}  // namespace

// The row position is the stage number, so rows can't be reordered. Stage 8 repeats stage 0, and
// stage 9 pairs stage 0's placement and sprite bank with its own bank, 490. Stage 10 has no
// placement file and no sprite bank. The extern declarations in the header give these const tables
// external linkage.
const StageRecord StageTable[STAGE_COUNT] = {
    StageRow(475, -1, "stage_souko_01.mxe", &kLightSouko, &kEntryCommon, 232),
    StageRow(470, 471, "stage_hongkong_01.mxe", &kLightHongKong, &kEntryCommon, 216),
    StageRow(467, 468, "stage_desert_01.mxe", &kLightDesert, &kEntryDesert, 213),
    StageRow(477, 478, "stage_subway_01.mxe", &kLightSubway, &kEntrySubway, 235),
    StageRow(472, 473, "stage_japan_01.mxe", &kLightJapan, &kEntryCommon, 219),
    StageRow(464, 465, "stage_boss_01.mxe", &kLightBoss, &kEntryCommon, 222),
    StageRow(469, -1, "stage_factory_01.mxe", &kLightFactory, &kEntryFactory, 225),
    StageRow(474, -1, "stage_ship_01.mxe", &kLightShip, &kEntryCommon, 229),
    StageRow(475, -1, "stage_souko_01.mxe", &kLightSouko, &kEntryCommon, 232),
    StageRow(490, -1, "stage_souko_01.mxe", &kLightDesert, &kEntryCommon, 232),
    StageRow(193, -1, nullptr, &kLightTutorial, &kEntryCommon, -1),
};

// Indexed by character type; -1 in the second column means that type has a single bank, as with
// type 0.
const int32_t CharaBankTable[CHARA_TYPE_COUNT][2] = {
    {106, -1}, {111, -1},  {116, 117}, {122, 123}, {128, -1}, {133, 134},
    {139, -1}, {148, 149}, {154, 155}, {143, -1},  {105, -1},
};

// Indexed by type, then by one of two variants, then by bank: [2][1] is {120, 121}. Type 6 has one
// bank in its second variant, and type 10 uses bank 104 for both.
const int32_t CharaVariantBankTable[CHARA_TYPE_COUNT][2][2] = {
    {{107, 108}, {109, 110}}, {{112, 113}, {114, 115}}, {{118, 119}, {120, 121}},
    {{124, 125}, {126, 127}}, {{129, 130}, {131, 132}}, {{135, 136}, {137, 138}},
    {{140, 141}, {142, -1}},  {{150, 151}, {152, 153}}, {{156, 157}, {158, 159}},
    {{144, 145}, {146, 147}}, {{104, -1}, {104, -1}},
};

// Declared without a size in the header, so a reader there can't take its length and has to stop
// at the {-1, -1} row; new pairs go before it. The rows aren't sorted by bank (464 follows 472),
// which rules out a binary search. Companion 0 is a real entry, so 0 can't stand for none. Stage
// 0's bank 475, for example, has companion 33.
const CompanionBank CompanionBankTable[] = {
    {104, 0},  {122, 1},  {238, 2},  {244, 3},  {246, 4},  {247, 5},  {253, 6},  {254, 7},
    {256, 8},  {257, 9},  {261, 10}, {263, 11}, {265, 12}, {266, 13}, {271, 14}, {272, 15},
    {274, 16}, {275, 17}, {281, 18}, {283, 19}, {284, 20}, {288, 21}, {289, 22}, {290, 23},
    {292, 24}, {320, 25}, {466, 27}, {467, 28}, {469, 29}, {470, 30}, {472, 31}, {464, 26},
    {474, 32}, {475, 33}, {477, 34}, {-1, -1},
};

// For stages 0 to 8 the bank repeats that stage's bank in StageTable, so a change there has to be
// made here too. Stages 9 and 10 have no effect scene and hold -1 throughout.
const SharedEffectScene StageEffectSceneTable[STAGE_COUNT] = {
    {475, 0, 1}, {470, 0, 1}, {467, 0, 1}, {477, 0, 1},  {472, 0, 1},  {464, 0, 1},
    {469, 0, 1}, {474, 0, 1}, {475, 0, 1}, {-1, -1, -1}, {-1, -1, -1},
};

// Each bank repeats the first column of CharaBankTable for the same type, so the two tables must
// change together.
const SharedEffectScene CharaEffectSceneTable[CHARA_TYPE_COUNT] = {
    {106, 0, 1}, {111, 0, 1}, {116, 0, 1}, {122, 0, 1}, {128, 0, 1}, {133, 0, 1},
    {139, 0, 1}, {148, 0, 1}, {154, 0, 1}, {143, 0, 1}, {105, 0, 1},
};

// Bank 206, items 111 and 109, then all twelve motion places filled with items 1 to 12, each used
// once, so none is -1.
const EventCastRow ThirdCastRow = {{206, 111, 109, 5, 3, 1, 11, 9, 7, 6, 4, 2, 12, 10, 8}};
