// The graphics application.
#include "graphics/objects/system/hy_application.h"

#include <cstdint>

#include "framework/core/debug.h"
#include "framework/memory/address_reservation.h"
#include "graphics/lib/start/qv_library_start.h"

namespace {

constexpr uint32_t kMiB = 1024 * 1024;

// Fields not named here keep the zeros of the member's initialiser. The sizes can still be changed
// through GetSetup until Initialize reads them.
void SetDefaults(HyGraphicsSetup* s, int32_t width, int32_t height) {
    s->refreshRate = 59.94f;
    s->modeWord = 1;
    s->screenWidth = uint32_t(width);
    s->screenHeight = uint32_t(height);
    s->layoutWidth = 640;
    s->layoutHeight = 480;
    s->userPointer = nullptr;
    s->displayFlag = 1;
    s->spareWord = 0;
    s->reservedSize = 0;
    s->objectHeapSize = 1 * kMiB;
    s->textureHeapSize = 16 * kMiB;
    s->textureEntryCount = 4096;
    s->frameMemorySize = 1 * kMiB;
    s->spareAreaSize = 2 * kMiB;
    s->systemHeapSize = 1 * kMiB;
    s->debugPrintChars = 1024;
    s->debugTextSize = 256;
    s->openPoolSize = 16 * 1024;
}

}  // namespace

HyApplication::HyApplication(const char* title, int32_t windowWidth, int32_t windowHeight,
                             int32_t displayWidth, int32_t displayHeight, int32_t refreshRate,
                             int argc, char** argv)
    : PlApplication(title, windowWidth, windowHeight, displayWidth, displayHeight, refreshRate,
                    argc, argv) {
    // The size is read from the base's members, which the base constructor has set up by now.
    SetDefaults(&m_setup, m_windowWidth, m_windowHeight);
}

HyApplication::~HyApplication() {
    // A run that never reached Finalize still returns its work memory.
    if (m_work != nullptr) {
        // The system ends first because its heaps and pools lie in the memory freed next.
        // HySystemInit marks itself started early, so a start that failed halfway is ended here
        // too.
        if (HySystemIsStarted()) HySystemEnd();
        PlReservationFree(m_work);
        m_work = nullptr;
    }
}

int HyApplication::Initialize() {
    qvLibraryStart();
    const int result = PlApplication::Initialize();
    // The size follows the set-up as it stands now, so later changes to the record do not enlarge
    // the block.
    m_workSize = HyWorkMemorySize(&m_setup);
    if (m_work == nullptr) {
        if (m_workSize > UINT32_MAX) {
            PlErrorPrintf("HyApplication: graphics work memory of %llu bytes is too large.",
                          static_cast<unsigned long long>(m_workSize));
            return 0;
        }
        // An alignment of 64 matches the granule of the layout, which then starts at the first
        // byte.
        m_work = PlReservationAlloc(m_workSize, 64);
        if (m_work == nullptr) {
            PlErrorPrintf("HyApplication: no graphics work memory (%llu bytes).",
                          static_cast<unsigned long long>(m_workSize));
            return 0;
        }
    }
    if (HySystemInit(m_display, m_window, m_context, &m_setup, m_work) != 1) return 0;
    m_clearColor[0] = 0.1f;
    m_clearColor[1] = 0.1f;
    m_clearColor[2] = 0.3f;
    m_clearColor[3] = 1.0f;
    // HySystemInit has already set a clear colour; this call sets it again from the member that
    // GetClearColor answers.
    HySetClearColor(m_clearColor);
    return result;
}

int HyApplication::Frame() {
    // The request is a flag and not a count, so several requests before one frame give one toggle.
    // It is handled ahead of the base's Frame, which then runs with the new value.
    if (m_toggleRequest != 0) {
        m_displayFlag = m_displayFlag != 0 ? 0 : 1;
        HyToggleDisplayFlag();
        m_toggleRequest = 0;
    }
    return PlApplication::Frame();
}

int HyApplication::Finalize() {
    HySystemEnd();
    PlReservationFree(m_work);
    // Null tells the destructor that nothing is left to free.
    m_work = nullptr;
    return PlApplication::Finalize();
}

int HyApplication::PreFrame() {
    const int result = PlApplication::PreFrame();
    HyFrameBegin();
    return result;
}

int HyApplication::PostFrame() {
    const int result = PlApplication::PostFrame();
    // This rewinds the per-frame memory, so it follows the base's PostFrame, which can still use
    // this frame's blocks.
    HyFrameEnd();
    return result;
}
