/*
 * Keeps one global file server and offers it through free functions that warn and fail while it
 * does not exist. PlFileServerCreate therefore has to come before the calls that forward to the
 * server. PlFileServerExecute then drives one step pass over the linked devices. The server frees
 * its assign records itself, but it only links devices through their own members and does not
 * delete them.
 */
#include "framework/file/file_server.h"

#include <cstring>

#include "framework/core/debug.h"
#include "framework/core/intrusive_list.h"
#include "framework/file/file_device.h"
#include "framework/memory/heap.h"

namespace {
PlFileServer* g_server = nullptr;

constexpr const char* kNoServer = "fileserver does not exist.";
}  // namespace

PlFileServer::PlFileServer() { m_tag = PlMakeTag("FLSV"); }

PlFileServer::~PlFileServer() {
    PlFileAssign* assign = m_assigns;
    while (assign != nullptr) {
        // The link lies inside the block about to be freed, so it is read first. The one free also
        // releases the record's texts.
        PlFileAssign* next = assign->next;
        if (assign->openMode == PLFS_MODE_ROFS) {
            PlWarningPrintf("PlFileServer::~PlFileServer(): ROFS is not support yet...");
        }
        PlHeapFree(assign, 0);
        assign = next;
    }
    m_assigns = nullptr;
    if (m_defaultDirectory != nullptr) PlHeapFree(m_defaultDirectory, 0);
    m_defaultDirectory = nullptr;
    // Devices outlive the server: they must not unlink from it later.
    while (m_devices != nullptr) m_devices->Detach();
}

// The old copy is freed before the new text is read, so the argument must be a separate string. If
// allocation fails, the default directory stays null.
void PlFileServer::SetDefaultDirectory(const char* text) {
    if (m_defaultDirectory != nullptr) PlHeapFree(m_defaultDirectory, 0);
    m_defaultDirectory = nullptr;
    if (text == nullptr) return;
    const size_t size = std::strlen(text) + 1;
    char* copy = static_cast<char*>(PlHeapAlloc(uint32_t(size), 0));
    if (copy == nullptr) return;
    std::memcpy(copy, text, size);
    m_defaultDirectory = copy;
}

void PlFileServer::Execute() {
    PlFileDevice* device = m_devices;
    while (device != nullptr) {
        // Reading the link first lets a device leave the list during its own step. It must not
        // delete the device that follows it.
        PlFileDevice* next = device->m_next;
        device->StepPass();
        device = next;
    }
}

int PlFileServer::ReleaseIdleFile() {
    for (PlFileDevice* device = m_devices; device != nullptr; device = device->m_next) {
        if (device->IsBusy()) continue;
        // A device that returns 0 released nothing it can report, so the search moves on.
        // PlStdFile also returns 0 when fclose fails.
        if (device->Close() != 0) return 1;
    }
    return 0;
}

void PlFileServer::Register(PlFileDevice* device) {
    // The links are members of the device, so a device can be in only one such list at a time.
    PlIntrusivePushFront(m_devices, device, {&PlFileDevice::m_next, &PlFileDevice::m_prev});
}

void PlFileServer::Unregister(PlFileDevice* device) {
    PlIntrusiveRemove(m_devices, device, {&PlFileDevice::m_next, &PlFileDevice::m_prev});
}

// ---------------------------------------------------------------------------

int PlFileServerCreate() {
    if (g_server != nullptr) {
        PlWarningPrintf("fileserver already exists.");
        return 0;
    }
    g_server = new PlFileServer;
    return 1;
}

int PlFileServerDestroy() {
    if (g_server == nullptr) {
        PlWarningPrintf("%s", kNoServer);
        return 0;
    }
    delete g_server;
    // Cleared only after the delete, so PlFileServerGet still returns the server while its
    // destructor runs.
    g_server = nullptr;
    return 1;
}

PlFileServer* PlFileServerGet() { return g_server; }

// PlFileServerCreate can make a new server after this, while pointers already held to the old one
// stay valid.
void PlFileServerForget() { g_server = nullptr; }

int PlFileServerExecute() {
    if (g_server == nullptr) {
        PlWarningPrintf("%s", kNoServer);
        return 0;
    }
    g_server->Execute();
    return 1;
}

int PlFileServerAssign(const char* letter, uint32_t deviceType, const char* directory,
                       uint32_t openMode) {
    if (g_server == nullptr) {
        PlWarningPrintf("%s", kNoServer);
        return 0;
    }
    return g_server->Assign(letter, deviceType, directory, openMode);
}

int PlFileServerUnassign(const char* letter) {
    if (g_server == nullptr) {
        PlWarningPrintf("%s", kNoServer);
        return 0;
    }
    return g_server->Unassign(letter);
}

int PlFileServerVolumeChange(const char* letter) {
    if (g_server == nullptr) {
        PlWarningPrintf("%s", kNoServer);
        return 0;
    }
    return g_server->VolumeChange(letter);
}

int PlFileServerDirectoryGet(const char* letter) {
    if (g_server == nullptr) {
        PlWarningPrintf("%s", kNoServer);
        return 0;
    }
    return g_server->DirectoryGet(letter);
}

int PlFileServerDirectorySet(const char* letter) {
    if (g_server == nullptr) {
        PlWarningPrintf("%s", kNoServer);
        return 0;
    }
    return g_server->DirectorySet(letter);
}

int32_t PlFileServerResolvePath(char** out, const char* path, const char* name) {
    if (g_server == nullptr) {
        PlWarningPrintf("%s", kNoServer);
        // The caller must not be left with an old pointer to free. The result is -1 because 0
        // would mean a plain path.
        if (out != nullptr) *out = nullptr;
        return -1;
    }
    return g_server->ResolvePath(out, path, name);
}
