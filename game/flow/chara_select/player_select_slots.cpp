/*
 * Fixed tables for the eight character slots, with the lookups, hit test, clash check, voice and
 * ranking kind built on them. Slots are screen positions from left to right and differ from
 * character numbers, so a caller must convert between them. The tables are constant; only the game
 * data changes, through the clash check.
 */
#include "game/flow/chara_select/player_select_slots.h"

#include "game/flow/game_data/game_data.h"
#include "graphics/lib/math/qv_random.h"
#include "sound/manager/sound_manager.h"

namespace {

constexpr SSelectSlot kSlots[SELECT_SLOTS] = {
    {1, 0x80012afa, {877, 878, 879}, {3, 3, 3, 3}, {144, 568, 240, 700}},
    {0, 0x80012af9, {874, 875, 876}, {3, 4, 2, 5}, {272, 568, 368, 700}},
    {4, 0x80012afd, {889, 890, 891}, {4, 2, 4, 3}, {400, 568, 496, 700}},
    {3, 0x80012afc, {886, 887, 888}, {1, 2, 5, 2}, {528, 568, 624, 700}},
    {2, 0x80012afb, {880, 884, 885}, {5, 5, 1, 1}, {656, 568, 752, 700}},
    {5, 0x80012afe, {892, 893, 894}, {3, 1, 4, 4}, {784, 568, 880, 700}},
    {6, 0x80012aff, {895, 897, 898}, {6, 1, 3, 1}, {920, 568, 1016, 700}},
    {7, 0x80012b00, {899, 900, 902}, {7, 2, 3, 3}, {1040, 568, 1144, 700}},
};

// Parallel to kSlots, row by row. The pairs are indexed by costume, 0 or 1; equal numbers mean
// both costumes share the entry.
constexpr SSelectPictures kPictures[SELECT_SLOTS] = {
    {{54, 54}, {74, 73}, {71, 72}, {53, 53}, {75, 75}, 1, 5, 2, 122},
    {{56, 56}, {81, 80}, {78, 79}, {55, 55}, {82, 82}, 6, 10, 7, 123},
    {{62, 62}, {97, 96}, {94, 95}, {61, 61}, {98, 98}, 17, 19, 18, 126},
    {{60, 60}, {92, 91}, {89, 90}, {59, 59}, {93, 93}, 14, 16, 15, 125},
    {{58, 58}, {87, 86}, {84, 85}, {57, 57}, {88, 88}, 11, 13, 12, 124},
    {{64, 64}, {102, 101}, {99, 100}, {63, 63}, {103, 103}, 20, 22, 21, 127},
    {{68, 66}, {108, 106}, {104, 105}, {67, 65}, {109, 107}, 23, 25, 24, 128},
    {{70, 70}, {113, 112}, {110, 111}, {69, 69}, {114, 114}, 26, 28, 27, 129},
};

// Indexed by character, not by slot.
constexpr int32_t kSlotRankingKinds[6] = {4, 3, 7, 6, 5, 8};
constexpr int32_t kRankingKindHidden = 10;
constexpr int32_t kSlotNarrowTop = 48;

bool ValidSelectSlot(int32_t slot) { return slot >= 0 && slot < SELECT_SLOTS; }

}  // namespace

// An invalid slot gives slot 0, so the reference is valid for any argument.
const SSelectSlot& SelectSlot(int32_t slot) { return kSlots[ValidSelectSlot(slot) ? slot : 0]; }

const SSelectPictures& SelectPictures(int32_t slot) { return kPictures[ValidSelectSlot(slot) ? slot : 0]; }

// Reads the slot table backwards, which works only because the order is its own inverse: slot 2
// holds character 4 and slot 4 holds character 2. Reordering the slots any other way breaks this.
int32_t SelectSlotOfCharacter(int32_t character) {
    return ValidSelectSlot(character) ? kSlots[character].character : 0;
}

void SelectSlotRect(int32_t slot, bool narrow, int32_t out[4]) {
    const int32_t* r = SelectSlot(slot).rect;
    // Odd indexes are the y values. On the narrow screen slot 0 becomes {72, 332, 120, 398}, since
    // 568 / 2 + 48 = 332.
    for (int32_t i = 0; i < 4; ++i) out[i] = narrow ? r[i] / 2 + (i % 2 == 1 ? kSlotNarrowTop : 0) : r[i];
}

int32_t SelectSlotAt(int32_t x, int32_t y, bool narrow) {
    for (int32_t slot = 0; slot < SELECT_SLOTS; ++slot) {
        int32_t r[4];
        SelectSlotRect(slot, narrow, r);
        if (x >= r[0] && x <= r[2] && y >= r[1] && y <= r[3]) return slot;
    }
    return -1;
}

// Returns 1 only when it switched this side's costume. If both chose character 2 in costume 0,
// this side becomes costume 1. Out-of-range partner data is ignored.
int32_t PlayerSelectResolveVariant() {
    if (GameDataGetStatus(7, 1) == 0) return 0;
    const int32_t theirs = GameDataGetStatus(GAME_STATUS_CHARACTER, 1);
    const int32_t theirCostume = GameDataGetStatus(GAME_STATUS_COSTUME, 1);
    if (theirs < 0 || theirs >= SELECT_CHARACTERS || theirCostume < 0 || theirCostume > 1) return 0;
    if (theirs != GameDataGetStatus(GAME_STATUS_CHARACTER) || theirCostume != GameDataGetStatus(GAME_STATUS_COSTUME))
        return 0;
    GameDataSetStatus(GAME_STATUS_COSTUME, theirCostume == 0 ? 1 : 0);
    return 1;
}

void PlayerSelectPlayVoice(int32_t slot) {
    if (!ValidSelectSlot(slot)) return;
    // The remainder keeps the index inside the three voices even if the random call returns 3.
    SoundVoiceStreamPlay(kSlots[slot].voices[qvRandomInt(3) % 3]);
}

int32_t SelectRankingKind(int32_t character) {
    if (character >= 0 && character < 6) return kSlotRankingKinds[character];
    return kRankingKindHidden;
}
