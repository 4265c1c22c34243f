// Placeholder: the versus introduction screen.
#include "game/result/result_vs_placeholder.h"

namespace ResultVS {
namespace {

constexpr int32_t kResultVsFrames = 60;
TResultVS* g_screen = nullptr;

}  // namespace

TResultVS::TResultVS(MlTask* parent, const SInfo* info) : ApTask(parent) {
    // The record is copied, so the caller's own need not outlive this call.
    if (info != nullptr) m_info = *info;
    g_screen = this;
}

TResultVS::~TResultVS() {
    if (g_screen == this) g_screen = nullptr;
}

void TResultVS::Main() {
    // The count stops at 60, so the ready bit is set once, on the sixtieth call, and later calls
    // change nothing.
    if (m_frames < kResultVsFrames && ++m_frames == kResultVsFrames)
        SetStatusWord(GetStatusWord() | ML_TASK_STATUS_READY);
}

TResultVS* Create(MlTask* parent, const SInfo* info) { return new TResultVS(parent, info); }

TResultVS* Get() { return g_screen; }

}  // namespace ResultVS
