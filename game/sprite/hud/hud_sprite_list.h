// A growable list of sprite pointers on the framework heap: appended to,
// never shrunk; it does not own the sprites.
#pragma once

#include <cstdint>

class TCSpr;

class HudSpriteList {
public:
    static constexpr int32_t kGrowStep = 32;

    HudSpriteList();
    // Frees the pointer array.
    virtual ~HudSpriteList();
    HudSpriteList(const HudSpriteList&) = delete;
    HudSpriteList& operator=(const HudSpriteList&) = delete;

    // Grows by the grow step when full (a new array before the old is freed);
    // a failed growth drops the sprite.
    void Append(TCSpr* sprite);
    // Forgets the items (the array stays).
    void Clear() { m_count = 0; }

    int32_t GetCount() const { return m_count; }
    int32_t GetCapacity() const { return m_capacity; }
    TCSpr* Get(int32_t i) const { return i >= 0 && i < m_count ? m_items[i] : nullptr; }
    // Show or Hide on every item.
    void ShowAll() const;
    void HideAll() const;

private:
    int32_t m_growStep = kGrowStep;
    int32_t m_capacity = kGrowStep;
    int32_t m_count = 0;
    TCSpr** m_items = nullptr;
};
