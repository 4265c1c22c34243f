#include "tools/formats/result_spr_banks.h"

#include <cstdio>

#include "engine/archive/bank_stems.h"
#include "platform/atomic_file.h"
#include "tools/formats/spr_art.h"

std::vector<uint8_t> RatingSprBank() {
    SprArtDesc d;
    d.pieces = {{"", 160.0f, 120.0f, 320.0f, 240.0f, 1.0f, RATING_PICTURE_COLOUR},
                {"RATING", 272.0f, 232.0f, 8.0f, 8.0f, 2.0f, SPR_WHITE}};
    SprSceneDesc scene = SprArtScene(d);
    SprAnimationDesc still = scene.animations[1];
    still.elements[0].tracks[SPR_TRACK_TINT] = SprTrackDesc{};
    scene.animations.clear();
    for (int n = 0; n < 6; ++n) {
        still.frameCount = RatingSprFrames(n);
        scene.animations.push_back(still);
    }
    return SprArtBank({{15, "HCSC", SprWriteTexList(SprArtTexList())},
                       {16, "HTEX", SprArtTexture()},
                       {19, "HCSA", SprWriteScene(scene)}});
}

namespace {

bool WriteBank(const std::string& dataDir, int32_t file, const std::vector<uint8_t>& bank) {
    const std::string path = dataDir + "/" + DataBankStem(file) + ".bnk";
    if (PlatformWriteFileAtomic(path, bank.data(), bank.size())) return true;
    std::fprintf(stderr, "make_sample_data: cannot write %s\n", path.c_str());
    return false;
}

// What the sprite of a ranking item shows, where (scene pixels, full size)
// and for how many frames.
SprArtDesc RankingItemArt(int item, uint32_t* frames) {
    static const char kLetters[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZ._?!";
    SprArtDesc d;
    *frames = RANKING_OTHER_FRAMES;
    const auto glyph = [&d](std::string text, float scale) {
        d.pieces.push_back({std::move(text), 0.0f, 0.0f, 8.0f, 8.0f, scale, SPR_WHITE});
    };
    const auto quad = [&d](float w, float h, SprColour c) { d.pieces.push_back({"", 0.0f, 0.0f, w, h, 1.0f, c}); };
    if (item >= 3 && item < 33) {
        const char c = kLetters[item - 3];
        if (c >= 'A' && c <= 'Z') {
            glyph(std::string(1, c), 2.0f);
        } else {  // the art has no glyph for the marks: a small block
            quad(6.0f, 6.0f, {255, 220, 0, 255});
        }
    } else if (item >= 33 && item < 43) {
        glyph(std::string(1, char('0' + item - 33)), 2.0f);
    } else if (item >= 43 && item < 52) {
        quad(24.0f, 24.0f, {uint8_t(40 + 20 * (item - 43)), 120, 200, 255});
    } else if (item >= 52 && item < 58) {
        glyph("CHARA" + std::to_string(item - 52), 3.0f);
    } else if (item >= 58 && item < 64) {
        quad(160.0f, 240.0f, {uint8_t(60 + 30 * (item - 58)), 60, 90, 255});
    } else if (item >= 64 && item < 72) {
        glyph(std::string(1, char('A' + item - 64)), 2.0f);
    } else if (item >= 72 && item < 82) {
        glyph(std::to_string(item - 71), 3.0f);
    } else if (item == 82) {
        *frames = RANKING_BACKGROUND_FRAMES;
        glyph("RANKING", 4.0f);
    } else if (item >= 85 && item < 89) {
        *frames = RANKING_LINE_FRAMES;
        quad(560.0f, 48.0f, {30, 30, 80, 255});
    } else if (item == 112) {
        quad(4.0f, 4.0f, SPR_WHITE);
    }
    return d;
}

// Placement of a ranking item (full size): lines from the first place down.
void RankingItemPlace(int item, float* x, float* y) {
    *x = 40.0f;
    *y = 40.0f;
    int line = -1;
    float column = 0.0f;
    if (item >= 85 && item < 89) line = item - 85, column = 40.0f;
    if (item >= 89 && item < 93) line = item - 89, column = 130.0f;
    if (item >= 93 && item < 97) line = item - 93, column = 300.0f;
    if (item >= 97 && item < 100) line = item - 97 + 1, column = 520.0f;
    if (item >= 100 && item < 112) line = (item - 100) / 3, column = 420.0f + 20.0f * float((item - 100) % 3);
    if (line >= 0) *x = column, *y = 150.0f + 70.0f * float(line);
}

}  // namespace

bool RatingSprBankWrite(const std::string& dataDir) {
    const std::vector<uint8_t> bank = RatingSprBank();
    // And the 4:3 screens' name.
    const bool ok = WriteBank(dataDir, RATING_SPR_BANK, bank);
    return WriteBank(dataDir, RATING_SPR_BANK + 1, bank) && ok;
}

std::vector<uint8_t> RankingSprBank(float scale) {
    std::vector<SprArtItem> items;
    for (int item = 3; item < 118; ++item) {
        uint32_t frames = 0;
        SprArtDesc d = RankingItemArt(item, &frames);
        for (SprArtPiece& p : d.pieces) {
            p.width *= scale;
            p.height *= scale;
            p.glyphScale *= scale;
        }
        SprSceneDesc scene = SprArtScene(d);
        float x = 0.0f, y = 0.0f;
        RankingItemPlace(item, &x, &y);
        scene.parts[0].elements[0].x = x * scale;
        scene.parts[0].elements[0].y = y * scale;
        SprAnimationDesc still = scene.animations[1];
        still.elements[0].tracks[SPR_TRACK_TINT] = SprTrackDesc{};
        still.frameCount = frames;
        scene.animations = {still};
        items.push_back({item, "HCSA", SprWriteScene(scene)});
    }
    items.push_back({122, "HCSC", SprWriteTexList(SprArtTexList())});
    items.push_back({123, "HTEX", SprArtTexture()});
    return SprArtBank(items);
}

bool RankingSprBanksWrite(const std::string& dataDir) {
    const bool ok = WriteBank(dataDir, RANKING_SPR_BANK, RankingSprBank(1.0f));
    return WriteBank(dataDir, RANKING_SPR_BANK_SMALL, RankingSprBank(0.5f)) && ok;
}
