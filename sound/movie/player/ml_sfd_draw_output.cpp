// The output part's textures: made at each start, filled from each frame,
// given back at the next start, at release and at destruction.
#include <GL/gl.h>

#include "framework/core/debug.h"
#include "framework/memory/heap.h"
#include "graphics/objects/system/hy_system.h"
#include "graphics/objects/texture/hy_texture.h"
#include "sound/movie/control/ml_sfd_mw_calls.h"
#include "sound/movie/ml_sfd_system.h"
#include "sound/movie/player/ml_sfd_draw.h"
#include "graphics/lib/gl/qv_tex_generation.h"

namespace {

constexpr uint32_t kRgbaSurface = 0xF2000004;
constexpr uint32_t kLuminanceSurface = 0xF2000010;

// Both arguments are references, so the members themselves are reset and a repeated DestroyOutput
// finds nothing left to release.
void GiveBack(HyTexSurface*& texture, uint32_t& name) {
    if (texture != nullptr) texture->Release();
    texture = nullptr;
    name = 0;
}

}  // namespace

MlSfdDraw::MlSfdDraw() : m_width(HyGetScreenWidth()), m_height(HyGetScreenHeight()) {
    m_tag = MLSFD_TAG_DRAW;
}

MlSfdDraw::~MlSfdDraw() { DestroyOutput(); }

int32_t MlSfdDraw::GetTextureWidth() const { return GetHandleParam()->maxWidth; }

int32_t MlSfdDraw::GetTextureHeight() const {
    const MlSfdHandleParam* p = GetHandleParam();
    // With a maxHeight of 960, the full-alpha composition gives textures 480 high.
    return p->compositionMode == MLSFD_COMPO_ALPHA_FULL ? p->maxHeight / 2 : p->maxHeight;
}

HyTexSurface* MlSfdDraw::MakePlane(int32_t width, int32_t height, uint32_t* name) {
    auto* texture = new HyTexSurface(width, height, kLuminanceSurface, nullptr);
    *name = texture->GetGLName();
    // The storage is specified again as one-component luminance without data; UploadFrame later
    // fills it with glTexSubImage2D, which needs storage of at least that size. The new texture
    // stays bound on return.
    glBindTexture(GL_TEXTURE_2D, *name);
    glTexImage2D(GL_TEXTURE_2D, 0, 1, width, height, 0, GL_LUMINANCE, GL_UNSIGNED_BYTE, nullptr);
    qvTexContentChanged();
    return texture;
}

int MlSfdDraw::CreateOutput() {
    const int32_t w = GetTextureWidth();
    const int32_t h = GetTextureHeight();
    const int32_t format = GetHandleParam()->bufferFormat;
    m_sizeReported = false;
    // A format outside the known range counts as success but makes no texture, so m_main stays
    // null.
    if (format < 0 || format > MLSFD_BUFFER_PLANES) return 1;
    if (format == MLSFD_BUFFER_PLANES && m_planeTextures != 0) {
        MlSfdPlaneLayout layout = {};
        // Called without a buffer, just to learn the plane widths. The textures take these widths
        // rather than w, so that they match what UploadFrame sends; both chroma planes have half
        // the luminance height.
        MlSfdMw().calcYccPlane(nullptr, w, h, &layout);
        m_main = MakePlane(layout.yWidth, h, &m_mainName);
        m_cr = MakePlane(layout.crWidth, h / 2, &m_crName);
        m_cb = MakePlane(layout.cbWidth, h / 2, &m_cbName);
        return 1;
    }
    m_main = new HyTexSurface(w, h, kRgbaSurface, nullptr);
    m_mainName = m_main->GetGLName();
    glBindTexture(GL_TEXTURE_2D, m_mainName);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, w, h, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    qvTexContentChanged();
    // Computed in 64 bits with negative sizes taken as 0, because the allocator takes a 32-bit
    // size: 640 x 480 needs 1,228,800 bytes, while 32768 x 32768 needs 4,294,967,296, one more
    // than UINT32_MAX, and is refused. The texture made above then stays until DestroyOutput.
    const uint64_t bytes = uint64_t(w > 0 ? w : 0) * uint64_t(h > 0 ? h : 0) * 4;
    if (bytes > UINT32_MAX) return 0;
    m_pixels = static_cast<uint8_t*>(PlHeapAlloc(uint32_t(bytes), 0));
    return m_pixels != nullptr ? 1 : 0;
}

void MlSfdDraw::DestroyOutput() {
    GiveBack(m_main, m_mainName);
    GiveBack(m_cr, m_crName);
    GiveBack(m_cb, m_cbName);
    if (m_pixels != nullptr) PlHeapFree(m_pixels, 0);
    m_pixels = nullptr;
}

void MlSfdDraw::UploadFrame(MWPLY, const MlSfdFrameInfo* frame) {
    glBindTexture(GL_TEXTURE_2D, m_mainName);
    // The null test on m_cr covers a plane switch turned on after CreateOutput had already made
    // the single RGBA texture.
    if (frame->bufferFormat != MLSFD_BUFFER_PLANES || m_planeTextures == 0 || m_cr == nullptr) return;
    const int32_t w = GetTextureWidth();
    const int32_t h = GetTextureHeight();
    // The planes are read as the textures' size: only a frame of the size
    // they were made for holds that much.
    if (frame->width != w || frame->height != GetHandleParam()->maxHeight) {
        // Reported once per start, since CreateOutput clears the mark; later frames of the wrong
        // size are dropped silently.
        if (!m_sizeReported) {
            PlErrorPrintf("[mlsfd]err: frame size %d x %d is not the texture size %d x %d.", frame->width,
                          frame->height, w, GetHandleParam()->maxHeight);
        }
        m_sizeReported = true;
        return;
    }
    MlSfdPlaneLayout layout = {};
    MlSfdMw().calcYccPlane(frame->buffer, w, h, &layout);
    qvTexContentChanged();
    // Goes into the main texture bound at the top of the method; nothing in between may change
    // that binding.
    glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, layout.yWidth, h, GL_LUMINANCE, GL_UNSIGNED_BYTE, layout.y);
    glBindTexture(GL_TEXTURE_2D, m_crName);
    glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, layout.crWidth, h / 2, GL_LUMINANCE, GL_UNSIGNED_BYTE,
                    layout.cr);
    glBindTexture(GL_TEXTURE_2D, m_cbName);
    glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, layout.cbWidth, h / 2, GL_LUMINANCE, GL_UNSIGNED_BYTE,
                    layout.cb);
}
