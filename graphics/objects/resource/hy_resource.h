// Resource objects: the tagged base of every object of the layer that stands
// for loaded data. A resource registers with the object manager at
// construction, may keep the manager's private copy of its file data (its
// data record) and is deleted by the manager at a later frame end after its
// Release, so that draw packets queued in the frame of the release stay valid.
#pragma once

#include <cstddef>
#include <cstdint>

#include "framework/core/object.h"

class HyObjectManager;

enum : uint32_t {
    HY_RESOURCE_FAILED = PL_STATUS_FAILED,  // bit 30: no manager, no data copy, inner object failed
    HY_RESOURCE_OWNS_INNER = 0x20000000,    // bit 29: the subclass's inner object exists
};

// Where a resource is in the manager's lists.
enum : int32_t {
    HY_LIST_NONE = 0,
    HY_LIST_LIVE = 1,
    HY_LIST_RELEASE = 2,
};

// Ready value of the state word (models, motions, raw bank items).
constexpr int32_t HY_RESOURCE_READY = 3;

class HyResource : public PlObject {
public:
    // Registers with the current object manager and, when data is given, keeps
    // the manager's private copy of its dataSize bytes as the data record.
    // Without a manager (error 19) or when the copy fails (error 21) the
    // object carries the failed bit; subclass constructors test it and then
    // build nothing.
    explicit HyResource(const void* data = nullptr, size_t dataSize = 0);
    // Frees the data record through the manager and leaves the manager's
    // lists; without a manager reports error 19. The tag becomes "DEAD".
    ~HyResource() override;

    // The manager's compaction around a move of the data record. The
    // layer's classes do nothing here; a class whose record holds addresses
    // into itself re-bases them in DataMoved.
    virtual void DataMoving(void* oldData, void* newData);
    virtual void DataMoved(void* oldData, void* newData);
    // Hands the object to the manager's release list (nothing without a
    // manager or when already released).
    virtual void Release();
    // The low four bits of the 16-bit word at byte 12 of the data record's
    // header; 0 without a data record or when the record ends before it.
    virtual int32_t GetDataKind() const;
    virtual int32_t QueryReserved();

    // A raw "TPME" block of size bytes as the data record; 1 when stored, 0
    // when the object already has a record or the allocation failed.
    int AllocData(uint32_t size);

    void* GetData() const { return m_data; }
    HyObjectManager* GetManager() const { return m_manager; }
    int32_t GetListState() const { return m_listState; }
    HyResource* GetPrev() const { return m_prev; }
    HyResource* GetNext() const { return m_next; }
    int32_t GetCountdown() const { return m_countdown; }
    int32_t GetState() const { return m_state; }
    bool OwnsInner() const { return (m_status & HY_RESOURCE_OWNS_INNER) != 0; }

protected:
    void SetCountdown(int32_t frames) { m_countdown = frames; }
    void SetState(int32_t state) { m_state = state; }
    void SetFailed() { m_status |= HY_RESOURCE_FAILED; }
    void SetOwnsInner() { m_status |= HY_RESOURCE_OWNS_INNER; }

private:
    friend class HyObjectManager;

    HyResource* m_prev = nullptr;
    HyResource* m_next = nullptr;
    int32_t m_countdown = 0;
    void* m_data = nullptr;
    HyObjectManager* m_manager = nullptr;
    int32_t m_listState = HY_LIST_NONE;
    int32_t m_state = 0;
};
