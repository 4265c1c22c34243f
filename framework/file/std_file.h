// Host file device: reads host files through C standard I/O. Every step
// finishes within one call. Writing and FIFO reading are not provided: those
// requests fail (error 1) after a "not yet..." warning.
#pragma once

#include <cstdio>

#include "framework/file/file_device.h"

class PlStdFile : public PlFileDevice {
public:
    PlStdFile(const char* path, const char* name);
    ~PlStdFile() override;

    int Close() override;

    int _execReadOpenLow() override;
    int _execWriteOpenLow() override;
    int _execSizeLow() override;
    int _execReadLow() override;
    int _execWriteLow() override;
    int _execFIFOReadLow() override;
    int _execSeekLow() override;
    int _execReadOpenWait() override { return _execReadOpenLow(); }
    int _execWriteOpenWait() override { return _execWriteOpenLow(); }
    int _execSizeWait() override { return _execSizeLow(); }
    int _execReadWait() override { return _execReadLow(); }
    int _execWriteWait() override { return _execWriteLow(); }
    int _execSeekWait() override { return _execSeekLow(); }

    FILE* GetStream() const { return m_stream; }

private:
    FILE* m_stream = nullptr;
    char* m_hostPath = nullptr;  // own copy of the resolved path; null when unregistered
};
