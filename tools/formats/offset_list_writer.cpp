/*
 * Collects the addresses of reference words in one block and encodes them as gaps between
 * neighbours, counted in words. Adding only keeps the nodes sorted and marks the list changed;
 * gaps, code lengths and size are worked out when the size is asked for or the list is written.
 * The nodes hold raw addresses, so the block must stay in place meanwhile.
 */
#include "tools/formats/offset_list_writer.h"

#include <algorithm>
#include <cstring>

#include "framework/chunk/offset_list.h"
#include "framework/core/address_word.h"

PlOffsetList::PlOffsetList(void* base)
    : m_valid(base != nullptr), m_base(reinterpret_cast<uintptr_t>(base)) {
    m_tag = PlMakeTag("OFSL");
    if (!m_valid) m_status |= PL_STATUS_FAILED;
}

PlOffsetList::~PlOffsetList() = default;

int PlOffsetList::Add(void* address) {
    if (!m_valid) return 0;
    if (address == nullptr) return 1;
    const uintptr_t a = reinterpret_cast<uintptr_t>(address);
    if (a < m_base || (a - m_base) % 4 != 0) return 0;
    if ((a - m_base) / 4 > PL_OFFSET_LIST_MAX_DISTANCE) return 0;
    auto it = std::lower_bound(m_nodes.begin(), m_nodes.end(), a,
                               [](const Node& n, uintptr_t v) { return n.address < v; });
    if (it != m_nodes.end() && it->address == a) return 0;
    m_nodes.insert(it, Node{a, 0, 0});
    m_changed = true;
    return 1;
}

int PlOffsetList::AddField(uint32_t fieldOffset) {
    if (!m_valid) return 0;
    uint32_t* field = reinterpret_cast<uint32_t*>(m_base + fieldOffset);
    if (PlAddrWordTarget(field) == nullptr) return 1;
    const uintptr_t a = reinterpret_cast<uintptr_t>(field);
    // A listed field already holds an offset, and converting it again would take that offset for
    // an address.
    if (std::binary_search(m_nodes.begin(), m_nodes.end(), Node{a, 0, 0},
                           [](const Node& x, const Node& y) { return x.address < y.address; })) {
        return 0;
    }
    // Kept so that a refusal by Add leaves the block as it was.
    uint32_t saved;
    std::memcpy(&saved, field, 4);
    if (!PlAddrWordUnrelocate(field, reinterpret_cast<void*>(m_base))) return 0;
    if (!Add(field)) {
        std::memcpy(field, &saved, 4);
        return 0;
    }
    return 1;
}

void PlOffsetList::Update() {
    if (!m_changed) return;
    uint32_t codes = 0;
    uintptr_t previous = m_base;
    for (Node& n : m_nodes) {
        const uintptr_t bytes = n.address - previous;
        n.distance = uint32_t(bytes / 4);
        n.codeLength = bytes <= 255 ? 1 : bytes > 65535 ? 4 : 2;
        codes += n.codeLength;
        previous = n.address;
    }
    // The size word takes 4 bytes and the codes are padded to whole words: 5 code bytes give 12.
    m_size = 4 + (codes + 3) / 4 * 4;
    m_changed = false;
}

uint32_t PlOffsetList::GetSize() {
    if (!m_valid) return 0;
    Update();
    return m_nodes.empty() ? 4 : m_size;
}

int PlOffsetList::Write(void* output, size_t capacity) {
    if (!m_valid || m_nodes.empty() || output == nullptr) return 0;
    // This call also brings the gaps read below up to date.
    const uint32_t size = GetSize();
    if (capacity < size) return 0;
    uint8_t* out = static_cast<uint8_t*>(output);
    std::memset(out, 0, size);
    std::memcpy(out, &size, 4);
    uint8_t* p = out + 4;
    for (const Node& n : m_nodes) {
        // The top two bits give the code's length. A 256-byte gap is 64 words, too far for one
        // byte, and becomes 0x8040, high byte first.
        const uint32_t value = n.codeLength == 1   ? n.distance + 0x40
                               : n.codeLength == 2 ? n.distance + 0x8000
                                                   : n.distance + 0xC0000000u;
        for (uint32_t i = n.codeLength; i-- > 0;) *p++ = uint8_t(value >> (8 * i));
    }
    return 1;
}
