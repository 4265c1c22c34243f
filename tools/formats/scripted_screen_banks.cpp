#include "tools/formats/scripted_screen_banks.h"

#include <algorithm>

#include "engine/archive/bank_stems.h"
#include "game/flow/chara_select/player_select_slots.h"
#include "game/flow/epilogue/epilogue.h"
#include "tools/formats/flow_spr_banks.h"
#include "tools/formats/bank_writer.h"
#include "tools/formats/sample_banks.h"
#include "tools/formats/sample_character.h"
#include "tools/formats/sound_key_writer.h"
#include "tools/formats/spr_art.h"

namespace {

SprArtItem Scene(int number, const std::vector<SprArtPiece>& pieces, uint32_t open, uint32_t close = 10) {
    SprArtDesc d;
    d.openFrames = open;
    d.closeFrames = close;
    d.pieces = pieces;
    return {number, "HCSA", SprWriteScene(SprArtScene(d))};
}

// Scenes first..last, each a small coloured block in a row, the texture and
// the texture list after them in the order given.
std::vector<SprArtItem> Blocks(int first, int last, uint32_t frames, float y) {
    std::vector<SprArtItem> items;
    for (int n = first; n <= last; ++n) {
        const SprColour colour{uint8_t(40 + 12 * n), uint8_t(200 - 10 * n), 120, 255};
        items.push_back(Scene(n, {SprArtQuad(16.0f + 36.0f * float(n), y, 32, 32, colour)}, frames));
    }
    return items;
}

std::vector<uint8_t> RaStaticBank() {
    std::vector<SprArtItem> items = Blocks(0, 4, RIVAL_SPR_ENTRY_FRAMES, 60.0f);
    items.push_back({5, "HTEX", SprArtTexture()});
    items.push_back({6, "HCSC", SprWriteTexList(SprArtTexList())});
    return SprArtBank(items);
}

std::vector<uint8_t> RaCommonBank() {
    std::vector<SprArtItem> items = Blocks(0, 4, RIVAL_SPR_ENTRY_FRAMES, 380.0f);
    items.push_back(Scene(5, {SprArtText("VERSUS", 224, 200, 4.0f)}, RIVAL_SPR_CLIMAX_FRAMES));
    for (SprArtItem& item : Blocks(6, 16, RIVAL_SPR_ENTRY_FRAMES, 420.0f)) items.push_back(std::move(item));
    items.push_back({17, "HTEX", SprArtTexture()});
    items.push_back({18, "HCSC", SprWriteTexList(SprArtTexList())});
    return SprArtBank(items);
}

std::vector<uint8_t> PortraitBankImage() {
    std::vector<SprArtItem> items;
    items.push_back(Scene(0, {SprArtQuad(40, 120, 200, 260, {200, 160, 120, 255})}, RIVAL_SPR_PORTRAIT_FRAMES));
    items.push_back({1, "HTEX", SprArtTexture()});
    items.push_back({2, "HCSC", SprWriteTexList(SprArtTexList())});
    return SprArtBank(items);
}

// The character's ending: a backdrop with the character walking along the
// ground below, to the right, back and on again (scene 0, the layer drawn
// behind; walking across once over the half minute or more of the ending he
// moved too little a second for a player to see the page live) and his
// story told above
// him (scene 1, before it). Both layers fade in, hold and fade out by the
// record's end frame, where they end (a skip lands there and ends them).
std::vector<uint8_t> EpilogueBank(int32_t character, bool wide) {
    const EpilogueInfo* info = TEpilogue::InfoFor(7, character);
    const int32_t end = info != nullptr ? int32_t(info->endFrame) : 600;
    const int32_t slot = SelectSlotOfCharacter(character);
    const SprColour colour = PLAYER_SELECT_PORTRAIT_COLOURS[slot];
    static const char* const kLastLines[6] = {"BACK TO THE CITY",   "ON THE NEXT SHIP",  "INTO THE DESERT",
                                              "DOWN THE OLD ROAD",  "TO THE MOUNTAINS", "HOME AT LAST"};
    // Elements 3 and 4 (head and body) walk this far to the right.
    constexpr float kWalk = 480.0f;
    const std::vector<SprArtPiece> backdrop = {
        SprArtQuad(0, 0, 640, 480, {12, 12, 28, 255}), SprArtQuad(0, 400, 640, 32, {40, 40, 90, 255}),
        SprArtQuad(52, 284, 32, 32, colour), SprArtQuad(40, 316, 56, 84, colour)};
    const std::vector<SprArtPiece> story = {
        SprArtText("EPILOGUE", 224, 56, 3.0f),
        SprArtText(std::string("FIGHTER ") + char('A' + slot), 200, 120, 2.0f),
        SprArtText("THE LAST DUEL IS WON", 200, 164, 2.0f),
        SprArtText("THE GUN IS PUT AWAY", 200, 200, 2.0f),
        SprArtText(kLastLines[std::clamp(character, 0, 5)], 200, 236, 2.0f)};
    const auto layer = [&](int number, const std::vector<SprArtPiece>& pieces, bool walk) {
        SprArtDesc d;
        d.openFrames = uint32_t(end);
        d.pieces = SprArtLayoutPieces(pieces, wide);
        SprSceneDesc scene = SprArtScene(d);
        SprArtFadeAndWalk(&scene, 60, 3, walk ? kWalk * (wide ? SPR_ART_WIDE_X : 1.0f) : 0.0f);
        return SprArtItem{number, "HCSA", SprWriteScene(scene)};
    };
    std::vector<SprArtItem> items;
    items.push_back(layer(0, backdrop, true));
    items.push_back(layer(1, story, false));
    items.push_back({2, "HTEX", SprArtTexture()});
    items.push_back({3, "HCSC", SprWriteTexList(SprArtTexList())});
    items.push_back({4, "HSND", SoundKeyTableWrite({{30.0f, 0, 10105}})});
    return SprArtBank(items);
}

std::vector<uint8_t> StaffBank() {
    std::vector<SprArtItem> items;
    items.push_back(Scene(0, {SprArtText("SKIPPED", 232, 200, 3.0f)}, STAFF_SPR_CARD_FRAMES));
    items.push_back(Scene(1, {SprArtText("THE END", 232, 200, 3.0f)}, STAFF_SPR_CARD_FRAMES));
    items.push_back({2, "HTEX", SprArtTexture()});
    items.push_back({3, "HCSC", SprWriteTexList(SprArtTexList())});
    return SprArtBank(items);
}

// `wide`: laid out for the 1280 x 768 screen, else for 640 x 480.
std::vector<uint8_t> GameExpBank(bool wide) {
    std::vector<SprArtItem> items;
    const float* panel = GAME_EXP_CAPTION_PANEL;
    for (int n = 0; n <= 19; ++n) {
        const GameExpWords words = GameExpCaptionWords(n);
        std::vector<SprArtPiece> caption;
        if (words.place == GameExpWords::Place::Panel) {
            // A caption on a dark panel of its own, where the 3-D scene
            // behind cannot wash it out; one caption at a time, at most 25
            // characters (the panel's right end stays clear).
            caption = {SprArtQuad(panel[0], panel[1], panel[2], panel[3], GAME_EXP_CAPTION_PANEL_COLOUR),
                       SprArtText(words.text, panel[0] + 16.0f, panel[1] + 8.0f, 2.0f)};
        } else if (words.place != GameExpWords::Place::Nowhere) {
            // Shown with a lesson's caption: above its panel, on a panel of
            // its own (the lesson's name left, the lesson's mark right).
            const bool left = words.place == GameExpWords::Place::AboveLeft;
            const float x = left ? panel[0] : GAME_EXP_MARK_LEFT, width = float(words.text.size()) * 16.0f + 16.0f;
            caption = {SprArtQuad(x, panel[1] - 44.0f, width, 40.0f, GAME_EXP_CAPTION_PANEL_COLOUR),
                       SprArtText(words.text, x + 8.0f, panel[1] - 40.0f, 2.0f)};
        }
        items.push_back(Scene(n, SprArtLayoutPieces(caption, wide), GAME_EXP_SPR_CAPTION_FRAMES,
                              GAME_EXP_SPR_CAPTION_FRAMES));
    }
    items.push_back({20, "HCSC", SprWriteTexList(SprArtTexList())});
    items.push_back({21, "HTEX", SprArtTexture()});
    return SprArtBank(items);
}

bool WriteMorphBank(const std::string& dataDir) {
    BankWriter w;
    w.AddModel(0, SampleCharaFace());
    w.AddRaw(0, "HMMT", SampleCharaFaceMotion(0));
    w.AddRaw(0, "HMRT", SampleCharaMorphTargets());
    return w.WriteFile(dataDir + "/" + DataBankStem(192) + ".bnk");
}

bool Write(const std::string& dataDir, int32_t file, const std::vector<uint8_t>& bytes) {
    return SampleBankFileWrite(dataDir, DataBankStem(file), bytes);
}

}  // namespace

std::vector<uint8_t> ScriptedScreenBank(int32_t bank) {
    if (bank == 354 || bank == 355) return RaStaticBank();
    if (bank >= 351 && bank <= 353) return RaCommonBank();
    if (bank >= 356 && bank <= 419) return PortraitBankImage();
    if (bank >= 170 && bank <= 187) return EpilogueBank((bank - 170) / 3, (bank - 170) % 3 != 2);
    if (bank >= 460 && bank <= 462) return StaffBank();
    if (bank >= 189 && bank <= 191) return GameExpBank(bank != GAME_EXP_VGA_BANK);
    return {};
}

bool ScriptedScreenBanksWrite(const std::string& dataDir) {
    // Each bank also under its overseas and display-variant names.
    const std::vector<uint8_t> raStatic = RaStaticBank();
    bool ok = Write(dataDir, 354, raStatic) && Write(dataDir, 355, raStatic);
    const std::vector<uint8_t> raCommon = RaCommonBank();
    for (int32_t file = 351; file <= 353; ++file) ok = Write(dataDir, file, raCommon) && ok;
    const std::vector<uint8_t> portrait = PortraitBankImage();
    for (int32_t file = 356; file <= 419; ++file) ok = Write(dataDir, file, portrait) && ok;
    // Each character's epilogue: the wide layout, its overseas file, the "_VGA" file.
    for (int32_t file = 170; file <= 187; ++file) ok = Write(dataDir, file, ScriptedScreenBank(file)) && ok;
    const std::vector<uint8_t> staff = StaffBank();
    for (int32_t file = 460; file <= 462; ++file) ok = Write(dataDir, file, staff) && ok;
    for (int32_t file = 189; file <= 191; ++file)
        ok = Write(dataDir, file, GameExpBank(file != GAME_EXP_VGA_BANK)) && ok;
    ok = WriteMorphBank(dataDir) && ok;
    return ok;
}

GameExpWords GameExpCaptionWords(int entry) {
    using P = GameExpWords::Place;
    switch (entry) {
        // The opening, over the duel of the two demonstration fighters.
        case 4: return {"A DUEL FROM COVER", P::Panel};
        case 5: return {"EMPTY HIS LIFE BAR TO WIN", P::Panel};
        case 6: return {"BEFORE THE TIME RUNS OUT", P::Panel};
        case 7: return {"YOUR GUN MOVES YOUR MAN", P::Panel};
        case 8: return {"NOW YOU TRY", P::Panel};
        // The lessons: their frame, lesson 1 and 2 with their marks, lesson 3.
        case 19: return {"HOW TO PLAY", P::AboveLeft};
        case 18: return {"AIM ON SCREEN TO COME OUT", P::Panel};
        case 2: return {"PULL THE TRIGGER", P::AboveRight};
        case 16: return {"AIM OFF SCREEN TO HIDE", P::Panel};
        case 3: return {"HIDDEN YOU RELOAD", P::AboveRight};
        case 9: return {"SHOOT HIM WHILE HE IS OUT", P::Panel};
        case 10: return {"HIDE WHEN HE AIMS AT YOU", P::Panel};
        case 11: return {"HOLD STILL ON HIM TO ZOOM", P::Panel};
        case 12: return {"A HEAD SHOT HITS HARDEST", P::Panel};
        case 13: return {"SHOOT THINGS NEAR HIM TOO", P::Panel};
        case 14: return {"HEAVY HITS KNOCK HIM DOWN", P::Panel};
        case 17: return {"PEDALS STEP TO NEXT COVER", P::Panel};
        // The close.
        case 15: return {"INSERT COIN AND DUEL", P::Panel};
        default: return {"", P::Nowhere};
    }
}
