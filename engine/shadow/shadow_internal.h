// Shared between the shadow manager's files.
#pragma once

#include <cstdint>

struct ShadowManager;

// The pass a slot renders into.
inline int32_t ShadowSlotPass(int32_t slot) { return slot + 1; }
// The slot's polygon-offset pair (factor, 0) into its pass's attribute
// record and effect-runtime view.
void ShadowApplyOffset(ShadowManager* m, int32_t slot);
