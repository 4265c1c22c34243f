// Scenes of 2-D animations ("SCNE" blocks): parts, each a tree of elements
// showing the part's images, and animations holding fifteen tracks per
// element.
#pragma once

#include <cstdint>

#include "graphics/sprite/data/hy_spr_object.h"
#include "graphics/sprite/data/hy_spr_track.h"

// Element flag bits.
enum : uint32_t {
    HY_SPR_ELEMENT_RELATIVE = 0x01,          // position in the parent's frame
    HY_SPR_ELEMENT_INHERIT_ROTATION = 0x02,
    HY_SPR_ELEMENT_INHERIT_SCALE = 0x04,
    HY_SPR_ELEMENT_INHERIT_COLOUR = 0x08,
    HY_SPR_ELEMENT_INHERIT_VISIBILITY = 0x10,
};

// Image kind of a textured quad; other kinds are never drawn.
constexpr int32_t HY_SPR_IMAGE_QUAD = 2;

// The 68-byte element record, field by field.
class HySprElement : public HySprObject {
public:
    using HySprObject::Read;
    // Every field is read even after a short one; true when all were whole.
    bool Read(HySprStream* stream) override;

    uint32_t id = 0;
    float x = 0.0f, y = 0.0f;
    float scaleX = 0.0f, scaleY = 0.0f;
    float rotation = 0.0f;  // degrees
    float pivotX = 0.0f, pivotY = 0.0f;
    uint32_t flags = 0;
    uint32_t reserved[3] = {0, 0, 0};
    uint32_t imageId = 0;
    uint32_t reserved2 = 0;
    int32_t firstChild = -1;
    int32_t nextSibling = -1;
    uint32_t reserved3 = 0;
};

struct HySprCellRef {
    int32_t textureId;
    int32_t cellId;
};

class HySprCellRefList : public HySprArray {
public:
    using HySprArray::Read;
    ~HySprCellRefList() override;
    bool Read(HySprStream* stream) override;
    bool Resize(int32_t n) override;
    void Release() override;
    const HySprCellRef* GetRef(int32_t i) const;

private:
    HySprCellRef* m_refs = nullptr;
};

class HySprImage : public HySprObject {
public:
    using HySprObject::Read;
    HySprImage() = default;
    ~HySprImage() override;
    HySprImage(const HySprImage&) = delete;
    HySprImage& operator=(const HySprImage&) = delete;
    // Every field is read even after a short one; the draw-mode word at 46
    // replaces the one at 18.
    bool Read(HySprStream* stream) override;

    const char* GetName() const { return name; }
    const char* GetSecondName() const { return secondName; }
    void SetName(const char* text) { HySprSetString(&name, text); }
    void SetSecondName(const char* text) { HySprSetString(&secondName, text); }

    int32_t kind = 0;
    bool shown = false;
    int32_t width = 0, height = 0;
    int32_t textureIndex = -1;  // position in the texture list
    int32_t cellIndex = -1;     // position in that texture's cells
    uint32_t drawMode = 0;
    uint8_t colour[4] = {0, 0, 0, 0};
    uint8_t corners[4][4] = {};  // top-left, bottom-left, top-right, bottom-right
    uint32_t id = 0;
    char* name = nullptr;
    char* secondName = nullptr;
    HySprCellRefList cellRefs;
};

class HySprElementList : public HySprArray {
public:
    using HySprArray::Read;
    ~HySprElementList() override;
    bool Read(HySprStream* stream) override;
    bool Resize(int32_t n) override;
    void Release() override;
    HySprElement* GetElement(int32_t i) const;
    int32_t GetIndexById(uint32_t id) const;

private:
    HySprElement* m_elements = nullptr;
};

class HySprImageList : public HySprArray {
public:
    using HySprArray::Read;
    ~HySprImageList() override;
    bool Read(HySprStream* stream) override;
    bool Resize(int32_t n) override;
    void Release() override;
    HySprImage* GetImage(int32_t i) const;
    int32_t GetIndexById(uint32_t id) const;

private:
    HySprImage* m_images = nullptr;
};

class HySprPart : public HySprObject {
public:
    using HySprObject::Read;
    // The element list, then (when it was whole) the image list.
    bool Read(HySprStream* stream) override;
    const HySprImageList* GetImageList() const { return &m_images; }
    const HySprElementList* GetElementList() const { return &m_elements; }

private:
    HySprImageList m_images;
    HySprElementList m_elements;
};

// Track order of an element animation.
enum HySprTrackIndex : int32_t {
    HY_SPR_TRACK_X,
    HY_SPR_TRACK_Y,
    HY_SPR_TRACK_ROTATION,
    HY_SPR_TRACK_SCALE_X,
    HY_SPR_TRACK_SCALE_Y,
    HY_SPR_TRACK_TINT,
    HY_SPR_TRACK_HIDE,
    HY_SPR_TRACK_CELL,
    HY_SPR_TRACK_CORNER0,  // to CORNER3
    HY_SPR_TRACK_USER0 = HY_SPR_TRACK_CORNER0 + 4,  // to USER2
    HY_SPR_TRACK_COUNT = HY_SPR_TRACK_USER0 + 3,
};

class HySprElementAnim : public HySprObject {
public:
    using HySprObject::Read;
    // The element id and all fifteen tracks, read even after a failure.
    bool Read(HySprStream* stream) override;
    // Null outside the fifteen.
    const HySprTrack* GetTrack(int32_t i) const;

    HySprFloatTrack x, y, rotation, scaleX, scaleY;
    HySprColorTrack tint;
    HySprIntTrack hide;
    HySprIntTrack cell;
    HySprColorTrack corners[4];
    HySprIntTrack user[3];
    int32_t id = 0;
};

class HySprAnimation : public HySprArray {
public:
    using HySprArray::Read;
    ~HySprAnimation() override;
    bool Read(HySprStream* stream) override;
    bool Resize(int32_t n) override;
    void Release() override;

    // 300 when stored as 0.
    int32_t GetFrameCount() const { return m_frameCount == 0 ? 300 : m_frameCount; }
    HySprElementAnim* GetElementAnim(int32_t i) const;
    HySprElementAnim* GetElementAnimById(uint32_t id) const;

private:
    int32_t m_frameCount = 0;
    HySprElementAnim* m_anims = nullptr;
};

class HySprScene : public HySprObject {
public:
    using HySprObject::Read;
    HySprScene() = default;
    // Reads the block (size: the item's bytes); a bad block leaves the scene
    // empty or as far as it was read, without a result.
    HySprScene(const void* data, uint32_t size);
    ~HySprScene() override;
    HySprScene(const HySprScene&) = delete;
    HySprScene& operator=(const HySprScene&) = delete;

    uint32_t GetTypeId() const override;
    // "SCNE", the parts, the animations; stops at the first that fails.
    bool Read(HySprStream* stream) override;
    void Release();

    int32_t GetPartCount() const { return m_partCount; }
    int32_t GetAnimationCount() const { return m_animationCount; }
    // Null outside the counts.
    const HySprPart* GetPart(int32_t i) const;
    const HySprAnimation* GetAnimation(int32_t i) const;
    // Elements of all parts.
    int32_t GetElementTotal() const;

private:
    int32_t m_partCount = 0;
    HySprPart* m_parts = nullptr;
    int32_t m_animationCount = 0;
    HySprAnimation* m_animations = nullptr;
};
