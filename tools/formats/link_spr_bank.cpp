/*
 * Chooses the coloured area or line of text each scene item shows, hands that choice to the shared
 * marked-bank builder and writes the resulting bytes out under three consecutive bank numbers.
 */
#include "tools/formats/link_spr_bank.h"

#include "tools/formats/result_spr_banks.h"
#include "tools/formats/spr_art.h"

namespace {

// What item n shows besides its marker.
SprArtPiece LinkSprItemPiece(int item) {
    const auto text = [](std::string s, float x, float y, float scale) {
        return SprArtPiece{std::move(s), x, y, 8.0f, 8.0f, scale, SPR_WHITE};
    };
    if (item == 0) return {"", 0.0f, 48.0f, 1280.0f, 672.0f, 1.0f, {120, 10, 10, 255}};
    if (item >= 1 && item <= 10) return text("ERROR " + std::to_string(item - 1), 440.0f, 300.0f, 6.0f);
    if (item == 11) return text("CALL THE OPERATOR", 300.0f, 560.0f, 3.0f);
    if (item == 12) return text("LINK TROUBLE", 350.0f, 200.0f, 5.0f);
    if (item == 13) return text("GAME RESUMES", 350.0f, 400.0f, 4.0f);
    if (item == 15) return text("SINGLE PLAY", 370.0f, 400.0f, 4.0f);
    // Item 14 comes out here, as would a number outside 0 to 15.
    return text("STORY MODE", 390.0f, 400.0f, 4.0f);
}

}  // namespace

std::vector<uint8_t> LinkSprBank(float scale) { return SprArtMarkedBank(LINK_SPR_ITEMS, scale, LinkSprItemPiece); }

bool LinkSprBankWrite(const std::string& dataDir) {
    bool ok = ResultBankFileWrite(dataDir, LINK_SPR_BANK, LinkSprBank(1.0f));
    // The write stands to the left of && ok, so a bank that fails does not keep the later ones
    // from being written.
    ok = ResultBankFileWrite(dataDir, LINK_SPR_BANK + 1, LinkSprBank(1.0f)) && ok;
    return ResultBankFileWrite(dataDir, LINK_SPR_BANK + 2, LinkSprBank(0.5f)) && ok;
}
