/*
 * Keeps a linked list, newest first, of the objects this module put into the resource table, so
 * they can be withdrawn and destroyed later.
 */
#include "engine/buffer/buffer_resources.h"

#include <cstdlib>

#include "effects/runtime/table/lck_key_list.h"

namespace {

struct Kept {
    Kept* next;
    uint32_t id;
    int32_t kind;
    void* object;
};

Kept* g_kept = nullptr;

}  // namespace

int32_t BufferResources_Add(uint32_t id, int32_t kind, void* object) {
    // The record is allocated before the table is touched, so running out of memory leaves nothing
    // to undo.
    auto* kept = static_cast<Kept*>(std::malloc(sizeof(Kept)));
    if (kept == nullptr) return 0;
    if (LckAddResource(object, id, kind) != 1) {
        std::free(kept);
        return 0;
    }
    *kept = Kept{g_kept, id, kind, object};
    g_kept = kept;
    return 1;
}

void BufferResources_ReleaseAll(BufferResourceDestroy destroy) {
    while (g_kept != nullptr) {
        Kept* kept = g_kept;
        g_kept = kept->next;
        // The id may have come to name another object since, and that entry must stay.
        if (LckFindResource(kept->id, nullptr) == kept->object) LckRemoveResource(kept->id);
        if (destroy != nullptr) destroy(kept->object, kept->kind);
        std::free(kept);
    }
}
