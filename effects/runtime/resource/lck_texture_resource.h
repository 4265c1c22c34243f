// Texture resources (type "GBIX", tag "TEX " once read): a texture list of
// the graphics library in one block with its entries, and per-texture sizes.
// DDS files hold one texture, "DDM " files a list of them.
#pragma once

#include <cstdint>

#include "effects/runtime/table/lck_element.h"

struct QvTexList;

class LckTextureResource : public LckElement {
public:
    LckTextureResource();
    // Deletes the list's GL textures and frees the blocks.
    ~LckTextureResource() override;
    LckTextureResource(const LckTextureResource&) = delete;
    LckTextureResource& operator=(const LckTextureResource&) = delete;

    uint32_t GetTypeId() const override;
    int32_t Read(const void* record) override;
    // 0 without the size arrays or for an index outside them.
    virtual int32_t GetWidth(int32_t index) const;
    virtual int32_t GetHeight(int32_t index) const;

    QvTexList* texList = nullptr;
    void* texMemory = nullptr;
    int32_t* widths = nullptr;
    int32_t* heights = nullptr;

protected:
    // A cleared list of count entries in texMemory; false without a block.
    bool AllocateList(int32_t count);
};

class LckDdsTexture : public LckTextureResource {
public:
    uint32_t GetTypeId() const override;
    // 0 when the image is refused or has no level.
    int32_t Read(const void* record) override;
    int32_t GetWidth(int32_t index) const override;
    int32_t GetHeight(int32_t index) const override;

    int32_t width = 0;
    int32_t height = 0;
};

class LckDdmTexture : public LckTextureResource {
public:
    uint32_t GetTypeId() const override;
    // 0 for a wrong magic or a file whose walk is refused.
    int32_t Read(const void* record) override;
};
