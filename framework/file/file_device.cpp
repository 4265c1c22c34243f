// The device file's request machine.
#include "framework/file/file_device.h"

#include "framework/core/debug.h"
#include "framework/file/file_server.h"
#include "framework/memory/heap.h"

// On either failure m_server stays null and the state stays unregistered. StepPass then returns at
// once, Queue refuses each request with the open error, and the destructor does not unregister a
// device that was never in the list.
PlFileDevice::PlFileDevice(const char* path, const char* name) {
    m_tag = PlMakeTag("FILE");
    PlFileServer* server = PlFileServerGet();
    if (server == nullptr) {
        PlWarningPrintf("File server does not exist.");
        m_flags |= PL_FILE_ERROR;
        m_errorCode = PL_FILE_ERR_OPEN;
        return;
    }
    m_resolveResult = server->ResolvePath(&m_path, path, name);
    if (m_resolveResult < 0) {
        m_flags |= PL_FILE_ERROR;
        m_errorCode = PL_FILE_ERR_OPEN;
        return;
    }
    m_server = server;
    server->Register(this);
    m_state = PL_FILE_STATE_IDLE;
}

// Unregistering comes first, so the server's list no longer holds the device while its memory is
// released.
PlFileDevice::~PlFileDevice() {
    if (m_server != nullptr) m_server->Unregister(this);
    m_server = nullptr;
    FreeQueue();
    if (m_path != nullptr) PlHeapFree(m_path, 0);
    m_path = nullptr;
    FreeData();
}

// Clearing m_server keeps the destructor from unregistering a second time. The state is left
// alone, and StepPass looks only at that.
void PlFileDevice::Detach() {
    if (m_server != nullptr) m_server->Unregister(this);
    m_server = nullptr;
}

void PlFileDevice::FreeData() {
    if (m_data == nullptr) return;
    // The buffer must go back to the heap it came from, so m_data and m_dataHeap are set and
    // cleared together.
    if (m_dataHeap != nullptr)
        m_dataHeap->Free(m_data, 0);
    else
        PlHeapFree(m_data, 0);
    m_data = nullptr;
    m_dataHeap = nullptr;
}

void PlFileDevice::FreeQueue() {
    PlFileRequest* request = m_queue;
    while (request != nullptr) {
        PlFileRequest* next = request->next;
        PlHeapFree(request, 0);
        request = next;
    }
    m_queue = nullptr;
}

// Drops the waiting requests along with the current one. Depth 0 stops StepPass from resuming the
// saved frame, and m_stepFailed ends the request even if the handler returns 0, as it does after a
// refused Nest.
int PlFileDevice::Fail(int32_t code) {
    m_flags |= PL_FILE_ERROR;
    m_errorCode = code;
    FreeQueue();
    m_depth = 0;
    m_nested = false;
    m_stepFailed = true;
    return 1;
}

void PlFileDevice::Nest(int32_t resumeStep, PlFileStep step, void* arg0, void* arg1,
                        uint32_t offset, uint32_t length) {
    if (m_depth != 0) {
        Fail(PL_FILE_ERR_NESTED);
        return;
    }
    // There is one save slot, hence the depth limit of 1. The whole frame is copied, so changes a
    // handler made to its arguments before nesting are still there when it resumes.
    m_saved = m_frame;
    m_saved.step = resumeStep;
    m_frame = PlFileFrame{0, step, arg0, arg1, offset, length, 0};
    m_depth = 1;
    m_nested = true;
}

// Runs until a handler has to wait or the queue is empty, so one pass can finish several steps and
// requests. An open of an unopened file goes: handler at step 0 nests the open, resumes at 1 and
// nests the size query, resumes at 4 and is done.
void PlFileDevice::StepPass() {
    if (m_state == PL_FILE_STATE_UNREGISTERED) return;
    for (;;) {
        if (m_state == PL_FILE_STATE_IDLE) {
            PlFileRequest* request = m_queue;
            if (request == nullptr) return;
            // The request is unlinked and copied into the frame, so its block can be freed before
            // the handler runs.
            m_queue = request->next;
            m_frame = PlFileFrame{
                0, request->handler, request->arg0, request->arg1, request->offset, request->length,
                0};
            PlHeapFree(request, 0);
            m_flags |= PL_FILE_BUSY;
            m_depth = 0;
        }
        m_state = PL_FILE_STATE_RUNNING;
        for (;;) {
            m_nested = false;
            m_stepFailed = false;
            const int done = (this->*m_frame.handler)();
            if (done != 0 || m_stepFailed) {
                // A nested step has finished: its request's handler is called again at the resume
                // step. After Fail the depth is already 0, so control leaves the loop instead.
                if (m_depth == 1) {
                    m_frame = m_saved;
                    m_depth = 0;
                    continue;
                }
                break;
            }
            // The state stays running, so the next pass skips the queue and calls the same handler
            // with the same frame. A handler that nested goes straight on to the nested step.
            if (!m_nested) return;  // resumed on the next pass
        }
        // The request is finished.
        if (m_queue == nullptr) m_flags &= ~PL_FILE_BUSY;
        m_state = PL_FILE_STATE_IDLE;
    }
}

int PlFileDevice::Queue(PlFileStep handler, void* arg0, void* arg1, uint32_t offset,
                        uint32_t length) {
    if (m_state == PL_FILE_STATE_UNREGISTERED) {
        // Never advanced: fail at once instead of waiting forever.
        m_flags = (m_flags & ~PL_FILE_BUSY) | PL_FILE_ERROR;
        m_errorCode = PL_FILE_ERR_OPEN;
        return 0;
    }
    // A new request clears the error bit but not m_errorCode, so the code means something only
    // while the bit is set.
    m_flags = (m_flags | PL_FILE_BUSY) & ~PL_FILE_ERROR;
    void* block = PlHeapAlloc(sizeof(PlFileRequest), 0);
    if (block == nullptr) {
        PlWarningPrintf("alloc fail.");
        // Busy is taken back only if nothing else is queued or running, since StepPass clears it
        // only at the end of a request.
        if (m_queue == nullptr && m_state != PL_FILE_STATE_RUNNING) m_flags &= ~PL_FILE_BUSY;
        return 0;
    }
    PlFileRequest* request = static_cast<PlFileRequest*>(block);
    *request = PlFileRequest{handler, arg0, arg1, offset, length, nullptr};
    PlFileRequest** tail = &m_queue;
    while (*tail != nullptr) tail = &(*tail)->next;
    *tail = request;
    return 1;
}

// Requests queued earlier run first, and the loop lasts until the whole queue is done. If one of
// them fails, Fail discards this request as well and the answer is 0.
int PlFileDevice::RunSync(PlFileStep handler, void* arg0, void* arg1, uint32_t offset,
                          uint32_t length) {
    if (Queue(handler, arg0, arg1, offset, length) == 0) return 0;
    while ((m_flags & PL_FILE_BUSY) != 0) StepPass();
    return (m_flags & PL_FILE_ERROR) != 0 ? 0 : 1;
}

// ---------------------------------------------------------------------------
// Public requests.

int PlFileDevice::OpenAsync() { return Queue(&PlFileDevice::_reqOpen, nullptr, nullptr, 0, 0); }

// Only the pointer is queued, so the buffer must stay valid until the request has finished.
int PlFileDevice::ReadAsync(void* buffer, uint32_t offset, uint32_t length) {
    return Queue(&PlFileDevice::_reqRead, nullptr, buffer, offset, length);
}

int PlFileDevice::LoadAsync(PlHeap* heap, uint32_t offset, uint32_t length) {
    return Queue(&PlFileDevice::_reqLoad, heap, nullptr, offset, length);
}

int PlFileDevice::WriteAsync(const void* buffer, uint32_t offset, uint32_t length) {
    return Queue(&PlFileDevice::_reqWrite, nullptr, const_cast<void*>(buffer), offset, length);
}

int PlFileDevice::ReadFifoAsync(PlByteRing* ring, uint32_t chunkSize) {
    // The chunk size travels in the length field.
    return Queue(&PlFileDevice::_reqFifoRead, ring, nullptr, 0, chunkSize);
}

int PlFileDevice::Open() { return RunSync(&PlFileDevice::_reqOpenWait, nullptr, nullptr, 0, 0); }

int PlFileDevice::Read(void* buffer, uint32_t offset, uint32_t length) {
    return RunSync(&PlFileDevice::_reqReadWait, nullptr, buffer, offset, length);
}

int PlFileDevice::Load(PlHeap* heap, uint32_t offset, uint32_t length) {
    return RunSync(&PlFileDevice::_reqLoadWait, heap, nullptr, offset, length);
}

int PlFileDevice::Write(const void* buffer, uint32_t offset, uint32_t length) {
    return RunSync(&PlFileDevice::_reqWriteWait, nullptr, const_cast<void*>(buffer), offset,
                   length);
}
