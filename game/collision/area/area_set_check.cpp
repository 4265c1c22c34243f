// Checking and relocating screen area sets before first use.
#include <algorithm>
#include <cstring>
#include <vector>

#include "framework/core/address_word.h"
#include "framework/core/debug.h"
#include "framework/core/offset_table.h"
#include "game/collision/area/area_set.h"

namespace AreaSet {

namespace {

// Validates an area set's memory, turns its file offsets into self-relative words and gives access
// to the result. Prepare is the entry: it runs Check, then Relocate if the table field is still
// set. The relocTable field is the only record of which form the set is in, so both forms pass
// through the same Check. GetPolygon and GetVertices do no such checking and rely on it having
// passed.
constexpr const char* kWho = "AreaSet";

// The false returned here becomes 0 in Check. Index -1 marks a fault of the set as a whole.
bool Fail(const char* what, int32_t index) {
    PlErrorPrintf("AreaSet: %s (polygon %d); the area set is refused", what, index);
    return false;
}

// Byte offset from the set start that polygon-table word i refers to, in
// either form; -1 for a null word.
int64_t PolygonOffset(const uint8_t* base, bool relocated, int32_t i) {
    const auto* word = reinterpret_cast<const uint32_t*>(base + sizeof(SAreaSet)) + i;
    uint32_t value;
    std::memcpy(&value, word, sizeof value);
    if (value == 0) return -1;
    if (!relocated) return int64_t(value);
    const auto* target = static_cast<const uint8_t*>(PlAddrWordTarget(word));
    // A target before the set start comes out negative, so CheckPolygon refuses it along with null
    // words.
    return int64_t(reinterpret_cast<uintptr_t>(target)) - int64_t(reinterpret_cast<uintptr_t>(base));
}

bool CheckPolygon(const uint8_t* base, uint32_t size, int64_t offset, int32_t i) {
    if (offset < 0) return Fail("null polygon", i);
    if ((offset & 3) != 0) return Fail("polygon not 4-byte aligned", i);
    // The sums are made in 64 bits so that a large offset or count can't wrap round and pass.
    if (uint64_t(offset) + sizeof(SAreaPolygon) > size) return Fail("polygon outside the set", i);
    const auto* polygon = reinterpret_cast<const SAreaPolygon*>(base + offset);
    // A negative count is taken as no vertices. Four vertices at offset 64 need 64 + 32 + 4 * 8 =
    // 128 bytes.
    const uint64_t vertices = polygon->vertexCount > 0 ? uint64_t(polygon->vertexCount) : 0;
    if (uint64_t(offset) + sizeof(SAreaPolygon) + vertices * sizeof(SAreaPoint) > size)
        return Fail("vertices run past the set", i);
    return true;
}

}  // namespace

int Check(const void* set, uint32_t size) {
    if (set == nullptr) return Fail("no data", -1);
    if ((reinterpret_cast<uintptr_t>(set) & 3) != 0) return Fail("set not 4-byte aligned", -1);
    if (size < sizeof(SAreaSet)) return Fail("set shorter than its header", -1);
    const auto* base = static_cast<const uint8_t*>(set);
    const auto* header = static_cast<const SAreaSet*>(set);
    const int32_t count = header->polygonCount > 0 ? header->polygonCount : 0;
    if (sizeof(SAreaSet) + uint64_t(count) * 4 > size) return Fail("polygon table runs past the set", -1);
    const bool relocated = header->relocTable == 0;
    std::vector<uint32_t> named;
    if (!relocated && !PlOffsetTableCheck(set, size, header->relocTable, kWho, &named)) return 0;
    // Sorted for the binary search below.
    std::sort(named.begin(), named.end());
    for (int32_t i = 0; i < count; ++i) {
        const uint32_t word = uint32_t(sizeof(SAreaSet)) + 4 * uint32_t(i);
        // An unlisted word would keep its file offset and later be read as self-relative. Word i
        // sits at 32 + 4 * i, so polygon 2 needs offset 40 listed.
        if (!relocated && !std::binary_search(named.begin(), named.end(), word))
            return Fail("polygon word not in the relocation table", i);
        if (!CheckPolygon(base, size, PolygonOffset(base, relocated, i), i)) return 0;
    }
    return 1;
}

int Relocate(void* set, uint32_t size) {
    if (Check(set, size) == 0) return 0;
    auto* header = static_cast<SAreaSet*>(set);
    // 0 here means nothing was left to do, not a refusal, so callers must look at relocTable to
    // tell the two apart.
    if (header->relocTable == 0) return 0;
    // The relocated form is checked again; a refusal puts the file form back.
    return PlOffsetTableApplyChecked(set, size, &header->relocTable, kWho, Check) ? 1 : 0;
}

const SAreaSet* Prepare(void* set, uint32_t size) {
    if (Check(set, size) == 0) return nullptr;
    auto* header = static_cast<SAreaSet*>(set);
    // Skipping Relocate for a set already relocated lets the same memory be prepared again.
    if (header->relocTable != 0 && Relocate(set, size) == 0) return nullptr;
    return header;
}

const SAreaPolygon* GetPolygon(const SAreaSet* set, int32_t i) {
    if (set == nullptr || i < 0 || i >= set->polygonCount) return nullptr;
    // The word table starts directly behind the header, hence set + 1.
    return PlAddrWordGet<const SAreaPolygon>(reinterpret_cast<const uint32_t*>(set + 1) + i);
}

const SAreaPoint* GetVertices(const SAreaPolygon* polygon) {
    return reinterpret_cast<const SAreaPoint*>(polygon + 1);
}

}  // namespace AreaSet
