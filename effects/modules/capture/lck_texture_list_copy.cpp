/*
 * Builds a second texture list over the textures of an existing one, and finds a texture entry by
 * resource id. Create checks the source, CopyFrom allocates the list and size blocks and fills
 * them, and only a fully filled copy is marked complete and handed out. The entries are copied as
 * raw bytes, so both lists name the same textures and the source has to outlive any use of the
 * copy.
 */
#include "effects/modules/capture/lck_texture_list_copy.h"

#include <cstring>
#include <new>

#include "effects/base/heap/lck_heap.h"
#include "effects/runtime/table/lck_key_list.h"
#include "framework/core/object.h"
#include "graphics/lib/view/qv_tex_list.h"

namespace {

constexpr uint32_t kCopyHeapTag = PlMakeTag("TEX ");
// Resource-table values of texture lists (the Buffer module's texture,
// render-target and frame-buffer sections).
constexpr int32_t kResourceTextureFirst = 1;
constexpr int32_t kResourceTextureLast = 3;

void CopyBlockFree(void* p) {
    if (p != nullptr) LckHeapFree(p, kCopyHeapTag);
}

}  // namespace

LckTextureListCopy* LckTextureListCopy::Create(const LckTextureResource* source) {
    if (source == nullptr || source->texList == nullptr || source->texList->count < 0)
        return nullptr;
    auto* copy = new LckTextureListCopy;
    if (copy == nullptr) return nullptr;
    if (!copy->CopyFrom(source)) {
        // The destructor copes with a copy whose size blocks could not be allocated, since
        // CopyBlockFree passes over null.
        delete copy;
        return nullptr;
    }
    copy->Read(nullptr);  // complete: tag "TEX "
    return copy;
}

bool LckTextureListCopy::CopyFrom(const LckTextureResource* source) {
    const int32_t count = source->texList->count;
    if (!AllocateList(count)) return false;
    const uint32_t sizeBytes = uint32_t(count) * 4u;
    // An empty list still asks for 4 bytes, so that a null result means a failed allocation and
    // not a size of zero.
    widths = static_cast<int32_t*>(LckHeapAlloc(sizeBytes != 0 ? sizeBytes : 4u, kCopyHeapTag));
    heights = static_cast<int32_t*>(LckHeapAlloc(sizeBytes != 0 ? sizeBytes : 4u, kCopyHeapTag));
    if (widths == nullptr || heights == nullptr) return false;
    if (count != 0)
        std::memcpy(qvTexListEntries(texList), qvTexListEntries(source->texList),
                    size_t(count) * 16);
    // The source's sizes as it answers them (a single DDS keeps its own).
    for (int32_t i = 0; i < count; ++i) {
        widths[i] = source->GetWidth(i);
        heights[i] = source->GetHeight(i);
    }
    return true;
}

LckTextureListCopy::~LckTextureListCopy() {
    // The textures are the source's: the base must find no list to delete.
    if (texList != nullptr) {
        texList = nullptr;
        CopyBlockFree(texMemory);
    }
    texMemory = nullptr;
    CopyBlockFree(widths);
    widths = nullptr;
    CopyBlockFree(heights);
    heights = nullptr;
}

int32_t LckTextureListCopy::Count() const { return texList != nullptr ? texList->count : 0; }

// The entry lies in the copy's own block, so the pointer is good only while the copy lives.
QvTexListEntry* LckTextureListCopy::Entry(int32_t i) {
    return i >= 0 && i < Count() ? qvTexListEntries(texList) + i : nullptr;
}

const QvTexListEntry* LckResourceTextureEntry(uint32_t id) {
    int32_t value = 0;
    const auto* list = static_cast<const QvTexList*>(LckFindResource(id, &value));
    // The order of the tests matters: value must show that the resource is a texture list before
    // count is read through the cast pointer.
    if (list == nullptr || value < kResourceTextureFirst || value > kResourceTextureLast ||
        list->count < 1) {
        return nullptr;
    }
    return qvTexListEntries(list);
}
