// A growable list of gimmick pointers on the framework heap: step 32,
// removal shifts the following entries down, the array never shrinks.
#pragma once

#include <cstdint>

class CGimBase;

class CGimList {
public:
    static constexpr int32_t kStep = 32;

    CGimList();
    virtual ~CGimList();
    CGimList(const CGimList&) = delete;
    CGimList& operator=(const CGimList&) = delete;

    // Appends; false (reported, nothing changed) when a larger array cannot
    // be had.
    bool Append(CGimBase* gimmick);
    // Removes entry i (shifting the rest down); nothing outside the list.
    void RemoveAt(int32_t i);
    // Removes the first entry that is the gimmick; false when absent.
    bool Remove(const CGimBase* gimmick);
    // Count 0; the array is kept.
    void Clear() { m_count = 0; }

    int32_t GetCount() const { return m_count; }
    int32_t GetCapacity() const { return m_capacity; }
    // Entry i, null outside the list.
    CGimBase* GetAt(int32_t i) const { return i >= 0 && i < m_count ? m_items[i] : nullptr; }

private:
    int32_t m_step = kStep;
    int32_t m_capacity = 0;
    int32_t m_count = 0;
    CGimBase** m_items = nullptr;
};
