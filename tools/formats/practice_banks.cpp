#include "tools/formats/practice_banks.h"

#include <map>

#include "tools/formats/sample_banks.h"
#include "tools/formats/spr_art.h"

namespace {

std::map<int, SprArtPiece> Labels() {
    std::map<int, SprArtPiece> l;
    static const char* kLessons[12] = {"SHOOT THE TARGET", "BLOW HIM OFF", "SHOOT THE TARGET", "HIDE LEFT",
                                       "HIDE RIGHT",       "JUMP",         "JUMP ATTACK",      "JUMP AWAY",
                                       "MOVE",             "QUICK ZOOM",   "HEAD SHOT",        "PRACTICE OVER"};
    for (int lesson = 0; lesson < 12; ++lesson) l[3 + 2 * lesson] = SprArtText(kLessons[lesson], 120, 360, 2.0f);
    // A met lesson's GOOD over its CLEAR, both clear of the band of the
    // practice's banner (rows 180 to 300: PRACTICE over START or FINISH),
    // which comes while the last CLEAR still shows, and of the lesson's
    // instruction below.
    for (int lesson = 0; lesson < 10; ++lesson) l[4 + 2 * lesson] = SprArtText("CLEAR", 260, 308, 3.0f);
    l[2] = SprArtText("GOOD", 272, 120, 3.0f);
    // The banner: its band (26, the banner's first sprite, drawn behind)
    // under PRACTICE (25) and START or FINISH, both wholly on the band.
    l[26] = SprArtQuad(0, 180, 640, 120, {20, 20, 20, 200});
    l[25] = SprArtText("PRACTICE", 200, 184, 4.0f);
    l[27] = SprArtText("START", 260, 248, 3.0f);
    l[28] = SprArtText("FINISH", 250, 248, 3.0f);
    // The practice's title along the top, right of the HUD's corner (the
    // cabinet icon, the own portrait and the start of the bullet row).
    l[29] = SprArtText("PRACTICE", 120, 16, 2.0f);
    return l;
}

}  // namespace

std::vector<uint8_t> PracticeSprBank(bool wide) {
    const std::map<int, SprArtPiece> labels = Labels();
    std::vector<SprArtItem> items;
    for (int n = 0; n <= 29; ++n) {
        SprArtDesc d;
        d.openFrames = PRACTICE_SPR_OPEN_FRAMES;
        const auto it = labels.find(n);
        if (it != labels.end()) d.pieces = SprArtLayoutPieces({it->second}, wide);
        items.push_back({n, "HCSA", SprWriteScene(SprArtScene(d))});
    }
    items.push_back({30, "HCSC", SprWriteTexList(SprArtTexList())});
    items.push_back({32, "HTEX", SprArtTexture()});
    return SprArtBank(items);
}

bool PracticeSprBanksWrite(const std::string& dataDir) {
    const std::vector<uint8_t> wide = PracticeSprBank(true);
    bool ok = SampleBankFileWrite(dataDir, "practice_spr", wide);
    ok = SampleBankFileWrite(dataDir, "practice_spr_ENG", wide) && ok;
    return SampleBankFileWrite(dataDir, "practice_spr_VGA", PracticeSprBank(false)) && ok;
}
