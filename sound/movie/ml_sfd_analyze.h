// Header analysis of a movie: the first 20,480 bytes of the file are read
// (or taken from memory) without blocking the frame, then parsed by the
// middleware. Not registered with the movie layer's system.
#pragma once

#include <cstdint>
#include <string>

#include "framework/core/object.h"
#include "platform/movie_middleware/mw_sfd.h"

class PlAdxFile;
class PlAdxPartition;
class PlHeap;

enum : uint32_t {
    MLSFD_ANALYZE_READING = 0x80000000u,
    MLSFD_ANALYZE_ERROR = 0x40000000u,
    MLSFD_ANALYZE_READY = 0x20000000u,
    MLSFD_ANALYZE_DONE = 0x08000000u,
    MLSFD_ANALYZE_PRESENT = 0x00000002u,
    MLSFD_ANALYZE_OWNED = 0x00000001u,
};

class MlSfdAnalyze : public PlObject {
public:
    enum Mode { kModeName = 0, kModeArchive = 1, kModeMemory = 2 };

    // By directory (or null) and name; a null name gives the error state.
    MlSfdAnalyze(const char* directory, const char* name);
    // File fileId of an archive partition; a null partition gives the error state.
    MlSfdAnalyze(PlAdxPartition* partition, int32_t fileId);
    // A movie in memory: ready at once with at least the header's bytes,
    // else in error.
    MlSfdAnalyze(void* address, uint32_t size);
    ~MlSfdAnalyze() override;

    static uint32_t GetHeaderSize() { return 20480; }

    // Header buffers (0 in error, 1 at once when ready already).
    int PrepareHeap(PlHeap* heap);
    int PrepareBuffer(void* address);
    int PrepareSystem();
    // Queues the read (memory: parses at once); 1 when reading or done.
    int Start();
    // One poll: a failed read starts again with a fresh file object, a
    // complete one is parsed and its buffer freed.
    void Server();
    // The result once done, else null.
    const MlSfdHeaderInfo* GetResult() const;
    void FreeBuffer();

    void SetKeyCode(const char* keyCode) { m_keyCode = keyCode; }
    uint32_t GetFlags() const { return m_status; }
    const void* GetBuffer() const { return m_buffer; }

private:
    void Clear();
    bool Has(uint32_t bit) const { return (m_status & bit) != 0; }

    int32_t m_mode = kModeName;
    std::string m_directory;
    std::string m_name;
    PlAdxPartition* m_partition = nullptr;
    int32_t m_fileId = -1;
    PlAdxFile* m_file = nullptr;
    void* m_buffer = nullptr;
    uint32_t m_bufferSize = 0;
    PlHeap* m_bufferHeap = nullptr;
    const char* m_keyCode = nullptr;
    MlSfdHeaderInfo m_result = {};
};
