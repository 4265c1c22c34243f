// A sprite texture list taken from a data bank: the bank, the texture item
// and the texture-list item it was built from, and the list itself (owned).
#pragma once

#include <cstdint>

class CSprTexList;

class CTexAnim {
public:
    CTexAnim() = default;
    ~CTexAnim() { Release(); }
    CTexAnim(const CTexAnim&) = delete;
    CTexAnim& operator=(const CTexAnim&) = delete;

    // Deletes the old list, then builds one from the texture-list item bound
    // to the texture item; the list stays null when an item is missing.
    void Set(int32_t bank, int32_t textureItem, int32_t texListItem);
    // Deletes the list.
    void Release();
    // Forgets the list without deleting it.
    void Clear() { m_texList = nullptr; }
    int32_t IsReady() const { return m_texList != nullptr ? 1 : 0; }
    int32_t IsSame(int32_t bank, int32_t textureItem, int32_t texListItem) const;
    int32_t GetBank() const { return m_bank; }
    CSprTexList* GetTexList() const { return m_texList; }

private:
    int32_t m_bank = 0;
    int32_t m_textureItem = 0;
    int32_t m_texListItem = 0;
    CSprTexList* m_texList = nullptr;
};
