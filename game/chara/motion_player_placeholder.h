// Placeholder for the motion player until its subsystem lands: the model
// object bound to it, as far as collision reads it (the node matrices of the
// last update, in model space, and their count).
#pragma once

#include <cstdint>

#include "graphics/lib/math/qv_matrix.h"

struct CMotionModel {
    const QvMatrix* nodeMatrices = nullptr;
    int32_t nodeCount = 0;
};

class CMotionPlayer {
public:
    // The caller's matrices stand for the node matrices of an update.
    void SetNodeMatrices(const QvMatrix* matrices, int32_t count);
    const CMotionModel* GetModel() const { return &m_model; }

private:
    CMotionModel m_model;
};
