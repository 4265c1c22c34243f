// The character select's slot table: the portrait positions left to right,
// with the character, name cue, voices, parameter levels and hit rectangle
// of each; the costume clash rule; the portraits' picture entries.
#pragma once

#include <cstdint>

constexpr int32_t SELECT_SLOTS = 8;
constexpr int32_t SELECT_CHARACTERS = 9;

struct SSelectSlot {
    int32_t character;
    uint32_t nameCue;
    int32_t voices[3];
    int32_t levels[4];
    int32_t rect[4];  // x0, y0, x1, y1 in the 1280-wide layout
};

const SSelectSlot& SelectSlot(int32_t slot);
// The slot of a character (the map is its own inverse); 0 outside 0..7.
int32_t SelectSlotOfCharacter(int32_t character);
// The rectangle of the slot for the screen: halved, y + 48, on a narrow screen.
void SelectSlotRect(int32_t slot, bool narrow, int32_t out[4]);
// The first slot 0..7 whose rectangle holds the point (bounds included), -1.
int32_t SelectSlotAt(int32_t x, int32_t y, bool narrow);

// When the other cabinet has confirmed (slot 1 byte 7) the same character
// (byte 9) in the same costume (byte 10) as this one, this cabinet's byte 10
// = not the other's costume: 1. Else 0. The other cabinet's bytes count only
// for characters 0..8 and costumes 0..1.
int32_t PlayerSelectResolveVariant();
// Voice row slot at a random column 0..2.
void PlayerSelectPlayVoice(int32_t slot);
// The ranking kind after a story game with the character.
int32_t SelectRankingKind(int32_t character);

// Picture entries of a slot (costume 0 / 1 where they differ).
struct SSelectPictures {
    int32_t rowPortrait[2];
    int32_t name[2];
    int32_t selected[2];
    int32_t large[2];
    int32_t confirmed[2];
    int32_t marker;
    int32_t confirmedMarker;
    int32_t background;
    int32_t caption;
};
const SSelectPictures& SelectPictures(int32_t slot);
