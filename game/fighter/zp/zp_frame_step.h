// A per-frame amount's factor: the frame step times the game speed scale.
#pragma once

#include "framework/core/frame_timer.h"

inline float ZpFrameAdvance() { return CFrameTimer::GetScaledStep(); }
