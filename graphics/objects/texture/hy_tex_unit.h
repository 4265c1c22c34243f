// Texture units: one GL texture owned by the layer, shared by reference
// counts, loaded from a container image at once or, in deferred mode, queued
// for one upload by a later service call; or a render-target texture made
// from a format code.
#pragma once

#include <cstdint>

#include "framework/core/object.h"
#include "graphics/objects/texture/hy_tex_image.h"

class HyTexSystem;

// Top bytes of render-target format codes.
enum : uint32_t {
    HY_TEX_TARGET_NAME_ONLY = 0xF2,
    HY_TEX_TARGET_NONE = 0xF3,
    HY_TEX_TARGET_COLOR = 0xF5,
    HY_TEX_TARGET_DEPTH_STENCIL = 0xF6,
    HY_TEX_TARGET_DEPTH = 0xF7,
    HY_TEX_TARGET_SHADOW = 0xF8,
    HY_TEX_TARGET_CUBE = 0xF9,
};

class HyTexUnit : public PlObject {
public:
    static constexpr uint32_t kConstructed = 0x1000;

    // From a container image of size bytes; *recordOut receives the
    // texture's name (the placeholder's while the upload waits). Fails
    // (status bit) with error 36 when no image is found or it is refused, 32
    // when the deferred copy cannot be made, 24 without a system.
    HyTexUnit(HyTexSystem* system, const void* data, uint32_t size, HyTexGLRecord* recordOut);
    // A render-target texture by format code; any other code loads data
    // (dataSize bytes) as a container image.
    HyTexUnit(HyTexSystem* system, HyTexGLRecord* recordOut, int32_t width, int32_t height,
              uint32_t formatCode, const void* data, uint32_t dataSize);
    ~HyTexUnit() override;

    // The waiting upload, if any; leaves the queue. Answers 1.
    int Service();
    // Finishes a waiting upload, copies the GL record into *record when
    // loaded, then uploads the image into the existing texture. 0 (error 37)
    // without an image.
    int ReplaceImage(HyTexGLRecord* record, const void* data, uint32_t size);
    HyTexGLRecord* GetGLRecord() const;
    int32_t GetWidth() const;
    int32_t GetHeight() const;
    int SetFilter(int32_t filter, int32_t mag);
    int Prepare(void*) { return 1; }

    bool IsConstructed() const { return (m_status & kConstructed) != 0; }
    bool IsLoaded() const { return m_loaded != 0; }
    bool IsWaiting() const { return m_pending != nullptr; }
    int32_t GetRefCount() const { return m_refCount; }
    uint32_t GetFormatCode() const { return m_formatCode; }
    HyTexImage* GetImage() const { return m_image; }
    // The next older unit of the all-units list.
    HyTexUnit* GetNextUnit() const { return m_next; }

    // One more holder.
    void AddRef() { ++m_refCount; }
    // One holder less; the unit is deleted when none remains.
    static void Drop(HyTexUnit* unit);

private:
    friend class HyTexSystem;
    friend void HyTexUnitListPushFront(HyTexUnit** head, HyTexUnit* unit);
    friend void HyTexUnitListRemove(HyTexUnit** head, HyTexUnit* unit);

    enum Queue : int32_t { kNoQueue = 0, kPendingQueue = 1, kDoneList = 2 };

    void LoadContainer(const void* data, uint32_t size, HyTexGLRecord* recordOut);
    bool MakeTarget(HyTexGLRecord* recordOut, int32_t width, int32_t height, uint32_t code);
    void Fail(int32_t code);
    void Enlist();
    void FreePending();

    HyTexImage* m_image = nullptr;
    HyTexUnit* m_next = nullptr;  // all-units list
    HyTexUnit* m_prev = nullptr;
    int32_t m_refCount = 0;
    HyTexSystem* m_system = nullptr;
    uint32_t m_formatCode = 0;
    const uint8_t* m_pending = nullptr;
    uint32_t m_pendingSize = 0;
    bool m_pendingCopy = false;
    void* m_secondPending = nullptr;  // never filled by this layer
    int32_t m_loaded = 0;
    HyTexUnit* m_newer = nullptr;  // pending queue or done list
    HyTexUnit* m_older = nullptr;
    Queue m_queue = kNoQueue;
};

// The all-units list: link a unit at the front, unlink it.
void HyTexUnitListPushFront(HyTexUnit** head, HyTexUnit* unit);
void HyTexUnitListRemove(HyTexUnit** head, HyTexUnit* unit);
