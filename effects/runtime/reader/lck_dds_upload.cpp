// The runtime's DDS uploader and "DDM " texture lists.
#include "effects/runtime/reader/lck_dds_upload.h"

#include <GL/gl.h>
#include <GL/glext.h>

#include <cstring>

#include "graphics/lib/gl/qv_gl_entry.h"
#include "graphics/lib/view/qv_tex_list.h"
#include "graphics/objects/texture/hy_dds.h"
#include "graphics/lib/gl/qv_tex_generation.h"

namespace {

// Turns DDS bytes into GL textures, for one image, one chunk or a whole "DDM " list. A list is
// counted, walked once without a visitor to prove its chunks lie inside the file, then walked
// again with a visitor that makes a texture per image. Each route ends in the same upload, which
// checks the header, lists the levels of the first face and hands them to GL in order. The upload
// acts on the texture bound to GL_TEXTURE_2D, so callers bind first and set filters afterwards,
// with a GL context current.
constexpr uint32_t kDdsFlagMipCount = 0x20000;
constexpr uint32_t kDdmCountAt = 10;
constexpr uint32_t kDdsInChunk = 16;  // chunk head and eight unread bytes

// Copied rather than read through a cast pointer, because a word in the file need not be aligned.
// The result is in the host's byte order.
uint32_t DdsWord(const uint8_t* p) {
    uint32_t v;
    std::memcpy(&v, p, sizeof v);
    return v;
}

// A range test, so it relies on the DXT constants being numbered without other formats between
// them.
bool IsCompressedFormat(int32_t formatIndex) {
    return formatIndex >= HY_DDS_FORMAT_DXT1 && formatIndex <= HY_DDS_FORMAT_DXT5;
}

// The compressed call is given the level's byte count, but glTexImage2D works out its row stride
// from the unpack alignment, so that must already be 1 here.
void UploadLevel(const HyDdsInfo& info, const HyDdsLevel& level, const uint8_t* data) {
    qvTexContentChanged();
    if (IsCompressedFormat(info.formatIndex)) {
        if (qvgl::glCompressedTexImage2D != nullptr) {
            qvgl::glCompressedTexImage2D(GL_TEXTURE_2D, level.level, info.internalFormat, level.width,
                                         level.height, 0, GLsizei(level.sliceBytes), data);
        }
    } else {
        glTexImage2D(GL_TEXTURE_2D, level.level, GLint(info.internalFormat), level.width,
                     level.height, 0, info.format, info.type, data);
    }
}

// What the uploader leaves behind: no program, texturing touched once.
void CloseUpload() {
    if (qvgl::glUseProgramObjectARB != nullptr) qvgl::glUseProgramObjectARB(0);
    // These states are not saved first, so a caller that needs them on must enable them again
    // after an upload.
    glDisable(GL_VERTEX_PROGRAM_ARB);
    glDisable(GL_FRAGMENT_PROGRAM_ARB);
    glEnable(GL_TEXTURE_2D);
    glBegin(GL_POLYGON);
    glEnd();
    glDisable(GL_TEXTURE_2D);
}

// The size test comes first and covers both the magic and the two count bytes. The count is put
// together low byte first: bytes 2C 01 give 300. It cannot exceed 65535, so -1 stays distinct.
int32_t MultiCount(const void* file, uint32_t size, const char (&magic)[5]) {
    if (file == nullptr || size < kDdmCountAt + 2 || std::memcmp(file, magic, 4) != 0) return -1;
    const uint8_t* p = static_cast<const uint8_t*>(file);
    return int32_t(p[kDdmCountAt]) | int32_t(p[kDdmCountAt + 1]) << 8;
}

// Visits the images of the first `count` "DSCK" chunks of a DDM file:
// false when the walk ends or a chunk runs past the file first.
bool WalkDdmImages(const uint8_t* p, uint32_t size, int32_t count, LckDdmVisit visit,
                   void* context) {
    // The first chunk follows the 8-byte head plus the length stored at byte 4: a length of 8 puts
    // it at byte 16. Offsets are 64-bit so that a length near 4 GiB cannot wrap past the bounds
    // tests.
    uint64_t at = 8 + uint64_t(DdsWord(p + 4));
    for (int32_t found = 0; found < count;) {
        // The chunk's head must fit before its length word is read.
        if (at + 8 > size) return false;
        // Counting the 8-byte head makes each step move forward, even for a chunk of length 0, so
        // the loop ends.
        const uint64_t bytes = 8 + uint64_t(DdsWord(p + at + 4));
        if (at + bytes > size) return false;
        if (std::memcmp(p + at, "DSCK", 4) == 0) {
            // Keeps the subtraction below from wrapping. A chunk of exactly 16 bytes passes with
            // an image size of 0, which the upload then refuses.
            if (bytes < kDdsInChunk) return false;
            if (visit != nullptr) {
                visit(p + at + kDdsInChunk, uint32_t(bytes - kDdsInChunk), found, context);
            }
            ++found;
        }
        at += bytes;
    }
    return true;
}

// Carries the targets of LckDdmUpload through the walk's untyped context. It lives on that
// function's stack, so it is valid only during the walk.
struct DdmUploadWork {
    QvTexListEntry* entries;
    int32_t* widths;
    int32_t* heights;
};

void UploadDdmImage(const uint8_t* image, uint32_t size, int32_t index, void* context) {
    const DdmUploadWork& work = *static_cast<DdmUploadWork*>(context);
    GLuint name = 0;
    glGenTextures(1, &name);
    // Stored before the upload, so the entry names a texture even when its image is refused.
    work.entries[index].name = name;
    glBindTexture(GL_TEXTURE_2D, name);
    int32_t w = 0, h = 0;
    const int32_t levels = LckDdsUpload(image, size, &w, &h);
    if (levels >= 1) LckDdsSetFilters(levels);
    if (work.widths != nullptr) work.widths[index] = w;
    if (work.heights != nullptr) work.heights[index] = h;
}

}  // namespace

void LckDdsSetFilters(int32_t levels) {
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER,
                    levels == 1 ? GL_LINEAR : GL_LINEAR_MIPMAP_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameterf(GL_TEXTURE_2D, GL_TEXTURE_MAX_ANISOTROPY_EXT, 1.0f);
}


// A header can parse while its first level holds no data, so the levels are listed here too and
// then dropped; the upload lists them again.
int LckDdsCheck(const void* image, uint32_t size, HyDdsInfo* info) {
    if (HyDdsParseHeader(image, size, info) == 0) return 0;
    HyDdsLevel levels[LCK_DDS_MAX_LEVELS];
    return LckDdsUploadLevels(*info, levels) > 0;
}

// Stops at the first level that fails a test instead of skipping it, so the result is an unbroken
// chain. The count is tested first, which keeps the write inside the array.
int32_t LckDdsUploadLevels(const HyDdsInfo& info, HyDdsLevel levels[LCK_DDS_MAX_LEVELS]) {
    int32_t n = 0;
    HyDdsLevelWalk walk(info);
    HyDdsLevel level;
    // A volume level with no slice left holds no data.
    while (n < LCK_DDS_MAX_LEVELS && walk.Next(&level) && level.face == 0 && level.slices >= 1) {
        levels[n++] = level;
    }
    return n;
}

int32_t LckDdsUpload(const void* image, uint32_t size, int32_t* width, int32_t* height) {
    if (image == nullptr || size < HY_DDS_HEADER_SIZE) return -1;
    const uint8_t* p = static_cast<const uint8_t*>(image);
    // Written before the full check, so a refused image with a readable header still reports its
    // size. A shorter one leaves both values untouched.
    if (width != nullptr) *width = int32_t(DdsWord(p + 16));
    if (height != nullptr) *height = int32_t(DdsWord(p + 12));
    HyDdsInfo info;
    if (!LckDdsCheck(image, size, &info)) return -1;
    const int32_t fileLevels = (DdsWord(p + 8) & kDdsFlagMipCount) != 0 ? int32_t(DdsWord(p + 28)) : 1;

    GLint alignment = 4;
    glGetIntegerv(GL_UNPACK_ALIGNMENT, &alignment);
    // Rows are packed. With an alignment of 4, a 15-byte row would be read as 16 bytes and each
    // later row would shift. The caller's value is put back after the last level.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    HyDdsLevel levels[LCK_DDS_MAX_LEVELS];
    const int32_t uploaded = LckDdsUploadLevels(info, levels);
    for (int32_t i = 0; i < uploaded; ++i) UploadLevel(info, levels[i], p + levels[i].offset);
    glPixelStorei(GL_UNPACK_ALIGNMENT, alignment);
    // A mipmap filter needs a complete chain, which GL expects down to 1 x 1 unless told
    // otherwise. If the file states 7 levels and 5 are uploaded, the limit is 4 and the answer is
    // still 7. The check above ensures at least one level.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, uploaded - 1);
    CloseUpload();
    return fileLevels;
}

int32_t LckDdmCount(const void* file, uint32_t size) { return MultiCount(file, size, "DDM "); }

int32_t LckPvmhCount(const void* file, uint32_t size) { return MultiCount(file, size, "PVMH"); }

int32_t LckDdmWalk(const void* file, uint32_t size, LckDdmVisit visit, void* context) {
    const int32_t count = LckDdmCount(file, size);
    if (count < 0) return -1;
    const uint8_t* p = static_cast<const uint8_t*>(file);
    // The whole walk first: a refused file visits nothing.
    if (!WalkDdmImages(p, size, count, nullptr, nullptr)) return -1;
    // Same bytes and count as the walk that just passed, so its answer needs no test.
    WalkDdmImages(p, size, count, visit, context);
    return count;
}

int32_t LckDdmUpload(QvTexList* list, const void* file, uint32_t size, int32_t* widths,
                     int32_t* heights) {
    const int32_t count = LckDdmCount(file, size);
    if (count < 0 || list == nullptr || list->count < count) return -1;
    DdmUploadWork work{qvTexListEntries(list), widths, heights};
    return LckDdmWalk(file, size, UploadDdmImage, &work) < 0 ? -1 : 0;
}

int32_t LckDdsUploadChunk(uint32_t* texture, const void* chunk, uint32_t size, int32_t* width,
                          int32_t* height) {
    // This minimum also keeps the size subtractions below from wrapping.
    if (chunk == nullptr || size < kDdsInChunk + HY_DDS_HEADER_SIZE) return -1;
    const uint8_t* image = static_cast<const uint8_t*>(chunk) + kDdsInChunk;
    HyDdsInfo info;
    // Checked before a name is generated, so a refused image leaves no texture and does not write
    // *texture.
    if (!LckDdsCheck(image, size - kDdsInChunk, &info)) return -1;
    GLuint name = 0;
    glGenTextures(1, &name);
    *texture = name;
    glBindTexture(GL_TEXTURE_2D, name);
    const int32_t levels = LckDdsUpload(image, size - kDdsInChunk, width, height);
    if (levels < 1) return -1;
    LckDdsSetFilters(levels);
    return 0;
}
