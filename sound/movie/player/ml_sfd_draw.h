// The output part of a movie player: textures that receive the decoded
// frames (one luminance texture per YCC 4:2:0 plane, or one RGBA texture)
// and a screen quad that can show them.
#pragma once

#include <cstdint>

#include "sound/movie/control/ml_sfd_control.h"

class HyDrawContext;
class HyTexSurface;

class MlSfdDraw : public virtual MlSfdControl {
public:
    MlSfdDraw();
    ~MlSfdDraw() override;

    // Textures for the handle parameters' sizes and buffer format; 0 when
    // the RGBA pixel buffer cannot be had.
    int CreateOutput() override;
    void DestroyOutput() override;
    void OutputFrame(MWPLY handle, MlSfdFrameInfo* frame) override { UploadFrame(handle, frame); }
    // The frame's planes into the plane textures (buffer format 3 with the
    // plane switch on); other formats upload nothing.
    virtual void UploadFrame(MWPLY handle, const MlSfdFrameInfo* frame);
    // The quad with the main texture, once a frame has been shown.
    virtual void Draw();

    // Size, position, colours and settings as debug text (lines 0 to 8,
    // line 5 empty).
    void DrawStatus(int32_t x, int32_t y, int32_t lineHeight, uint32_t colour) const;

    void SetWidth(float width) { m_width = width; }
    float GetWidth() const { return m_width; }
    void SetHeight(float height) { m_height = height; }
    float GetHeight() const { return m_height; }
    void SetPosition(float x, float y, float z, float w);
    const float* GetPosition() const { return m_position; }
    // Top left, bottom left, top right, bottom right; 0xAARRGGBB.
    void SetColors(uint32_t topLeft, uint32_t bottomLeft, uint32_t topRight, uint32_t bottomRight);
    // Index 0 to 3; another is ignored, and answers -1.
    void SetColor(int32_t index, uint32_t colour);
    int64_t GetColor(int32_t index) const;
    void SetDrawContext(HyDrawContext* context) { m_context = context; }
    HyDrawContext* GetDrawContext() const { return m_context; }
    void SetFilter(int32_t filter) { m_filter = filter; }
    int32_t GetFilter() const { return m_filter; }
    void SetSortGroup(int32_t group) { m_sortGroup = group; }
    int32_t GetSortGroup() const { return m_sortGroup; }
    void SetBlendMode(int32_t mode) { m_blendMode = mode; }
    int32_t GetBlendMode() const { return m_blendMode; }
    void SetPlaneTextures(int32_t on) { m_planeTextures = on; }
    int32_t GetPlaneTextures() const { return m_planeTextures; }

    // The handle parameters' maximum sizes; the height halved for
    // composition 33.
    int32_t GetTextureWidth() const;
    int32_t GetTextureHeight() const;

    HyTexSurface* GetMainTexture() const { return m_main; }
    HyTexSurface* GetCrTexture() const { return m_cr; }
    HyTexSurface* GetCbTexture() const { return m_cb; }
    uint32_t GetMainName() const { return m_mainName; }
    uint32_t GetCrName() const { return m_crName; }
    uint32_t GetCbName() const { return m_cbName; }
    const uint8_t* GetPixelBuffer() const { return m_pixels; }

private:
    // A luminance texture of width x height with its GL name in *name.
    static HyTexSurface* MakePlane(int32_t width, int32_t height, uint32_t* name);

    HyTexSurface* m_main = nullptr;
    uint8_t* m_pixels = nullptr;
    HyTexSurface* m_cr = nullptr;
    HyTexSurface* m_cb = nullptr;
    uint32_t m_mainName = 0;
    uint32_t m_crName = 0;
    uint32_t m_cbName = 0;
    int32_t m_planeTextures = 0;
    float m_width;
    float m_height;
    float m_position[4] = {0.0f, 0.0f, -10.0f, 0.0f};
    uint32_t m_colours[4] = {0xFFFFFFFFu, 0xFFFFFFFFu, 0xFFFFFFFFu, 0xFFFFFFFFu};
    HyDrawContext* m_context = nullptr;
    int32_t m_filter = 1;
    int32_t m_sortGroup = 127;
    int32_t m_blendMode = 3;
    // A frame whose size differs from the textures' was reported since the
    // start.
    bool m_sizeReported = false;
};
