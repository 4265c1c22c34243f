// Builds offset lists (format: framework/chunk/offset_list.h) naming the words of a
// block that hold references, for writers of relocatable data.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "framework/core/object.h"

class PlOffsetList : public PlObject {
public:
    // Valid only with a non-null base: the start of the block described.
    explicit PlOffsetList(void* base);
    ~PlOffsetList() override;

    // 1 when added; 0 when invalid, already present, below the base, not on
    // a word boundary from it or too far. A null address is accepted and
    // ignored (1).
    int Add(void* address);
    // The 32-bit field at base + fieldOffset holds an address word
    // (framework/core/address_word.h): null is skipped (1); otherwise the field is
    // named and turned back into its offset from the base.
    int AddField(uint32_t fieldOffset);
    // Encoded size in bytes (0 when invalid).
    uint32_t GetSize();
    // Clears the output over the encoded size and writes the list; 0 when
    // invalid, empty, or the output holds fewer bytes than the list.
    int Write(void* output, size_t capacity);

private:
    struct Node {
        uintptr_t address;
        uint32_t distance;    // words from the previous address (or the base)
        uint32_t codeLength;  // 1, 2 or 4 bytes
    };
    void Update();

    bool m_valid;
    bool m_changed = false;
    uintptr_t m_base;
    uint32_t m_size = 0;
    std::vector<Node> m_nodes;  // ascending, no duplicates
};
