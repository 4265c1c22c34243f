/*
 * Reads a host file through C standard I/O as the low-level steps of a PlFileDevice. The
 * constructor resolves the path once into m_hostPath, the open step turns that into m_stream, and
 * the size, seek and read steps work on the stream until Close drops it. Read and seek take their
 * arguments from m_frame, and failing steps report through Fail.
 */
#include "framework/file/std_file.h"

#include <cstdint>

#include "framework/core/debug.h"
#include "framework/file/file_server.h"
#include "framework/memory/heap.h"

PlStdFile::PlStdFile(const char* path, const char* name) : PlFileDevice(path, name) {
    // The result is not checked here: a failed resolution leaves m_hostPath null, and the open
    // step then fails with PL_FILE_ERR_OPEN.
    if (m_server != nullptr) m_server->ResolvePath(&m_hostPath, path, name);
}

PlStdFile::~PlStdFile() {
    if (m_hostPath != nullptr) PlHeapFree(m_hostPath, 0);
    m_hostPath = nullptr;
    // Closing has to happen here, because the base destructor can no longer reach this class's
    // Close.
    PlStdFile::Close();
}

// Returns 1 only after a clean close; 0 means either nothing was open or fclose failed.
int PlStdFile::Close() {
    if (m_stream == nullptr) return 0;
    const int result = std::fclose(m_stream);
    // The stream is gone even when closing reported an error.
    m_stream = nullptr;
    if (result != 0) {
        PlWarningPrintf("File close error.");
        return 0;
    }
    PlDebugPrintf("PLFS: Close");
    return 1;
}

int PlStdFile::_execReadOpenLow() {
    // An open stream is kept with its position, so opening again does not rewind.
    if (m_stream != nullptr) return 1;
    const char* path = m_hostPath != nullptr ? m_hostPath : "";
    PlDebugPrintf("[%s]", path);
    m_stream = m_hostPath != nullptr ? std::fopen(m_hostPath, "rb") : nullptr;
    if (m_stream == nullptr) {
        PlDebugPrintf("PLFS: Read open error %s (%d)", path, 0);
        return Fail(PL_FILE_ERR_OPEN);
    }
    return 1;
}

int PlStdFile::_execWriteOpenLow() {
    PlWarningPrintf("PlStdFile::_execWriteOpenLow(): not yet...");
    return 1;
}

int PlStdFile::_execSizeLow() {
    if (m_size >= 0) return 1;
    if (m_stream == nullptr) return Fail(PL_FILE_ERR_SIZE);
    // The position is saved and restored around the jump to the end, so asking for the size does
    // not move the next read.
    const long position = std::ftell(m_stream);
    long size = -1;
    if (position >= 0 && std::fseek(m_stream, 0, SEEK_END) == 0) size = std::ftell(m_stream);
    if (position >= 0) std::fseek(m_stream, position, SEEK_SET);
    // m_size is 32 bits wide, so a file of 2147483648 bytes or more fails instead of wrapping to a
    // wrong size.
    if (size < 0 || size > INT32_MAX) return Fail(PL_FILE_ERR_SIZE);
    m_size = int32_t(size);
    PlDebugPrintf("PLFS: Get size of %s = %d.", m_hostPath, m_size);
    return 1;
}

int PlStdFile::_execReadLow() {
    const uint32_t length = m_frame.length;
    size_t got = 0;
    if (m_stream != nullptr && m_frame.arg1 != nullptr) {
        got = std::fread(m_frame.arg1, 1, length, m_stream);
    }
    PlDebugPrintf("PLFS: Read %d byte on %s.", int32_t(got), m_hostPath);
    // A short read is an error even at the end of the file: 60 bytes left for a request of 100
    // fails.
    if (got != length) {
        PlErrorPrintf("PLFS: Read error on %s (%u of %u bytes).",
                      m_hostPath != nullptr ? m_hostPath : "", unsigned(got), unsigned(length));
        return Fail(PL_FILE_ERR_READ);
    }
    return 1;
}

int PlStdFile::_execWriteLow() {
    PlWarningPrintf("PlStdFile::_execWriteLow(): not yet...");
    return Fail(PL_FILE_ERR_UNKNOWN_STEP);
}

int PlStdFile::_execFIFOReadLow() {
    PlWarningPrintf("PlStdFile::_execFIFOReadLow(): not yet...");
    return Fail(PL_FILE_ERR_UNKNOWN_STEP);
}

int PlStdFile::_execSeekLow() {
    // fseek normally accepts a target past the end, so that mistake shows up only at the next
    // read.
    if (m_stream == nullptr || std::fseek(m_stream, long(m_frame.offset), SEEK_SET) != 0) {
        return Fail(PL_FILE_ERR_SEEK);
    }
    PlDebugPrintf("PLFS: Seek at %d on %s.", int32_t(m_frame.offset), m_hostPath);
    return 1;
}
