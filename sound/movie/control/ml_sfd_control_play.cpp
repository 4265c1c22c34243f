// A started control object: the server pass with its frame fetch, stop,
// pause, volume and channel settings.
#include <algorithm>

#include "sound/movie/ml_sfd_analyze.h"
#include "sound/movie/control/ml_sfd_control.h"
#include "sound/movie/control/ml_sfd_mw_calls.h"

namespace {

// The lower end of the volume range: SetOutVol turns -2000 into -960 and 5 into 0.
constexpr int32_t kSilence = -960;

}  // namespace

void MlSfdControl::Server() {
    if (IsError()) return;
    if (m_analyzer != nullptr) {
        m_analyzer->Server();
        // The busy bit has two meanings. Without the started bit it stands for the analysis and
        // ends here with the result; with it, it waits for the first frame and FetchFrame clears
        // it.
        if ((m_status & (MLSFD_CONTROL_BUSY | MLSFD_CONTROL_STARTED)) == MLSFD_CONTROL_BUSY &&
            m_analyzer->GetResult() != nullptr) {
            m_status &= ~MLSFD_CONTROL_BUSY;
        }
    }
    if (m_handle != nullptr) {
        const int32_t status = MlSfdMw().getStat(m_handle);
        // The error bit ends this pass before the frame fetch and makes later passes return at the
        // top.
        if (status < 0 || status >= MWSFD_STAT_ERROR) {
            SetError();
            return;
        }
        if (status == MWSFD_STAT_PLAYEND) {
            DetachSound();
            m_status |= MLSFD_CONTROL_ENDED;
            // Clearing the started bit makes the FetchFrame call below return at once; the handle
            // itself is kept.
            m_status &= ~(MLSFD_CONTROL_STARTED | MLSFD_CONTROL_LOOP);
        }
    }
    FetchFrame();
}

void MlSfdControl::FetchFrame() {
    if ((m_status & MLSFD_CONTROL_STARTED) == 0) return;
    const MlSfdMwCalls& mw = MlSfdMw();
    // In this format m_frame keeps describing the last picture while no newer one is ready.
    if (m_handleParam.bufferFormat == MLSFD_BUFFER_MB_RGB && m_frame.buffer != nullptr) {
        if (mw.isNextFrmReady(m_handle) == 0) return;
        mw.relCurFrm(m_handle);
    }
    mw.getCurFrm(m_handle, &m_frame);
    if (m_frame.buffer == nullptr) return;
    // The frame is released below, so OutputFrame must have taken what it needs from the buffer by
    // the time it returns.
    OutputFrame(m_handle, &m_frame);
    if ((m_status & MLSFD_CONTROL_BUSY) != 0) {
        m_status &= ~MLSFD_CONTROL_BUSY;
        m_status |= MLSFD_CONTROL_SHOWN;
    }
    mw.relCurFrm(m_handle);
}

// The handle is stopped but not destroyed. With the started bit gone, files can be added again
// unless the object is in error.
void MlSfdControl::Stop() {
    if (m_handle == nullptr) return;
    const int32_t status = MlSfdMw().getStat(m_handle);
    if (status == MWSFD_STAT_PREP || status == MWSFD_STAT_PLAYING) MlSfdMw().stop(m_handle);
    DetachSound();
    m_status &= ~(MLSFD_CONTROL_BUSY | MLSFD_CONTROL_STARTED | MLSFD_CONTROL_ENDED |
                  MLSFD_CONTROL_LOOP);
}

// A list of several files is released through the seamless call, a single file through the loop
// call. In any other state the loop bit stays set.
void MlSfdControl::ReleaseLoop() {
    if ((m_status & MLSFD_CONTROL_LOOP) == 0 || m_handle == nullptr) return;
    const int32_t status = MlSfdMw().getStat(m_handle);
    if (status != MWSFD_STAT_PREP && status != MWSFD_STAT_PLAYING) return;
    if (FileCount() > 1) MlSfdMw().releaseSeamless(m_handle);
    else MlSfdMw().releaseLp(m_handle);
    m_status &= ~MLSFD_CONTROL_LOOP;
}

void MlSfdControl::Pause(int32_t flag) {
    if (m_handle != nullptr) MlSfdMw().pause(m_handle, flag);
}

int32_t MlSfdControl::IsPause() { return m_handle != nullptr ? MlSfdMw().isPause(m_handle) : 0; }

void MlSfdControl::SetOutVol(int32_t volume) {
    if (m_handle != nullptr) MlSfdMw().setOutVol(m_handle, std::clamp(volume, kSilence, 0));
}

// The 0 given without a handle is also the top of the volume range, so it does not tell the two
// apart.
int32_t MlSfdControl::GetOutVol() { return m_handle != nullptr ? MlSfdMw().getOutVol(m_handle) : 0; }

void MlSfdControl::SetLumiKey(int32_t in, int32_t out, int32_t key) {
    if (m_handle == nullptr || m_handleParam.compositionMode != MLSFD_COMPO_ALPHA_LUMI) return;
    MlSfdMw().setLumiKey(m_handle, std::clamp(in, 0, 255), std::clamp(out, 0, 255), key);
}

int MlSfdControl::SetChannel(int32_t channel, int32_t* stored, int32_t (*count)(MWPLY),
                             void (*set)(MWPLY, int32_t)) {
    if (channel == *stored) return 1;
    // The count is consulted only once a frame has been shown; before that the number is stored
    // unchecked. In a movie with two channels, 0 and 1 pass and 2 is refused.
    if ((m_status & MLSFD_CONTROL_SHOWN) != 0 && m_handle != nullptr && channel >= count(m_handle)) {
        return 0;
    }
    // Without a handle the channel is only remembered.
    if (m_handle != nullptr) set(m_handle, channel);
    *stored = channel;
    return 1;
}

int MlSfdControl::SetAudioCh(int32_t channel) {
    // Other sound types refuse the call and leave the stored channel as it was.
    if (m_soundType != MLSFD_SOUND_ADX) return 0;
    return SetChannel(channel, &m_audioCh, MlSfdMw().getNumAudioCh, MlSfdMw().setAudioCh);
}

int MlSfdControl::SetVideoCh(int32_t channel) {
    return SetChannel(channel, &m_videoCh, MlSfdMw().getNumVideoCh, MlSfdMw().setVideoCh);
}
