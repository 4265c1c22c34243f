/*
 * Picks a loader for a 2-D animation block by its content tag and lets that loader build the scene
 * or texture list. HySprCreateLoader only chooses: the loader it returns is empty until its Read
 * gets a record. Each loader owns its result.
 */
#include "graphics/sprite/node/hy_spr_loaders.h"

#include <cstring>

#include "effects/runtime/resource/lck_resource_data.h"
#include "graphics/sprite/effect/lck_spr_player.h"
#include "framework/core/debug.h"
#include "graphics/sprite/data/hy_spr_scene.h"

namespace {

constexpr uint32_t kSprBlockHeaderBytes = 16;

const uint8_t* SprLoaderBlock(const void* record, uint32_t* bytes) {
    return LckResourceRecordData(static_cast<const LckResourceRecord*>(record), bytes);
}

}  // namespace

HySprSceneLoader::~HySprSceneLoader() { delete scene; }

uint32_t HySprSceneLoader::GetTypeId() const { return LckTypeKey("SCNE"); }

int32_t HySprSceneLoader::Read(const void* record) {
    m_tag = PlMakeTag("SCNE");
    uint32_t bytes = 0;
    const uint8_t* block = SprLoaderBlock(record, &bytes);
    // Reading again replaces the old scene, so pointers to it taken earlier are no longer valid.
    delete scene;
    scene = new HySprScene(block, bytes);
    return scene != nullptr ? 1 : 0;
}

HySprTexListLoader::~HySprTexListLoader() { delete list; }

uint32_t HySprTexListLoader::GetTypeId() const { return LckTypeKey("TEXC"); }

int32_t HySprTexListLoader::Read(const void* record) {
    m_tag = PlMakeTag("TEXC");
    uint32_t bytes = 0;
    const uint8_t* block = SprLoaderBlock(record, &bytes);
    delete list;
    list = new LckSprTexList;
    if (list == nullptr) return 0;
    // The result of Load is not passed on: a block cut short still returns 1, with the textures
    // read so far.
    list->Load(block, bytes);
    return 1;
}

LckElement* HySprCreateLoader(const LckResourceRecord* record) {
    uint32_t bytes = 0;
    const uint8_t* block = SprLoaderBlock(record, &bytes);
    // The length is tested before the compares, so the tags at offsets 0 and 4 lie inside the
    // block.
    if (block == nullptr || bytes < kSprBlockHeaderBytes || std::memcmp(block, "DBLK", 4) != 0) {
        PlErrorPrintf("HySprCreateLoader: not a 2-D animation block");
        return nullptr;
    }
    if (std::memcmp(block + 4, "SCNE", 4) == 0) return new HySprSceneLoader;
    if (std::memcmp(block + 4, "TEXC", 4) == 0) return new HySprTexListLoader;
    return nullptr;
}
