// AFS archives and the sector reader that serves their member files and plain
// host files to the sound kit's file device.
//
// AFS archive (little-endian): "AFS" (the fourth byte is not examined), file
// count n (at most 65536), then per file a byte offset and a byte size. Files
// lie end to end from file 0, each starting on a 2048-byte sector: file k
// starts at sector s0 + sum(i < k) ceil(size_i / 2048). Only the offset of
// file 0 is read. Archives have no member-name table: members are opened by
// number through a loaded partition; host files (an archive itself, or any
// other file) are opened by name.
//
// The reader keeps 16 file handles that read whole sectors without blocking
// (the server pass moves the data), and 256 partition slots that each point
// at a caller's information area holding one archive's directory.
//
// Every public call takes the kit lock (AfsSetKitLock) for its duration.
// Errors go through the kit error function: the message (at most 255
// characters) is kept (AfsGetLastError) and passed to the error callback
// (AfsSetErrorCallback); results are then -3 for a bad argument and -1 for a
// failure unless said otherwise.
#pragma once

#include <cstddef>
#include <cstdint>

constexpr int32_t AFS_SECTOR_SIZE = 2048;
constexpr int32_t AFS_MAX_HANDLES = 16;
constexpr int32_t AFS_MAX_PARTITIONS = 256;
constexpr int64_t AFS_MAX_FILES = 65536;
constexpr int32_t AFS_MAX_READ_SECTORS = 0xFFFFF;
constexpr int32_t AFS_REQUEST_UNIT = 512;  // sectors a stream moves per server step

// Handle status (AfsFileGetStatus) and partition load status.
enum : int32_t {
    AFS_STAT_STOP = 1,
    AFS_STAT_READING = 2,
    AFS_STAT_READ_END = 3,
    AFS_STAT_ERROR = 4,
};
enum : int32_t {
    AFS_LOAD_IDLE = 1,
    AFS_LOAD_LOADING = 2,
    AFS_LOAD_LOADED = 3,
    AFS_LOAD_FAILED = 4,
};
enum : int32_t {
    AFS_ERR_FAILED = -1,
    AFS_ERR_NO_JOINT = -2,
    AFS_ERR_PARAM = -3,
    AFS_ERR_NOT_AFS = -4,
};

// ---- What the sound kit plugs in -------------------------------------------

// Host file layer: how a name becomes bytes. The default reads host files
// through POSIX calls. read answers the bytes read (fewer only at the end of
// the file) or -1.
struct AfsHostIo {
    void* (*open)(void* user, const char* path);  // null on failure
    int64_t (*size)(void* user, void* file);      // byte size, or -1
    int64_t (*read)(void* user, void* file, uint64_t offset, void* dst, uint32_t bytes);
    void (*close)(void* user, void* file);
    void* user;
};
// Installs a host file layer (copied); null restores the POSIX default.
// Only while no handle is open.
void AfsSetHostIo(const AfsHostIo* io);

// The kit's lock. Every public call takes it; it must be recursive, since
// server callbacks and error callbacks may call back into the reader.
// Null functions restore the reader's own recursive mutex.
void AfsSetKitLock(void (*lock)(void* arg), void (*unlock)(void* arg), void* arg);

// The kit's error callback (argument, message). Null installs the default,
// which prints the message as the warning "[ADX] %s".
using AfsErrorCallback = void (*)(void* arg, const char* message);
void AfsSetErrorCallback(AfsErrorCallback callback, void* arg);
// The last message of the kit error function ("" when none).
const char* AfsGetLastError();
// Reports an error through the kit error function (printf-style).
void AfsKitError(const char* format, ...) __attribute__((format(printf, 1, 2)));

// The server pass: updates every used handle between two runs of the stream
// servers, with optional callbacks before and after. Guarded against re-entry.
using AfsServerCallback = void (*)(void* arg);
void AfsServerExecute();
void AfsSetServerCallbacks(AfsServerCallback before, void* beforeArg, AfsServerCallback after,
                           void* afterArg);
// True while a server pass runs.
bool AfsIsServerRunning();

// Clears the handle pool (closing any open host file), the partition slots
// and the loader; the kit's player start-up calls it.
void AfsReaderReset();

// ---- Stream joints ----------------------------------------------------------

// A byte channel a read stores into: sectors go to `data` in order; the first
// `skip` bytes are dropped and nothing is stored past `capacity`. Whole
// sectors that fit go straight into the caller's memory; a last partial sector
// goes through a sector-sized bounce buffer.
struct AfsJoint {
    uint8_t* data = nullptr;
    size_t capacity = 0;
    size_t skip = 0;
    size_t written = 0;
};

// ---- File handles -------------------------------------------------------------

struct AfsFile;  // one slot of the handle pool

// Opens a host file by name over its whole length; the size is known at once.
// Null for a null name ("E2005121502 : NULL pointer is passed."), no free
// handle ("E04041201:not enough ADXF handle (adxf_CreateAdxFs)") or a failed
// open. `dir` is the directory word (passed on, not used by the host layer).
AfsFile* AfsFileOpenByName(const char* name, uint32_t dir);
// Opens the sector range [baseSector, baseSector + sizeSectors) of a host
// file; the range must lie inside the file. byteSize (-1: sizeSectors * 2048)
// is what adxf_GetFsizeByte answers.
AfsFile* AfsFileOpenRange(const char* name, uint32_t dir, int32_t baseSector,
                          int32_t sizeSectors, int64_t byteSize);
// Binds a host file by name without waiting for the open ("E2005121503 : NULL
// pointer is passed." for a null name). The host layer completes opens at
// once, so the handle answers like one from AfsFileOpenByName.
AfsFile* AfsFileOpenByNameNw(const char* name, uint32_t dir);
// Opens file flid of partition ptid ("E9040828:'ptid' is range outside.",
// "E9040828:'flid' is range outside.").
AfsFile* AfsFileOpenById(int32_t ptid, int32_t flid);
// Binds the sector range of file flid of partition ptid without waiting for
// the stream (the same range checks and results as AfsFileOpenById).
AfsFile* AfsFileOpenByIdNw(int32_t ptid, int32_t flid);
// Stops a running read, closes the host file and frees the slot.
void AfsFileClose(AfsFile* file);

// Starts reading `sectors` sectors at the position into buffer (sectors x
// 2048 bytes). Answers the sectors requested (clamped to what is left), 0 at
// the end of the file or while reading, negative on error.
int32_t AfsFileRead(AfsFile* file, int32_t sectors, void* buffer);
// The same into a caller's joint (the caller keeps it until the read ends).
int32_t AfsFileReadJoint(AfsFile* file, int32_t sectors, AfsJoint* joint);
// Reads `bytes` bytes from the byte position (AfsFileSeekByte) into buffer,
// storing nothing past buffer + bytes although the device reads whole
// sectors. Answers the sectors requested like AfsFileRead.
int32_t AfsFileReadBytes(AfsFile* file, void* buffer, int64_t bytes);

// Runs a server pass, then answers the status (1 to 4).
int32_t AfsFileGetStatus(AfsFile* file);
// Size in sectors.
int32_t AfsFileGetSizeSectors(AfsFile* file);
// Size in bytes.
int32_t adxf_GetFsizeByte(AfsFile* file);
int64_t adxf_GetFsizeByte64(AfsFile* file);

// Moves the position: origin 0 from the start, 1 from the position, 2 from
// the end; stops a running read and clamps to 0..size. Answers the position.
int32_t adxf_Seek(AfsFile* file, int32_t sectors, int32_t origin);
// The position in sectors.
int32_t ADXF_Tell(AfsFile* file);
// Moves to a byte offset from the start (clamped to 0..size); a read that
// follows starts at that byte even inside a sector. Answers the new offset.
int64_t AfsFileSeekByte(AfsFile* file, int64_t offset);
// The position in bytes.
int64_t AfsFileTellByte(AfsFile* file);

// Stops a running read and waits for it; status 1. Answers the position.
int32_t adxf_Stop(AfsFile* file);
// Requests the stop; the next server pass completes it.
int32_t adxf_StopNw(AfsFile* file);

// Sectors read by the current or last read.
int32_t AfsFileGetNumReadSectors(AfsFile* file);
// Sectors requested by the current or last read, and its start sector.
int32_t AfsFileGetNumReqSectors(AfsFile* file, int32_t* startSector);
// Sets the request unit (sectors per stream step); refused while reading.
int32_t ADXF_SetReqRdSct(AfsFile* file, int32_t sectors);

// ---- Partitions ---------------------------------------------------------------

// Information area (supplied by the caller, one per partition id). The
// header below is followed, with 16-bit sizes, by s0 (16-bit, offset of file
// 0 in sectors) and n 16-bit sector counts; with 32-bit sizes, by the offset
// of file 0 in bytes and n 32-bit byte sizes.
struct AfsPartitionInfo {
    uint32_t reserved;
    uint32_t neededSize;  // bytes this area needs for the archive
    uint32_t fileCount;   // 0 until the directory header has been read
    uint16_t fileCount16;
    uint8_t zero;
    uint8_t sizeMode;  // 1: 32-bit byte sizes, otherwise 16-bit sector counts
    char name[256];    // the archive's host file name
    uint32_t dir;
    uint32_t baseSector;  // of the archive inside its host file
};
static_assert(sizeof(AfsPartitionInfo) == 280);

// Bytes an information area needs for n files.
uint32_t AfsPartitionInfoSize(uint32_t fileCount, bool sizes32);

// One load. A name opens a host archive (over a sector range when sizeSectors
// >= 0); parentPtid >= 0 loads file parentFile of that partition instead.
struct AfsPartitionLoadRequest {
    int32_t ptid = 0;
    const char* name = nullptr;
    uint32_t dir = 0;
    void* info = nullptr;
    uint32_t infoBytes = 0;  // size of the area: a directory needing more is refused
    bool sizes32 = false;
    // The directory is read into the shared one-sector buffer unless the
    // caller gives its own: then tmpbuf must not be null and tmpSectors > 0.
    bool callerBuffer = false;
    void* tmpbuf = nullptr;
    int32_t tmpSectors = 1;  // size of tmpbuf in sectors
    int32_t parentPtid = -1;
    int32_t parentFile = -1;
    int32_t baseSector = 0;
    int32_t sizeSectors = -1;
};

// Starts loading the directory of a host archive with 16-bit sizes.
// 0 when started, -1 or -3 on error (status 4).
int32_t AfsPartitionLoad(int32_t ptid, const char* name, uint32_t dir, void* info,
                         uint32_t infoBytes);
// The same through the caller's temporary buffer of tmpSectors sectors
// ("E1110701:'tmpbuf' is null.(load partition)", "E1110702:'tbsize' <= 0.").
int32_t AfsPartitionLoadTmp(int32_t ptid, const char* name, uint32_t dir, void* info,
                            uint32_t infoBytes, void* tmpbuf, int32_t tmpSectors);
// The same with every option.
int32_t AfsPartitionLoadEx(const AfsPartitionLoadRequest& request);
// Starts and polls until loaded (0) or failed (-1).
int32_t AfsPartitionLoadWait(const AfsPartitionLoadRequest& request);
// Advances the load of the last loaded id and answers its status (1 to 4),
// or -3 ("E0041303:illigal parameter 'ptid'.(adxf_GetPtStat)").
int32_t AfsPartitionGetStatus(int32_t ptid);
// Stops the running load: status 1, the table handle closed.
void AfsPartitionCancelLoad();
// Empties a slot (cancelling its load), before its area is freed.
void AfsPartitionRelease(int32_t ptid);

// Queries (-3 for an empty slot or a file number out of range).
int32_t AfsPartitionGetFileCount(int32_t ptid);
int32_t AfsPartitionGetNeededSize(int32_t ptid);
// The archive's host name, or null.
const char* AfsPartitionGetName(int32_t ptid);
int32_t AfsPartitionGetFileSectors(int32_t ptid, int32_t flid);

struct AfsFileLocation {
    const char* name;
    uint32_t dir;
    uint32_t startSector;  // in the host file
    uint32_t sizeSectors;
    int64_t sizeBytes;
};
int32_t AfsPartitionGetFileLocation(int32_t ptid, int32_t flid, AfsFileLocation* out);

// The file count of an archive held in memory, or -4 when it is not one.
int32_t AfsCheckArchive(const void* data, size_t bytes);

// ---- Call trace ---------------------------------------------------------------

enum : uint8_t {
    AFS_TRACE_OPEN_NAME = 1,
    AFS_TRACE_OPEN_ID = 2,
    AFS_TRACE_CLOSE = 3,
    AFS_TRACE_READ = 4,
    AFS_TRACE_STOP = 5,
    AFS_TRACE_SEEK = 6,
    AFS_TRACE_STOP_NW = 7,
};
struct AfsTraceRecord {
    uint8_t kind;
    uint8_t phase;   // 0 entering, 1 leaving
    uint16_t count;  // per-kind calls, counted on entering
    int32_t id;      // handle slot or partition id
    int64_t arg1;
    int64_t arg2;
};
// Copies the ring of 16 records; answers the index the next record goes to.
int AfsGetTrace(AfsTraceRecord out[16]);
