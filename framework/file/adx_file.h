// Kit file device: reads a file through the sound kit's reader, by host path
// or as file n of a loaded archive partition, in 2048-byte sectors without
// blocking the frame. Opens share the kit's handle budget.
//
// Byte-exact reads: a read never writes past the caller's length, and a seek
// to a point inside a sector reads from that point. The size is counted in
// whole sectors; bytes past the end of a host file inside its last sector
// read as zero.
#pragma once

#include <cstdint>

#include "framework/file/file_device.h"

class PlAdxPartition;
struct AfsFile;

class PlAdxFile : public PlFileDevice {
public:
    // By name: the base resolves path + name; the attribute is not kept.
    PlAdxFile(const char* path, const char* name, void* attribute);
    // File fileNumber of a partition; a null loader sets the error bit.
    PlAdxFile(PlAdxPartition* loader, int32_t fileNumber);
    ~PlAdxFile() override;

    int Close() override;

    int _execReadOpenLow() override;
    int _execWriteOpenLow() override;
    int _execSizeLow() override;
    int _execReadLow() override;
    int _execWriteLow() override;
    int _execFIFOReadLow() override;
    int _execSeekLow() override;
    int _execReadOpenWait() override;
    int _execWriteOpenWait() override;
    int _execSizeWait() override;
    int _execReadWait() override;
    int _execWriteWait() override;
    int _execSeekWait() override;

    // Last kit status: 1 stopped, 2 reading, 3 read end, 4 error, -1 other.
    int32_t GetKitStatus() const { return m_kitStatus; }
    AfsFile* GetKitHandle() const { return m_handle; }
    int32_t GetPartitionId() const { return m_partitionId; }
    int32_t GetFileNumber() const { return m_fileNumber; }

private:
    enum PollResult { kWaiting = 0, kStopped = 1, kComplete = 3, kFailed = -1 };

    // True (after failing the request with error 10) when the partition has
    // not finished loading.
    bool PartitionNotReady();
    AfsFile* OpenKitFile();
    int ReadSteps(bool runKit);
    // Starts reading length bytes at the byte position into destination;
    // false when the kit refused.
    bool BeginRead(uint8_t* destination, uint32_t length);
    PollResult PollRead(bool runKit);

    int32_t m_kitStatus = 1;
    AfsFile* m_handle = nullptr;
    PlAdxPartition* m_partition = nullptr;
    bool m_byPartition = false;
    bool m_counted = false;  // the open is counted in the handle budget
    int32_t m_partitionId = -1;
    int32_t m_fileNumber = -1;
};
