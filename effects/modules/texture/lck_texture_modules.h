// Texture animation modules (250 to 256) and the leaf time scale (650).
// The flip-books (255 resources, 250 resources with a texture index, 251
// with a sheet cell) walk a key list; 254 walks the cells of one texture's
// grid, 253 the textures from a first to a last one, 256 picks one texture
// and can be switched by events. The choices reach the leaf's render node
// through SetResource, SetTextureIndex and SetTexRect (quad 0).
//
// Object flags: 0x02 disabled (a missing resource, an index outside its
// list; the node keeps what it had), 0x10 finished (a sequence that ended
// without looping, its last picture kept).
#pragma once

#include <cstdint>

#include "effects/modules/catalogue/lck_module_frame.h"
#include "effects/modules/common/lck_sequence_common.h"
#include "effects/modules/texture/lck_texture_blocks.h"

class LckNode;

// The rectangle (left, top, right, bottom) of cell n of a grid of columns x
// rows: columns below 1 count as 1, rows below 1 as many as the columns.
void LckModCellRect(int32_t columns, int32_t rows, int32_t n, float out[4]);

class LckTextureModule : public LckModFrame {
public:
    bool IsFinished() const { return (m_flags & LCK_MOD_FINISHED) != 0; }

protected:
    using LckModFrame::LckModFrame;
    void Finish() { m_flags |= LCK_MOD_FINISHED; }
    void Enable() { m_flags &= uint16_t(~LCK_MOD_STOPPED); }
    bool Idle() const { return IsStopped() || IsFinished(); }
    LckNode* Node() const;
    // Resource i of the module's list, null for a negative index.
    LckElement* Target(int32_t i) const { return i >= 0 ? GetTarget(uint32_t(i)) : nullptr; }
    // SetResource, SetTextureIndex, SetResource again (253, 256).
    void ShowTexture(LckElement* resource, int32_t texture) const;
    void SetRect(const float rect[4]) const;
};

// The key walk of 255, 250 and 251: each key shows for its duration; the
// time not used by an update is carried to the next; a full cycle of keys
// without time disables the module.
class LckFlipBook : public LckTextureModule {
public:
    void OnBegin(LckMatrix* matrix, float step) override;
    void OnUpdate(LckMatrix* matrix, float step) override;

    int32_t KeyIndex() const { return int32_t(m_index); }

protected:
    // randomStart: the block's start mode is read (250, 251).
    LckFlipBook(LckEffectContext* effect, LckEmitterContext* emitter, LckRenderSlot* slot, uint32_t tag,
                uint32_t keyBytes, bool randomStart);
    // Hands the key's choice to the node; false when the resource does not
    // serve it (the module is then disabled).
    virtual bool Show(uint32_t k, LckElement* resource) = 0;
    // After every update that was not disabled.
    virtual void AfterUpdate() {}
    template <class K>
    const K* KeyAt(uint32_t k) const {
        return m_keys.Key<K>(k);
    }

private:
    // Key k becomes current; true when it holds time.
    bool Load(uint32_t k);

    const LckFlipBookBlock* m_block = nullptr;
    LckModKeys m_keys;
    uint32_t m_index = 0;
    float m_remaining = 0.0f;
    float m_unconsumed = 0.0f;
};

#define LCK_TEXTURE_CTOR(cls) cls(LckEffectContext* effect, LckEmitterContext* emitter, LckRenderSlot* slot)

class LckModMTLA255 : public LckFlipBook {
public:
    static constexpr uint32_t kTypeId = 255;
    LCK_TEXTURE_CTOR(LckModMTLA255);

protected:
    bool Show(uint32_t k, LckElement* resource) override;
};

class LckModMTSA250 : public LckFlipBook {
public:
    static constexpr uint32_t kTypeId = 250;
    LCK_TEXTURE_CTOR(LckModMTSA250);

protected:
    bool Show(uint32_t k, LckElement* resource) override;
};

class LckModMTPA251 : public LckFlipBook {
public:
    static constexpr uint32_t kTypeId = 251;
    LCK_TEXTURE_CTOR(LckModMTPA251);
    const float* Rect() const { return m_rect; }

protected:
    bool Show(uint32_t k, LckElement* resource) override;
    void AfterUpdate() override;

private:
    float m_rect[4] = {0.0f, 0.0f, 1.0f, 1.0f};
};

class LckModMTPE254 : public LckTextureModule {
public:
    static constexpr uint32_t kTypeId = 254;
    LCK_TEXTURE_CTOR(LckModMTPE254);
    void OnBegin(LckMatrix* matrix, float step) override;
    void OnUpdate(LckMatrix* matrix, float step) override;
    void OnAfterEnd(LckMatrix* matrix, float step) override;
    void OnApply(LckMatrix* matrix, float step) override;

    int32_t Cell() const { return m_cell; }
    int32_t Mode() const { return m_mode; }

private:
    void Show();
    // The next cell by the mode; false when a non-looping walk ends.
    bool Step();
    int32_t StartCell() const;

    const LckCellRangeBlock* m_block;
    LckElement* m_resource = nullptr;
    int32_t m_cell = 0;
    int32_t m_cells = 1;
    int32_t m_columns = 1;
    int32_t m_rows = 1;
    // 0 forward, 1 forward across the wrap, 2 backward across the wrap,
    // 3 backward, 4 one cell.
    int32_t m_mode = 0;
    float m_remaining = 0.0f;
    float m_rect[4] = {0.0f, 0.0f, 1.0f, 1.0f};
};

class LckModMTAE253 : public LckTextureModule {
public:
    static constexpr uint32_t kTypeId = 253;
    LCK_TEXTURE_CTOR(LckModMTAE253);
    void OnBegin(LckMatrix* matrix, float step) override;
    void OnUpdate(LckMatrix* matrix, float step) override;
    void OnAfterEnd(LckMatrix* matrix, float step) override;

    int32_t ResourceIndex() const { return m_resourceIndex; }
    int32_t TextureIndex() const { return m_textureIndex; }

private:
    void Fetch(int32_t index);
    void Show();

    const LckTextureRangeBlock* m_block;
    int32_t m_resourceCount = 0;
    LckElement* m_resource = nullptr;
    int32_t m_resourceIndex = 0;
    int32_t m_textureCount = 0;
    int32_t m_textureIndex = 0;
    float m_remaining = 0.0f;
};

class LckModMTXS256 : public LckTextureModule {
public:
    static constexpr uint32_t kTypeId = 256;
    LCK_TEXTURE_CTOR(LckModMTXS256);
    void OnBegin(LckMatrix* matrix, float step) override;
    void OnUpdate(LckMatrix* matrix, float step) override;
    // First value the resource index (0 when outside the list), second the
    // texture index (-1 when outside the resource).
    void OnEvent(int32_t resource, uintptr_t texture) override;

    int32_t ResourceIndex() const { return m_resourceIndex; }
    int32_t TextureIndex() const { return m_textureIndex; }

private:
    const LckTexturePickBlock* m_block;
    LckElement* m_resource = nullptr;
    int32_t m_resourceCount = 0;
    int32_t m_textureCount = 0;
    int32_t m_resourceIndex = 0;
    int32_t m_textureIndex = 0;
};

// The leaf's time scale from parameter 0, summed over the drivers before it
// in the chain; a negative sum changes nothing.
class LckModMTRN650 : public LckModFrame {
public:
    static constexpr uint32_t kTypeId = 650;
    LCK_TEXTURE_CTOR(LckModMTRN650);
    ~LckModMTRN650() override;
    void OnUpdate(LckMatrix* matrix, float step) override;
    void OnParam(int32_t index, float value) override;
    void OnStep() override { m_value = 0.0f; }

private:
    float m_value = 0.0f;
};

#undef LCK_TEXTURE_CTOR
