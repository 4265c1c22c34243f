/*
 * Builds the two HUD sprite banks in memory and writes them out under their file names. Quads and
 * captions go to HudStillScene, which makes a scene with one animation for each length asked for;
 * some builders then change a scale or cell track before SprWriteScene makes the bytes. The
 * results become numbered items, joined with the lists from hud_mission_spr_items, sorted by
 * number and packed by SprArtBank. The first piece's element has index 1 in these scenes, and the
 * track edits rely on that.
 */
#include "tools/formats/hud_spr_banks.h"

#include <algorithm>
#include <cstdio>
#include <string>

#include "platform/atomic_file.h"
#include "tools/formats/hud_mission_spr_items.h"
#include "tools/formats/sample_banks.h"
#include "tools/formats/spr_art.h"

// Takes the second animation from SprArtScene as a template and replaces the scene's animations
// with copies that differ only in frameCount. Frames {20, 60} thus give animations 0 and 1. An
// empty list leaves none, so a scene whose tracks are edited through animations[0] needs at least
// one length.
SprSceneDesc HudStillScene(const std::vector<SprArtPiece>& pieces, const std::vector<uint32_t>& frames) {
    SprArtDesc d;
    d.pieces = pieces;
    SprSceneDesc scene = SprArtScene(d);
    // Taken by value, because clear() below destroys the animation it comes from.
    SprAnimationDesc still = scene.animations[1];
    still.elements[0].tracks[SPR_TRACK_TINT] = SprTrackDesc{};
    scene.animations.clear();
    for (uint32_t f : frames) {
        still.frameCount = f;
        scene.animations.push_back(still);
    }
    return scene;
}

SprArtPiece HudQuad(float x, float y, float w, float h, SprColour colour) {
    return {"", x, y, w, h, 1.0f, colour};
}

SprArtPiece HudText(const char* text, float x, float y) { return {text, x, y, 8.0f, 8.0f, 1.0f, SPR_WHITE}; }

// Rows 0, 1 and 2 stand at y 130, 150 and 170. HudSprBank uses rows 0 and 1 and HudMissionSprBank
// row 2, so a new guide in either bank needs a row free in both.
SprArtPiece HudGuideText(const char* text, int row) { return HudText(text, 22.0f, 130.0f + 20.0f * float(row)); }

// Replaces the element's cell list with the characters 0 to 9 in order, so key value 7 picks the
// cell of '7'. The old keys are cleared because they were made for the old list. The returned
// reference points into the scene and holds only while its animations and elements stay in place.
// Later animations, if there are some, keep their old keys.
std::vector<SprKeyDesc>& HudDigitCells(SprSceneDesc* scene, size_t element) {
    std::vector<std::pair<uint16_t, uint16_t>>& cells = scene->parts[0].images[element].cellRefs;
    cells.clear();
    for (int d = 0; d < 10; ++d) cells.push_back({uint16_t(SPR_ART_TEXTURE_ID), uint16_t('0' + d)});
    std::vector<SprKeyDesc>& keys = scene->animations[0].elements[element].tracks[SPR_TRACK_CELL].keys;
    keys.clear();
    return keys;
}

namespace {

// A bar centred on the origin whose width runs from full at frame 0 to none
// at the last frame (scaled from its left edge).
SprSceneDesc HudGaugeScene(SprColour colour, bool shrinking) {
    SprSceneDesc scene = HudStillScene(
        {HudQuad(-HUD_GAUGE_WIDTH / 2, -HUD_GAUGE_HEIGHT / 2, HUD_GAUGE_WIDTH, HUD_GAUGE_HEIGHT, colour)},
        {HUD_GAUGE_FRAMES});
    if (shrinking) {
        // Element 1 is the bar. At frame 70 the scale is 0.3, which leaves 12 of the 40 pixels; at
        // frame 100 nothing is left.
        scene.animations[0].elements[1].tracks[SPR_TRACK_SCALE_X].keys = {
            SprFloatKey(0, 1.0f), SprFloatKey(int32_t(HUD_GAUGE_FRAMES), 0.0f)};
    }
    return scene;
}

// A life bar of the fight at its place, emptying towards its left end.
SprSceneDesc HudLifeBarScene(float left, SprColour colour, bool shrinking) {
    SprSceneDesc scene =
        HudStillScene({HudQuad(left, HUD_BAR_TOP, HUD_BAR_WIDTH, HUD_BAR_HEIGHT, colour)}, {HUD_GAUGE_FRAMES});
    if (shrinking) {
        scene.animations[0].elements[1].tracks[SPR_TRACK_SCALE_X].keys = {
            SprFloatKey(0, 1.0f), SprFloatKey(int32_t(HUD_GAUGE_FRAMES), 0.0f)};
    }
    return scene;
}

// The TIME box: frame f shows 99 - f seconds (0 from frame 99).
SprSceneDesc HudTimeBoxScene() {
    const float l = HUD_TIME_BOX_LEFT, t = HUD_TIME_BOX_TOP;
    // Piece order fixes the element numbers used below: the box is 1, the letters of TIME are 2 to
    // 5 and the digits 6 and 7. A longer caption or another piece in front would shift the digits.
    // The text 99 only supplies two glyphs, whose cells are then replaced.
    SprSceneDesc scene = HudStillScene(
        {HudQuad(l, t, HUD_TIME_BOX_WIDTH, HUD_TIME_BOX_HEIGHT, HUD_TIME_BOX_COLOUR),
         {"TIME", l + 24.0f, t + 2.0f, 8.0f, 8.0f, 1.0f, SPR_WHITE},
         {"99", l + 28.0f, t + 20.0f, 8.0f, 8.0f, 1.5f, HUD_TIME_DIGIT_COLOUR}},
        {HUD_GAUGE_FRAMES});
    // Elements: the box, four letters, then the tens and the ones.
    std::vector<SprKeyDesc>& tens = HudDigitCells(&scene, 6);
    // `tens` stays valid across this call, which alters only element 7.
    std::vector<SprKeyDesc>& ones = HudDigitCells(&scene, 7);
    // Runs through frame 100 itself. Frame 37 has 62 left and gets 6 and 2; at frame 100 the max
    // stops 99 - f from reaching -1, so both digits stay 0.
    for (int32_t f = 0; f <= int32_t(HUD_GAUGE_FRAMES); ++f) {
        const int32_t left = std::max(99 - f, 0);
        tens.push_back(SprIntKey(f, left / 10, kHudStepKey));
        ones.push_back(SprIntKey(f, left % 10, kHudStepKey));
    }
    return scene;
}

// The TIME box of the last seconds: its caption over the large digit.
SprSceneDesc HudCountBoxScene(int digit) {
    // Each digit gets a scene of its own, so no cell keys are needed. At scale 3 the digit is 24
    // wide, centred in the 80 pixel box by the inset of 28, and 48 high, from 22 to 70 within the
    // box's 76.
    const float l = HUD_TIME_BOX_LEFT, t = HUD_TIME_BOX_TOP;
    return HudStillScene({HudQuad(l, t, HUD_TIME_BOX_WIDTH, HUD_COUNT_BOX_HEIGHT, HUD_TIME_BOX_COLOUR),
                          {"TIME", l + 24.0f, t + 2.0f, 8.0f, 8.0f, 1.0f, SPR_WHITE},
                          {std::to_string(digit), l + 28.0f, t + 22.0f, 8.0f, 8.0f, 3.0f, HUD_TIME_DIGIT_COLOUR}},
                         {HUD_DIGIT_FRAMES});
}

std::vector<uint8_t> Scene(const SprSceneDesc& scene) { return SprWriteScene(scene); }

std::vector<uint8_t> TexList() { return SprWriteTexList(SprArtTexList()); }

// A caption centred on the origin, of these animation lengths.
std::vector<uint8_t> Caption(const char* text, const std::vector<uint32_t>& frames) {
    const float half = float(std::string(text).size()) * SPR_ART_GLYPH_WIDTH / 2.0f;
    return Scene(HudStillScene({HudText(text, -half, -SPR_ART_GLYPH_HEIGHT / 2.0f)}, frames));
}

// A mark drawn at the origin (banners, hit and end marks): a caption of
// glyphs `scale` times their size, centred on (x, y) where both the narrow
// and the wide screen show it.
std::vector<uint8_t> Mark(const char* text, const std::vector<uint32_t>& frames, float y, float scale,
                          SprColour ink = SPR_WHITE, float x = HUD_MARK_X) {
    // The scale enters both offsets because the piece is placed by its top-left corner. ROUND 1 at
    // scale 3 is 7 * 8 * 3 = 168 wide and runs from 236 to 404 around x 320.
    const float half = float(std::string(text).size()) * SPR_ART_GLYPH_WIDTH * scale / 2.0f;
    const SprArtPiece piece = {text, x - half, y - SPR_ART_GLYPH_HEIGHT * scale / 2.0f, 8.0f, 8.0f, scale, ink};
    return Scene(HudStillScene({piece}, frames));
}

// A fight's end mark: a mark on a dark band of its own, so that it reads
// over whatever the view behind shows (a lit wall or train end).
std::vector<uint8_t> EndMark(const char* text, SprColour ink = SPR_WHITE) {
    // The band reaches 16 past the text on each side and 8 above and below. TIME UP is 168 wide at
    // this scale, so its band runs from x 220 to 420.
    const float scale = 3.0f, half = float(std::string(text).size()) * SPR_ART_GLYPH_WIDTH * scale / 2.0f;
    const float top = HUD_END_MARK_Y - SPR_ART_GLYPH_HEIGHT * scale / 2.0f;
    return Scene(HudStillScene({HudQuad(HUD_MARK_X - half - 16.0f, top - 8.0f, 2.0f * half + 32.0f,
                                        SPR_ART_GLYPH_HEIGHT * scale + 16.0f, HUD_END_MARK_BAND_COLOUR),
                                {text, HUD_MARK_X - half, top, 8.0f, 8.0f, scale, ink}},
                               {HUD_END_MARK_FRAMES}));
}

// A square of the colour with its caption (if any) below, for a portrait
// or an icon.
std::vector<uint8_t> Portrait(const char* text, SprColour colour) {
    std::vector<SprArtPiece> pieces = {HudQuad(-20.0f, -20.0f, 40.0f, 40.0f, colour)};
    // HudQuad passes an empty text for a plain square, so an empty caption is left out and not
    // added as a piece. The text must not be null, as its first character is read. Starting at -8
    // centres two glyphs.
    if (text[0] != '\0') pieces.push_back(HudText(text, -8.0f, 22.0f));
    return Scene(HudStillScene(pieces, {HUD_MARK_FRAMES}));
}

// A cabinet icon: its caption on a square of the colour, in the window's
// top-left corner under the own life bar when drawn at the origin (the
// first cabinet's own icon), `x` right of it.
std::vector<uint8_t> CabinetIcon(const char* text, float x, SprColour colour) {
    // The inset of 4 centres a two-letter caption, as 4 + 16 + 4 fills the 24 pixel square.
    const float left = HUD_CABINET_ICON_LEFT + x, top = HUD_CABINET_ICON_TOP;
    return Scene(HudStillScene({HudQuad(left, top, 24.0f, 24.0f, colour), HudText(text, left + 4.0f, top + 4.0f)},
                               {HUD_MARK_FRAMES}));
}

// The indicators, the timer, the prompts, the portraits, the gauges and the
// battle banner.
std::vector<SprArtItem> HudPlayItems() {
    // Each entry becomes one animation of the item, so RELOAD and COMBO, given twoMarks, hold two
    // of 30 frames.
    const std::vector<uint32_t> mark = {HUD_MARK_FRAMES}, twoMarks = {HUD_MARK_FRAMES, HUD_MARK_FRAMES};
    const std::vector<uint32_t> endMark = {HUD_END_MARK_FRAMES}, banner = {HUD_BANNER_FRAMES};
    const SprColour frameColour = {80, 80, 80, 255};
    std::vector<SprArtItem> items = {
        {0, "HCSA", Mark("ROUND 1", banner, HUD_ROUND_MARK_Y, 3.0f)},
        {1, "HCSA", Mark("10 SEC", mark, HUD_TEN_SECONDS_MARK_Y, 1.5f)},
        {2, "HCSA", Mark("DANGER", mark, HUD_DANGER_MARK_Y, 1.5f, HUD_DROP_COLOUR)},
        {3, "HCSA", Mark("ROUND 2", banner, HUD_ROUND_MARK_Y, 3.0f)},
        {4, "HCSA",
         Mark("DANGER", mark, HUD_RIVAL_DANGER_MARK_Y, 1.5f, HUD_RIVAL_BAR_COLOUR, HUD_RIVAL_DANGER_MARK_X)},
        {5, "HCSA", Mark("ROUND 3", banner, HUD_ROUND_MARK_Y, 3.0f)},
        {6, "HCSA", Mark("ROUND 4", banner, HUD_ROUND_MARK_Y, 3.0f)},
        {7, "HCSA", Mark("ROUND 5", banner, HUD_ROUND_MARK_Y, 3.0f)},
        {8, "HCSA", Mark("ROUND 6", banner, HUD_ROUND_MARK_Y, 3.0f)},
        {9, "HCSA", Caption("RELOAD", twoMarks)},
        {10, "HCSA", Mark("BATTLE", banner, HUD_ROUND_MARK_Y - 56.0f, 2.0f)},
        {16, "HCSA", Mark("CRITICAL", mark, HUD_HIT_MARK_Y, 2.0f, HUD_HIT_MARK_COLOUR)},
        {18, "HCSA", Mark("DOWN", mark, HUD_HIT_MARK_Y, 2.0f, HUD_HIT_MARK_COLOUR)},
        {19, "HCSA", EndMark("DRAW")},
        {20, "HCSA", Mark("FINAL ROUND", banner, HUD_ROUND_MARK_Y, 3.0f)},
        {21, "HCSA", Mark("VANISH", mark, HUD_HIT_MARK_Y, 2.0f, HUD_HIT_MARK_COLOUR)},
        {22, "HCSA", Mark("GAME OVER", endMark, HUD_END_MARK_Y, 3.0f, HUD_DROP_COLOUR)},
        {23, "HCSA", Mark("HIT", mark, HUD_HIT_MARK_Y, 2.0f, HUD_HIT_MARK_COLOUR)},
        {24, "HCSA", Mark("HIT", mark, HUD_HIT_MARK_Y, 2.0f, HUD_HIT_MARK_COLOUR)},
        {26, "HCSA", Mark("COMBO", twoMarks, HUD_HIT_MARK_Y + 36.0f, 2.0f, HUD_HIT_MARK_COLOUR)},
        {27, "HCSA", Mark("GUARD", mark, HUD_HIT_MARK_Y, 2.0f, HUD_HIT_MARK_COLOUR)},
        {28, "HCSA", Mark("FINISH", endMark, HUD_END_MARK_Y, 3.0f)},
        {30, "HCSA", Scene(HudLifeBarScene(HUD_RIVAL_BAR_LEFT, HUD_RIVAL_BAR_COLOUR, true))},
        {31, "HCSA", Scene(HudLifeBarScene(HUD_RIVAL_BAR_LEFT, HUD_RIVAL_BAR_COLOUR, true))},
        {32, "HCSA", Scene(HudLifeBarScene(HUD_RIVAL_BAR_LEFT, HUD_DROP_COLOUR, true))},
        {33, "HCSA", Scene(HudLifeBarScene(HUD_OWN_BAR_LEFT, HUD_OWN_BAR_COLOUR, true))},
        {35, "HCSA", Scene(HudLifeBarScene(HUD_OWN_BAR_LEFT, HUD_DROP_COLOUR, true))},
        {36, "HCSA", Scene(HudGaugeScene(frameColour, false))},
        {37, "HCSA", Scene(HudGaugeScene(frameColour, false))},
        {39, "HCSA", CabinetIcon("1P", 0.0f, {0, 120, 255, 255})},
        {40, "HCSA", CabinetIcon("2P", HUD_CABINET_ICON_STEP, {255, 60, 60, 255})},
        {41, "HCSA", Caption("ZOOM", mark)},
        {42, "HCSA", Caption("SHOOT", mark)},
    };
    for (int n = 0; n < 10; ++n) items.push_back({43 + n, "HCSA", Scene(HudCountBoxScene(n))});
    items.push_back({56, "HCSA", Mark("READY", {HUD_START_MARK_FRAMES}, HUD_ROUND_MARK_Y, 3.0f)});
    items.push_back({83, "HCSA", Scene(HudTimeBoxScene())});
    items.push_back({84, "HCSA", EndMark("TIME UP", HUD_TIME_DIGIT_COLOUR)});
    items.push_back({92, "HCSA", EndMark("LOSE", HUD_DROP_COLOUR)});
    items.push_back({93, "HCSA", EndMark("WIN", HUD_OWN_BAR_COLOUR)});
    // Portraits 94 to 109: a square of its own shade. No caption: the game
    // shows most portraits mirrored for the opponent, and a caption would
    // read back to front.
    for (int i = 0; i < 16; ++i) {
        // Runs from 60 to 240 in steps of 12, which fits uint8_t. Blue falls from 195 to 15 as red
        // rises, so no two portraits share a colour.
        const uint8_t shade = uint8_t(60 + i * 12);
        items.push_back({94 + i, "HCSA", Portrait("", {shade, 200, uint8_t(255 - shade), 255})});
    }
    for (int list : {110, 111, 116}) items.push_back({list, "HCSC", TexList()});
    for (int texture : {117, 118, 120, 123}) items.push_back({texture, "HTEX", SprArtTexture()});
    return items;
}

}  // namespace

std::vector<uint8_t> HudSprBank(int missingItem) {
    const float c = HUD_SIGHT_CROSS_HALF, m = HUD_SIGHT_MARK_HALF;
    const SprSceneDesc cross = HudStillScene({HudQuad(-c, -1.0f, 2 * c, 2.0f, HUD_SIGHT_CROSS_COLOUR),
                                              HudQuad(-1.0f, -c, 2.0f, 2 * c, HUD_SIGHT_CROSS_COLOUR)},
                                             {60});
    const SprSceneDesc markE = HudStillScene({HudQuad(-m, -m, 2 * m, 2 * m, HUD_SIGHT_MARK_COLOUR)},
                                             {HUD_SIGHT_MARK_FRAMES});
    // Marks C and D sit at opposite corners of the cross: C spans -24 to -18 and D 18 to 24 on
    // both axes, 2 clear of the bars' ends at 16.
    const SprSceneDesc markC = HudStillScene({HudQuad(-c - 8.0f, -c - 8.0f, 6.0f, 6.0f, SPR_WHITE)},
                                             {HUD_SIGHT_MARK_FRAMES});
    const SprSceneDesc markD = HudStillScene({HudQuad(c + 2.0f, c + 2.0f, 6.0f, 6.0f, SPR_WHITE)},
                                             {HUD_SIGHT_MARK_FRAMES});
    const SprSceneDesc arc = HudStillScene({HudQuad(c + 4.0f, -2.0f, 12.0f, 4.0f, {255, 255, 0, 255})},
                                           {HUD_SIGHT_ARC_FRAMES[0], HUD_SIGHT_ARC_FRAMES[1]});
    auto bullet = [](float w, float h) { return Scene(HudStillScene({HudQuad(0, 0, w, h, {255, 200, 0, 255})}, {30})); };
    auto guide = [](const char* text, uint32_t animations) {
        // The parentheses matter: they ask for `animations` copies of 30, so STEP gets {30, 30}.
        // Braces would make the list {2, 30}.
        return Scene(HudStillScene({HudText(text, 0, 0)}, std::vector<uint32_t>(animations, 30)));
    };
    std::vector<SprArtItem> items = {
                          {11, "HCSA", Scene(markD)},
                          {12, "HCSA", Scene(markE)},
                          {15, "HCSA", bullet(8, 16)},
                          {29, "HCSA", guide("LEFT", 1)},
                          {38, "HCSA", guide("STEP", 2)},
                          {57, "HCSA", guide("RIGHT", 1)},
                          {74, "HCSA", Scene(cross)},
                          {76, "HCSA", Scene(HudStillScene({HudGuideText("HIT", 0)}, {30}))},
                          {77, "HCSA", Scene(HudStillScene({HudGuideText("MOVE", 1)}, {30}))},
                          {79, "HCSA", bullet(6, 12)},
                          {80, "HCSA", bullet(12, 24)},
                          {81, "HCSA", bullet(12, 24)},
                          {82, "HCSA", bullet(10, 20)},
                          {85, "HCSA", Scene(markC)},
                          {87, "HCSA", Scene(arc)},
                          {112, "HCSC", TexList()},
                          {114, "HCSC", TexList()},
                          {115, "HCSC", TexList()},
                          {119, "HTEX", SprArtTexture()},
                          {121, "HTEX", SprArtTexture()},
                          {122, "HTEX", SprArtTexture()},
                      };
    // The returned list lives until the loop ends, so its items can be moved out without copying
    // their byte buffers.
    for (SprArtItem& item : HudPlayItems()) items.push_back(std::move(item));
    for (SprArtItem& item : HudWinSymbolItems()) items.push_back(std::move(item));
    // The lists above may stand in any order, but std::sort gives equal numbers no fixed order, so
    // a number may occur only once across the three joined lists.
    std::sort(items.begin(), items.end(), [](const SprArtItem& a, const SprArtItem& b) { return a.number < b.number; });
    return SprArtBank(items, missingItem);
}

std::vector<uint8_t> HudMissionSprBank(int missingItem) {
    // The back bar, item 0, keeps its full width while the life and drop bars, 17 and 18, shrink
    // at the same size and place.
    std::vector<SprArtItem> items = {
                          {0, "HCSA", Scene(HudGaugeScene(HUD_BACK_COLOUR, false))},
                          {2, "HCSA", Caption("YOU", {HUD_MARK_FRAMES})},
                          {6, "HCSA", Scene(HudStillScene({HudGuideText("GO", 2)}, {30}))},
                          {17, "HCSA", Scene(HudGaugeScene(HUD_LIFE_COLOUR, true))},
                          {18, "HCSA", Scene(HudGaugeScene(HUD_DROP_COLOUR, true))},
                          {28, "HCSC", TexList()},
                          {29, "HCSC", TexList()},
                          {35, "HTEX", SprArtTexture()},
                          {36, "HTEX", SprArtTexture()},
                      };
    for (SprArtItem& item : HudMissionSpriteItems()) items.push_back(std::move(item));
    std::sort(items.begin(), items.end(), [](const SprArtItem& a, const SprArtItem& b) { return a.number < b.number; });
    return SprArtBank(items, missingItem);
}

bool HudSprBanksWrite(const std::string& dataDir) {
    // Each bank is built once. The table below only points at these two vectors, so they must
    // outlive it.
    const std::vector<uint8_t> hud = HudSprBank(), mission = HudMissionSprBank();
    const struct {
        const char* stem;
        const std::vector<uint8_t>* bytes;
    } files[] = {{"test_spr", &hud},
                 {"test_spr_ENG", &hud},
                 {"test_spr_VGA", &hud},
                 {"mission_commonspr", &mission},
                 {"mission_commonspr_VGA", &mission}};
    bool ok = true;
    // The write stands before `&& ok` so that one failed file does not keep the later ones from
    // being written, while the result still ends up false.
    for (const auto& f : files) ok = SampleBankFileWrite(dataDir, f.stem, *f.bytes) && ok;
    return ok;
}
