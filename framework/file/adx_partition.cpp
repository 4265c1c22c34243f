/*
 * Loads an archive's directory into one of the reader's partition slots, so that its files can be
 * opened by number. The constructor prepares the work area and the resolved path, StartLoad begins
 * the load, and Update must then be called until the loading bit goes away; LoadWait does all of
 * this in one blocking call. A failed load is marked finished as well, so waiting for the finish
 * ends either way.
 */
#include "framework/file/adx_partition.h"

#include <cstring>

#include "framework/core/debug.h"
#include "framework/file/adx_system.h"
#include "framework/file/afs_reader.h"
#include "framework/file/file_server.h"
#include "framework/memory/heap.h"

namespace {

constexpr int32_t kLoadFailed = 4;
constexpr int32_t kLoading = 2;

char* CopyText(const char* text) {
    if (text == nullptr) return nullptr;
    const size_t size = std::strlen(text) + 1;
    char* copy = static_cast<char*>(PlHeapAlloc(uint32_t(size), 0));
    if (copy != nullptr) std::memcpy(copy, text, size);
    return copy;
}

}  // namespace

// An early return leaves m_usable unset, which makes a later StartLoad fail at once.
PlAdxPartition::PlAdxPartition(const char* path, const char* name, const PlAdxPartitionDesc* desc) {
    if (desc == nullptr || PlAdxIsInitialized() == 0) {
        m_status = PL_ADX_PARTITION_FAILED;
        return;
    }
    m_partitionId = desc->partitionId;
    m_fileCount = desc->fileCount;
    // The area holds the directory of at most fileCount files; the reader
    // refuses an archive that needs more.
    const int64_t size = (2 * int64_t(m_fileCount > 0 ? m_fileCount : 0) + 284) & ~int64_t(3);
    m_workSize = uint32_t(size);
    if (desc->workBuffer != nullptr) {
        // A caller's buffer must hold m_workSize bytes and outlive this object; m_ownWork stays
        // false, so the destructor does not free it.
        m_work = desc->workBuffer;
    } else {
        m_work = PlHeapAlloc(m_workSize, 0);
        m_ownWork = m_work != nullptr;
        if (m_work == nullptr) m_status |= PL_ADX_PARTITION_FAILED;
    }
    PlFileServer* server = PlFileServerGet();
    if (server == nullptr) {
        PlWarningPrintf("File server does not exist.");
        m_status |= PL_ADX_PARTITION_FAILED;
    } else if (server->ResolvePath(&m_resolved, path, name) < 0) {
        m_status |= PL_ADX_PARTITION_FAILED;
    }
    m_pathText = CopyText(path);
    m_nameText = CopyText(name);
    m_usable = true;
    m_key = PlAdxRegisterLoader(this);
}

PlAdxPartition::~PlAdxPartition() {
    // The reader's slot must not keep pointing at a freed area.
    if (m_started) AfsPartitionRelease(m_partitionId);
    if (m_ownWork) PlHeapFree(m_work, 0);
    m_work = nullptr;
    if (m_pathText != nullptr) PlHeapFree(m_pathText, 0);
    if (m_nameText != nullptr) PlHeapFree(m_nameText, 0);
    if (m_resolved != nullptr) PlHeapFree(m_resolved, 0);
    m_pathText = m_nameText = m_resolved = nullptr;
    PlAdxUnregisterLoader(m_key);
}

// A finished partition is not loaded again, even when its load failed.
void PlAdxPartition::StartLoad() {
    if (IsFinished()) return;
    if (!m_usable || m_work == nullptr || m_resolved == nullptr) {
        // Nothing to load from: the load fails at once.
        m_status = PL_ADX_PARTITION_FAILED | PL_ADX_PARTITION_FINISHED;
        return;
    }
    m_status = PL_ADX_PARTITION_LOADING;
    m_started = true;
    AfsPartitionLoad(m_partitionId, m_resolved, 0, m_work, m_workSize);
}

void PlAdxPartition::Update() {
    if ((m_status & PL_ADX_PARTITION_LOADING) == 0) return;
    const int32_t status = AfsPartitionGetStatus(m_partitionId);
    if (status == kLoadFailed) {
        PlWarningPrintf("[ADX] AFS partition loading is failed. ( id = %d )", m_partitionId);
        // Assigning the status drops the loading bit, so later calls return at the top and the
        // message is printed once.
        m_status = PL_ADX_PARTITION_FAILED | PL_ADX_PARTITION_FINISHED;
    } else if (status != kLoading) {
        PlDebugPrintf("[ADX] AFS partition loading is completed. ( id = %d )", m_partitionId);
        m_status = PL_ADX_PARTITION_FINISHED;
    }
}

int PlAdxPartition::LoadWait() {
    if (IsFinished()) return (m_status & PL_ADX_PARTITION_FAILED) == 0 ? 1 : 0;
    StartLoad();
    for (;;) {
        Update();
        if ((m_status & PL_ADX_PARTITION_LOADING) == 0) break;
        // The kit is turned between polls so that the load can advance while this call blocks. If
        // StartLoad failed at once, the loop ends before reaching this.
        PlAdxRunKitOnce();
    }
    return (m_status & PL_ADX_PARTITION_FAILED) == 0 ? 1 : 0;
}
