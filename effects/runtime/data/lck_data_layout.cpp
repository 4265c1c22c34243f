/*
 * A depth-first walk goes from each effect through its emitters and leaves down to the module
 * records, checking each block before anything in it is read. Record is the central test: it
 * checks place, alignment and size, and charges the block to a budget shared by the whole chunk.
 * The first failure stores its kind in `failed` and returns false up through all levels, where
 * LckDataCheckLayout turns it into a message. LckDataBytesAfter measures against the same declared
 * size, for blocks whose length the walk does not know.
 */
#include "effects/runtime/data/lck_data_layout.h"

#include <cstring>

#include "effects/base/util/lck_output.h"
#include "effects/runtime/chunk/lck_chunk.h"
#include "effects/runtime/data/lck_effect_records.h"

namespace {

// The sum of the two size words is taken in 64 bits, so large values cannot wrap to a small size.
uint64_t LayoutDeclaredSize(const void* chunk) {
    uint32_t payload, header;
    std::memcpy(&payload, static_cast<const uint8_t*>(chunk) + 4, 4);
    std::memcpy(&header, static_cast<const uint8_t*>(chunk) + 8, 4);
    return uint64_t(payload) + header;
}

// One walk serves one chunk and ends at its first failure; `failed` has a meaning only after
// Effect has returned false.
class LayoutWalk {
public:
    explicit LayoutWalk(const void* chunk)
        : m_begin(reinterpret_cast<uintptr_t>(chunk)),
          m_size(LayoutDeclaredSize(chunk)),
          m_budget(m_size + 4096) {}

    // The order matters in each method here: the record first, then the pointer array with its
    // count, and only then the entries the array leads to.
    bool Effect(const LckEffectRecord* e) {
        if (!Record(e, sizeof *e, "effect record")) return false;
        if (!Array(e->timeKeys, e->timeKeyCount, "time key list")) return false;
        for (uint32_t i = 0; i < e->timeKeyCount; ++i) {
            if (!Record(e->timeKeys.At<LckTimeKey>(i), sizeof(LckTimeKey), "time key")) return false;
        }
        if (!Array(e->emitters, e->emitterCount, "emitter list")) return false;
        for (uint32_t i = 0; i < e->emitterCount; ++i) {
            if (!Emitter(e->emitters.At<LckEmitterRecord>(i))) return false;
        }
        return true;
    }

    const char* failed = nullptr;

private:
    bool Emitter(const LckEmitterRecord* e) {
        if (!Record(e, sizeof *e, "emitter record")) return false;
        // Get and At only form the pointers; the name is tested by Name, as it may have any
        // alignment.
        if (!Name(e->nodeName.Get<char>())) return false;
        if (!Array(e->links, e->linkCount, "link list")) return false;
        for (uint32_t i = 0; i < e->linkCount; ++i) {
            if (!Record(e->links.At<LckEmitterLink>(i), sizeof(LckEmitterLink), "link")) return false;
        }
        if (!Array(e->leaves, e->leafCount, "leaf list")) return false;
        for (uint32_t i = 0; i < e->leafCount; ++i) {
            if (!Leaf(e->leaves.At<LckLeafRecord>(i))) return false;
        }
        return true;
    }

    bool Leaf(const LckLeafRecord* l) {
        if (!Record(l, sizeof *l, "leaf record")) return false;
        for (const LckResourceList& list : l->lists) {
            if (!Array(list.entries, list.count, "resource list")) return false;
            for (uint32_t i = 0; i < list.count; ++i) {
                if (!Record(list.entries.At<uint32_t>(i), 4, "resource index")) return false;
            }
        }
        if (!Array(l->groups, l->groupCount, "module group list")) return false;
        for (uint32_t i = 0; i < l->groupCount; ++i) {
            const LckModuleGroup* g = l->groups.At<LckModuleGroup>(i);
            if (!Record(g, sizeof *g, "module group")) return false;
            if (!Array(g->modules, g->moduleCount, "module list")) return false;
            for (uint32_t m = 0; m < g->moduleCount; ++m) {
                const LckModuleRecord* r = g->modules.At<LckModuleRecord>(m);
                if (!Record(r, sizeof *r, "module record")) return false;
                // A null block is allowed. Size 0 tests the start alone, so a pointer to the
                // chunk's very end passes; LckDataBytesAfter answers 0 for it.
                const void* data = r->data.Get<void>();
                if (data != nullptr && !Record(data, 0, "module data")) return false;
            }
        }
        return true;
    }

    // count pointer fields behind p (none when count is 0).
    bool Array(const LckDataPtr& p, uint32_t count, const char* what) {
        // With a count of 0 the pointer is not looked at and may hold anything, null included.
        if (count == 0) return true;
        // The product is formed in 64 bits: a count of 0x40000000 is 4 GiB here, where 32 bits
        // would give 0 and let the list pass.
        return Record(p.Get<void>(), uint64_t(count) * 4, what);
    }

    bool Record(const void* p, uint64_t bytes, const char* what) {
        const uintptr_t at = reinterpret_cast<uintptr_t>(p);
        // The extra 1 makes even an empty block cost something. A list of 10 pointers costs 11,
        // and a record reached twice is charged twice.
        const uint64_t cost = bytes / 4 + 1;
        // The test against m_begin has to come before the subtraction, which would wrap for a
        // lower address. The budget is compared before it is reduced, so it never drops below
        // zero.
        if (p == nullptr || at < m_begin || (at & 3) != 0 || at - m_begin + bytes > m_size ||
            cost > m_budget) {
            failed = what;
            return false;
        }
        m_budget -= cost;
        return true;
    }

    // Text of any alignment, ending inside.
    bool Name(const char* name) {
        if (name == nullptr) return true;
        const uintptr_t at = reinterpret_cast<uintptr_t>(name);
        // room is the number of bytes from the name to the chunk's end, or 0 for a start outside
        // it; memchr then looks for the terminator no further than that.
        const uint64_t room = at >= m_begin && at - m_begin < m_size ? m_size - (at - m_begin) : 0;
        if (room == 0 || std::memchr(name, 0, size_t(room)) == nullptr) {
            failed = "node name";
            return false;
        }
        return true;
    }

    uintptr_t m_begin;
    uint64_t m_size;
    uint64_t m_budget;
};

}  // namespace

int LckDataCheckLayout(void* chunk) {
    if (chunk == nullptr) return 0;
    // Entries past the chunk's end hold no effect (a chunk already marked
    // fixed up comes back from its reader unchecked).
    const uint32_t count = LckLbdaGetCountInside(chunk);
    LayoutWalk walk(chunk);  // one budget for the whole chunk
    for (uint32_t i = 0; i < count; ++i) {
        const auto* effect = static_cast<const LckEffectRecord*>(LckLbdaGetItem(chunk, i));
        if (effect == nullptr) continue;  // an entry without an effect
        if (!walk.Effect(effect)) {
            LckWarn("[Lck][Err]LBDA effect %u: bad %s.\n", i, walk.failed);
            return 0;
        }
    }
    return 1;
}

// For a chunk of 256 bytes and p at offset 240 the answer is 16; p at offset 256 is already
// outside and gives 0.
uint32_t LckDataBytesAfter(const void* chunk, const void* p) {
    if (chunk == nullptr || p == nullptr) return 0;
    const uintptr_t begin = reinterpret_cast<uintptr_t>(chunk), at = reinterpret_cast<uintptr_t>(p);
    const uint64_t size = LayoutDeclaredSize(chunk);
    if (at < begin || at - begin >= size) return 0;
    const uint64_t rest = size - (at - begin);
    // A rest too large for the return type is capped, not cut to its low 32 bits.
    return rest > UINT32_MAX ? UINT32_MAX : uint32_t(rest);
}
