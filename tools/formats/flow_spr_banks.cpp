#include "tools/formats/flow_spr_banks.h"

#include <cstdio>
#include <map>

#include "engine/archive/bank_stems.h"
#include "platform/atomic_file.h"
#include "tools/formats/sample_banks.h"
#include "tools/formats/spr_art.h"

namespace {

using Labels = std::map<int, SprArtPiece>;

SprArtPiece Text(const char* text, float x, float y, float scale = 2.0f) { return SprArtText(text, x, y, scale); }

SprArtPiece Quad(float x, float y, float w, float h, SprColour c) { return SprArtQuad(x, y, w, h, c); }

// Scenes 0..last (a label or panel where given), then the texture list and
// the texture; animation 0 lasts openFrames.
std::vector<uint8_t> Bank(int last, const Labels& labels, bool wide, uint32_t openFrames = 30) {
    std::vector<SprArtItem> items;
    for (int n = 0; n <= last; ++n) {
        SprArtDesc d;
        d.openFrames = openFrames;
        const auto it = labels.find(n);
        if (it != labels.end()) d.pieces = SprArtLayoutPieces({it->second}, wide);
        items.push_back({n, "HCSA", SprWriteScene(SprArtScene(d))});
    }
    items.push_back({last + 1, "HCSC", SprWriteTexList(SprArtTexList())});
    items.push_back({last + 2, "HTEX", SprArtTexture()});
    return SprArtBank(items);
}

Labels ModeSelectLabels(int a) {
    Labels l;
    l[7] = Quad(0, 0, 640, 480, {20, 20, 60, 255});
    l[0] = Text("MODE SELECT", 208, 40, 3.0f);
    l[2] = Text("VERSUS", 100, 220, 3.0f);
    l[3] = Text("STORY", 420, 220, 3.0f);
    l[4] = Quad(60, 200, 220, 80, {200, 60, 60, 255});
    l[a] = Quad(380, 200, 220, 80, {60, 60, 200, 255});
    for (int d = 0; d < 10; ++d) {
        static const char* kDigits[10] = {"0", "1", "2", "3", "4", "5", "6", "7", "8", "9"};
        l[9 + d] = Text(kDigits[d], 0, 0);
    }
    l[19] = Text("NEED CREDIT", 80, 300);
    l[20] = Text("NEED CREDIT", 400, 300);
    return l;
}

Labels PlayerSelectLabels() {
    Labels l;
    l[30] = Quad(0, 0, 640, 480, {30, 40, 30, 255});
    l[29] = Text("SELECT PLAYER", 200, 40, 3.0f);
    const int portraits[8] = {54, 56, 62, 60, 58, 64, 68, 70};
    static const char* kNames[8] = {"A", "B", "C", "D", "E", "F", "G", "H"};
    for (int s = 0; s < 8; ++s) l[portraits[s]] = Text(kNames[s], 80.0f + 64.0f * float(s), 300.0f, 4.0f);
    return l;
}

Labels PracticeSelectLabels() {
    Labels l;
    l[0] = Quad(0, 0, 640, 480, {40, 30, 30, 255});
    l[2] = Text("PRACTICE", 80, 220, 3.0f);
    l[3] = Text("NO PRACTICE", 382, 226, 2.0f);  // 176 wide: inside its panel
    l[4] = Quad(60, 200, 220, 80, {200, 120, 40, 255});
    l[1] = Quad(340, 200, 260, 80, {40, 120, 200, 255});
    return l;
}

}  // namespace

std::vector<uint8_t> FlowSprBank(int32_t bank, bool wide) {
    switch (bank) {
        case 308: return Bank(29, ModeSelectLabels(27), wide);
        case 309: return Bank(37, ModeSelectLabels(35), wide);
        case 317: {
            Labels l;
            l[0] = Quad(0, 0, 640, 480, {10, 10, 10, 255});
            l[1] = Text("STORY", 260, 220, 4.0f);
            return Bank(1, l, wide, OUTLINE_SPR_FRAMES);
        }
        case 321: return Bank(132, PlayerSelectLabels(), wide);
        case 327: return Bank(5, PracticeSelectLabels(), wide);
        default: return {};
    }
}

bool FlowSprBanksWrite(const std::string& dataDir) {
    bool ok = true;
    // Each bank also under its overseas and 640x480 variants' names (the
    // game reads those in another region or screen mode): the same art, laid
    // out for 1280 x 768 but in the "_VGA" files.
    const struct {
        int32_t bank, variants[2];
    } banks[] = {{308, {-1, -1}}, {309, {310, -1}}, {317, {318, 319}}, {321, {322, 323}}, {327, {328, 329}}};
    for (const auto& b : banks) {
        for (int32_t file : {b.bank, b.variants[0], b.variants[1]}) {
            if (file < 0) continue;
            const std::string stem = DataBankStem(file);
            const bool vga = stem.size() > 4 && stem.compare(stem.size() - 4, 4, "_VGA") == 0;
            ok = SampleBankFileWrite(dataDir, stem, FlowSprBank(b.bank, !vga)) && ok;
        }
    }
    return ok;
}
