/*
 * Chooses and owns the device file behind a caller's path and passes requests on to it. The
 * constructor takes the letter before the "+", asks the server for its mode and creates a
 * PlAdxFile or a PlStdFile accordingly. Requests share one template that clears the latched error
 * first, and IsError sets the latch again when the device shows an error. A handle without a
 * device answers requests with 0 and IsError with 1.
 */
#include "framework/file/file_handle.h"

#include "framework/core/debug.h"
#include "framework/file/adx_file.h"
#include "framework/file/file_device.h"
#include "framework/file/file_server.h"
#include "framework/file/std_file.h"

namespace {

// The "+" or the end of the text must come at index 16 or earlier, so a letter has at most 16
// characters here.
constexpr int kLetterScan = 17;

// Clears the latched error and passes the request to the device; 0 without one.
template <typename... Params, typename... Args>
int Forward(PlFileDevice* device, uint32_t& errorLatched, int (PlFileDevice::*request)(Params...),
            Args... args) {
    // The latch is cleared even without a device; IsError still answers 1 then, because it tests
    // the device first.
    errorLatched = 0;
    return device != nullptr ? (device->*request)(args...) : 0;
}

}  // namespace

PlFile::PlFile(const char* path, const char* name, uint32_t) {
    PlFileServer* server = PlFileServerGet();
    if (server == nullptr) {
        PlWarningPrintf("File server does not exist.");
        m_errorLatched = 1;
        return;
    }
    // The empty text only serves the scan; the device receives the path as the caller gave it.
    const char* text = path != nullptr ? path : "";
    char letter[kLetterScan + 1];
    int length = 0;
    bool hasPlus = false;
    for (;; ++length) {
        if (length == kLetterScan) {
            PlWarningPrintf("Device letter is too long.");
            m_errorLatched = 1;
            return;
        }
        if (text[length] == '\0') break;
        if (text[length] == '+') {
            hasPlus = true;
            break;
        }
        letter[length] = text[length];
    }
    letter[length] = '\0';
    uint32_t mode = PLFS_MODE_STDIO;
    if (hasPlus) {
        // The letter goes in without its "+", a form the assign lookup accepts.
        mode = server->GetAssignMode(letter);
    } else {
        PlWarningPrintf("caution: no device name.");
    }
    m_openMode = mode;
    if (mode == PLFS_MODE_KIT || mode == PLFS_MODE_ROFS) {
        m_device = new PlAdxFile(path, name, nullptr);
    } else {
        m_device = new PlStdFile(path, name);
    }
    // A device with an error is kept, not deleted. If its path did not resolve, each later request
    // sets its error bit again, so the failure survives the clearing of the latch.
    if (m_device == nullptr || m_device->HasError()) {
        PlWarningPrintf("Creating PlFile was failed.");
        m_errorLatched = 1;
    }
}

PlFile::~PlFile() {
    // Deleting the device also drops its queued requests and frees the buffer that GetData
    // returned.
    delete m_device;
    m_device = nullptr;
}

int PlFile::OpenAsync() { return Forward(m_device, m_errorLatched, &PlFileDevice::OpenAsync); }

int PlFile::ReadAsync(void* buffer, uint32_t offset, uint32_t length) {
    return Forward(m_device, m_errorLatched, &PlFileDevice::ReadAsync, buffer, offset, length);
}

int PlFile::LoadAsync(PlHeap* heap, uint32_t offset, uint32_t length) {
    return Forward(m_device, m_errorLatched, &PlFileDevice::LoadAsync, heap, offset, length);
}

int PlFile::WriteAsync(const void* buffer, uint32_t offset, uint32_t length) {
    return Forward(m_device, m_errorLatched, &PlFileDevice::WriteAsync, buffer, offset, length);
}

int PlFile::ReadFifoAsync(PlByteRing* ring, uint32_t chunkSize) {
    return Forward(m_device, m_errorLatched, &PlFileDevice::ReadFifoAsync, ring, chunkSize);
}

int PlFile::Open() { return Forward(m_device, m_errorLatched, &PlFileDevice::Open); }

int PlFile::Read(void* buffer, uint32_t offset, uint32_t length) {
    return Forward(m_device, m_errorLatched, &PlFileDevice::Read, buffer, offset, length);
}

int PlFile::Load(PlHeap* heap, uint32_t offset, uint32_t length) {
    return Forward(m_device, m_errorLatched, &PlFileDevice::Load, heap, offset, length);
}

int PlFile::Write(const void* buffer, uint32_t offset, uint32_t length) {
    return Forward(m_device, m_errorLatched, &PlFileDevice::Write, buffer, offset, length);
}

uint32_t PlFile::GetSize() const {
    // The size is -1 until known; cast unchecked, it would read as 4294967295.
    if (m_device == nullptr || m_device->GetSize() <= 0) return 0;
    return uint32_t(m_device->GetSize());
}

// The device owns this buffer; the next load or FIFO read frees it.
void* PlFile::GetData() const { return m_device != nullptr ? m_device->GetData() : nullptr; }

int PlFile::IsError() {
    if (m_device == nullptr) return 1;
    // Latching keeps an error visible even after a request made directly on the device has cleared
    // its bit.
    if (m_device->HasError()) m_errorLatched = 1;
    return m_errorLatched != 0 ? 1 : 0;
}

bool PlFile::IsBusy() const { return m_device != nullptr && m_device->IsBusy(); }
