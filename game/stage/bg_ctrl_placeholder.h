// Stands in for the stage background control until it is built: only its two
// area matrices (identity until set).
#pragma once

#include "graphics/lib/math/qv_matrix.h"

class TBGCtrl {
public:
    TBGCtrl();
    // Area matrix n for n = 1 or 2, else the identity.
    const QvMatrix* GetAreaMatrix(int n) const;
    // Stand-in for the control's own motion of its areas (tests).
    void SetPlaceholderAreaMatrix(int n, const QvMatrix& m);

private:
    QvMatrix m_area[2];
    QvMatrix m_identity;
};
