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

bool RatingSprBankWrite(const std::string& dataDir) {
    const std::vector<uint8_t> bank = RatingSprBank();
    bool ok = true;
    for (int32_t file : {RATING_SPR_BANK, RATING_SPR_BANK + 1}) {  // and the 4:3 screens' name
        const std::string path = dataDir + "/" + DataBankStem(file) + ".bnk";
        if (PlatformWriteFileAtomic(path, bank.data(), bank.size())) continue;
        std::fprintf(stderr, "make_sample_data: cannot write %s\n", path.c_str());
        ok = false;
    }
    return ok;
}
