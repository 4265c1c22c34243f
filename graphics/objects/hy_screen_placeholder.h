// Stands in for the object layer's screens until they are built: the
// viewport and output rectangles, the size and the centre.
#pragma once

#include "framework/core/object.h"

class HyScreen : public PlObject {
public:
    HyScreen() { m_tag = PlMakeTag("HSCR"); }

    // Sets both rectangles and the size.
    void SetViewport(float x0, float y0, float x1, float y1);
    void GetViewport(float* x0, float* y0, float* x1, float* y1) const;
    void GetOutputRect(float* x0, float* y0, float* x1, float* y1) const;
    void SetCenter(float x, float y);
    void GetCenter(float* x, float* y) const;
    float GetWidth() const { return m_width; }
    float GetHeight() const { return m_height; }

private:
    float m_viewport[4] = {0.0f, 0.0f, 0.0f, 0.0f};
    float m_output[4] = {0.0f, 0.0f, 0.0f, 0.0f};
    float m_center[2] = {0.0f, 0.0f};
    float m_width = 0.0f;
    float m_height = 0.0f;
};
