// HySprAnimPlayer::Advance and Evaluate of a 200-element scene (a root over
// ten sibling chains of up to 20 nested elements) whose fifteen tracks hold
// 50 keys each, against the 16.683 ms frame; no anchor library.
#include <benchmark/benchmark.h>

#include <vector>

#include "bench/frame_share.h"
#include "graphics/sprite/anim/hy_spr_anim_player.h"
#include "graphics/sprite/data/hy_spr_scene.h"
#include "graphics/sprite/data/hy_spr_tex_list.h"
#include "tests/support/lck_runtime_scope.h"
#include "tools/formats/spr_art.h"
#include "tools/formats/spr_scene_writer.h"

namespace {

constexpr int kElements = 200;
// With the root taken out, 199 elements remain: nine chains of 20 and a last one of 19.
constexpr int kChains = 10;
constexpr int kKeys = 50;
constexpr int kFrames = 500;

// Gives every element its own image and its own full set of tracks, so no two elements share
// animation data.
SprSceneDesc BenchScene() {
    SprPartDesc part;
    SprAnimationDesc anim;
    anim.frameCount = kFrames;
    for (int i = 0; i < kElements; ++i) {
        SprElementDesc e;
        // Ids count from 1, while the firstChild and nextSibling links below hold positions in the
        // element list, which count from 0. Element 0 has id 1, and its firstChild of 1 means the
        // element with id 2.
        e.id = uint32_t(i + 1);
        e.imageId = e.id;
        e.flags = 0x1F;
        // Element 0 is the root; chain c starts at element 1 + 20 c, each
        // element the first child of the one before, each head the next
        // sibling of the previous head.
        const int inChain = (i - 1) % (kElements / kChains);
        if (i == 0) e.firstChild = 1;
        // Two limits end a chain: element 20 has inChain 19 and is the full chain's last, while
        // element 199 has inChain 18 and stops because there is no element 200.
        if (i > 0 && inChain + 1 < kElements / kChains && i + 1 < kElements) e.firstChild = i + 1;
        // Only heads are linked as siblings: 1 points to 21, 21 to 41, and 181 stays without a
        // next one because 201 is past the end.
        if (i > 0 && inChain == 0 && i + kElements / kChains < kElements) e.nextSibling = i + kElements / kChains;
        part.elements.push_back(e);
        SprImageDesc img;
        img.id = e.id;
        img.width = img.height = 8;
        img.textureIndex = 0;
        img.cellIndex = 0;
        // Two cell references, because the cell track below alternates between the values 0 and 1.
        img.cellRefs = {{uint16_t(SPR_ART_TEXTURE_ID), uint16_t(SPR_ART_BLOCK_CELL)}, {uint16_t(SPR_ART_TEXTURE_ID), '7'}};
        part.images.push_back(img);

        SprElementAnimDesc ea;
        ea.elementId = e.id;
        for (int t = 0; t < SPR_TRACK_COUNT; ++t) {
            for (int k = 0; k < kKeys; ++k) {
                // Keys fall on every tenth frame, from 0 to 490, so the last one still lies inside
                // the 500 frames.
                const int32_t frame = k * kFrames / kKeys;
                SprKeyDesc key;
                if (t <= SPR_TRACK_SCALE_Y) {
                    // Scale keys stay between 1.00 and 1.04, while the other float tracks climb
                    // from 0 to 49 with the key number.
                    key = SprFloatKey(frame, t >= SPR_TRACK_SCALE_X ? 1.0f + 0.01f * float(k % 5) : float(k), 1 + k % 3);
                } else if (t == SPR_TRACK_TINT || (t >= SPR_TRACK_CORNER0 && t < SPR_TRACK_USER0)) {
                    // With k at most 49 the channels stay within a byte: 255 - 49 = 206 and 49 x 5
                    // = 245.
                    key = SprColourKey(frame, {uint8_t(255 - k), 255, uint8_t(k * 5), 255}, 1 + k % 2);
                } else if (t == SPR_TRACK_HIDE) {
                    key = SprIntKey(frame, 0, 2);
                } else if (t == SPR_TRACK_CELL) {
                    key = SprIntKey(frame, k % 2, 1 + k % 3);
                } else {
                    key = SprIntKey(frame, k * 3, 1);
                }
                ea.tracks[size_t(t)].keys.push_back(key);
            }
        }
        anim.elements.push_back(ea);
    }
    SprSceneDesc s;
    s.parts = {part};
    s.animations = {anim};
    return s;
}

// Members are built in this order: the runtime comes first, and the byte vectors precede the scene
// that is constructed from their data. Reordering them would hand the scene a vector not yet
// built.
struct BenchRig {
    LckRuntimeScope runtime{64u << 20};
    std::vector<uint8_t> sceneBytes = SprWriteScene(BenchScene());
    std::vector<uint8_t> listBytes = SprWriteTexList(SprArtTexList());
    HySprScene scene{sceneBytes.data(), uint32_t(sceneBytes.size())};
    HySprTexList list;
    HySprAnimPlayer player;
    // The texture list and the scene are both set before Prepare, which takes no arguments and
    // works on what the player already holds.
    BenchRig() {
        list.Load(listBytes.data(), uint32_t(listBytes.size()));
        player.SetTexList(&list);
        player.SetScene(&scene);
        player.Prepare();
        // The library chooses the iteration count, which can carry the player far beyond the 500
        // frames, so the animation has to wrap.
        player.SetLoop(true);
    }
};

void BM_SprAnimAdvanceEvaluate(benchmark::State& state) {
    // Static because the library may call this function several times while it settles the
    // iteration count; the scene is then built once, and later calls go on from the player's
    // current position.
    static BenchRig rig;
    int drawn = 0;
    for (auto _ : state) {
        rig.player.Advance(1.37f);
        rig.player.Evaluate(false);
        // Reads the last element's state, so that each pass has a result to keep.
        drawn = rig.player.GetImageState(kElements - 1)->drawn;
        benchmark::DoNotOptimize(drawn);
    }
    // Guards against a meaningless figure: a scene that did not yield all 200 elements is reported
    // as an error.
    if (rig.player.GetElementCount() != kElements) state.SkipWithError("scene not read");
    FrameShare(state);
}
BENCHMARK(BM_SprAnimAdvanceEvaluate);

}  // namespace

BENCHMARK_MAIN();
