#include "tools/formats/end_fight_banks.h"

#include <cstdio>

#include "engine/archive/bank_stems.h"
#include "platform/atomic_file.h"
#include "tools/formats/sample_banks.h"
#include "tools/formats/sound_key_writer.h"
#include "tools/formats/spr_art.h"

namespace {

SprArtItem FightScene(int number, const std::vector<SprArtPiece>& pieces, uint32_t frames, bool wide,
                      uint8_t openFrom = 0) {
    SprArtDesc d;
    d.openFrames = frames;
    d.openFrom = openFrom;
    d.pieces = SprArtLayoutPieces(pieces, wide);
    return {number, "HCSA", SprWriteScene(SprArtScene(d))};
}

std::vector<uint8_t> ContinueBank(bool wide) {
    std::vector<SprArtItem> items;
    // The screen draws its title before it plays it, and loops it: it stands
    // at full strength from the first frame, as the numbers do.
    items.push_back(FightScene(0, {SprArtText("CONTINUE", 224, 120, 3.0f)}, 30, wide, 255));
    for (int entry = 1; entry <= 10; ++entry) {
        const std::string digit(1, char('0' + (10 - entry)));
        items.push_back(
            FightScene(entry, {SprArtText(digit, 296, 200, 6.0f)}, CONTINUE_SPR_NUMBER_FRAMES, wide, 255));
    }
    items.push_back(FightScene(11, {SprArtText("HURRY", 260, 340, 3.0f)}, 30, wide, 255));
    items.push_back({12, "HCSC", SprWriteTexList(SprArtTexList())});
    items.push_back({13, "HTEX", SprArtTexture()});
    return SprArtBank(items);
}

// A prologue scene standing at full strength from its first frame, its quad
// pieces after the first `still` ones sliding `slide` to the right over the
// scene's frames: the screen is lit and moves all through the prologue, as a
// player sees a story told, not a still page.
SprArtItem PrologueScene(int number, const std::vector<SprArtPiece>& pieces, uint32_t frames, bool wide,
                         float slide, size_t still) {
    SprArtDesc d;
    d.openFrames = frames;
    d.openFrom = 255;
    d.pieces = SprArtLayoutPieces(pieces, wide);
    SprSceneDesc scene = SprArtScene(d);
    const float dx = slide * (wide ? SPR_ART_WIDE_X : 1.0f);
    SprAnimationDesc& open = scene.animations[0];
    for (size_t i = 1 + still; i < open.elements.size() && i < scene.parts[0].elements.size(); ++i) {
        const SprElementDesc& e = scene.parts[0].elements[i];
        open.elements[i].tracks[SPR_TRACK_X].keys = {SprFloatKey(0, e.x), SprFloatKey(int32_t(frames), e.x + dx)};
        open.elements[i].tracks[SPR_TRACK_Y].keys = {SprFloatKey(0, e.y)};
    }
    return {number, "HCSA", SprWriteScene(scene)};
}

// The scenes share no place on the screen, so the picture does not depend on
// which the game lays over which (the background is drawn after the layers).
std::vector<uint8_t> PrologueCommonBank(bool wide) {
    // The sky band with the sun crossing it, the ground band.
    std::vector<SprArtItem> items;
    items.push_back(PrologueScene(0,
                                  {SprArtQuad(0, 0, 640, 96, {52, 76, 128, 255}),
                                   SprArtQuad(0, 384, 640, 96, {92, 76, 52, 255}),
                                   SprArtQuad(40, 24, 48, 48, {232, 184, 72, 255})},
                                  PROLOGUE_SPR_BACKGROUND_FRAMES, wide, 540.0f, 2));
    items.push_back({1, "HTEX", SprArtTexture()});
    items.push_back({2, "HCSC", SprWriteTexList(SprArtTexList())});
    return SprArtBank(items);
}

std::vector<uint8_t> PrologueCharacterBank(bool wide) {
    std::vector<SprArtItem> items;
    // Layer 0: the title on its panel between the bands.
    items.push_back(PrologueScene(
        0,
        {SprArtQuad(0, 96, 640, 192, {72, 100, 150, 255}), SprArtText("PROLOGUE", 224, 150, 3.0f),
         SprArtText("A NEW DUEL BEGINS", 184, 220, 2.0f)},
        PROLOGUE_SPR_LAYER0_FRAMES, wide, 0.0f, 2));
    // Layers 1 to 4: a quarter of the strip below it each, a figure walking across it.
    for (int layer = 1; layer <= 4; ++layer) {
        const float x = 160.0f * float(layer - 1);
        const SprColour colour{uint8_t(60 * layer), 80, uint8_t(240 - 40 * layer), 255};
        items.push_back(PrologueScene(
            layer, {SprArtQuad(x, 288, 160, 96, {120, 100, 70, 255}), SprArtQuad(x + 16, 304, 48, 64, colour)},
            PROLOGUE_SPR_LAYER_FRAMES, wide, 80.0f, 1));
    }
    items.push_back({5, "HTEX", SprArtTexture()});
    items.push_back({6, "HCSC", SprWriteTexList(SprArtTexList())});
    items.push_back({7, "HSND", SoundKeyTableWrite({{30.0f, 0, 10105}, {120.0f, 1, 100001}})});
    return SprArtBank(items);
}

bool WriteFightBank(const std::string& dataDir, int32_t file, const std::vector<uint8_t>& bytes) {
    return SampleBankFileWrite(dataDir, DataBankStem(file), bytes);
}

}  // namespace

std::vector<uint8_t> EndFightBank(int32_t bank, bool wide) {
    switch (bank) {
        case 165: return ContinueBank(wide);
        case 330: return PrologueCommonBank(wide);
        case 333: return PrologueCharacterBank(wide);
        default: return {};
    }
}

bool EndFightBanksWrite(const std::string& dataDir) {
    bool ok = true;
    // The wide layout; the 640x480 one under the "_VGA" names (166, 332 and
    // the last of each character's three).
    ok = WriteFightBank(dataDir, 165, ContinueBank(true)) && ok;
    ok = WriteFightBank(dataDir, 166, ContinueBank(false)) && ok;
    for (int32_t file : {330, 331, 332}) ok = WriteFightBank(dataDir, file, PrologueCommonBank(file != 332)) && ok;
    // Characters 1 to 6, each with its overseas and 640x480 names.
    for (int32_t file = 333; file <= 350; ++file)
        ok = WriteFightBank(dataDir, file, PrologueCharacterBank((file - 333) % 3 != 2)) && ok;
    return ok;
}
