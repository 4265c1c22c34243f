#include "tools/formats/result_vs_bank.h"

#include "tools/formats/result_spr_banks.h"
#include "tools/formats/sample_stage_names.h"
#include "tools/formats/spr_art.h"

namespace {

// The stage whose name item 15 + n shows (the screen picks the item by the
// stage number).
constexpr int kStageOfItem[8] = {6, 2, 0, 1, 4, 5, 7, 3};

// What item n shows besides its marker. The screen shows before a versus
// battle ({n, stage, 1, 0, 1}), after a won one ({m, stage, 1, 1, 0}) and
// before a story game's practice ({0, 0, 0, 0, 1}, which also introduces a
// battle of the network event mode): items 0 and 2 show on every one, item 3
// only where flag A is clear, so nothing common says versus, and item 3 says
// nothing a practice would not.
SprArtPiece ItemPiece(int item) {
    const auto text = [](std::string s, float x, float y, float scale) {
        return SprArtPiece{std::move(s), x, y, 8.0f, 8.0f, scale, SPR_WHITE};
    };
    if (item == 0) return {"", 0.0f, 48.0f, 1280.0f, 672.0f, 1.0f, {90, 20, 20, 255}};
    // A band under the top edge.
    if (item == 2) return {"", 0.0f, 140.0f, 1280.0f, 12.0f, 1.0f, {220, 170, 40, 255}};
    if (item == 23) return text("PLAYER", 100.0f, 560.0f, 4.0f);
    // Flag B (after a won battle) and flag C (before a battle or the practice).
    if (item == 4) return text("WINS", 400.0f, 560.0f, 4.0f);
    if (item == 1) return text("1P", 400.0f, 560.0f, 4.0f);
    // Item 5 shows whenever the stage and the number do: before a battle as
    // well as after a won one.
    if (item == 5) return text("VERSUS BATTLE", 380.0f, 200.0f, 5.0f);
    if (item == 3) return text("GET READY", 424.0f, 300.0f, 6.0f);
    // Number n (item 6 + n) is battle n; 0 is the practice's, which shows no number.
    if (item == 6) return text("PRACTICE", 460.0f, 320.0f, 4.0f);
    if (item >= 7 && item <= 14) return text("ROUND " + std::to_string(item - 6), 460.0f, 320.0f, 4.0f);
    if (item >= 15 && item <= 22) return text(SAMPLE_STAGE_NAMES[kStageOfItem[item - 15]], 460.0f, 400.0f, 4.0f);
    return text("R" + std::to_string(item), 40.0f, 40.0f, 2.0f);
}

// The screen loops the first animation of the band and the player marks: a
// fade-in looped would blink them, so they stand at full strength.
uint8_t ItemOpenFrom(int item) { return item == 1 || item == 2 || item == 4 || item == 23 ? 255 : 0; }

}  // namespace

std::string ResultVsItemText(int item) { return ItemPiece(item).text; }

std::vector<uint8_t> ResultVsBank(float scale) {
    return SprArtMarkedBank(RESULT_VS_ITEMS, scale, ItemPiece, nullptr, ItemOpenFrom);
}

bool ResultVsBankWrite(const std::string& dataDir) {
    const bool ok = ResultBankFileWrite(dataDir, RESULT_VS_BANK, ResultVsBank(1.0f));
    return ResultBankFileWrite(dataDir, RESULT_VS_BANK + 1, ResultVsBank(0.5f)) && ok;
}
