// The file server: the assign table that turns "letter+sub-path" and a file
// name into a host path, and the list of device files whose request machines
// it steps once per frame (PlFileServerExecute).
#pragma once

#include <cstdint>

#include "framework/core/object.h"

class PlFileDevice;

enum : uint32_t {
    PLFS_DEVICE_HOST = 1,
    PLFS_DEVICE_MEMORY = 5,
};

// Open modes of an assign.
enum : uint32_t {
    PLFS_MODE_STDIO = 0,  // host stdio device
    PLFS_MODE_KIT = 1,    // sound-kit reader by name
    PLFS_MODE_ROFS = 2,   // read-only volume (not supported yet)
};

// One heap block holds the record and both of its texts.
struct PlFileAssign {
    PlFileAssign* next;
    char* name;       // upper case, without "+"
    char* directory;  // "/" separators, no trailing separator
    uint32_t deviceType;
    uint32_t openMode;
};

class PlFileServer : public PlObject {
public:
    PlFileServer();
    // Frees the assigns and the default directory. Devices still listed are
    // detached (they no longer point at the server) but not deleted.
    ~PlFileServer() override;

    int Assign(const char* letter, uint32_t deviceType, const char* directory, uint32_t openMode);
    int Unassign(const char* letter);
    int VolumeChange(const char* letter);
    int DirectoryGet(const char* letter);
    int DirectorySet(const char* letter);
    // The assign's open mode, 0 when not found.
    uint32_t GetAssignMode(const char* letter);

    // New framework-heap text in *out (null on failure): -1 failed, 0 plain
    // path, else the assign's device type. The file name (and the sub-path
    // after "+") of an assigned path may not leave the assign's directory: a
    // name starting with a separator or any ".." component is refused.
    int32_t ResolvePath(char** out, const char* path, const char* name);

    // Replaces the stored default directory (null clears it); not used by
    // resolution.
    void SetDefaultDirectory(const char* text);
    const char* GetDefaultDirectory() const { return m_defaultDirectory; }

    // One step pass on every registered device, newest first.
    void Execute();
    // Closes the first idle device (busy bit clear) that holds something
    // open; 1 when one released something.
    int ReleaseIdleFile();

    // Device list (newest first); used by the devices themselves.
    void Register(PlFileDevice* device);
    void Unregister(PlFileDevice* device);
    PlFileDevice* GetFirstDevice() const { return m_devices; }
    PlFileAssign* GetFirstAssign() const { return m_assigns; }

private:
    PlFileAssign* Find(const char* letter, PlFileAssign*** link);
    // Find for a caller's letter (any case, "+" optional): the record, or
    // null after a warning when the letter is too long or not assigned.
    PlFileAssign* FindLetter(const char* letter, PlFileAssign*** link = nullptr);

    PlFileDevice* m_devices = nullptr;
    PlFileAssign* m_assigns = nullptr;
    char* m_defaultDirectory = nullptr;
};

// Global forms: each prints "fileserver does not exist." and fails without a server.
int PlFileServerCreate();
int PlFileServerDestroy();
PlFileServer* PlFileServerGet();
// Forgets the global pointer without deleting the server.
void PlFileServerForget();
int PlFileServerExecute();
int PlFileServerAssign(const char* letter, uint32_t deviceType, const char* directory,
                       uint32_t openMode);
int PlFileServerUnassign(const char* letter);
int PlFileServerVolumeChange(const char* letter);
int PlFileServerDirectoryGet(const char* letter);
int PlFileServerDirectorySet(const char* letter);
int32_t PlFileServerResolvePath(char** out, const char* path, const char* name);
