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

// The prologue's background is drawn nearest (priority 2000, before every
// layer): a frame round the page. Drawn as a full navy screen it hid the
// layers, and the prologue stood still navy for a quarter of a minute.
std::vector<uint8_t> PrologueCommonBank(bool wide) {
    std::vector<SprArtItem> items;
    const SprColour edge = {90, 90, 160, 255};
    items.push_back(FightScene(0,
                               {SprArtQuad(16, 56, 608, 4, edge), SprArtQuad(16, 420, 608, 4, edge),
                                SprArtQuad(16, 60, 4, 360, edge), SprArtQuad(620, 60, 4, 360, edge)},
                               PROLOGUE_SPR_LAYER_FRAMES, wide));
    items.push_back({1, "HTEX", SprArtTexture()});
    items.push_back({2, "HCSC", SprWriteTexList(SprArtTexList())});
    return SprArtBank(items);
}

// A prologue layer of `frames`: its pieces fade in over the first 30
// frames, hold and fade out over the last 30; its quads move `walk` pixels
// to the right over it (a still page for the prologue's quarter of a
// minute read as a stall).
SprArtItem PrologueLayer(int number, const std::vector<SprArtPiece>& pieces, uint32_t frames, bool wide,
                         float walk = 0.0f) {
    SprArtDesc d;
    d.openFrames = frames;
    d.pieces = SprArtLayoutPieces(pieces, wide);
    SprSceneDesc scene = SprArtScene(d);
    SprArtFadeAndWalk(&scene, 30, 1, walk * (wide ? SPR_ART_WIDE_X : 1.0f));
    return {number, "HCSA", SprWriteScene(scene)};
}

std::vector<uint8_t> PrologueCharacterBank(bool wide) {
    std::vector<SprArtItem> items;
    items.push_back(PrologueLayer(0,
                                  {SprArtText("PROLOGUE", 224, 80, 3.0f), SprArtText("A NEW DUEL BEGINS", 184, 160, 2.0f),
                                   SprArtText("THE RIVAL WAITS AHEAD", 152, 200, 2.0f)},
                                  PROLOGUE_SPR_LAYER0_FRAMES, wide));
    for (int layer = 1; layer <= 3; ++layer) {
        const SprColour colour{uint8_t(60 * layer), 80, uint8_t(240 - 40 * layer), 255};
        items.push_back(PrologueLayer(layer, {SprArtQuad(80.0f * float(layer), 300, 64, 64, colour)},
                                      PROLOGUE_SPR_LAYER_FRAMES, wide, 160.0f));
    }
    // Layer 4 is drawn farthest (priority 6000): the page's navy ground.
    items.push_back(PrologueLayer(4, {SprArtQuad(0, 0, 640, 480, {16, 16, 32, 255})}, PROLOGUE_SPR_LAYER_FRAMES, wide));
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
