// A small stack of 4x4 matrices on the runtime heap (tag "SPMS"), used by the
// runtime's view. The bottom matrix is the identity.
#pragma once

#include <cstdint>

#include "effects/base/maths/lck_maths_types.h"
#include "effects/base/object/lck_object.h"

class LckMatrixStack : public LckHeapObject {
public:
    // capacity matrices from the runtime heap; when they cannot be had the
    // object is failed (flag 0x02) and every operation answers null.
    explicit LckMatrixStack(int32_t capacity);
    ~LckMatrixStack() override;

    // Copies the top into the next slot and answers it; null when depth + 1
    // reaches the capacity.
    LckMatrix* Push();
    // The slot below the top; null at depth 0.
    LckMatrix* Pop();
    LckMatrix* Top() { return m_top; }
    int32_t GetDepth() const { return m_depth; }

private:
    LckMatrix* m_base = nullptr;
    LckMatrix* m_top = nullptr;
    int32_t m_capacity = 0;
    int32_t m_depth = 0;
};
