// Placement files on arbitrary bytes: the check, relocation and reference
// pass, then every entity through the factory into the gimmick manager,
// and every node read of every record.
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "framework/task/task.h"
#include "game/gimmick/mgr/gimmick_mgr.h"
#include "game/stage/entity/entity.h"
#include "game/stage/entity/entity_loader.h"
#include "game/stage/entity/placement_file.h"

// Loads the input as a placement file in a heap block of its exact size, so the address sanitizer
// sees a read past its end. The task system and gimmick manager persist across inputs; the loader
// and its entities last for one.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size > (1u << 20)) return 0;
    uint8_t* file = static_cast<uint8_t*>(std::malloc(size > 0 ? size : 1));
    if (file == nullptr) return 0;
    if (size > 0) std::memcpy(file, data, size);
    static MlTaskSystem system;
    static CGimmickMgr* manager = GimMgrCreate(new MlTask(&system));
    (void)manager;
    const uint8_t* root = MxePrepare(file, uint32_t(size), "fuzz");
    if (root != nullptr) {
        TEntityLoader* loader = TEntityLoader::Init(new MlTask(&system));
        const uint32_t count = MxeEntityCount(root);
        for (uint32_t i = 0; i < count && i < 4096; ++i) {
            const uint8_t* record = MxeEntityRecord(root, i);
            if (std::strlen(MxeEntityClassName(record)) > size) __builtin_trap();
            TEntityLoader::CreateEntity(loader, root, record);
            const uint32_t nodes = MxeWord(record, MXE_ENTITY_NODE_COUNT);
            // Goes one past the node count on purpose: with three nodes it asks for 0 to 3, and
            // each answer must be null or inside the file.
            for (uint32_t n = 0; n <= nodes && n < 4096; ++n) {
                const uint8_t* node = MxeEntityNode(root, record, n);
                if (node != nullptr && (node < file || node >= file + size)) __builtin_trap();
            }
        }
        // Deleting the parent task must leave no gimmick behind, and comes before the file's
        // memory is freed.
        delete loader->GetParent();
        if (GimMgrGetCount() != 0) __builtin_trap();
    }
    std::free(file);
    return 0;
}
