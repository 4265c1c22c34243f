#include "tools/formats/common_spr_bank.h"

#include <cstdio>

#include "platform/atomic_file.h"
#include "tools/formats/sample_banks.h"
#include "tools/formats/spr_art.h"

namespace {

// A panel of the art over the pieces given on the 640 x 480 screen, opening,
// holding and closing over the frames given.
SprArtDesc Art(std::vector<SprArtPiece> pieces, uint32_t open, uint32_t hold, uint32_t close, bool wide) {
    SprArtDesc d;
    d.pieces = SprArtLayoutPieces(std::move(pieces), wide);
    d.openFrames = open;
    d.holdFrames = hold;
    d.closeFrames = close;
    return d;
}

// The cover: two halves of a curtain that close over the whole screen while
// the next scene loads (player i shows half i).
SprSceneDesc CoverScene(int half, bool wide) {
    const float x = half == 0 ? 0.0f : 320.0f;
    return SprArtScene(Art({{"", x, 0.0f, 320.0f, 480.0f, 1.0f, COMMON_SPR_COVER_COLOUR}}, COMMON_SPR_COVER_FRAMES[0],
                           COMMON_SPR_COVER_FRAMES[1], COMMON_SPR_COVER_FRAMES[2], wide));
}

// The overlay: black bands over the screen's top and bottom, with
// animations 0 to 14, animation n lasting 20 + n frames.
SprSceneDesc OverlayScene(bool wide) {
    const float band = COMMON_SPR_OVERLAY_BAND;
    SprSceneDesc scene = SprArtScene(Art({{"", 0.0f, 0.0f, 640.0f, band, 1.0f, {0, 0, 0, 255}},
                                          {"", 0.0f, 480.0f - band, 640.0f, band, 1.0f, {0, 0, 0, 255}}},
                                         CommonSprOverlayFrames(0), CommonSprOverlayFrames(1),
                                         CommonSprOverlayFrames(2), wide));
    const SprAnimationDesc hold = scene.animations[1];
    while (int(scene.animations.size()) < COMMON_SPR_OVERLAY_ANIMATIONS) {
        SprAnimationDesc a = hold;
        a.frameCount = CommonSprOverlayFrames(int(scene.animations.size()));
        scene.animations.push_back(a);
    }
    return scene;
}

// A band centred on the banner's place with its caption, still for the
// banner's length (the banner draws at the origin).
SprSceneDesc StartBannerScene(const char* caption, SprColour band) {
    const float w = COMMON_SPR_START_BANNER_HALF_WIDTH, h = COMMON_SPR_START_BANNER_HALF_HEIGHT;
    const float x = COMMON_SPR_START_BANNER_X, y = COMMON_SPR_START_BANNER_Y;
    const float textHalf = float(std::string(caption).size()) * SPR_ART_GLYPH_WIDTH;
    SprArtDesc d;
    d.pieces = {{"", x - w, y - h, 2 * w, 2 * h, 1.0f, band},
                {caption, x - textHalf, y - SPR_ART_GLYPH_HEIGHT, 8.0f, 8.0f, 2.0f, SPR_WHITE}};
    SprSceneDesc scene = SprArtScene(d);
    SprAnimationDesc still = scene.animations[1];
    still.frameCount = COMMON_SPR_START_BANNER_FRAMES;
    scene.animations = {still};
    return scene;
}

// The character-type sprite of item n: a caption, still for 100 + n frames.
SprSceneDesc TypeScene(int item) {
    const std::string caption = "TYPE" + std::to_string(item);
    SprArtDesc d;
    d.pieces = {{caption, 0.0f, 0.0f, 8.0f, 8.0f, 1.0f, SPR_WHITE}};
    SprSceneDesc scene = SprArtScene(d);
    SprAnimationDesc still = scene.animations[1];
    still.frameCount = CommonSprTypeFrames(item);
    scene.animations = {still};
    return scene;
}

}  // namespace

std::vector<uint8_t> CommonSprBank(int missingItem, bool wide) {
    return SprArtBank({
        {0, "HCSA", SprWriteScene(StartBannerScene("FIGHT", {200, 0, 0, 255}))},
        {1, "HCSA", SprWriteScene(StartBannerScene("GO", {0, 0, 200, 255}))},
        {2, "HCSA", SprWriteScene(TypeScene(2))}, {3, "HCSA", SprWriteScene(TypeScene(3))},
        {4, "HCSA", SprWriteScene(TypeScene(4))}, {5, "HCSA", SprWriteScene(TypeScene(5))},
        {6, "HCSA", SprWriteScene(TypeScene(6))}, {7, "HCSA", SprWriteScene(TypeScene(7))},
        {8, "HCSA", SprWriteScene(TypeScene(8))},
        {10, "HCSA", SprWriteScene(OverlayScene(wide))}, {12, "HCSA", SprWriteScene(TypeScene(12))},
        {13, "HCSA", SprWriteScene(CoverScene(0, wide))},
        {14, "HCSA", SprWriteScene(CoverScene(1, wide))},          {17, "HCSC", SprWriteTexList(SprArtTexList())},
        {18, "HCSC", SprWriteTexList(SprArtTexList())}, {19, "HCSC", SprWriteTexList(SprArtTexList())},
        {20, "HCSC", SprWriteTexList(SprArtTexList())},
        {23, "HTEX", SprArtTexture()},                {24, "HTEX", SprArtTexture()},
        {25, "HTEX", SprArtTexture()},                {26, "HTEX", SprArtTexture()},
    }, missingItem);
}

bool CommonSprBankWrite(const std::string& dataDir) {
    const std::vector<uint8_t> wide = CommonSprBank(-1, true);
    bool ok = SampleBankFileWrite(dataDir, "commonspr", wide);
    ok = SampleBankFileWrite(dataDir, "commonspr_ENG", wide) && ok;
    return SampleBankFileWrite(dataDir, "commonspr_VGA", CommonSprBank()) && ok;
}
