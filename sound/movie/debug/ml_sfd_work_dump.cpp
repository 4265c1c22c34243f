// The work part's text dump, and the whole player's.
#include "framework/core/debug.h"
#include "framework/memory/heap.h"
#include "sound/movie/debug/ml_sfd_code_names.h"
#include "sound/movie/player/ml_sfd_player.h"
#include "sound/movie/work/ml_sfd_work.h"

namespace {

const MlSfdCodeName kDumpWorkKinds[] = {{0, "system heap"}, {1, "user heap"}, {2, "user free area"}};

}  // namespace

// Walks the three lists of the work part in turn: heaps, directly given memory areas, and the
// blocks now handed out. It only reads them, and an empty list prints no entries.
void MlSfdWork::Dump() const {
    PlDebugPrintf("\n[mlsfd]-- work.\n");
    int32_t n = 0;
    for (const MlSfdHeapEntry* e = m_heaps; e != nullptr; e = e->next, ++n) {
        // Taken as a byte pointer so that adding the size below moves by bytes.
        const auto* top = reinterpret_cast<const uint8_t*>(e->heap->GetArea());
        const uint32_t size = e->heap->GetAreaSize(0);
        PlDebugPrintf("\theap[%d]", n);
        PlDebugPrintf("\t\ttop      ... %p", static_cast<const void*>(top));
        // The end is one past the last byte: a top of 0x1000 with a size of 0x200 prints 0x1200. A
        // null area keeps a null end.
        PlDebugPrintf("\t\tend      ... %p", static_cast<const void*>(top != nullptr ? top + size : nullptr));
        PlDebugPrintf("\t\tsize     ... %u", size);
        PlDebugPrintf("\t\talign    ... %u", e->heap->GetAlignment(0));
        // Printed as signed, so a value with all bits set shows as -1 and not as 4294967295.
        PlDebugPrintf("\t\tmax sum  ... %d", int32_t(e->sizeLimit));
        PlDebugPrintf("\t\tmax one  ... %d", int32_t(e->largest));
        PlDebugPrintf("\t\tmin one  ... %d", int32_t(e->smallest));
        PlDebugPrintf("\t\tuse size ... %d", int32_t(e->used));
        PlDebugPrintf("\t\tpriority ... %d", int32_t(e->priority));
    }
    // Numbering starts again at 0 for each list.
    n = 0;
    for (const MlSfdMemoryEntry* e = m_direct; e != nullptr; e = e->next, ++n) {
        PlDebugPrintf("\tdirect addr[%d]", n);
        PlDebugPrintf("\t\tbuf      ... %p", static_cast<const void*>(e->address));
        PlDebugPrintf("\t\tbufsize  ... %u", e->size);
        PlDebugPrintf("\t\tmax one  ... %d", int32_t(e->largest));
        PlDebugPrintf("\t\tmin one  ... %d", int32_t(e->smallest));
        PlDebugPrintf("\t\tuse size ... %d", int32_t(e->used));
        PlDebugPrintf("\t\tpriority ... %d", int32_t(e->priority));
    }
    n = 0;
    uint32_t total = 0;
    for (const MlSfdWorkEntry* w = m_works; w != nullptr; w = w->next, ++n) {
        MlSfdNameText t;
        PlDebugPrintf("\twork[%d]", n);
        PlDebugPrintf("\t\ttype      ... %s", MlSfdNameOf(kDumpWorkKinds, w->kind, &t));
        PlDebugPrintf("\t\tptr       ... %p", w->address);
        PlDebugPrintf("\t\tsize      ... %u", w->size);
        PlDebugPrintf("\t\twork      ... %p", w->block);
        PlDebugPrintf("\t\twork size ... %u", w->blockSize);
        // Sums size, not blockSize: two works of 100 and 200 bytes give 300, whatever their blocks
        // take up.
        total += w->size;
    }
    PlDebugPrintf("%s", "");
    PlDebugPrintf("\tuse work total ... %u", total);
    PlDebugPrintf("--");
}

// The calls are qualified because each base class has its own Dump.
void MlSfdPlayer::Dump() const {
    MlSfdBase::Dump();
    MlSfdWork::Dump();
    MlSfdControl::Dump();
}
