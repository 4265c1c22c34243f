// The cursor every model copy writes through. One pass with a null block
// only counts the bytes (the size pass); the same code with a block writes
// them (the write pass), so both passes always agree.
//
// Address words are set through PlAddrWordSet: a target out of a word's
// reach fails the copy (Failed), which the copy then undoes (Abandon).
// Sub-records that several records share are copied once (Shared/Remember).
#pragma once

#include <cstdint>
#include <map>
#include <utility>
#include <vector>

class QvCopyBlock {
public:
    explicit QvCopyBlock(void* block) : m_base(static_cast<uint8_t*>(block)) {}

    // True in a write pass that has not failed: only then is anything
    // written or any GL buffer made. After a failure the pass goes on
    // counting like a size pass.
    bool Writing() const { return m_base != nullptr && !m_failed; }
    uint32_t Used() const { return m_used; }
    bool Failed() const { return m_failed; }

    // bytes (rounded up to 4) at the cursor; null in the size pass.
    uint8_t* Take(uint64_t bytes);
    template <class T>
    T* TakeRecords(int64_t count) {
        return reinterpret_cast<T*>(Take(count > 0 ? uint64_t(count) * sizeof(T) : 0));
    }
    // A copy of bytes bytes of src at the cursor (null in the size pass).
    uint8_t* CopyBytes(const void* src, uint64_t bytes);
    // A copy of a record whose address words (at the given byte offsets)
    // are set to refer to the source's targets.
    uint8_t* CopyRecord(const void* src, uint32_t bytes, const uint16_t* wordOffsets,
                        int wordCount);

    // Sets an address word (write pass only; word may be null in the size pass).
    void Link(uint32_t* word, const void* target);
    // Sets *word to refer to where *srcWord refers.
    void Relink(uint32_t* word, const uint32_t* srcWord);

    // Copies of shared sub-records, by source address and size: whether one
    // was made, and its place (null unless Writing).
    bool Shared(const void* src, uint32_t bytes, uint8_t** copy) const;
    // Call just before taking the copy of src.
    void Remember(const void* src, uint32_t bytes);

    // GL buffers made by this copy, deleted again when it is abandoned.
    void OwnBuffer(uint32_t name) {
        if (name != 0) m_buffers.push_back(name);
    }
    // Marks the copy failed (a message has been printed).
    void Fail() { m_failed = true; }
    // After a failed write pass: deletes the copy's GL buffers and clears
    // what was written, so nothing refers into a half-made copy.
    void Abandon();
    // The pass's answer: the bytes used, or 0 after a failure.
    uint32_t Result();

private:
    uint8_t* m_base;
    uint64_t m_used = 0;
    uint64_t m_written = 0;  // end of the bytes handed out for writing
    bool m_failed = false;
    std::map<std::pair<const void*, uint32_t>, uint64_t> m_shared;
    std::vector<uint32_t> m_buffers;
};
