// Device file: the per-file request machine the file server steps. Requests
// (open, read, load, write, FIFO read) are queued FIFO and run one after the
// other; each request handler runs the device's step operations, nesting one
// at a time. Status word bit 31: busy; bit 30: error, with an error code.
#pragma once

#include <cstdint>

#include "framework/core/object.h"

class PlFileServer;
class PlFileDevice;
class PlHeap;
class PlByteRing;

enum : uint32_t {
    PL_FILE_BUSY = 0x80000000u,
    PL_FILE_ERROR = 0x40000000u,
};

// Device error codes.
enum : int32_t {
    PL_FILE_ERR_UNKNOWN_STEP = 1,
    PL_FILE_ERR_NESTED = 3,
    PL_FILE_ERR_ALLOC = 4,
    PL_FILE_ERR_OPEN = 10,
    PL_FILE_ERR_SIZE = 11,
    PL_FILE_ERR_READ = 12,
    PL_FILE_ERR_SEEK = 13,
};

// Machine states.
enum : int16_t {
    PL_FILE_STATE_UNREGISTERED = 0,
    PL_FILE_STATE_IDLE = 1,
    PL_FILE_STATE_RUNNING = 2,
};

// A step handler: 0 to be called again on the next pass, non-zero when done.
using PlFileStep = int (PlFileDevice::*)();

struct PlFileFrame {
    int32_t step;
    PlFileStep handler;
    void* arg0;  // heap for loads, ring for FIFO reads
    void* arg1;  // caller buffer
    uint32_t offset;
    uint32_t length;
    uint32_t spare;
};

struct PlFileRequest {
    PlFileStep handler;
    void* arg0;
    void* arg1;
    uint32_t offset;
    uint32_t length;
    PlFileRequest* next;
};

// Header of the block a FIFO read streams through: data follows at byte 64.
struct PlFileFifoBlock {
    int32_t bytesLeft;
    int32_t chunkBytes;
    int32_t chunkSize;
    int32_t reserved;
    PlByteRing* ring;
};
static_assert(sizeof(PlFileFifoBlock) <= 64, "FIFO header must fit its 64 bytes");
constexpr uint32_t PL_FILE_FIFO_HEADER = 64;

class PlFileDevice : public PlObject {
public:
    // Resolves path + name through the server and registers at the head of
    // its device list (state 1); on failure sets the error bit and stays in
    // state 0.
    PlFileDevice(const char* path, const char* name);
    // Unlinks from the server, frees the queue, the path and the data buffer.
    ~PlFileDevice() override;

    // Releases what is open: 1 when something was released.
    virtual int Close() = 0;

    // Step operations (see the file server's request kinds).
    virtual int _execReadOpenLow() = 0;
    virtual int _execWriteOpenLow() = 0;
    virtual int _execSizeLow() = 0;
    virtual int _execReadLow() = 0;
    virtual int _execWriteLow() = 0;
    virtual int _execFIFOReadLow() = 0;
    virtual int _execSeekLow() = 0;
    virtual int _execReadOpenWait() = 0;
    virtual int _execWriteOpenWait() = 0;
    virtual int _execSizeWait() = 0;
    virtual int _execReadWait() = 0;
    virtual int _execWriteWait() = 0;
    virtual int _execSeekWait() = 0;

    // Queued requests: 1 when queued.
    int OpenAsync();
    int ReadAsync(void* buffer, uint32_t offset, uint32_t length);
    int LoadAsync(PlHeap* heap, uint32_t offset, uint32_t length);
    int WriteAsync(const void* buffer, uint32_t offset, uint32_t length);
    int ReadFifoAsync(PlByteRing* ring, uint32_t chunkSize);
    // Synchronous requests: run the machine in place; 1 on success.
    int Open();
    int Read(void* buffer, uint32_t offset, uint32_t length);
    int Load(PlHeap* heap, uint32_t offset, uint32_t length);
    int Write(const void* buffer, uint32_t offset, uint32_t length);

    // One step pass (called by the server, or repeatedly by a synchronous request).
    void StepPass();

    uint32_t GetFlags() const { return m_flags; }
    bool IsBusy() const { return (m_flags & PL_FILE_BUSY) != 0; }
    bool HasError() const { return (m_flags & PL_FILE_ERROR) != 0; }
    int32_t GetErrorCode() const { return m_errorCode; }
    int16_t GetState() const { return m_state; }
    int16_t IsOpen() const { return m_openFlag; }
    const char* GetPath() const { return m_path; }
    void* GetData() const { return m_data; }
    int32_t GetSize() const { return m_size; }
    int32_t GetResolveResult() const { return m_resolveResult; }
    PlFileServer* GetServer() const { return m_server; }

    // Server list links.
    PlFileDevice* m_next = nullptr;
    PlFileDevice* m_prev = nullptr;

protected:
    // Starts a nested step: saves the frame (to resume at resumeStep), runs
    // the step next with the given arguments. Refused at depth 1 (error 3).
    void Nest(int32_t resumeStep, PlFileStep step, void* arg0, void* arg1, uint32_t offset,
              uint32_t length);
    // Fails the current request: error bit and code, queue discarded, depth 0.
    // Answers 1 (done) for the handler to return.
    int Fail(int32_t code);
    void FreeData();
    // Called by the server when it goes away.
    friend class PlFileServer;
    void Detach();

    // Request handlers (queued and synchronous forms).
    int _reqOpen();
    int _reqOpenWait();
    int _reqRead();
    int _reqReadWait();
    int _reqLoad();
    int _reqLoadWait();
    int _reqWrite();
    int _reqWriteWait();
    int _reqFifoRead();
    int OpenSteps(bool wait);
    int ReadSteps(bool wait, bool load);
    int WriteSteps(bool wait);
    // Range check of the current frame against the size: false after a failure.
    bool CheckRange();

    int Queue(PlFileStep handler, void* arg0, void* arg1, uint32_t offset, uint32_t length);
    int RunSync(PlFileStep handler, void* arg0, void* arg1, uint32_t offset, uint32_t length);
    void FreeQueue();

    uint32_t m_flags = 0;
    int32_t m_errorCode = 0;
    int16_t m_state = PL_FILE_STATE_UNREGISTERED;
    int16_t m_openFlag = 0;
    char* m_path = nullptr;
    void* m_data = nullptr;
    PlHeap* m_dataHeap = nullptr;  // heap the data buffer came from (null: global)
    int32_t m_size = -1;
    int32_t m_resolveResult = -1;
    PlFileServer* m_server = nullptr;
    PlFileRequest* m_queue = nullptr;
    PlFileFrame m_frame = {};
    int32_t m_depth = 0;
    PlFileFrame m_saved = {};
    bool m_nested = false;      // the running handler started a nested step
    bool m_stepFailed = false;  // the running handler failed the request
};
