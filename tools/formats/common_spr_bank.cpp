#include "tools/formats/common_spr_bank.h"

#include "tools/formats/spr_art.h"

namespace {

// A white quad over the middle of a 640 x 480 layout, with a caption.
SprArtDesc Art(uint32_t open, uint32_t hold, uint32_t close) {
    SprArtDesc d;
    d.pieces = {{"", 160.0f, 120.0f, 320.0f, 240.0f, 1.0f, SPR_WHITE}, {"FADE", 200.0f, 160.0f, 8.0f, 8.0f, 2.0f, SPR_WHITE}};
    d.openFrames = open;
    d.holdFrames = hold;
    d.closeFrames = close;
    return d;
}

// The art's scene with animations 0 to 14, animation n lasting 20 + n frames.
SprSceneDesc OverlayScene() {
    SprSceneDesc scene = SprArtScene(Art(CommonSprOverlayFrames(0), CommonSprOverlayFrames(1), CommonSprOverlayFrames(2)));
    const SprAnimationDesc hold = scene.animations[1];
    while (int(scene.animations.size()) < COMMON_SPR_OVERLAY_ANIMATIONS) {
        SprAnimationDesc a = hold;
        a.frameCount = CommonSprOverlayFrames(int(scene.animations.size()));
        scene.animations.push_back(a);
    }
    return scene;
}

}  // namespace

std::vector<uint8_t> CommonSprBank(int missingItem) {
    const SprSceneDesc cover = SprArtScene(Art(COMMON_SPR_COVER_FRAMES[0], COMMON_SPR_COVER_FRAMES[1],
                                               COMMON_SPR_COVER_FRAMES[2]));
    return SprArtBank({
        {10, "HCSA", SprWriteScene(OverlayScene())}, {13, "HCSA", SprWriteScene(cover)},
        {14, "HCSA", SprWriteScene(cover)},          {17, "HCSC", SprWriteTexList(SprArtTexList())},
        {20, "HCSC", SprWriteTexList(SprArtTexList())}, {23, "HTEX", SprArtTexture()},
        {26, "HTEX", SprArtTexture()},
    }, missingItem);
}
