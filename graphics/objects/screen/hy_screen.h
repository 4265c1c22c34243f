// Screens: where on the frame buffer a draw context draws (the output
// rectangle, GL viewport and scissor box) and how its orthographic projection
// maps to pixels (the viewport rectangle with its size, a centre and a scale).
#pragma once

#include "graphics/objects/resource/hy_resource.h"

struct HyScreenPoint {
    float x, y;
};

class HyScreen : public HyResource {
public:
    // Both rectangles (0, 0, screen width, screen height) of the graphics
    // system, centre at half the size, scale 1.
    HyScreen();
    ~HyScreen() override;

    void DataMoving(void*, void*) override {}
    void DataMoved(void*, void*) override {}

    // The library view's size, centre and rectangle; glViewport and
    // glScissor from the output rectangle (values truncated).
    void Apply() const;

    // Both rectangles and the size.
    void SetViewport(float x0, float y0, float x1, float y1);
    void SetViewportPoints(const HyScreenPoint& p0, const HyScreenPoint& p1);
    // The viewport rectangle and the size only.
    void SetRect(float x0, float y0, float x1, float y1);
    void SetRectPoints(const HyScreenPoint& p0, const HyScreenPoint& p1);
    void OffsetRect(float d0, float d1, float d2, float d3);
    void OffsetRectPoints(const HyScreenPoint& d0, const HyScreenPoint& d1);
    // The output rectangle only.
    void SetOutputRect(float x0, float y0, float x1, float y1);
    void SetOutputRectPoints(const HyScreenPoint& p0, const HyScreenPoint& p1);

    void GetViewport(float* x0, float* y0, float* x1, float* y1) const;
    void GetRectPoints(HyScreenPoint* p0, HyScreenPoint* p1) const;
    void GetOutputRect(float* x0, float* y0, float* x1, float* y1) const;
    void GetSize(float* width, float* height) const;
    float GetWidth() const { return m_width; }
    float GetHeight() const { return m_height; }
    void SetCenter(float x, float y);
    void GetCenter(float* x, float* y) const;
    void SetScale(float x, float y);
    void GetScale(float* x, float* y) const;

    // The orthographic projection's edges: (x0 - cx) * sx, (y0 - cy) * sy,
    // (x1 - cx) * sx, (y1 - cy) * sy as left, bottom, right, top.
    void GetOrthoEdges(float* left, float* bottom, float* right, float* top) const;

    // Rectangles, centre, size and scale of source; nothing when it is null.
    static void Copy(HyScreen* destination, const HyScreen* source);

private:
    void UpdateSize();

    float m_viewport[4] = {0.0f, 0.0f, 0.0f, 0.0f};
    float m_output[4] = {0.0f, 0.0f, 0.0f, 0.0f};
    float m_center[2] = {0.0f, 0.0f};
    float m_width = 0.0f;
    float m_height = 0.0f;
    float m_scale[2] = {1.0f, 1.0f};
};

// Limits x0 and y0 to at least 0, x1 to at most screen width - 1 and y1 to
// at most screen height - 1 (rectangle x0, y0, x1, y1).
void HyScreenClampRect(float rect[4]);

// Hands a screen to the object manager for deletion; one that no manager
// registered is deleted at once.
void HyScreenRelease(HyScreen* screen);
