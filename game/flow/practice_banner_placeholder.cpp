/*
 * Counts its own Main calls, not scaled time, and sets the finished status from the sixtieth call
 * on.
 */
#include "game/flow/practice_banner_placeholder.h"

TPracticeBanner* TPracticeBanner::Create(MlTask* parent, int32_t type) {
    if (type != 1 && type != 2) return nullptr;
    return new TPracticeBanner(parent, type);
}

void TPracticeBanner::Main() {
    if (++m_frames >= kFrames) SetStatusWord(GetStatusWord() | ML_TASK_STATUS_FINISHED);
}
