// Texture surfaces and textures: construction from containers, texture lists
// and surfaces; the GL record table and its upload to the graphics library.
#include "graphics/objects/texture/hy_texture.h"

#include <new>

#include "framework/memory/heap.h"
#include "graphics/objects/system/hy_error.h"
#include "graphics/objects/texture/hy_tex_container.h"
#include "graphics/objects/texture/hy_tex_errors.h"
#include "graphics/objects/texture/hy_tex_system.h"
#include "graphics/objects/texture/hy_tex_unit.h"

namespace {

// List entries from this value up name a unit of the texture array, and smaller ones are unit
// numbers of the base texture. In an array entry, bits 16 to 23 hold the array position and the
// low 16 bits the unit, so 0x01020003 is unit 3 of textures[2].
constexpr uint32_t kArrayEntry = 0x1000000;

// A unit without a record gives a zeroed one, so callers can store the result without a null test.
HyTexGLRecord RecordOf(const HyTexUnit* unit) {
    const HyTexGLRecord* record = unit->GetGLRecord();
    return record != nullptr ? *record : HyTexGLRecord{};
}

}  // namespace

// ---------------------------------------------------------------- surface

HyTexSurface::HyTexSurface(const void* data, uint32_t size) {
    if (IsFailed()) return;
    m_tag = PlMakeTag("HTSF");
    if (NeedSystem()) Adopt(new (std::nothrow) HyTexUnit(HyTexSysGet(), data, size, &m_record));
}

// Shares the texture's unit instead of copying it: the surface takes its own reference, so the
// unit stays alive even when the texture is destroyed first. m_record stays zeroed here, which is
// why GetGLName reads the name through the unit.
HyTexSurface::HyTexSurface(const HyTexture* texture, int32_t index) {
    if (IsFailed()) return;
    m_tag = PlMakeTag("HTSF");
    if (texture == nullptr || index < 0 || index >= texture->GetCount()) {
        HyErrorHook(3, HY_ERR_BAD_TEXTURE_INDEX);
        SetFailed();
        return;
    }
    HyTexUnit* unit = texture->GetUnit(index);
    if (unit == nullptr) {
        HyErrorHook(3, HY_ERR_TEXTURE_EMPTY);
        SetFailed();
        return;
    }
    unit->AddRef();
    m_unit = unit;
}

HyTexSurface::HyTexSurface(int32_t width, int32_t height, uint32_t formatCode, const void* data,
                           uint32_t dataSize) {
    if (IsFailed()) return;
    m_tag = PlMakeTag("HTSF");
    if (!NeedSystem()) return;
    if (Adopt(new (std::nothrow)
                  HyTexUnit(HyTexSysGet(), &m_record, width, height, formatCode, data, dataSize))) {
        // Only this constructor marks m_record as the surface's own, and only once the unit has
        // been adopted.
        m_ownsRecord = 1;
        m_recordPointer = &m_record;
    }
}

bool HyTexSurface::NeedSystem() {
    if (HyTexSysGet() != nullptr) return true;
    HyErrorHook(3, HY_ERR_NO_TEXTURE_SYSTEM);
    SetFailed();
    return false;
}

// Nobody holds the new unit yet, so a failed one is deleted directly instead of being dropped.
// Deleting null does nothing, which lets a failed allocation take the same path.
bool HyTexSurface::Adopt(HyTexUnit* unit) {
    if (unit == nullptr || unit->IsFailed()) {
        HyErrorHook(3, HY_ERR_TEXTURE_SURFACE_CREATION);
        delete unit;
        SetFailed();
        return false;
    }
    unit->AddRef();
    m_unit = unit;
    return true;
}

HyTexSurface::~HyTexSurface() {
    HyTexUnit::Drop(m_unit);
    m_unit = nullptr;
}

uint32_t HyTexSurface::GetGLName() const {
    const HyTexGLRecord* record = m_unit != nullptr ? m_unit->GetGLRecord() : nullptr;
    return record != nullptr ? record->name : 0;
}

int HyTexSurface::Prepare() {
    if (m_unit != nullptr) return 1;
    HyErrorHook(3, HY_ERR_TEXTURE_SURFACE_EMPTY);
    return 0;
}

// ---------------------------------------------------------------- texture

HyTexture::HyTexture(const void* data, uint32_t size) {
    if (IsFailed()) return;
    m_tag = PlMakeTag("HTEX");
    int32_t count = 1;
    const uint8_t* chunk = static_cast<const uint8_t*>(data);
    uint32_t rest = size;
    if (HyTexTagIs(data, size, "DDM ") || HyTexTagIs(data, size, "PVMH") ||
        HyTexTagIs(data, size, "GBIX")) {
        // A GBIX container is taken as a single image, so count stays 1; the other two kinds have
        // their count read from the data.
        if (!HyTexTagIs(data, size, "GBIX")) {
            count = HyTexMultiImageCount(data, size);
            if (count < 0) {
                Fail(3, HY_ERR_BAD_TEXTURE_FORMAT);
                return;
            }
            if (count == 0) {
                // A container with no images does not set the failed bit: the object just stays
                // empty, without units or table.
                HyErrorHook(1, HY_ERR_EMPTY_TEXTURE_SURFACE);
                return;
            }
        }
        uint32_t extent = 0;
        chunk = HyTexFindImageChunk(data, size, &extent);
        // The bytes from the found chunk to the end of the data: with size 1000 and the chunk at
        // offset 32, rest is 968. Without a chunk it is 0, so a count above 1 is refused below.
        rest = chunk != nullptr ? size - uint32_t(chunk - static_cast<const uint8_t*>(data)) : 0;
        // Each image is a chunk of at least its 8-byte head: a count the
        // rest of the data cannot hold sizes no table.
        if (count > 1 && uint64_t(count) * 8 > rest) {
            // With 968 bytes left, 121 images pass (121 x 8 = 968) and 122 do not. The product is
            // taken in 64 bits so that a huge count cannot wrap to a small one.
            Fail(3, HY_ERR_BAD_TEXTURE_FORMAT);
            return;
        }
    } else if (!HyTexTagIs(data, size, "DDS ") && !HyTexTagIs(data, size, "DSCK") &&
               !HyTexTagIs(data, size, "PVRT")) {
        Fail(3, HY_ERR_BAD_TEXTURE_FORMAT);
        return;
    }
    if (!Allocate(count)) return;
    for (int32_t i = 0; i < count; ++i) {
        // The unit gets the address of table entry i for its record, so Allocate must have run
        // first. A missing texture system is not tested here; the unit itself fails then.
        HyTexUnit* unit = new (std::nothrow) HyTexUnit(HyTexSysGet(), chunk, rest, &Entries()[i]);
        if (unit == nullptr) {
            Fail(3, HY_ERR_TEXTURE_SURFACE_ALLOCATION);
            return;
        }
        if (unit->IsFailed()) {
            // Units stored before this one stay in m_units until the destructor releases them.
            delete unit;
            Fail(3, HY_ERR_TEXTURE_SURFACE_CREATION);
            return;
        }
        unit->AddRef();
        m_units[i] = unit;
        chunk = HyTexNextChunk(chunk, rest, &rest);
        // When the chunks run out before the count does, the next unit gets null data and size 0
        // and fails, which ends the construction.
        if (chunk == nullptr) rest = 0;
    }
}

HyTexture::HyTexture(const void* listChunk, uint32_t size, const HyTexture* base,
                     const HyTexture* const* textures, int32_t textureCount) {
    if (IsFailed()) return;
    m_tag = PlMakeTag("HTEX");
    if (base == nullptr && textures == nullptr) {
        Fail(3, HY_ERR_TEXTURE_EMPTY);
        return;
    }
    uint32_t count = 0;
    const uint8_t* entries = nullptr;
    if (!HyTexListTable(listChunk, size, &count, &entries)) {
        Fail(3, HY_ERR_BAD_TEXTURE_FORMAT);
        return;
    }
    if (count == 0) return;
    // Without an array the entries can only come from base, so base must have at least as many
    // units as the list has entries. A shorter base leaves this texture empty but not failed.
    if (textures == nullptr && uint32_t(base->GetCount()) < count) {
        HyErrorHook(1, HY_ERR_BAD_TEXTURE_INDEX);
        return;
    }
    // The bound keeps count within int32_t before the cast and the records' total size below 2^31
    // bytes. Allocate reports its own failure, so the branch reports only a count over the bound.
    if (count > uint32_t(INT32_MAX / int32_t(sizeof(HyTexGLRecord))) || !Allocate(int32_t(count))) {
        if (!IsFailed()) Fail(3, HY_ERR_TEXTURE_ALLOCATION);
        return;
    }
    for (uint32_t i = 0; i < count; ++i) {
        const uint32_t entry = HyTexListEntry(entries, i);
        const HyTexture* texture = base;
        int32_t index = int32_t(entry & 0xFFFFFF);
        if (entry >= kArrayEntry) {
            const int32_t t = int32_t((entry >> 16) & 0xFF);
            index = int32_t(entry & 0xFFFF);
            // An array entry does not fall back to base: without an array the texture stays null
            // and the entry is refused below.
            texture = nullptr;
            if (textures != nullptr && textureCount > 0) {
                texture = t < textureCount ? textures[t] : nullptr;
                if (texture == nullptr) {
                    // An array position that is too high or null is replaced by unit 0 of the
                    // first texture, whatever unit the entry named. With textureCount 2, entry
                    // 0x01050007 gives unit 0 of textures[0].
                    texture = textures[0];
                    index = 0;
                }
            }
        }
        // The entry must name a unit its texture has.
        if (texture == nullptr || index >= texture->GetCount()) {
            Fail(3, HY_ERR_BAD_TEXTURE_INDEX);
            return;
        }
        HyTexUnit* unit = texture->GetUnit(index);
        if (unit == nullptr) {
            Fail(3, HY_ERR_BAD_TEXTURE_UNIT);
            // The texture is failed now, yet the loop goes on to fill the other entries; this one
            // keeps a null unit. A bad index above ends the loop instead.
            continue;
        }
        TakeUnit(int32_t(i), unit);
    }
}

HyTexture::HyTexture(HyTexSurface* const* surfaces, int32_t count) {
    if (IsFailed()) return;
    m_tag = PlMakeTag("HTEX");
    if (count <= 0 || surfaces == nullptr) return;
    if (!Allocate(count)) return;
    for (int32_t i = 0; i < count; ++i) {
        HyTexUnit* unit = surfaces[i] != nullptr ? surfaces[i]->GetUnit() : nullptr;
        if (unit == nullptr) {
            Fail(3, HY_ERR_TEXTURE_SURFACE_EMPTY);
            continue;
        }
        TakeUnit(i, unit);
    }
}

HyTexture::~HyTexture() {
    for (int32_t i = 0; i < m_count && m_units != nullptr; ++i) HyTexUnit::Drop(m_units[i]);
    if (m_units != nullptr) PlHeapFree(m_units, 0);
    if (m_table != nullptr) PlHeapFree(m_table, 0);
    m_units = nullptr;
    m_table = nullptr;
    m_count = 0;
}

void HyTexture::Fail(int32_t level, int32_t code) {
    HyErrorHook(level, code);
    SetFailed();
}

// Keeps both blocks or neither. m_count is set last, so after a failure it is still 0 and the
// destructor finds nothing to release.
bool HyTexture::Allocate(int32_t count) {
    m_units = static_cast<HyTexUnit**>(PlHeapAlloc(uint32_t(count) * sizeof(HyTexUnit*), 0));
    void* table = PlHeapAlloc(uint32_t(qvTexListSize(count)), 0);
    if (m_units == nullptr || table == nullptr) {
        if (m_units != nullptr) PlHeapFree(m_units, 0);
        if (table != nullptr) PlHeapFree(table, 0);
        m_units = nullptr;
        Fail(3, HY_ERR_TEXTURE_ALLOCATION);
        return false;
    }
    for (int32_t i = 0; i < count; ++i) m_units[i] = nullptr;
    qvTexListInit(&m_table, count, table);
    m_count = count;
    return true;
}

HyTexGLRecord* HyTexture::Entries() const { return qvTexListEntries(m_table); }

// The record is copied, so a later change in the unit reaches the table only when Upload copies it
// again.
void HyTexture::TakeUnit(int32_t n, HyTexUnit* unit) {
    unit->AddRef();
    m_units[n] = unit;
    Entries()[n] = RecordOf(unit);
}

HyTexUnit* HyTexture::GetUnit(int32_t n) const {
    return m_units != nullptr && n >= 0 && n < m_count ? m_units[n] : nullptr;
}

int HyTexture::Upload() {
    if (m_units == nullptr) {
        HyErrorHook(3, HY_ERR_TEXTURE_EMPTY);
        return 0;
    }
    // Copies records until one pass finds every unit loaded. With three units and the second still
    // waiting, entries 0 and 2 are refreshed and the next call tries all three again. The table is
    // made current even while incomplete.
    if (m_complete == 0) {
        bool all = true;
        for (int32_t n = 0; n < m_count; ++n) {
            if (m_units[n] != nullptr && m_units[n]->IsLoaded()) {
                Entries()[n] = RecordOf(m_units[n]);
            } else {
                all = false;
            }
        }
        if (all) m_complete = 1;
    }
    qvTexListSetCurrent(m_table);
    return 1;
}

int HyTexture::SetUnit(const HyTexSurface* surface, int32_t n) {
    if (n < 0 || n >= m_count || m_units == nullptr) return 0;
    HyTexUnit* unit = surface != nullptr ? surface->GetUnit() : nullptr;
    if (unit == nullptr) {
        Fail(3, HY_ERR_TEXTURE_SURFACE_EMPTY);
        return 0;
    }
    // Setting the same unit again leaves its reference count and m_complete untouched.
    if (m_units[n] == unit) return 1;
    HyTexUnit::Drop(m_units[n]);
    TakeUnit(n, unit);
    // The new unit may still be waiting for its upload, so Upload has to go through the table
    // again.
    m_complete = 0;
    return 1;
}
