// The upload of a DDS image's faces and levels into the bound GL texture.
#include <GL/gl.h>
#include <GL/glext.h>

#include "graphics/lib/gl/qv_gl_entry.h"
#include "graphics/objects/texture/hy_dds.h"
#include "graphics/objects/texture/hy_tex_filter.h"
#include "graphics/objects/texture/hy_tex_image.h"
#include "graphics/lib/gl/qv_tex_generation.h"

namespace {

// Sends the levels of a parsed DDS image to the texture bound to the matching target. HyDdsUpload
// parses the header, walks the levels in file order, leaves out those above the size limit and
// hands the rest to UploadLevel, which picks the GL call by kind, compression and whether existing
// storage is replaced. The 3D and compressed calls go through function pointers tested for null,
// while plain 2D levels use GL directly. The caller must bind the texture first, since nothing
// here binds one.
void UploadLevel(const HyDdsInfo& info, const HyDdsLevel& level, GLenum target, GLint glLevel,
                 const void* data, bool replace) {
    qvTexContentChanged();
    const bool compressed = info.format == 0;
    const GLsizei w = level.width, h = level.height, d = level.slices;
    const GLenum internal = info.internalFormat;
    const GLsizei bytes = GLsizei(level.bytes);
    if (info.kind == HY_DDS_VOLUME) {
        if (compressed) {
            if (replace && qvgl::glCompressedTexSubImage3D != nullptr) {
                qvgl::glCompressedTexSubImage3D(target, glLevel, 0, 0, 0, w, h, d, internal, bytes,
                                                data);
            } else if (!replace && qvgl::glCompressedTexImage3D != nullptr) {
                qvgl::glCompressedTexImage3D(target, glLevel, internal, w, h, d, 0, bytes, data);
            }
        } else if (replace && qvgl::glTexSubImage3D != nullptr) {
            qvgl::glTexSubImage3D(target, glLevel, 0, 0, 0, w, h, d, info.format, info.type, data);
        } else if (!replace && qvgl::glTexImage3D != nullptr) {
            qvgl::glTexImage3D(target, glLevel, GLint(internal), w, h, d, 0, info.format, info.type,
                               data);
        }
        return;
    }
    if (compressed) {
        if (replace && qvgl::glCompressedTexSubImage2D != nullptr) {
            qvgl::glCompressedTexSubImage2D(target, glLevel, 0, 0, w, h, internal, bytes, data);
        } else if (!replace && qvgl::glCompressedTexImage2D != nullptr) {
            qvgl::glCompressedTexImage2D(target, glLevel, internal, w, h, 0, bytes, data);
        }
    } else if (replace) {
        glTexSubImage2D(target, glLevel, 0, 0, w, h, info.format, info.type, data);
    } else {
        glTexImage2D(target, glLevel, GLint(internal), w, h, 0, info.format, info.type, data);
    }
}

}  // namespace

uint32_t HyTexTargetOfKind(int32_t kind) {
    if (kind == HY_DDS_VOLUME) return GL_TEXTURE_3D;
    if (kind == HY_DDS_CUBE) return GL_TEXTURE_CUBE_MAP;
    return GL_TEXTURE_2D;
}

// Relies on the six GL face enums being consecutive, in the order of the face mask's bits.
uint32_t HyTexCubeFaceTarget(int32_t n) {
    return n >= 0 && n <= 5 ? uint32_t(GL_TEXTURE_CUBE_MAP_POSITIVE_X + n) : GL_TEXTURE_2D;
}

// Returns -1 when the header is refused, before any GL state is touched. With replace set, the
// sub-image calls need a texture that already has storage of matching size and format.
int HyDdsUpload(const void* image, uint32_t size, int replace) {
    HyDdsInfo info;
    if (HyDdsParseHeader(image, size, &info) == 0) return -1;
    const uint8_t* base = static_cast<const uint8_t*>(image);
    const GLenum target = HyTexTargetOfKind(info.kind);
    const uint32_t limit = HyTexGetLevelSizeLimit();
    // File rows are packed: no row padding.
    GLint alignment = 4;
    // The caller's alignment is saved here and put back after the loop, so later uploads elsewhere
    // are not affected.
    glGetIntegerv(GL_UNPACK_ALIGNMENT, &alignment);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    int32_t dropped[6] = {0, 0, 0, 0, 0, 0};
    int32_t uploaded[6] = {0, 0, 0, 0, 0, 0};
    int32_t lastFace = 0;
    HyDdsLevelWalk walk(info);
    HyDdsLevel level;
    while (walk.Next(&level)) {
        lastFace = level.face;
        // Large levels are dropped from the top of the chain, but a face's last level is always
        // kept. With a limit of 65536, a 256 x 256 image at 32 bits loses level 0 (262144 bytes)
        // and keeps level 1 (65536), as the test is strictly greater.
        if (limit != 0 && level.sliceBytes > limit && !level.last) {
            ++dropped[level.face];
            continue;
        }
        const GLenum faceTarget =
            info.kind == HY_DDS_CUBE ? GLenum(HyTexCubeFaceTarget(level.face)) : target;
        // GL levels must start at 0, so the file's level number is lowered by the number dropped
        // for this face: after one drop, file level 1 becomes GL level 0.
        UploadLevel(info, level, faceTarget, level.level - dropped[level.face], base + level.offset,
                    replace != 0);
        ++uploaded[level.face];
    }
    glPixelStorei(GL_UNPACK_ALIGNMENT, alignment);
    // All faces share the same dimensions and limit, so each gets the same number of levels and
    // the last face's count stands for all.
    const int32_t count = uploaded[lastFace];
    // A chain may stop before 1 x 1, and GL would treat the texture as incomplete under a mipmap
    // filter if the maximum level stayed at its default. Eight uploaded levels give a maximum of
    // 7.
    glTexParameteri(target, GL_TEXTURE_MAX_LEVEL, count - 1);
    return count;
}
