// File handle: a small object a caller creates on an assign path and a file
// name; it owns the device file the server's assign asks for and forwards
// requests to it.
#pragma once

#include <cstdint>

class PlFileDevice;
class PlHeap;
class PlByteRing;

class PlFile {
public:
    // path: "letter+sub-path" or a plain path; reserved has no effect.
    PlFile(const char* path, const char* name, uint32_t reserved = 0);
    virtual ~PlFile();
    PlFile(const PlFile&) = delete;
    PlFile& operator=(const PlFile&) = delete;

    // Queued: 1 when queued.
    int OpenAsync();
    int ReadAsync(void* buffer, uint32_t offset, uint32_t length);
    // heap null: the current framework heap.
    int LoadAsync(PlHeap* heap, uint32_t offset, uint32_t length);
    int WriteAsync(const void* buffer, uint32_t offset, uint32_t length);
    int ReadFifoAsync(PlByteRing* ring, uint32_t chunkSize);

    // Synchronous: 1 on success.
    int Open();
    int Read(void* buffer, uint32_t offset, uint32_t length);
    int Load(PlHeap* heap, uint32_t offset, uint32_t length);
    int Write(const void* buffer, uint32_t offset, uint32_t length);

    // The size when known and positive, else 0.
    uint32_t GetSize() const;
    void* GetData() const;
    // Non-zero when creation failed, there is no device, or the device
    // reported an error (which also latches).
    int IsError();
    // Not busy when there is no device.
    bool IsBusy() const;

    PlFileDevice* GetDevice() const { return m_device; }
    uint32_t GetOpenMode() const { return m_openMode; }

private:
    PlFileDevice* m_device = nullptr;
    uint32_t m_openMode = 0;
    uint32_t m_errorLatched = 0;
};
