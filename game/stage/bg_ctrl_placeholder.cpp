// Stands in for the stage background control until it is built.
#include "game/stage/bg_ctrl_placeholder.h"

TBGCtrl::TBGCtrl() {
    qvMtxIdentity(&m_identity);
    m_area[0] = m_identity;
    m_area[1] = m_identity;
}

const QvMatrix* TBGCtrl::GetAreaMatrix(int n) const {
    return n == 1 || n == 2 ? &m_area[n - 1] : &m_identity;
}

void TBGCtrl::SetPlaceholderAreaMatrix(int n, const QvMatrix& m) {
    if (n == 1 || n == 2) m_area[n - 1] = m;
}

int TBGCtrl::ClassifyArea(float, float, float, float) const { return m_areaCode; }

namespace {
int g_stageNo = -1;
}

int TBGCtrl::GetStageNo() { return g_stageNo; }

void TBGCtrl::SetPlaceholderStageNo(int stage) { g_stageNo = stage; }
