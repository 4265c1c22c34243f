/*
 * Copies frame buffer pixels into a texture at the moment the node is drawn, so the result depends
 * on what was drawn before it. The distance queries pass the plain distance through SortKey, which
 * shifts it by sortMode and sets the node's colour and render class on the way. Draw then finds
 * the texture by resourceId, CaptureRect works out the wanted rectangle from captureKind, using
 * Project for the kinds tied to the node's position, and ClipRect trims it to screen and texture
 * before the copy.
 */
#include "effects/modules/capture/lck_capture_node.h"

#include <GL/gl.h>

#include <algorithm>
#include <cmath>

#include "effects/base/maths/lck_matrix.h"
#include "effects/base/maths/lck_vector.h"
#include "effects/base/view/lck_camera.h"
#include "effects/base/view/lck_view.h"
#include "effects/modules/capture/lck_texture_list_copy.h"
#include "graphics/lib/view/qv_tex_list.h"
#include "graphics/lib/gl/qv_tex_generation.h"

namespace {

// Half extents beyond any screen: a box that crosses the eye's plane.
constexpr float kCaptureCrossing = 1000000.0f;

// Truncated toward zero, held inside the int range.
int32_t CaptureInt(double v) {
    // The test is negated so that NaN, for which v > x is false, also lands here and becomes 0.
    // Converting a double outside the int range is undefined, hence the limits.
    if (!(v > -1.0e9)) return v != v ? 0 : -1000000000;
    if (v > 1.0e9) return 1000000000;
    return int32_t(v);
}

}  // namespace

LckCaptureNode::LckCaptureNode() { renderClass = LCK_CLASS_TRANSLUCENT; }

LckCaptureNode::~LckCaptureNode() = default;

int32_t LckCaptureNode::SetResource(LckElement*) { return 0; }

float LckCaptureNode::SortKey(float v) {
    struct Mode {
        float alpha;
        uint8_t renderClass;
    };
    static constexpr Mode kModes[8] = {
        {0.99f, LCK_CLASS_TRANSLUCENT}, {0.99f, LCK_CLASS_TRANSLUCENT}, {1.0f, LCK_CLASS_OPAQUE},
        {1.0f, LCK_CLASS_OPAQUE},       {0.99f, LCK_CLASS_TRANSLUCENT}, {1.0f, LCK_CLASS_OPAQUE},
        {0.99f, LCK_CLASS_TRANSLUCENT}, {1.0f, LCK_CLASS_OPAQUE}};
    // An unknown mode passes v through and leaves colour and render class as they were. For v = 5,
    // mode 0 gives 5.01 and mode 1 gives 4.99, just either side of something at the same distance;
    // modes 4 and 5 ignore v, and modes 6 and 7 add sortOffset.
    if (sortMode < 0 || sortMode > 7) return v;
    colour[0] = colour[1] = colour[2] = 1.0f;
    colour[3] = kModes[sortMode].alpha;
    renderClass = kModes[sortMode].renderClass;
    switch (sortMode) {
        case 0:
        case 3:
            return v + 0.01f;
        case 1:
        case 2:
            return v - 0.01f;
        case 4:
            return 0.01f;
        case 5:
            return 999999.0f;
        default:
            return v + sortOffset;
    }
}

float LckCaptureNode::GetCameraDistance(const LckCamera* camera) const {
    if (camera == nullptr) return 0.0f;
    // SortKey writes colour and renderClass, so this const query changes the node. A changed
    // sortMode shows in the render class only after SortKey has run.
    return const_cast<LckCaptureNode*>(this)->SortKey(TranslationCameraDistance(camera));
}

float LckCaptureNode::GetViewDepth(const LckCamera* camera) const {
    if (camera == nullptr) return 0.0f;
    return const_cast<LckCaptureNode*>(this)->SortKey(TranslationViewDepth(camera));
}

bool LckCaptureNode::Project(float x, float y, float z, float* sx, float* sy, float* depth) const {
    LckView* view = LckGetCurrentView();
    LckCamera* camera = LckCurrentCamera();
    if (view == nullptr || camera == nullptr) return false;
    const LckVec3 local = {x, y, z, 1.0f};
    LckVec3 world, eyeSpace;
    LckVecTransform(&world, &matrix, &local);
    LckVecTransform(&eyeSpace, camera->ViewMatrix(), &world);
    // The matrix is stored column by column: p[0], p[4], p[8] and p[12] form the row that gives x.
    const float* p = view->projection.m;
    const float cx = p[0] * eyeSpace.x + p[4] * eyeSpace.y + p[8] * eyeSpace.z + p[12];
    const float cy = p[1] * eyeSpace.x + p[5] * eyeSpace.y + p[9] * eyeSpace.z + p[13];
    const float cz = p[2] * eyeSpace.x + p[6] * eyeSpace.y + p[10] * eyeSpace.z + p[14];
    const float cw = p[3] * eyeSpace.x + p[7] * eyeSpace.y + p[11] * eyeSpace.z + p[15];
    if (cw == 0.0f) return false;
    // Maps -1 to 1 onto 0 to the view's size: with screenWidth 640, cx / cw = 0.5 gives 320 + 160
    // = 480.
    const float w2 = float(view->screenWidth) / 2.0f, h2 = float(view->screenHeight) / 2.0f;
    *sx = w2 + cx / cw * w2;
    *sy = h2 + cy / cw * h2;
    *depth = cz / cw;
    return true;
}

bool LckCaptureNode::CaptureRect(LckCaptureRect* out) const {
    float x = 0.0f, y = 0.0f, depth = 0.0f;
    if (captureKind == LCK_CAPTURE_SCREEN) {
        *out = {0, 0, screenWidth, screenHeight};
        return screenWidth >= 0 && screenHeight >= 0;
    }
    if (!Project(0.0f, 0.0f, 0.0f, &x, &y, &depth)) return false;
    if (captureKind == LCK_CAPTURE_SQUARE) {
        // Only a negative depth gives a rectangle; zero, positive and NaN are refused.
        if (!(depth < 0.0f)) return false;
        // The size is in pixels and does not shrink with distance: x = 320 with captureSize 100
        // gives a left edge of 270 and a width of 100.
        const double half = double(captureSize) / 2.0;
        *out = {CaptureInt(x - half), CaptureInt(y - half), CaptureInt(captureSize),
                CaptureInt(captureSize)};
        return true;
    }
    if (captureKind != LCK_CAPTURE_BOX) return false;
    bool anyNegative = depth<0.0f, anyPositive = depth> 0.0f;
    float ex = 0.0f, ey = 0.0f;
    // Bits 0, 1 and 2 of corner pick the signs of x, y and z, so corner 5 is (1, -1, 1). The
    // extents are the largest offsets from the projected origin, which keeps the rectangle centred
    // there even when perspective makes the corners uneven.
    for (int32_t corner = 0; corner < 8; ++corner) {
        float cx = 0.0f, cy = 0.0f, cz = 0.0f;
        if (!Project(corner & 1 ? 1.0f : -1.0f, corner & 2 ? 1.0f : -1.0f,
                     corner & 4 ? 1.0f : -1.0f, &cx, &cy, &cz)) {
            // A corner that cannot be projected adds nothing to the extents or the sign flags.
            continue;
        }
        ex = std::max(ex, std::fabs(cx - x));
        ey = std::max(ey, std::fabs(cy - y));
        anyNegative = anyNegative || cz < 0.0f;
        anyPositive = anyPositive || cz > 0.0f;
    }
    if (!anyNegative) return false;
    // With depths of both signs the projected corners no longer bound the box, so huge extents
    // stand in for them and ClipRect cuts the result down to the screen.
    if (anyPositive) ex = ey = kCaptureCrossing;
    // ex is a half extent, so captureSize 2 covers the whole projected box: ex = 40 gives w = 80
    // centred on x, while captureSize 1 gives the middle 40.
    const double w = double(ex) * captureSize, h = double(ey) * captureSize;
    *out = {CaptureInt(x - 0.5 * w), CaptureInt(y - 0.5 * h), CaptureInt(w), CaptureInt(h)};
    return true;
}

bool LckCaptureNode::ClipRect(LckCaptureRect* r, int32_t texW, int32_t texH) const {
    // The far edge is trimmed first, then the part below 0: at -10 with size 700 and limit 640,
    // the size becomes 650, then 640 at 0. The sums use 64 bits so that they cannot overflow. A
    // rectangle wholly outside ends with a size of zero or less, which makes ClipRect return
    // false.
    const auto clip = [](int32_t* at, int32_t* size, int32_t limit) {
        if (int64_t(*at) + *size > limit) *size = int32_t(int64_t(limit) - *at);
        if (*at < 0) {
            *size = int32_t(int64_t(*size) + *at);
            *at = 0;
        }
    };
    clip(&r->x, &r->w, screenWidth);
    clip(&r->y, &r->h, screenHeight);
    // A copy past the texture's own size is a GL error.
    if (r->x + r->w > texW) r->w = texW - r->x;
    if (r->y + r->h > texH) r->h = texH - r->y;
    return r->w > 0 && r->h > 0;
}

void LckCaptureNode::Draw(int32_t) {
    const QvTexListEntry* entry = LckResourceTextureEntry(uint32_t(resourceId));
    LckCaptureRect rect;
    if (entry == nullptr || entry->name == 0 || !CaptureRect(&rect)) return;
    // The binding and the enable flag are saved here and put back at the end, so later drawing
    // finds the texture state it had. The texture has to be bound in between both for the size
    // queries and for the copy.
    GLint boundBefore = 0;
    glGetIntegerv(GL_TEXTURE_BINDING_2D, &boundBefore);
    const GLboolean enabledBefore = glIsEnabled(GL_TEXTURE_2D);
    glEnable(GL_TEXTURE_2D);
    glBindTexture(GL_TEXTURE_2D, entry->name);
    GLint texW = 0, texH = 0, viewport[4] = {0, 0, 0, 0};
    glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_WIDTH, &texW);
    glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_HEIGHT, &texH);
    glGetIntegerv(GL_VIEWPORT, viewport);
    if (ClipRect(&rect, texW, texH)) {
        // The rectangle is relative to the viewport but the copy reads window coordinates, so the
        // viewport's origin is added to the source only: rect (10, 20) with a viewport at (100,
        // 50) reads from (110, 70) and writes at texel (10, 20).
        glCopyTexSubImage2D(GL_TEXTURE_2D, 0, rect.x, rect.y, rect.x + viewport[0],
                            rect.y + viewport[1], rect.w, rect.h);
        qvTexContentChanged();
    }
    glBindTexture(GL_TEXTURE_2D, GLuint(boundBefore));
    if (enabledBefore == GL_FALSE) glDisable(GL_TEXTURE_2D);
}
