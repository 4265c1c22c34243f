// Our own 2-D art for the sample banks: one texture of glyphs (digits and
// letters of the boot glyph set) and a white block for coloured quads, its
// "TEXC" texture list and a "SCNE" scene whose root element groups the
// pieces, with animations 0 (open: fades in), 1 (hold) and 2 (close: fades
// out). The blocks go into raw items "HCSC" (texture list) and "HCSA"
// (scene), the texture into an "HTEX" item, each at a given item number.
#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "tools/formats/spr_scene_writer.h"

class BankWriter;

constexpr int SPR_ART_TEXTURE_SIZE = 128;
constexpr int SPR_ART_GLYPH_WIDTH = 8;    // texels of a glyph cell
constexpr int SPR_ART_GLYPH_HEIGHT = 16;
constexpr uint32_t SPR_ART_TEXTURE_ID = 1;
constexpr uint32_t SPR_ART_BLOCK_CELL = 1;  // the white block; glyph cells take their character codes

struct SprArtPiece {
    std::string text;  // digits and capital letters; empty: a coloured quad
    float x = 0.0f, y = 0.0f;  // top-left in scene pixels
    float width = 8.0f, height = 8.0f;  // quads
    float glyphScale = 1.0f;  // scene pixels per glyph texel
    SprColour colour = SPR_WHITE;
};

struct SprArtDesc {
    int sceneItem = 0;
    int texListItem = 1;
    int textureItem = 2;
    uint32_t list = 0;  // the writer's last list: the items go to its end
    std::vector<SprArtPiece> pieces;
    uint32_t openFrames = 10, holdFrames = 60, closeFrames = 10;
    // The tint animation 0 opens from: a screen whose pieces stand at its
    // first frame (a list the game does not play) opens from 255.
    uint8_t openFrom = 0;
};

// A text piece at (x, y), and a coloured quad piece.
SprArtPiece SprArtText(const std::string& text, float x, float y, float scale);
SprArtPiece SprArtQuad(float x, float y, float width, float height, SprColour colour);

// The texture: 128 x 128 RGBA8 DDS (rows of 16 glyph cells of 8 x 16 texels
// from '0', '0'-'9' then 'A'-'Z'; the white block at texels 0-7 of rows 64-71).
std::vector<uint8_t> SprArtTexture();
// The same with the digits '0'..'9' in the ten inks given (white when null),
// so that a picture tells the digits apart by colour.
std::vector<uint8_t> SprArtTexture(const SprColour* digitInks);
std::vector<SprTextureDesc> SprArtTexList();

// A picture of a line of text (up to SPR_ART_PICTURE_CHARS characters):
// a SPR_ART_TEXTURE_SIZE x SPR_ART_GLYPH_HEIGHT RGBA8 DDS image on the
// ground colour, the glyphs white in cells laid out as the texture's rows,
// left-aligned. SPR_ART_PICTURE_CELL is a cell over a whole texture, for
// an element that shows such a picture put in its texture's place.
constexpr int SPR_ART_PICTURE_CHARS = SPR_ART_TEXTURE_SIZE / SPR_ART_GLYPH_WIDTH;
constexpr uint32_t SPR_ART_PICTURE_CELL = 2;
std::vector<uint8_t> SprArtTextPicture(const std::string& text, SprColour ground);
// The art's texture list with the picture cell after the others.
std::vector<SprTextureDesc> SprArtPictureTexList();
// Element 0 groups the pieces (an undrawn image); one element per quad and
// per character after it, each showing its own image.
SprSceneDesc SprArtScene(const SprArtDesc& desc);
// Animation 0 of an art scene (as long as its open frames) fades in over
// `fade` frames, holds and fades out over its last `fade`; the elements
// from `firstMoving` on (element 0 groups the pieces) walk `walk` scene
// pixels to the right, back and to the right again over it.
void SprArtFadeAndWalk(SprSceneDesc* scene, int32_t fade, size_t firstMoving = 1, float walk = 0.0f);
// Scales every piece's place, size and glyph size.
void SprArtScalePieces(SprArtDesc* d, float scale);
// Pieces laid out for the 640 x 480 screen placed on the wide screen's
// 1280 x 768 (screen mode 7): places and quad sizes 2 times across and 1.6
// times down, glyphs 1.6 times (text keeps its shape and its box).
constexpr float SPR_ART_WIDE_X = 2.0f, SPR_ART_WIDE_Y = 1.6f;
std::vector<SprArtPiece> SprArtWidePieces(std::vector<SprArtPiece> pieces);
// The pieces as they are for the 640 x 480 screen, or widened.
inline std::vector<SprArtPiece> SprArtLayoutPieces(std::vector<SprArtPiece> pieces, bool wide) {
    return wide ? SprArtWidePieces(std::move(pieces)) : pieces;
}
// One raw item of a bank made of art: its number, tag and payload.
struct SprArtItem {
    int number;
    const char* tag;
    std::vector<uint8_t> payload;
};
// A bank image of the items in list 0, each at its number (ascending), empty
// slots in between; `missingItem` (when one of them) is left an empty slot.
std::vector<uint8_t> SprArtBank(const std::vector<SprArtItem>& items, int missingItem = -1);

// Full-size place of the marker of scene item n of a marked bank (its
// top-left; y is 4).
constexpr float SprArtMarkerX(int item) { return 8.0f + 12.0f * float(item); }
// A bank of scene items 0 to count - 1, item n showing a small marker of its
// own at (SprArtMarkerX(n), 4), so that a test can tell which item a drawn
// list belongs to, and the piece `piece` gives; every place and size times
// `scale`. The texture list follows as item count, its texture as count + 1.
// `openFrames`, when given, sets each item's first animation's length;
// `openFrom`, the tint that animation opens from (0 when not given): 255
// keeps an item that the game loops on its first animation still.
std::vector<uint8_t> SprArtMarkedBank(int count, float scale, SprArtPiece (*piece)(int item),
                                      uint32_t (*openFrames)(int item) = nullptr,
                                      uint8_t (*openFrom)(int item) = nullptr);
// The same with the pieces of each item (drawn in their order).
std::vector<uint8_t> SprArtMarkedBank(int count, float scale, std::vector<SprArtPiece> (*pieces)(int item),
                                      uint32_t (*openFrames)(int item) = nullptr,
                                      uint8_t (*openFrom)(int item) = nullptr);
// An opaque plate behind a text piece, `pad` scene pixels round its cells.
SprArtPiece SprArtPlate(const SprArtPiece& text, float pad, SprColour colour);

// Places the three items at their numbers (empty slots in between); false,
// adding nothing, when the numbers are not ascending from the writer's next.
bool SprArtAdd(BankWriter* writer, const SprArtDesc& desc);
