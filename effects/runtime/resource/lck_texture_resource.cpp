/*
 * Turns DDS and DDM data from a resource record into GL textures held in a texture list. The two
 * file readers resolve the bytes through the current resource chunk scope, check them, allocate
 * the list and upload, and set the tag last, so a failed first read leaves the tag unchanged. An
 * object owns its GL names and heap blocks, and the destructor also releases what a partly failed
 * read left behind. Reading and destruction make GL calls, so they need a current context.
 */
#include "effects/runtime/resource/lck_texture_resource.h"

#include <GL/gl.h>

#include <cstring>

#include "effects/base/heap/lck_heap.h"
#include "effects/base/util/lck_output.h"
#include "effects/runtime/data/lck_effect_records.h"
#include "effects/runtime/reader/lck_dds_upload.h"
#include "effects/runtime/resource/lck_resource_data.h"
#include "framework/core/object.h"
#include "graphics/lib/view/qv_tex_list.h"

namespace {

constexpr uint32_t kTextureHeapTag = PlMakeTag("TEX ");

void TextureFree(void* p) {
    if (p != nullptr) LckHeapFree(p, kTextureHeapTag);
}

}  // namespace

LckTextureResource::LckTextureResource() = default;

LckTextureResource::~LckTextureResource() {
    // The GL names go first, because the entries that hold them lie inside texMemory. A name of 0
    // marks an entry without a texture.
    if (texList != nullptr) {
        QvTexListEntry* entries = qvTexListEntries(texList);
        for (int32_t i = 0; i < texList->count; ++i) {
            if (entries[i].name != 0) glDeleteTextures(1, &entries[i].name);
        }
    }
    TextureFree(texMemory);
    TextureFree(widths);
    TextureFree(heights);
}

uint32_t LckTextureResource::GetTypeId() const { return LckTypeKey("GBIX"); }

// The base form loads nothing and only sets the tag.
int32_t LckTextureResource::Read(const void*) {
    m_tag = PlMakeTag("TEX ");
    return 1;
}

// The array is tested as well as the list, because the DDM read carries on when a size array could
// not be allocated.
int32_t LckTextureResource::GetWidth(int32_t index) const {
    return widths != nullptr && texList != nullptr && index >= 0 && index < texList->count
               ? widths[index]
               : 0;
}

int32_t LckTextureResource::GetHeight(int32_t index) const {
    return heights != nullptr && texList != nullptr && index >= 0 && index < texList->count
               ? heights[index]
               : 0;
}

bool LckTextureResource::AllocateList(int32_t count) {
    // Refusing while a block is held keeps a repeated Read from replacing the list and losing its
    // GL names.
    if (texMemory != nullptr || count < 0) return false;
    texMemory = LckHeapAlloc(uint32_t(qvTexListSize(count)), kTextureHeapTag);
    if (texMemory == nullptr) return false;
    qvTexListInit(&texList, count, texMemory);
    return true;
}

uint32_t LckDdsTexture::GetTypeId() const { return LckTypeKey("DDS "); }

int32_t LckDdsTexture::Read(const void* record) {
    uint32_t bytes = 0;
    const uint8_t* image = LckResourceRecordData(static_cast<const LckResourceRecord*>(record), &bytes);
    HyDdsInfo info;
    if (image == nullptr || !LckDdsCheck(image, bytes, &info)) {
        LckWarn("[Lck][Err]DDS resource: image refused.\n");
        return 0;
    }
    if (!AllocateList(1)) return 0;
    QvTexListEntry* entry = qvTexListEntries(texList);
    // The name is stored straight in the list entry, so the destructor deletes the texture even if
    // the upload fails.
    glGenTextures(1, &entry->name);
    // The upload and filter calls take no texture name, so this binding selects the texture they
    // work on.
    glBindTexture(GL_TEXTURE_2D, entry->name);
    const int32_t levels = LckDdsUpload(image, bytes, &width, &height);
    if (levels < 1) return 0;
    LckDdsSetFilters(levels);
    m_tag = PlMakeTag("TEX ");
    return 1;
}

// The sizes come from this class's own fields, whatever the index; its Read leaves widths and
// heights null.
int32_t LckDdsTexture::GetWidth(int32_t) const { return width; }

int32_t LckDdsTexture::GetHeight(int32_t) const { return height; }

uint32_t LckDdmTexture::GetTypeId() const { return LckTypeKey("DDM "); }

int32_t LckDdmTexture::Read(const void* record) {
    uint32_t bytes = 0;
    const uint8_t* file = LckResourceRecordData(static_cast<const LckResourceRecord*>(record), &bytes);
    // Missing data becomes -1 and so takes the same refusal path as a bad count.
    const int32_t count = file != nullptr ? LckDdmCount(file, bytes) : -1;
    if (count < 0 || LckDdmWalk(file, bytes, nullptr, nullptr) < 0) {
        LckWarn("[Lck][Err]DDM resource: file refused.\n");
        return 0;
    }
    if (!AllocateList(count)) return 0;
    // The extra 4 bytes keep the request above zero for an empty list: count 0 asks for 4 bytes,
    // count 3 for 16.
    widths = static_cast<int32_t*>(LckHeapAlloc(uint32_t(count) * 4 + 4, kTextureHeapTag));
    heights = static_cast<int32_t*>(LckHeapAlloc(uint32_t(count) * 4 + 4, kTextureHeapTag));
    if (widths != nullptr) std::memset(widths, 0, uint32_t(count) * 4);
    if (heights != nullptr) std::memset(heights, 0, uint32_t(count) * 4);
    if (LckDdmUpload(texList, file, bytes, widths, heights) < 0) return 0;
    m_tag = PlMakeTag("TEX ");
    return 1;
}
