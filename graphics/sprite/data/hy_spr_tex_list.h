// Texture lists of 2-D animations ("TEXC" blocks): textures by id, each with
// named cells cut out of it by rectangle.
#pragma once

#include <cstdint>

#include "graphics/sprite/data/hy_spr_object.h"

// 20 bytes in the file: u32 id; left, top, right, bottom in texture
// coordinates.
struct HySprTexCell {
    uint32_t id;
    float rect[4];
};

class HySprTexture : public HySprArray {
public:
    using HySprArray::Read;
    ~HySprTexture() override;
    // u16 cell count, u32 id, the name, the cells; stops at the first short cell.
    bool Read(HySprStream* stream) override;
    bool Resize(int32_t n) override;
    void Release() override;

    int32_t GetId() const { return m_id; }
    void SetId(int32_t id) { m_id = id; }
    const char* GetName() const { return m_name; }
    void SetName(const char* name);
    // Null outside the cells.
    const HySprTexCell* GetCell(int32_t i) const;
    const float* GetCellRect(int32_t i) const;
    // First cell with the id; null when none.
    const float* GetCellRectById(uint32_t id) const;

private:
    int32_t m_id = -1;
    char* m_name = nullptr;
    HySprTexCell* m_cells = nullptr;
};

class HySprTexList : public HySprArray {
public:
    using HySprArray::Read;
    HySprTexList() = default;
    ~HySprTexList() override;
    HySprTexList(const HySprTexList&) = delete;
    HySprTexList& operator=(const HySprTexList&) = delete;

    uint32_t GetTypeId() const override;
    // Opens the block (size: the item's bytes) and reads it; false for a
    // block refused or cut short (the list then holds what was read).
    bool Load(const void* data, uint32_t size);
    // "TEXC", u16 texture count, the textures; stops at the first that fails.
    bool Read(HySprStream* stream) override;
    bool Resize(int32_t n) override;
    void Release() override;

    // Null (or -1) outside the list or when no texture has the id.
    HySprTexture* GetTexture(int32_t i) const;
    HySprTexture* GetTextureById(int32_t id) const;
    int32_t GetTextureIndexById(int32_t id) const;

private:
    HySprTexture* m_textures = nullptr;
};
