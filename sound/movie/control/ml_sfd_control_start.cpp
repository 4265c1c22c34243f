// Starting a control object's handle: parameters, work, output, handle,
// sound and the start of the file list.
#include <cstring>

#include "framework/core/debug.h"
#include "framework/file/adx_partition.h"
#include "framework/memory/heap.h"
#include "sound/movie/ml_sfd_analyze.h"
#include "sound/movie/control/ml_sfd_control.h"
#include "sound/movie/control/ml_sfd_mw_calls.h"

namespace {

constexpr uint32_t kWorkAlignment = 64;
// Both limits are inclusive: 16 and 4095 pass SideFits, 15 and 4096 do not.
constexpr int32_t kSmallestSide = 16;
constexpr int32_t kLargestSide = 4095;

// The middleware's allocator pair for handles without a preallocated work;
// the user value is the control object.
void* WorkAllocFromHandle(void* user, uint32_t size) {
    // A zero size is only reported; the request still goes on to WorkAlloc, whose result is
    // returned.
    if (size == 0) PlWarningPrintf("[mlsfd]err: illegal function call.\n");
    return static_cast<MlSfdControl*>(user)->WorkAlloc(size, kWorkAlignment);
}

void WorkFreeFromHandle(void* user, void* address) {
    if (address == nullptr) PlWarningPrintf("[mlsfd]err: illegal function call.\n");
    static_cast<MlSfdControl*>(user)->WorkFree(address);
}

bool SideFits(int32_t side) { return side >= kSmallestSide && side <= kLargestSide; }

}  // namespace

// Builds the creation parameters in out, which is zeroed first, so work and workSize start as null
// and 0. File type and size come from the caller, or from the movie's header when there is an
// analyzer. Returns 0 if the header is not ready or is refused, with out already partly written.
int MlSfdControl::FillHandleParam(const MlSfdPlayParam* p, MlSfdHandleParam* out) const {
    std::memset(static_cast<void*>(out), 0, sizeof(*out));
    out->maxBitRate = p->maxBitRate;
    out->framePool = p->framePool;
    out->maxStreams = p->maxStreams;
    out->compositionMode = p->compositionMode;
    out->bufferFormat = p->bufferFormat;
    if (m_analyzer == nullptr) {
        out->fileType = p->fileType;
        out->maxWidth = p->maxWidth;
        out->maxHeight = p->maxHeight;
        return 1;
    }
    const MlSfdHeaderInfo* info = m_analyzer->GetResult();
    // GetResult gives null until the analysis is done, so a start or a size query before then
    // fails.
    if (info == nullptr) return 0;
    // Textures and work are sized from the header: take only a playable one
    // of a size the decoder can have.
    if (info->playable == 0 || !SideFits(info->width) || !SideFits(info->height)) {
        PlErrorPrintf("[mlsfd]err: header refused.<playable %d, %d x %d>", info->playable,
                      info->width, info->height);
        return 0;
    }
    out->fileType = info->fileType;
    out->maxWidth = info->width;
    out->maxHeight = info->height;
    return 1;
}

// Fills a local structure, so asking for the size leaves m_handleParam alone. Gives -1 in the
// error state, for a null param and for a header that FillHandleParam turns down.
int32_t MlSfdControl::CalcWorkSize(const MlSfdPlayParam* param) {
    if (IsError() || param == nullptr) return -1;
    MlSfdHandleParam filled;
    if (FillHandleParam(param, &filled) == 0) return -1;
    return MlSfdMw().calcWorkCprmSfd(&filled);
}

// Takes down what the last run left, then builds the new one. A step that fails returns 0 without
// undoing the earlier ones; the teardown at the top of the next Start deals with them.
int MlSfdControl::Start(const MlSfdPlayParam* param, int32_t loop) {
    if (IsError() || (m_status & (MLSFD_CONTROL_STARTED | MLSFD_CONTROL_BUSY)) != 0 ||
        param == nullptr || m_files == nullptr) {
        return 0;
    }
    // Runs before m_soundType changes, because it looks at the old type to decide whether to clear
    // the MULTI flag.
    DetachSound();
    DestroyHandle();
    DestroyOutput();
    // Must come before FillHandleParam, which zeroes m_handleParam and would lose the old work
    // pointer, and after DestroyHandle, since the handle was created with that work.
    FreeWorks();
    m_status &= ~(MLSFD_CONTROL_SHOWN | MLSFD_CONTROL_ENDED | MLSFD_CONTROL_LOOP);
    if (FillHandleParam(param, &m_handleParam) == 0) return 0;
    m_soundType = param->soundType;
    // AllocWork puts the work into m_handleParam, which CreateHandle then passes to the decoder.
    // The first failure skips the remaining steps.
    if (AllocWork() == 0 || CreateOutput() == 0 || CreateHandle() == 0 || AttachSound() == 0) {
        return 0;
    }
    std::memset(static_cast<void*>(&m_frame), 0, sizeof(m_frame));
    if (m_soundType == MLSFD_SOUND_ADX) MlSfdMw().setAudioCh(m_handle, m_audioCh);
    else if (m_soundType == MLSFD_SOUND_AHX) PlWarningPrintf("Not Support AHX on korvantis.");
    else if (m_soundType == MLSFD_SOUND_DOLBY) PlWarningPrintf("not support DOLBY on Korvantis.");
    MlSfdMw().setVideoCh(m_handle, m_videoCh);
    // Set before StartFiles, which reads the loop choice from m_status.
    if (loop != 0) m_status |= MLSFD_CONTROL_LOOP;
    if (StartFiles() == 0) return 0;
    // Set only once the files have started, so a failed attempt does not make the guard at the top
    // refuse the next one.
    m_status |= MLSFD_CONTROL_BUSY | MLSFD_CONTROL_STARTED;
    return 1;
}

// Allocates the work up front unless WorkTooLarge objects to its size; then work stays null and
// CreateHandle installs the allocator pair instead.
int MlSfdControl::AllocWork() {
    const uint32_t size = uint32_t(MlSfdMw().calcWorkCprmSfd(&m_handleParam));
    if (WorkTooLarge(size) == 0) {
        void* work = WorkAlloc(size, kWorkAlignment);
        if (work == nullptr) return 0;
        m_handleParam.work = work;
        m_handleParam.workSize = int32_t(size);
    }
    if (m_soundType == MLSFD_SOUND_AHX) {
        PlWarningPrintf("not support AHX on Korvantis.");
    } else if (m_soundType == MLSFD_SOUND_DOLBY) {
        PlWarningPrintf("not support DOLBY on Korvantis.");
    } else if (m_soundType == MLSFD_SOUND_MULTI) {
        PlWarningPrintf("not support MultiChannel on Windows, Linux(OpenAL).");
    }
    return 1;
}

int MlSfdControl::CreateHandle() {
    if (m_handle != nullptr) return 0;
    const uint32_t size = uint32_t(MlSfdMw().calcWorkCprmSfd(&m_handleParam));
    // The decoder gets callbacks that lead back to WorkAlloc and WorkFree of this object, and they
    // have to be in place before createSofdec runs.
    if (WorkTooLarge(size) == 1) MlSfdMw().setAllocator(WorkAllocFromHandle, WorkFreeFromHandle, this);
    m_handle = MlSfdMw().createSofdec(&m_handleParam);
    return m_handle != nullptr ? 1 : 0;
}

int MlSfdControl::AttachSound() {
    if (m_soundType == MLSFD_SOUND_AHX) {
        PlWarningPrintf("Not Support AHX on korvantis.");
    } else if (m_soundType == MLSFD_SOUND_DOLBY) {
        PlWarningPrintf("not support DOLBY on Korvantis.");
    } else if (m_soundType == MLSFD_SOUND_MULTI) {
        // The flag marks an attachment that DetachSound has not yet undone, so a second attach in
        // a row is refused.
        if (m_soundWork == nullptr || (m_status & MLSFD_CONTROL_MULTI) != 0) return 0;
        PlWarningPrintf("Not Support mwPlyAttachMultiChannel() on Windows, Linux(OpenAL).");
        m_status |= MLSFD_CONTROL_MULTI;
    }
    return 1;
}

void MlSfdControl::DetachSound() {
    if (m_soundType == MLSFD_SOUND_AHX) {
        PlWarningPrintf("Not Support AHX on korvantis.");
    } else if (m_soundType == MLSFD_SOUND_DOLBY) {
        PlWarningPrintf("not support DOLBY on Korvantis.");
    } else if (m_soundType == MLSFD_SOUND_MULTI && (m_status & MLSFD_CONTROL_MULTI) != 0) {
        PlWarningPrintf("Not Support mwDetachMultiChannel() on Windows, Linux(OpenAL).");
        m_status &= ~MLSFD_CONTROL_MULTI;
    }
}

// Several files are queued in list order, then given the loop flag and started together as one
// seamless run. A single file is started directly by the call for its kind.
int MlSfdControl::StartFiles() {
    const MlSfdMwCalls& mw = MlSfdMw();
    const bool loop = (m_status & MLSFD_CONTROL_LOOP) != 0;
    if (FileCount() > 1) {
        for (const MlSfdFileEntry* e = m_files; e != nullptr; e = e->next) {
            if (e->kind == MLSFD_FILE_NAME) mw.entryFname(m_handle, e->path);
            else if (e->kind == MLSFD_FILE_AFS)
                mw.entryAfs(m_handle, e->partition->GetPartitionId(), e->fileId);
        }
        mw.setLpFlg(m_handle, loop ? 1 : 0);
        mw.startSeamless(m_handle);
        return 1;
    }
    // Start has already refused a null list, so there is an entry to read here.
    const MlSfdFileEntry* f = m_files;
    if (f->kind == MLSFD_FILE_NAME) {
        (loop ? mw.startFnameLp : mw.startFname)(m_handle, f->path);
    } else if (f->kind == MLSFD_FILE_AFS) {
        (loop ? mw.startAfsLp : mw.startAfs)(m_handle, f->partition->GetPartitionId(), f->fileId);
    } else if (f->kind == MLSFD_FILE_MEMORY) {
        mw.startMem(m_handle, f->data, int32_t(f->size));
    } else {
        return 0;
    }
    return 1;
}

// The handle goes before the works because it was created with that memory.
void MlSfdControl::ReleaseHandle() {
    DetachSound();
    DestroyHandle();
    FreeWorks();
}

void MlSfdControl::DestroyHandle() {
    if (m_handle == nullptr) return;
    const int32_t status = MlSfdMw().getStat(m_handle);
    // A handle still preparing or playing is stopped before it is destroyed; in other states
    // destroy is called directly.
    if (status == MWSFD_STAT_PREP || status == MWSFD_STAT_PLAYING) MlSfdMw().stop(m_handle);
    MlSfdMw().destroy(m_handle);
    m_handle = nullptr;
}

void MlSfdControl::FreeWorks() {
    // Each pointer is cleared after its block is freed, so a second call frees nothing twice.
    if (m_handleParam.work != nullptr) {
        WorkFree(m_handleParam.work);
        m_handleParam.work = nullptr;
        m_handleParam.workSize = 0;
    }
    if (m_soundWork != nullptr) PlHeapFree(m_soundWork, 0);
    m_soundWork = nullptr;
}
