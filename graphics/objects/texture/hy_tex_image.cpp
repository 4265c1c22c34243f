// Texture images: creation, upload, filters, release; the placeholder texture.
#include "graphics/objects/texture/hy_tex_image.h"

#include <GL/gl.h>
#include <GL/glext.h>

#include <algorithm>

#include "framework/memory/heap.h"
#include "graphics/objects/system/hy_system.h"
#include "graphics/objects/texture/hy_dds.h"
#include "graphics/objects/texture/hy_tex_filter.h"

namespace {

// Creates GL textures, from DDS images or empty, and keeps each image's size, level count and
// filter modes beside them. The uploads follow one path: parse the header, choose the target, bind
// a name, call HyDdsUpload, then let ApplyFilter set parameters on the texture still bound. An
// image owns a heap copy of its GL record until Release frees it, while creation calls also fill a
// record of the caller's. Images showing the placeholder share the single GL name kept here.
GLuint g_placeholder = 0;

// The image's record copy, from the graphics system heap when there is one.
HyTexGLRecord* NewRecord() {
    PlHeap* heap = HyGetSysHeap();
    void* block = heap != nullptr ? heap->Alloc(sizeof(HyTexGLRecord), 0)
                                  : PlHeapAlloc(sizeof(HyTexGLRecord), 0);
    HyTexGLRecord* record = static_cast<HyTexGLRecord*>(block);
    // Release tests the name, so the fresh block must not keep leftover bytes.
    if (record != nullptr) *record = HyTexGLRecord{};
    return record;
}

void FreeRecord(HyTexGLRecord* record) {
    // The heap is looked up again here, so the graphics system heap must be the one NewRecord saw,
    // or the block goes back to the wrong heap.
    PlHeap* heap = HyGetSysHeap();
    if (heap != nullptr) {
        heap->Free(record, 0);
    } else {
        PlHeapFree(record, 0);
    }
}

void SetGLFilter(GLenum target, int32_t filter, int32_t mag) {
    const HyTexFilter f = HyTexFilterOf(filter);
    // These calls act on whatever texture is bound to target, so the caller binds first.
    glTexParameteri(target, GL_TEXTURE_MIN_FILTER, GLint(f.minFilter));
    glTexParameterf(target, GL_TEXTURE_MAX_ANISOTROPY_EXT, f.anisotropy);
    glTexParameteri(target, GL_TEXTURE_MAG_FILTER, mag == 1 ? GL_LINEAR : GL_NEAREST);
}

// After an upload of `levels` levels into the bound texture.
void ApplyFilter(HyTexImage* image, int32_t levels, HyTexGLRecord* record, uint32_t word0,
                 uint32_t word1) {
    image->levelCount = levels;
    // The adjusted mode overwrites the requested one: mode 1 after an upload of six levels is
    // stored as 4 or 5, and later adjustments start from that.
    image->filterMode = int16_t(HyTexAdjustFilter(image->filterMode, levels));
    // Recording the pair as applied lets SetFilter skip GL when the same modes are asked for
    // again.
    image->appliedFilter = image->filterMode;
    image->appliedMag = image->magMode;
    SetGLFilter(image->target, image->filterMode, image->magMode);
    if (image->target == GL_TEXTURE_3D) {
        glTexParameteri(GL_TEXTURE_3D, GL_TEXTURE_WRAP_R, GL_CLAMP_TO_EDGE);
    }
    if (record != nullptr) {
        record->words[0] = word0;
        record->words[1] = word1;
        record->words[2] = 0;
    }
    glBegin(GL_POLYGON);
    glEnd();
}

void TakeSize(HyTexImage* image, const HyDdsInfo& info) {
    image->width = info.width;
    image->height = info.height;
    // A depth of 0 or less is stored as one slice.
    image->depth = std::max(1, info.depth);
}

}  // namespace

void HyTexImage::Init() {
    record = nullptr;
    target = GL_TEXTURE_2D;
    width = height = depth = 0;
    levelCount = 1;
    magMode = 1;
    filterMode = 1;
    appliedMag = appliedFilter = -1;
}

void HyTexImage::ResetFilter(int32_t filter, int32_t mag) {
    filterMode = int16_t(filter == -1 ? 1 : filter);
    magMode = int16_t(mag == -1 ? 1 : mag);
    levelCount = 1;
    // Modes count from 0, so -1 matches none of them and the next SetFilter does reach GL.
    appliedFilter = appliedMag = -1;
}

int HyTexImage::CreateFromData(const void* image, uint32_t size, HyTexGLRecord* recordOut,
                               int32_t filter, int32_t mag) {
    HyDdsInfo info;
    // Checked before anything changes, so a refused image leaves both this object and *recordOut
    // as they were.
    if (recordOut == nullptr || HyDdsParseHeader(image, size, &info) == 0) return 0;
    if (record == nullptr && (record = NewRecord()) == nullptr) return 0;
    ResetFilter(filter, mag);
    target = HyTexTargetOfKind(info.kind);
    GLuint name = 0;
    glGenTextures(1, &name);
    glBindTexture(target, name);
    *recordOut = HyTexGLRecord{name, {0, 0, 0}};
    const int levels = HyDdsUpload(image, size, 0);
    // ApplyFilter writes the words through recordOut; the image's own copy is taken from it at the
    // end.
    if (levels != 0) ApplyFilter(this, levels, recordOut, 0, 0);
    TakeSize(this, info);
    *record = *recordOut;
    return 1;
}

int HyTexImage::ReplaceFromData(const void* image, uint32_t size, HyTexGLRecord* into,
                                int32_t filter, int32_t mag) {
    HyDdsInfo info;
    if (record == nullptr || into == nullptr) return 0;
    if (HyDdsParseHeader(image, size, &info) == 0) return 0;
    ResetFilter(filter, mag);
    target = HyTexTargetOfKind(info.kind);
    // The upload goes to the texture named by the given record. The image's own record must exist
    // but is neither read nor changed.
    glBindTexture(target, into->name);
    const int levels = HyDdsUpload(image, size, 1);
    if (levels != 0) ApplyFilter(this, levels, into, 0, 0);
    TakeSize(this, info);
    return 1;
}

// Does not call ResetFilter, so the modes stored when the placeholder was assigned are the ones
// adjusted to the real level count.
int HyTexImage::Reload(const void* image, uint32_t size) {
    HyDdsInfo info;
    if (HyDdsParseHeader(image, size, &info) == 0) return 0;
    if (record == nullptr && (record = NewRecord()) == nullptr) return 0;
    target = HyTexTargetOfKind(info.kind);
    GLuint name = 0;
    glGenTextures(1, &name);
    glBindTexture(target, name);
    // In the deferred path the old name is the placeholder's, which other images may share, so it
    // is replaced and not deleted.
    record->name = name;
    const int levels = HyDdsUpload(image, size, 0);
    if (levels != 0) ApplyFilter(this, levels, record, 0, 0);
    TakeSize(this, info);
    return 1;
}

int HyTexImage::UploadInto(HyTexGLRecord* into, const void* image, uint32_t size,
                           uint32_t widthWord, uint32_t heightWord, int replace) {
    if (into == nullptr) return 0;
    if (image == nullptr && replace == 0) {
        into->words[0] = widthWord;
        into->words[1] = heightWord;
        return 0;
    }
    HyDdsInfo info;
    if (HyDdsParseHeader(image, size, &info) != 0) target = HyTexTargetOfKind(info.kind);
    if (replace == 0) {
        GLuint name = 0;
        glGenTextures(1, &name);
        into->name = name;
    }
    glBindTexture(target, into->name);
    const int levels = HyDdsUpload(image, size, replace);
    if (levels != 0) ApplyFilter(this, levels, into, widthWord, heightWord);
    // A refused upload gives -1, which passes the test above and is stored as the level count, so
    // -1 is the answer. With 0 levels the earlier count is returned.
    return levelCount;
}

int HyTexImage::CreateEmpty(HyTexGLRecord* recordOut, int32_t w, int32_t h, int32_t kind,
                            int32_t filter, int32_t mag) {
    if (recordOut == nullptr) return 0;
    if (record == nullptr && (record = NewRecord()) == nullptr) return 0;
    ResetFilter(filter, mag);
    target = HyTexTargetOfKind(kind);
    GLuint name = 0;
    glGenTextures(1, &name);
    if (name == 0) return 0;
    glBindTexture(target, name);
    *recordOut = HyTexGLRecord{name, {0, 0, 0}};
    // One level selects the column without levels, so a requested mode 5 ends up as 1.
    ApplyFilter(this, 1, recordOut, 0, 0);
    width = w;
    height = h;
    depth = 1;
    *record = *recordOut;
    return 1;
}

int HyTexImage::UsePlaceholder(HyTexGLRecord* recordOut, int32_t filter, int32_t mag) {
    if (recordOut == nullptr) return 0;
    if (record == nullptr && (record = NewRecord()) == nullptr) return 0;
    // No GL call follows: the placeholder got its parameters when it was made.
    ResetFilter(filter, mag);
    *recordOut = HyTexGLRecord{g_placeholder, {0, 0, 0}};
    *record = *recordOut;
    return 1;
}

int HyTexImage::SetFilter(int32_t filter, int32_t mag) {
    // -1 resolves to the mode stored at creation or upload, not to one set by an earlier
    // SetFilter, because only the applied pair is written below.
    const int32_t newFilter = filter == -1 ? filterMode : HyTexAdjustFilter(filter, levelCount);
    const int32_t newMag = mag == -1 ? magMode : mag;
    if (newFilter == appliedFilter && newMag == appliedMag) return 1;
    appliedFilter = int16_t(newFilter);
    appliedMag = int16_t(newMag);
    glBindTexture(GL_TEXTURE_2D, record != nullptr ? record->name : 0);
    SetGLFilter(GL_TEXTURE_2D, newFilter, newMag);
    return 1;
}

int HyTexImage::Release() {
    if (record == nullptr) return 1;
    // Other images may still show the placeholder, so its name is left to HyTexDeletePlaceholder.
    if (record->name != 0 && record->name != g_placeholder) glDeleteTextures(1, &record->name);
    FreeRecord(record);
    record = nullptr;
    return 1;
}

HyTexGLRecord* HyTexGetGLRecord(HyTexImage* image) {
    return image != nullptr ? image->record : nullptr;
}

void HyTexCreatePlaceholder() {
    GLuint name = 0;
    glGenTextures(1, &name);
    g_placeholder = name;
    glBindTexture(GL_TEXTURE_2D, name);
    SetGLFilter(GL_TEXTURE_2D, 1, 1);
}

void HyTexDeletePlaceholder() {
    if (g_placeholder != 0) glDeleteTextures(1, &g_placeholder);
    // Back to 0, so a second call deletes nothing.
    g_placeholder = 0;
}

uint32_t HyTexGetPlaceholderName() { return g_placeholder; }
