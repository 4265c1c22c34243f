/*
 * Builds the win mark for bank 487 and a share of bank 211 as numbered items, each a four-letter
 * tag with finished bytes. The small builders pass their pieces through HudStillScene, and
 * SprWriteScene turns each scene into bytes. No bank is packed here: HudSprBank and
 * HudMissionSprBank append these lists to their own items and sort by number, so a number used
 * here must be free there too.
 */
#include "tools/formats/hud_mission_spr_items.h"

#include <string>

#include "tools/formats/hud_spr_banks.h"

namespace {

std::vector<uint8_t> MissionSquare(float half, SprColour colour, uint32_t frames) {
    return SprWriteScene(HudStillScene({HudQuad(-half, -half, 2 * half, 2 * half, colour)}, {frames}));
}

std::vector<uint8_t> MissionCaption(const char* text, uint32_t frames) {
    const float half = float(std::string(text).size()) * SPR_ART_GLYPH_WIDTH / 2.0f;
    return SprWriteScene(HudStillScene({HudText(text, -half, -SPR_ART_GLYPH_HEIGHT / 2.0f)}, {frames}));
}

// A stage's closing text: the stage result draws it at the marks' placement
// (the origin), so it stands where the end marks do, centred at HUD_MARK_X
// on their row, glyphs twice the art's.
std::vector<uint8_t> MissionStageText(const char* text, uint32_t frames) {
    // Half the width at double size is count * width * 2 / 2, so the halving drops out; the same
    // holds for the height below.
    const float half = float(std::string(text).size()) * SPR_ART_GLYPH_WIDTH;
    SprArtPiece piece = HudText(text, HUD_MARK_X - half, HUD_END_MARK_Y - SPR_ART_GLYPH_HEIGHT);
    piece.glyphScale = 2.0f;
    return SprWriteScene(HudStillScene({piece}, {frames}));
}

// One glyph whose frame n shows the digit n (frames 0 to 9).
std::vector<uint8_t> MissionDigit() {
    SprSceneDesc scene = HudStillScene({HudText("0", -4.0f, -8.0f)}, {10});
    // Element 1 is the single glyph, as the pieces' elements count from 1. Key n then holds cell n
    // from frame n until the next key.
    std::vector<SprKeyDesc>& cells = HudDigitCells(&scene, 1);
    for (int32_t n = 0; n < 10; ++n) cells.push_back(SprIntKey(n, n, kHudStepKey));
    return SprWriteScene(scene);
}

std::vector<uint8_t> MissionTexList() { return SprWriteTexList(SprArtTexList()); }

}  // namespace

std::vector<SprArtItem> HudWinSymbolItems() {
    return {{17, "HCSA", MissionSquare(HUD_WIN_MARK_HALF, HUD_WIN_MARK_COLOUR, HUD_WIN_MARK_FRAMES)}};
}

std::vector<SprArtItem> HudMissionSpriteItems() {
    const uint32_t text = HUD_MISSION_TEXT_FRAMES;
    std::vector<SprArtItem> items = {
        {1, "HCSA", MissionStageText("MISSION COMPLETE", text)},
        {3, "HCSA", MissionCaption("CASES", 30)},
        {4, "HCSA", MissionStageText("MISSION FAILED", text)},
        {5, "HCSA", MissionCaption("TARGETS", 30)},
        {7, "HCSA", MissionSquare(HUD_MISSION_ICON_HALF, HUD_MISSION_ICON_A_COLOUR, 30)},
        {10, "HCSA", MissionSquare(HUD_MISSION_ICON_HALF, HUD_MISSION_ICON_B_COLOUR, 30)},
        {15, "HCSA", MissionCaption("KILLS", 30)},
        {16, "HCSA", MissionCaption("ITEMS", 30)},
        // A special mission lost, whatever ended it.
        {20, "HCSA", MissionStageText("MISSION FAILED", text)},
        {22, "HCSA", MissionSquare(24.0f, {40, 40, 40, 255}, 30)},
        {23, "HCSA", MissionStageText("MISSION CLEAR", text)},
        {24, "HCSA", MissionDigit()},
        {25, "HCSA", MissionCaption("LEFT", 30)},
        {26, "HCSA", MissionCaption("RIGHT", 30)},
    };
    // Lists and textures are paired by number, each texture 7 above its list: 27 with 34, 33 with
    // 40.
    for (int list : {27, 30, 31, 32, 33}) items.push_back({list, "HCSC", MissionTexList()});
    for (int texture : {34, 37, 38, 39, 40}) items.push_back({texture, "HTEX", SprArtTexture()});
    return items;
}
