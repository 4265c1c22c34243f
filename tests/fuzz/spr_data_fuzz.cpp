// The 2-D animation blocks on arbitrary bytes: a u32 scene size, the scene
// block, then the texture-list block, each copied to a buffer of its own
// size. The scene and list are read, bound to a player and prepared; every
// animation is then advanced and evaluated (forced and not) at a few speeds.
#include <cstdint>
#include <cstring>
#include <vector>

#include "effects/runtime/startup/lck_runtime.h"
#include "framework/memory/address_reservation.h"
#include "game/sprite/anim/hy_spr_anim_player.h"
#include "game/sprite/data/hy_spr_scene.h"
#include "game/sprite/data/hy_spr_tex_list.h"

namespace {

constexpr uint32_t kHeap = 32u << 20;

void Require(bool ok) {
    if (!ok) __builtin_trap();
}

bool StartRuntime() {
    void* area = PlReservationAlloc(kHeap, 64);
    if (area == nullptr) return false;
    LckRuntimeInit(area, kHeap);
    return LckRuntimeIsInitialized() != 0;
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
    HySprTexList list;
    list.Load(listBytes.data(), uint32_t(listBytes.size()));
    HySprAnimPlayer player;
    player.SetTexList(&list);
    player.SetScene(&scene);
    if (!player.Prepare()) return 0;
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
        }
    }
    return 0;
}
