// The 2-D animation blocks on arbitrary bytes: a u32 scene size, the scene
// block, then the texture-list block, each copied to a buffer of its own
// size. The scene and list are read, bound to a sprite player and prepared;
// every animation is then advanced and evaluated (forced and not) at a few
// speeds, and drawn in screen and world mode into a recorder of the
// primitive-list calls, which must get at most four vertices an element.
#include <cstdint>
#include <cstring>
#include <vector>

#include "effects/runtime/startup/lck_runtime.h"
#include "framework/memory/address_reservation.h"
#include "graphics/sprite/data/hy_spr_scene.h"
#include "graphics/sprite/player/spr_player.h"
#include "graphics/sprite/player/spr_tex_list.h"
#include "graphics/objects/draw_context/hy_draw_context.h"
#include "graphics/objects/system/hy_system.h"
#include "tests/graphics/sprite/player/spr_prim_recorder.h"
#include "tests/support/headless_setup.h"

namespace {

constexpr uint32_t kHeap = 32u << 20;

void Require(bool ok) {
    if (!ok) __builtin_trap();
}

// The runtime, then the graphics system without a display and a current
// draw context for the sprite drawing.
bool StartRuntime() {
    void* area = PlReservationAlloc(kHeap, 64);
    if (area == nullptr) return false;
    LckRuntimeInit(area, kHeap);
    if (LckRuntimeIsInitialized() == 0) return false;
    HyGraphicsSetup s = HeadlessGraphicsSetup(256 * 1024, 64 * 1024);
    static std::vector<uint8_t> memory(size_t(HyWorkMemorySize(&s)));
    if (HySystemInit(nullptr, 0, nullptr, &s, memory.data()) != 1) return false;
    HyDrawContextSetCurrent(new HyDrawContext(16));
    return true;
}

// Every list the recorder got holds at most four vertices an element.
void RequireDrawnWithin(const SprPrimRecorder& recorder, int32_t elements) {
    for (const SprRecordedList& list : recorder.lists) {
        size_t vertices = 0;
        for (const SprRecordedBatch& b : list.batches) vertices += b.vertices.size();
        Require(list.closed && vertices <= size_t(elements) * 4);
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool started = StartRuntime();
    if (!started || size < 4 || size > (1u << 24)) return 0;
    uint32_t sceneSize = 0;
    std::memcpy(&sceneSize, data, 4);
    if (sceneSize > size - 4) sceneSize = uint32_t(size - 4);
    const std::vector<uint8_t> sceneBytes(data + 4, data + 4 + sceneSize);
    const std::vector<uint8_t> listBytes(data + 4 + sceneSize, data + size);

    HySprScene scene(sceneBytes.data(), uint32_t(sceneBytes.size()));
    CSprTexList list(listBytes.data(), uint32_t(listBytes.size()));
    CSprPlayer player;
    player.SetTexList(&list);
    player.SetScene(&scene);
    if (!player.Prepare()) return 0;
    player.SetFlipX(int32_t(size & 1));
    player.SetMirrorY(int32_t(size & 2));
    player.SetColor(0.5f, 2.0f, 1.0f, 1.0f);
    Require(player.GetElementCount() == scene.GetElementTotal());
    const float speeds[] = {1.0f, -3.5f, 1000.0f};
    const int32_t loops[] = {-1, 3, 1};
    for (int32_t a = -1; a <= scene.GetAnimationCount() && a < 4; ++a) {
        player.SetAnimation(a);
        for (int i = 0; i < 3; ++i) {
            player.SetSpeed(speeds[i]);
            player.SetLoopCount(loops[i]);
            player.Advance(1.25f);
            player.Evaluate(i == 1);
            SprPrimRecorder recorder;
            player.Draw(nullptr);
            player.DrawAlt(nullptr);
            RequireDrawnWithin(recorder, player.GetElementCount());
        }
    }
    return 0;
}
