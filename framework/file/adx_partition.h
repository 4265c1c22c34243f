// Loader of one archive partition: the directory of an AFS archive read
// without blocking, so that the kit file device can open its files by number.
#pragma once

#include <cstdint>

#include "framework/core/object.h"

struct PlAdxPartitionDesc {
    int32_t partitionId;
    int32_t fileCount;
    void* workBuffer;  // null: the loader allocates (2 * fileCount + 284) & ~3 bytes
};

enum : uint32_t {
    PL_ADX_PARTITION_LOADING = 0x80000000u,
    PL_ADX_PARTITION_FAILED = 0x40000000u,
    PL_ADX_PARTITION_FINISHED = 0x20000000u,
};

class PlAdxPartition : public PlObject {
public:
    // Fails (status bit 30) with a null descriptor or before PlAdxSystemInit.
    PlAdxPartition(const char* path, const char* name, const PlAdxPartitionDesc* desc);
    ~PlAdxPartition() override;

    // Starts the load unless it has finished.
    void StartLoad();
    // Starts and waits, running the kit; 1 on success.
    int LoadWait();
    // Advances a running load.
    void Update();
    // 1 when not loading.
    int IsLoaded() const { return (m_status & PL_ADX_PARTITION_LOADING) == 0 ? 1 : 0; }
    bool IsFinished() const { return (m_status & PL_ADX_PARTITION_FINISHED) != 0; }

    int32_t GetPartitionId() const { return m_partitionId; }
    int32_t GetFileCount() const { return m_fileCount; }
    const char* GetPathText() const { return m_pathText; }
    const char* GetNameText() const { return m_nameText; }
    const char* GetResolvedPath() const { return m_resolved; }
    void* GetWorkBuffer() const { return m_work; }

private:
    char* m_pathText = nullptr;
    char* m_nameText = nullptr;
    char* m_resolved = nullptr;
    int32_t m_fileCount = 0;
    int32_t m_partitionId = -1;
    void* m_work = nullptr;
    uint32_t m_workSize = 0;
    bool m_ownWork = false;
    bool m_usable = false;   // built with a descriptor after start-up
    bool m_started = false;  // a load into the partition id was started
    uint32_t m_key = 0;
};
