// Stands in for the stage background control until it is built: only its
// three area matrices (identity until set) and an area code that every
// position gets (0 until set), and the stage number (-1 until set).
#pragma once

#include "graphics/lib/math/qv_matrix.h"

class TBGCtrl {
public:
    TBGCtrl();
    // Area matrix n for n = 1..3, else the identity.
    const QvMatrix* GetAreaMatrix(int n) const;
    // The set-up task's control's area matrix n; null without a control.
    static const QvMatrix* GetMatrix(int n);
    // Stand-in for the control's own motion of its areas (tests).
    void SetPlaceholderAreaMatrix(int n, const QvMatrix& m);
    // The area code of the position (x, y, z, w) for the current stage.
    int ClassifyArea(float x, float y, float z, float w) const;
    // Stand-in for the stage's areas (tests): the code every position gets.
    void SetPlaceholderAreaCode(int code) { m_areaCode = code; }
    // The stage number (kind) of the control: -1 until set.
    static int GetStageNo();
    static void SetPlaceholderStageNo(int stage);

private:
    QvMatrix m_area[3];
    QvMatrix m_identity;
    int m_areaCode = 0;
};
