// Stands in for the stage background control until it is built.
#include "game/stage/bg_ctrl_placeholder.h"

#include "game/flow/ctrl_generate_placeholder.h"

// Every area starts as a copy of the identity, so GetAreaMatrix is usable before any area is set.
TBGCtrl::TBGCtrl() {
    qvMtxIdentity(&m_identity);
    for (QvMatrix& m : m_area) m = m_identity;
}

// n is one-based: 3 reads m_area[2], while 0 or 4 falls back to the identity, so the result is not
// null.
const QvMatrix* TBGCtrl::GetAreaMatrix(int n) const {
    return n >= 1 && n <= 3 ? &m_area[n - 1] : &m_identity;
}

const QvMatrix* TBGCtrl::GetMatrix(int n) {
    if (g_CtrlGenerate == nullptr || g_CtrlGenerate->background == nullptr) return nullptr;
    return g_CtrlGenerate->background->GetAreaMatrix(n);
}

void TBGCtrl::SetPlaceholderAreaMatrix(int n, const QvMatrix& m) {
    if (n >= 1 && n <= 3) m_area[n - 1] = m;
}

int TBGCtrl::ClassifyArea(float, float, float, float) const { return m_areaCode; }

namespace {
// Kept outside the object because its accessors are static.
int g_stageNo = -1;
}

int TBGCtrl::GetStageNo() { return g_stageNo; }

void TBGCtrl::SetPlaceholderStageNo(int stage) { g_stageNo = stage; }
