/*
 * Keeps a table of textures by slot and brings the GL frame-buffer object in line with it when
 * bound. SetAttachment only records a texture and raises m_changed; the GL calls wait for Bind,
 * which compares each slot with the name it attached last. Bind then lists the used colour slots
 * as draw buffers. The colour attachment limit is shared by all objects and limits which slots
 * they accept.
 */
#include "graphics/objects/render_target/hy_fbo_frame_buffer.h"

#include <GL/gl.h>
#include <GL/glext.h>
#include <GL/glx.h>

#include "framework/core/debug.h"
#include "graphics/lib/gl/qv_gl_entry.h"
#include "graphics/objects/render_target/hy_target_texture.h"
#include "graphics/lib/gl/qv_tex_generation.h"

namespace {

// -1 means not read yet; MaxColourAttachments reports that as 0.
int32_t g_maxColour = -1;

void PrintInvalid(int32_t slot) { PlPrintf("HyFBOFrameBuffer::Invalid Attacment%d\n", slot); }

GLenum AttachmentOf(int32_t slot) {
    if (slot == HY_FBO_DEPTH_SLOT) return GL_DEPTH_ATTACHMENT_EXT;
    if (slot == HY_FBO_STENCIL_SLOT) return GL_STENCIL_ATTACHMENT_EXT;
    return GLenum(GL_COLOR_ATTACHMENT0_EXT + slot);
}

}  // namespace

int32_t HyFBOFrameBuffer::MaxColourAttachments() { return g_maxColour < 0 ? 0 : g_maxColour; }

HyFBOFrameBuffer::HyFBOFrameBuffer(HyTexSurface* texture, int32_t valueA, int32_t valueB)
    : m_valueA(valueA), m_valueB(valueB) {
    // Without a current context the limit stays -1, so a later construction tries again.
    if (g_maxColour < 0 && glXGetCurrentContext() != nullptr) {  // read once GL can answer
        GLint max = 0;
        glGetIntegerv(GL_MAX_COLOR_ATTACHMENTS_EXT, &max);
        // Capped at 16 because slot 16 is the depth slot; a higher limit would let colour slots
        // run into it.
        g_maxColour = max < 0 ? 0 : (max > 16 ? 16 : max);
    }
    for (int32_t i = 0; i < HY_FBO_SLOTS; ++i) {
        // -1 stands for nothing attached, which keeps it apart from the name 0 of a surface
        // without a GL texture.
        m_attachedNames[i] = -1;
        m_textures[i] = nullptr;
    }
    m_textures[0] = texture;
    if (qvgl::glGenFramebuffersEXT != nullptr) {
        GLuint name = 0;
        qvgl::glGenFramebuffersEXT(1, &name);
        m_name = name;
    }
    if (g_maxColour < 1) PrintInvalid(0);
    m_changed = 1;
}

HyFBOFrameBuffer::~HyFBOFrameBuffer() {
    if (m_name != 0 && qvgl::glDeleteFramebuffersEXT != nullptr) {
        const GLuint name = m_name;
        qvgl::glDeleteFramebuffersEXT(1, &name);
    }
    m_name = 0;
}

void HyFBOFrameBuffer::SetAttachment(int32_t slot, HyTexSurface* texture) {
    // The driver limit applies to colour slots only. With a limit of 8, slots 8 to 15 are refused
    // while 16 and 17 are still accepted.
    if (slot < 0 || slot >= HY_FBO_SLOTS || (slot < HY_FBO_DEPTH_SLOT && slot >= MaxColourAttachments())) {
        PrintInvalid(slot);
        return;
    }
    m_textures[slot] = texture;
    m_changed = 1;
}

void HyFBOFrameBuffer::ClearAttachment(int32_t slot) { SetAttachment(slot, nullptr); }

HyTexSurface* HyFBOFrameBuffer::GetAttachment(int32_t slot) const {
    return (slot >= 0 && slot < HY_FBO_SLOTS) ? m_textures[slot] : nullptr;
}

void HyFBOFrameBuffer::GetLargestSize(int32_t* width, int32_t* height) const {
    int32_t w = 0, h = 0;
    // Width and height are maximised separately, so textures of 256x64 and 64x128 give 256x128, a
    // size neither of them has. With no attachments the result is 0x0.
    for (HyTexSurface* t : m_textures) {
        int32_t tw = 0, th = 0;
        if (t == nullptr || !HyTargetTextureSize(t, &tw, &th)) continue;
        if (tw > w) w = tw;
        if (th > h) h = th;
    }
    if (width != nullptr) *width = w;
    if (height != nullptr) *height = h;
}

int HyFBOFrameBuffer::Bind(int32_t face) {
    bool any = false;
    for (HyTexSurface* t : m_textures) any = any || t != nullptr;
    // An object that is empty and unchanged returns before binding, so the frame buffer bound
    // before stays bound. One that has just been emptied goes on, to detach its old textures.
    if (!any && m_changed == 0) return 1;
    if (qvgl::glBindFramebufferEXT == nullptr || qvgl::glFramebufferTexture2DEXT == nullptr) return 1;
    // What is drawn next goes into the bound textures.
    qvTexContentChanged();
    qvgl::glBindFramebufferEXT(GL_FRAMEBUFFER_EXT, m_name);
    const GLenum colourTarget =
        (face >= 0 && face < 6) ? GLenum(GL_TEXTURE_CUBE_MAP_POSITIVE_X + face) : GL_TEXTURE_2D;
    const int32_t colourSlots = MaxColourAttachments() < 15 ? MaxColourAttachments() : 15;
    m_drawBufferCount = 0;
    auto attach = [&](int32_t slot, GLenum target) {
        HyTexSurface* t = m_textures[slot];
        if (t != nullptr) {
            const int32_t name = int32_t(HyTargetTextureName(t));
            // The stored name does not tell which cube face was attached, so only 2-D attachments
            // can be skipped as unchanged.
            if (target != GL_TEXTURE_2D || name != m_attachedNames[slot] || m_changed != 0) {
                qvgl::glFramebufferTexture2DEXT(GL_FRAMEBUFFER_EXT, AttachmentOf(slot), target,
                                                GLuint(name), 0);
            }
            m_attachedNames[slot] = name;
        } else {
            if (m_attachedNames[slot] != -1 || m_changed != 0) {
                qvgl::glFramebufferTexture2DEXT(GL_FRAMEBUFFER_EXT, AttachmentOf(slot), GL_TEXTURE_2D, 0, 0);
            }
            m_attachedNames[slot] = -1;
        }
    };
    for (int32_t slot = 0; slot < colourSlots; ++slot) attach(slot, colourTarget);
    attach(HY_FBO_DEPTH_SLOT, GL_TEXTURE_2D);
    attach(HY_FBO_STENCIL_SLOT, GL_TEXTURE_2D);
    // The list is packed: with textures in slots 0 and 2 it holds attachments 0 and 2, so fragment
    // output 1 goes to slot 2.
    for (int32_t slot = 0; slot < MaxColourAttachments() && slot < 16; ++slot) {
        if (m_textures[slot] != nullptr) m_drawBuffers[m_drawBufferCount++] = AttachmentOf(slot);
    }
    if (m_drawBufferCount > 0 && qvgl::glDrawBuffers != nullptr) {
        qvgl::glDrawBuffers(m_drawBufferCount, m_drawBuffers);
    } else if (m_drawBufferCount == 0) {
        // With depth or stencil only, colour drawing and reading are switched off; otherwise the
        // object would name a colour buffer that has no image and count as incomplete.
        glDrawBuffer(GL_NONE);
        glReadBuffer(GL_NONE);
    }
    m_changed = 0;
    return 1;
}

void HyFBOUnbind() {
    if (qvgl::glBindFramebufferEXT != nullptr) qvgl::glBindFramebufferEXT(GL_FRAMEBUFFER_EXT, 0);
}
