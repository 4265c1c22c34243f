// The runtime's 2-D animation loaders on arbitrary resource blocks: a u32
// size splits the bytes into two blocks, each placed as the data of a
// resource record inside a resource chunk; each goes through the "DBLK"
// loader factory and its loader's read. Whatever loaders result are bound
// to a 2-D scene node with a texture resource; the node's player is then
// set to a few frames and animations and builds every quad.
#include <cstdint>
#include <cstring>
#include <memory>
#include <vector>

#include "effects/runtime/resource/lck_texture_resource.h"
#include "effects/runtime/startup/lck_runtime.h"
#include "framework/memory/address_reservation.h"
#include "graphics/sprite/node/hy_spr_loaders.h"
#include "graphics/sprite/node/hy_spr_quad_player.h"
#include "graphics/sprite/node/hy_spr_scene_node.h"
#include "tests/graphics/sprite/node/spr_block_record.h"

namespace {

constexpr uint32_t kLoaderHeap = 32u << 20;

bool StartLoaderRuntime() {
    void* area = PlReservationAlloc(kLoaderHeap, 64);
    if (area == nullptr) return false;
    LckRuntimeInit(area, kLoaderHeap);
    return LckRuntimeIsInitialized() != 0;
}

std::unique_ptr<LckElement> LoadBlock(const std::vector<uint8_t>& block) {
    SprBlockRecord record(block);
    std::unique_ptr<LckElement> loader(HySprCreateLoader(record.Record()));
    if (loader != nullptr) loader->Read(record.Record());
    return loader;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool started = StartLoaderRuntime();
    if (!started || size < 4 || size > (1u << 24)) return 0;
    uint32_t first = 0;
    std::memcpy(&first, data, 4);
    if (first > size - 4) first = uint32_t(size - 4);
    std::unique_ptr<LckElement> a = LoadBlock({data + 4, data + 4 + first});
    std::unique_ptr<LckElement> b = LoadBlock({data + 4 + first, data + size});
    std::unique_ptr<LckTextureResource> texture(new LckTextureResource);
    if (texture == nullptr) return 0;
    texture->Read(nullptr);

    std::unique_ptr<HySprSceneNode> node(static_cast<HySprSceneNode*>(HySprSceneNode::Create()));
    if (node == nullptr) return 0;
    node->SetResource(a.get());
    node->SetResource(b.get());
    node->SetResource(texture.get());
    node->GetFrameCount();
    HySprQuadPlayer* player = node->GetPlayer();
    if (player == nullptr) return 0;
    LckMatrix m = {};
    m.m[0] = 2.0f, m.m[5] = -1.0f, m.m[10] = m.m[15] = 1.0f, m.m[12] = 30.0f;
    const float frames[] = {0.0f, 7.5f, 1e6f, -3.0f};
    for (float f : frames) {
        node->SetFrame(f);
        node->PlayAnimation(int32_t(f) & 3);
        node->SetChannelFrame(0, f);
        for (int32_t i = 0; i < player->GetElementCount(); ++i) {
            LckStripVertex v[4];
            int32_t blend = 0;
            if (player->BuildQuad(i, &m, v, &blend) && blend != 3 && blend != 4) __builtin_trap();
        }
    }
    return 0;
}
