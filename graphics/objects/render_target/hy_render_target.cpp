/*
 * Renders into textures by copying: drawing goes to a pbuffer or the current frame buffer, and the
 * end step copies the pixels into the target textures. The begin functions select the drawable and
 * the matching end functions flush and copy. Copies read from whatever is current, so they must
 * run before any switch back to the main context. Each copy or allocation leaves its texture bound
 * to GL_TEXTURE_2D and reports the content change.
 */
#include "graphics/objects/render_target/hy_render_target.h"

#include <GL/gl.h>
#include <GL/glext.h>
#include <GL/glx.h>

#include "graphics/objects/render_target/hy_main_context.h"
#include "graphics/objects/render_target/hy_target_texture.h"
#include "graphics/objects/system/hy_system.h"
#include "graphics/lib/gl/qv_tex_generation.h"

namespace {

void CopySub(HyTexSurface* texture) {
    int32_t w = 0, h = 0;
    const uint32_t name = HyTargetTextureName(texture);
    if (name == 0 || !HyTargetTextureSize(texture, &w, &h)) return;
    glBindTexture(GL_TEXTURE_2D, name);
    // Writes into the existing storage, so the texture must already be allocated. The internal
    // format is kept, and for a depth texture GL reads the depth buffer, so colour and depth both
    // work here.
    glCopyTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, 0, 0, w, h);
    qvTexContentChanged();
}

void CopyWhole(HyTexSurface* texture) {
    int32_t w = 0, h = 0;
    const uint32_t name = HyTargetTextureName(texture);
    if (name == 0 || !HyTargetTextureSize(texture, &w, &h)) return;
    glBindTexture(GL_TEXTURE_2D, name);
    // Defines level 0 anew as GL_RGBA, so the texture needs no storage beforehand but loses its
    // earlier format. That is why only colour textures come this way.
    glCopyTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, 0, 0, w, h, 0);
    qvTexContentChanged();
}

}  // namespace

int HyRenderTargetBegin(HyTexSurface* colour, HyTexSurface*, unsigned long pbuffer, GLXContext context,
                        int32_t mode) {
    if (colour == nullptr || HyTargetTextureName(colour) == 0) return 0;
    if (mode == 0) {
        Display* display = HyGetDisplay();
        if (display == nullptr || pbuffer == 0 || context == nullptr) return 0;
        // Switches directly and does not record a pbuffer object; HyRestoreMainContext still
        // notices, because it compares the current context.
        if (!glXMakeCurrent(display, pbuffer, context)) return 0;
    }
    return 1;
}

void HyRenderTargetEnd(HyTexSurface* colour, HyTexSurface* depth, int32_t mode) {
    glFlush();
    if (mode == 0) {
        CopySub(colour);
        if (depth != nullptr) CopySub(depth);
        // Comes after the copies, which need the pbuffer as the read drawable.
        HyRestoreMainContext();
    } else {
        CopyWhole(colour);
    }
}

int HyPbufferTargetBegin(HyPbufferContext* pbuffer) {
    if (pbuffer == nullptr) return 1;
    return HyMakePbufferCurrent(pbuffer);
}

void HyPbufferTargetEnd(HyTexSurface* colour, HyTexSurface* depth, HyPbufferContext* pbuffer) {
    glFlush();
    if (pbuffer != nullptr) {
        if (colour != nullptr) CopySub(colour);
        if (depth != nullptr) CopySub(depth);
    } else {
        CopyWhole(colour);
    }
}

void HyCopyToTexture(HyTexSurface* texture) { CopySub(texture); }

void HyAllocDepthTexture(HyTexSurface* depth) {
    int32_t w = 0, h = 0;
    const uint32_t name = HyTargetTextureName(depth);
    if (name == 0 || !HyTargetTextureSize(depth, &w, &h)) return;
    static const float kBorder[4] = {1.0f, 1.0f, 1.0f, 1.0f};
    glBindTexture(GL_TEXTURE_2D, name);
    // The null pointer reserves storage without filling it; the contents are undefined until the
    // first copy.
    glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT, w, h, 0, GL_DEPTH_COMPONENT, GL_UNSIGNED_INT, nullptr);
    qvTexContentChanged();
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glTexParameterfv(GL_TEXTURE_2D, GL_TEXTURE_BORDER_COLOR, kBorder);
    // GL's default minifying filter needs mipmaps, and only level 0 exists, so without this the
    // texture would be incomplete.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    // Lookups return the result of comparing the r coordinate with the stored depth: r = 0.4
    // against 0.5 passes GL_LEQUAL and gives 1, r = 0.6 gives 0.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_R_TO_TEXTURE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
    glTexParameteri(GL_TEXTURE_2D, GL_DEPTH_TEXTURE_MODE, GL_LUMINANCE);
}

void HyAllocColourTexture(HyTexSurface* colour, int32_t width, int32_t height) {
    const uint32_t name = HyTargetTextureName(colour);
    if (name == 0 || width <= 0 || height <= 0) return;
    glBindTexture(GL_TEXTURE_2D, name);
    // GL_LUMINANCE describes only the client pixels, and there are none; the storage is GL_RGBA.
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, width, height, 0, GL_LUMINANCE, GL_UNSIGNED_BYTE, nullptr);
    qvTexContentChanged();
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP);
}
