// The ring of received AI action records (whole type-10 records of 44
// bytes). One entry always stays empty: a full ring holds 1,199 records.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

class CLinkAiQueue {
public:
    static constexpr int32_t kEntries = 1200;
    static constexpr int32_t kEntryBytes = 44;

    CLinkAiQueue() : m_entries(size_t(kEntries) * kEntryBytes) {}
    // False when the ring is full; the record is then dropped.
    bool Put(const uint8_t record[kEntryBytes]);
    // False when empty.
    bool Get(uint8_t out[kEntryBytes]);
    int32_t Count() const { return m_count; }

private:
    std::vector<uint8_t> m_entries;
    int32_t m_read = 0;
    int32_t m_write = 0;
    int32_t m_count = 0;
};
