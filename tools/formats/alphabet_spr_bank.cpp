/*
 * Builds a sprite bank that serves as a font, one animation per character. A scene is first made
 * with all glyphs as pieces on one spot, then its hold animation is cloned per glyph with
 * different hide keys. The bank joins that scene with its texture list and texture, and is written
 * at two scales.
 */
#include "tools/formats/alphabet_spr_bank.h"

#include <algorithm>
#include <cmath>

#include "tools/formats/sample_banks.h"
#include "tools/formats/spr_art.h"

std::vector<uint8_t> SprGlyphScene(const char* glyphs, float scale, uint32_t holdFrames) {
    SprArtDesc d;
    d.holdFrames = holdFrames;
    for (const char* c = glyphs; *c != '\0'; ++c) {
        if (*c == '-') {
            // At scale 1.5 the bar is 10 by 2, at 0.75 it is 5 by 1; the maximum keeps it from
            // vanishing at small scales.
            const float width = std::round(6.4f * scale), height = std::max(1.0f, std::round(1.6f * scale));
            d.pieces.push_back(SprArtQuad(0.0f, 7.2f * scale, width, height, SPR_WHITE));
        } else {
            d.pieces.push_back(SprArtText(std::string(1, *c), 0.0f, 0.0f, scale));
        }
    }
    SprSceneDesc scene = SprArtScene(d);
    // Copied by value, because the list it comes from is cleared next.
    const SprAnimationDesc hold = scene.animations[1];
    scene.animations.clear();
    for (size_t k = 0; glyphs[k] != '\0'; ++k) {
        SprAnimationDesc a = hold;
        // Every glyph keyed, shown or hidden: a sprite reused from one
        // animation to the next keeps an element's last hide state.
        for (size_t e = 1; e < a.elements.size(); ++e) {
            // Element 0 is left alone and glyph k is element k + 1, so animation 10 of the font
            // shows element 11, the "A".
            a.elements[e].tracks[SPR_TRACK_HIDE].keys = {SprIntKey(0, e != k + 1 ? 1 : 0)};
        }
        scene.animations.push_back(a);
    }
    return SprWriteScene(scene);
}

std::vector<uint8_t> AlphabetSprBank(float scale) {
    return SprArtBank({
        {0, "HCSA", SprGlyphScene(ALPHABET_SPR_GLYPHS, scale, 240)},
        {1, "HCSC", SprWriteTexList(SprArtTexList())},
        {2, "HTEX", SprArtTexture()},
    });
}

bool AlphabetSprBanksWrite(const std::string& dataDir) {
    bool ok = SampleBankFileWrite(dataDir, "alphabet_spr", AlphabetSprBank(1.5f));
    // The write stands before "&& ok" so that the second file is tried even when the first failed.
    return SampleBankFileWrite(dataDir, "alphabet_spr_VGA", AlphabetSprBank(0.75f)) && ok;
}
