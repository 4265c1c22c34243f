/*
 * Reads the start of a movie file and has the middleware parse it into a header result. The
 * constructor picks the source: a named file, an archive entry or memory. File sources then need
 * one of the Prepare calls for a buffer, Start to begin the read, and repeated Server calls until
 * GetResult stops returning null. The status flags carry an object through these stages, and the
 * error flag makes the later calls refuse or do nothing.
 */
#include "sound/movie/ml_sfd_analyze.h"

#include "framework/core/debug.h"
#include "framework/file/adx_file.h"
#include "framework/memory/heap.h"
#include "sound/movie/ml_sfd_system.h"

// Leaves m_mode and m_status alone and frees nothing, so it suits only an object that holds no
// file or buffer yet.
void MlSfdAnalyze::Clear() {
    m_tag = MLSFD_TAG_ANALYZE;
    m_directory.clear();
    m_name.clear();
    m_partition = nullptr;
    m_fileId = -1;
    m_file = nullptr;
    m_buffer = nullptr;
    m_bufferSize = 0;
    m_bufferHeap = nullptr;
    m_result = {};
}

MlSfdAnalyze::MlSfdAnalyze(const char* directory, const char* name) {
    Clear();
    m_mode = kModeName;
    if (name == nullptr) {
        m_status |= MLSFD_ANALYZE_ERROR;
        return;
    }
    if (directory != nullptr) m_directory = directory;
    m_name = name;
}

MlSfdAnalyze::MlSfdAnalyze(PlAdxPartition* partition, int32_t fileId) {
    Clear();
    m_mode = kModeArchive;
    if (partition == nullptr) {
        m_status |= MLSFD_ANALYZE_ERROR;
        return;
    }
    m_partition = partition;
    m_fileId = fileId;
}

MlSfdAnalyze::MlSfdAnalyze(void* address, uint32_t size) {
    Clear();
    m_mode = kModeMemory;
    if (address == nullptr || size < GetHeaderSize()) {
        m_status |= MLSFD_ANALYZE_ERROR;
        return;
    }
    m_buffer = address;
    m_bufferSize = size;
    // The data is already there, so PRESENT is set and no read is needed. OWNED stays off: the
    // memory is the caller's and must last until Server has parsed it.
    m_status |= MLSFD_ANALYZE_READY | MLSFD_ANALYZE_PRESENT;
}

MlSfdAnalyze::~MlSfdAnalyze() {
    // The file goes first because its read may still be aimed at the buffer.
    delete m_file;
    m_file = nullptr;
    FreeBuffer();
}

int MlSfdAnalyze::PrepareHeap(PlHeap* heap) {
    if (Has(MLSFD_ANALYZE_ERROR)) return 0;
    // A buffer is already in place, so the call succeeds and the given heap is ignored.
    if (Has(MLSFD_ANALYZE_READY)) return 1;
    if (heap == nullptr) return 0;
    m_buffer = heap->Alloc(GetHeaderSize(), m_tag);
    if (m_buffer == nullptr) {
        m_bufferSize = 0;
        m_bufferHeap = nullptr;
        return 0;
    }
    m_bufferSize = GetHeaderSize();
    m_bufferHeap = heap;
    m_status |= MLSFD_ANALYZE_READY | MLSFD_ANALYZE_OWNED;
    return 1;
}

// The caller keeps ownership and must provide at least GetHeaderSize() bytes, since the size is
// not passed in.
int MlSfdAnalyze::PrepareBuffer(void* address) {
    if (Has(MLSFD_ANALYZE_ERROR)) return 0;
    if (Has(MLSFD_ANALYZE_READY)) return 1;
    if (address == nullptr) return 0;
    m_buffer = address;
    m_bufferSize = GetHeaderSize();
    m_status |= MLSFD_ANALYZE_READY;
    return 1;
}

int MlSfdAnalyze::PrepareSystem() {
    if (Has(MLSFD_ANALYZE_ERROR)) return 0;
    if (Has(MLSFD_ANALYZE_READY)) return 1;
    m_buffer = PlHeapAllocAligned(GetHeaderSize(), 64, m_tag);
    if (m_buffer == nullptr) return 0;
    m_bufferSize = GetHeaderSize();
    // A null heap together with OWNED tells FreeBuffer to use PlHeapFree.
    m_bufferHeap = nullptr;
    m_status |= MLSFD_ANALYZE_READY | MLSFD_ANALYZE_OWNED;
    return 1;
}

int MlSfdAnalyze::Start() {
    if (Has(MLSFD_ANALYZE_ERROR) || !Has(MLSFD_ANALYZE_READY)) return 0;
    if (Has(MLSFD_ANALYZE_READING) || Has(MLSFD_ANALYZE_DONE)) return 1;
    switch (m_mode) {
        case kModeName:
            m_file = new PlAdxFile(m_directory.c_str(), m_name.c_str(), nullptr);
            break;
        case kModeArchive:
            m_file = new PlAdxFile(m_partition, m_fileId);
            break;
        case kModeMemory:
            // Nothing to wait for: the header is parsed at once and the result is ready on return.
            Server();
            return 1;
        default:
            PlWarningPrintf("[mlsfd]err: MlSfdAnalyze unknown mode.<mode=%d>\n", m_mode);
            m_status |= MLSFD_ANALYZE_ERROR;
            return 0;
    }
    if (m_file != nullptr && m_file->ReadAsync(m_buffer, 0, m_bufferSize) == 1) {
        m_status |= MLSFD_ANALYZE_READING;
        return 1;
    }
    m_status |= MLSFD_ANALYZE_ERROR;
    return 0;
}

void MlSfdAnalyze::Server() {
    if (Has(MLSFD_ANALYZE_ERROR) || Has(MLSFD_ANALYZE_DONE) || !Has(MLSFD_ANALYZE_READY)) return;
    // A fresh file object is tried at most once a poll.
    bool restarted = false;
    while (Has(MLSFD_ANALYZE_READING)) {
        if (m_file == nullptr) {
            m_status &= ~MLSFD_ANALYZE_READING;
            m_status |= MLSFD_ANALYZE_PRESENT;
            break;
        }
        if (m_file->HasError()) {
            // The second failure in one poll leaves READING set, so the next poll tries again.
            if (restarted) return;
            delete m_file;
            m_file = nullptr;
            // Cleared before the retry, because Start returns early while READING is set.
            m_status &= ~MLSFD_ANALYZE_READING;
            if (Start() == 0) return;
            restarted = true;
            continue;
        }
        if (m_file->IsBusy()) return;
        delete m_file;
        m_file = nullptr;
        m_status &= ~MLSFD_ANALYZE_READING;
        m_status |= MLSFD_ANALYZE_PRESENT;
    }
    if (Has(MLSFD_ANALYZE_PRESENT)) {
        mwPlyGetHdrInf(m_buffer, int32_t(m_bufferSize), &m_result);
        // The result now lives in m_result, so the raw header is no longer needed.
        FreeBuffer();
        m_status |= MLSFD_ANALYZE_DONE;
    }
}

const MlSfdHeaderInfo* MlSfdAnalyze::GetResult() const { return Has(MLSFD_ANALYZE_DONE) ? &m_result : nullptr; }

void MlSfdAnalyze::FreeBuffer() {
    if (m_buffer != nullptr && Has(MLSFD_ANALYZE_OWNED)) {
        if (m_bufferHeap != nullptr) {
            m_bufferHeap->Free(m_buffer, m_tag);
        } else {
            PlHeapFree(m_buffer, m_tag);
        }
        m_status &= ~MLSFD_ANALYZE_OWNED;
    }
    // Forgotten even when it belongs to the caller, so it is not used again.
    m_buffer = nullptr;
}
