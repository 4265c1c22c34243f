// Texture resources: a surface holds one texture unit; a texture holds a
// numbered list of units with the table of their GL records that the drawing
// code hands to the graphics library. Units are shared by reference counts.
#pragma once

#include <cstdint>

#include "graphics/lib/view/qv_tex_list.h"
#include "graphics/objects/resource/hy_resource.h"
#include "graphics/objects/texture/hy_tex_image.h"

class HyTexUnit;
class HyTexture;

class HyTexSurface : public HyResource {
public:
    // From a container image of size bytes (error 24 without the texture
    // system, 36 when the unit fails).
    HyTexSurface(const void* data, uint32_t size);
    // Unit index of a texture (error 47 outside it, 48 for a null unit).
    HyTexSurface(const HyTexture* texture, int32_t index);
    // A render surface by format code; other codes load data (dataSize
    // bytes) as a container image.
    HyTexSurface(int32_t width, int32_t height, uint32_t formatCode, const void* data,
                 uint32_t dataSize = 0);
    ~HyTexSurface() override;

    void DataMoving(void*, void*) override {}
    void DataMoved(void*, void*) override {}

    // The GL name of the unit's texture, 0 when none.
    uint32_t GetGLName() const;
    // 1 with a unit, else error 49 and 0.
    int Prepare();
    HyTexUnit* GetUnit() const { return m_unit; }
    bool OwnsRecord() const { return m_ownsRecord != 0; }

private:
    // The texture system, else error 24 and the failed bit.
    bool NeedSystem();
    // Takes one reference on a new unit; a missing or failed one is deleted
    // (error 36, failed).
    bool Adopt(HyTexUnit* unit);

    HyTexUnit* m_unit = nullptr;
    int32_t m_ownsRecord = 0;
    HyTexGLRecord* m_recordPointer = nullptr;
    HyTexGLRecord m_record = {};
};

class HyTexture : public HyResource {
public:
    // The images of a container of size bytes ("DDS ", "DSCK", "PVRT",
    // "GBIX", or the multi-image "PVMH" and "DDM ").
    HyTexture(const void* data, uint32_t size);
    // A "BTTH" texture-list chunk of size bytes over a base texture and/or a
    // texture array.
    HyTexture(const void* listChunk, uint32_t size, const HyTexture* base,
              const HyTexture* const* textures, int32_t textureCount);
    // The units of count surfaces.
    HyTexture(HyTexSurface* const* surfaces, int32_t count);
    ~HyTexture() override;

    void DataMoving(void*, void*) override {}
    void DataMoved(void*, void*) override {}

    // Refreshes the table from the loaded units (until it is complete) and
    // makes it the library's current texture list: 1; 0 with error 48
    // without units.
    int Upload();
    // The surface's unit into entry n: 1, also when it is already there; 0
    // for n outside the table or (error 49, failed) a surface without a unit.
    int SetUnit(const HyTexSurface* surface, int32_t n);

    int32_t GetCount() const { return m_count; }
    HyTexUnit* GetUnit(int32_t n) const;
    QvTexList* GetTable() const { return m_table; }
    bool IsComplete() const { return m_complete != 0; }

private:
    bool Allocate(int32_t count);
    void Fail(int32_t level, int32_t code);
    HyTexGLRecord* Entries() const;
    void TakeUnit(int32_t n, HyTexUnit* unit);

    int32_t m_count = 0;
    HyTexUnit** m_units = nullptr;
    QvTexList* m_table = nullptr;
    int32_t m_complete = 0;
};
