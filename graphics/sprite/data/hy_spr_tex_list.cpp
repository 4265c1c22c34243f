/*
 * Loads the texture list of an animation: textures with an id, a name and cells, each cell an id
 * and a rectangle. The list checks the tag and the count, then each texture reads itself and
 * checks its own cell count against the bytes left. Lookups go by position or by id and answer
 * null or -1 when nothing matches, so callers have to test the result.
 */
#include "graphics/sprite/data/hy_spr_tex_list.h"

#include <new>

#include "framework/core/debug.h"
#include "graphics/sprite/data/hy_spr_stream.h"

namespace {

constexpr int32_t kTexCellBytes = 20;
constexpr int32_t kTextureLeastBytes = 2 + 4 + 4;  // counts, id, empty name

}  // namespace

HySprTexture::~HySprTexture() {
    Release();
    delete[] m_name;
}

// Frees the cells only; the id and the name stay until they are read or set again, or the texture
// is destroyed.
void HySprTexture::Release() {
    delete[] m_cells;
    m_cells = nullptr;
    m_count = 0;
}

bool HySprTexture::Resize(int32_t n) {
    Release();
    if (n <= 0) return true;
    m_cells = new (std::nothrow) HySprTexCell[size_t(n)]();
    if (m_cells == nullptr) return false;
    m_count = n;
    return true;
}

bool HySprTexture::Read(HySprStream* stream) {
    Release();
    uint16_t cells = 0;
    // The result is kept so that the id is read before either failure is acted on.
    const bool count = stream->Read16(&cells);
    if (!stream->Read32(&m_id) || !count) return false;
    // The name takes at least 4 bytes before the cells.
    if (int64_t(cells) * kTexCellBytes + 4 > stream->Left() || !Resize(cells)) return false;
    if (!stream->ReadString(&m_name)) return false;
    for (int32_t i = 0; i < m_count; ++i) {
        // The id and four rectangle values make up the 20 bytes of kTexCellBytes.
        if (!stream->Read32(&m_cells[i].id) || !stream->Read32(m_cells[i].rect, 4)) return false;
    }
    return true;
}

void HySprTexture::SetName(const char* name) { HySprSetString(&m_name, name); }

const HySprTexCell* HySprTexture::GetCell(int32_t i) const {
    return i >= 0 && i < m_count ? &m_cells[i] : nullptr;
}

const float* HySprTexture::GetCellRect(int32_t i) const {
    // Takes a position in the array, whereas GetCellRectById searches by stored id; the two
    // numbers need not agree.
    const HySprTexCell* cell = GetCell(i);
    return cell != nullptr ? cell->rect : nullptr;
}

const float* HySprTexture::GetCellRectById(uint32_t id) const {
    for (int32_t i = 0; i < m_count; ++i) {
        if (m_cells[i].id == id) return m_cells[i].rect;
    }
    return nullptr;
}

HySprTexList::~HySprTexList() { Release(); }

uint32_t HySprTexList::GetTypeId() const { return LckTypeKey("TEXC"); }

void HySprTexList::Release() {
    // Runs each texture's destructor, which frees its cells and name, so pointers handed out by
    // the lookups end here.
    delete[] m_textures;
    m_textures = nullptr;
    m_count = 0;
}

bool HySprTexList::Resize(int32_t n) {
    Release();
    if (n <= 0) return true;
    m_textures = new HySprTexture[size_t(n)];
    if (m_textures == nullptr) return false;
    m_count = n;
    return true;
}

bool HySprTexList::Load(const void* data, uint32_t size) {
    Release();
    HySprDataBlock block;
    if (!block.Open(data, size)) return false;
    // A failure inside Read keeps the textures read so far, although Load answers false.
    if (Read(&block)) return true;
    PlErrorPrintf("HySprTexList: texture list refused or cut short");
    return false;
}

bool HySprTexList::Read(HySprStream* stream) {
    Release();
    if (!stream->TagIs("TEXC")) return false;
    int32_t count = 0;
    if (!HySprReadCount(stream, kTextureLeastBytes, &count) || !Resize(count)) return false;
    for (int32_t i = 0; i < m_count; ++i) {
        if (!m_textures[i].Read(stream)) return false;
    }
    return true;
}

HySprTexture* HySprTexList::GetTexture(int32_t i) const { return i >= 0 && i < m_count ? &m_textures[i] : nullptr; }

// An unknown id gives index -1, which GetTexture turns into null.
HySprTexture* HySprTexList::GetTextureById(int32_t id) const { return GetTexture(GetTextureIndexById(id)); }

int32_t HySprTexList::GetTextureIndexById(int32_t id) const {
    for (int32_t i = 0; i < m_count; ++i) {
        if (m_textures[i].GetId() == id) return i;
    }
    return -1;
}
