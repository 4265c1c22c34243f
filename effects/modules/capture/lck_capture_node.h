// The screen-capture node: queued in the render queue by the capture module
// (810004), it sorts itself by one of eight sort modes and, when the queue
// draws it, copies the frame buffer (whole, or a rectangle around the node)
// into the same place of a texture of the runtime's resource table.
#pragma once

#include <cstdint>

#include "effects/base/node/lck_node.h"

enum : int32_t {
    LCK_CAPTURE_SCREEN = 0,
    LCK_CAPTURE_BOX = 1,     // the projected unit box, scaled
    LCK_CAPTURE_SQUARE = 2,  // a square of pixels around the node's origin
};

// A rectangle of window pixels (origin bottom left).
struct LckCaptureRect {
    int32_t x, y, w, h;
};

class LckCaptureNode : public LckNode {
public:
    // Render class 8.
    LckCaptureNode();
    ~LckCaptureNode() override;

    // Takes nothing: 0.
    int32_t SetResource(LckElement* resource) override;
    // The sort key of the mode from the distance to the eye (0 without a
    // camera); the mode also sets colour, alpha and render class.
    float GetCameraDistance(const LckCamera* camera) const override;
    float GetViewDepth(const LckCamera* camera) const override;
    // The capture.
    void Draw(int32_t pass) override;

    // The sort key of v by the sort mode, with its colour and class.
    float SortKey(float v);
    // The screen rectangle the capture copies (before the clip); false when
    // the projection does not succeed or the kind is unknown.
    bool CaptureRect(LckCaptureRect* out) const;
    // The rectangle clipped to the screen and to a texture of texW x texH:
    // false when nothing is left to copy.
    bool ClipRect(LckCaptureRect* rect, int32_t texW, int32_t texH) const;

    int32_t resourceId = 0;
    int32_t captureKind = LCK_CAPTURE_SCREEN;
    float captureSize = 0.0f;
    int32_t screenWidth = 0;
    int32_t screenHeight = 0;
    int32_t sortMode = 0;
    float sortOffset = 0.0f;

private:
    // The node-space point projected to window pixels with its clip depth;
    // false without a view or camera or for w = 0.
    bool Project(float x, float y, float z, float* sx, float* sy, float* depth) const;
};
