/*
 * Owns two arrow tasks and switches each one's visibility for callers. The first Main makes both
 * arrows and hides them; the show and hide calls then act on the stored pointers. After that Main
 * only waits for a positive scene result argument, which moves it to step 2, where it does nothing
 * more.
 */
#include "game/sprite/mission/tc_spr_set.h"

#include "game/sprite/mission/tc_spr_mission_arrow.h"
#include "game/stage/scene/scene_table.h"

TCSprSet* TCSprSet::Create(MlTask* parent) { return new TCSprSet(parent); }

TCSprSet::TCSprSet(MlTask* parent) : ApTask(parent) {}

void TCSprSet::Main() {
    if (m_step == 0) {
        const float places[2][4] = {{640.0f, 120.0f, 0.0f, 0.0f}, {-640.0f, 120.0f, 0.0f, 0.0f}};
        for (int32_t i = 0; i < 2; ++i) {
            for (int32_t k = 0; k < 4; ++k) m_places[i][k] = places[i][k];
            m_arrows[i] = new TCSprMissionArrow(this, m_places[i], i);
            if (m_arrows[i] != nullptr) m_arrows[i]->Hide();
        }
        m_step = 1;
    } else if (m_step == 1) {
        if (GetSceneResultArg() > 0) m_step = 2;
    }
}

// Both arrows are needed (made by the first Main); otherwise nothing.
void TCSprSet::ShowChild() {
    // A call made before the arrows exist is dropped, not remembered: the first Main hides both
    // arrows anyway.
    if (m_arrows[0] != nullptr && m_arrows[1] != nullptr) m_arrows[0]->Show();
}

void TCSprSet::ShowChild1() {
    if (m_arrows[0] != nullptr && m_arrows[1] != nullptr) m_arrows[1]->Show();
}

void TCSprSet::HideChild() {
    if (m_arrows[0] != nullptr && m_arrows[1] != nullptr) m_arrows[0]->Hide();
}

void TCSprSet::HideChild1() {
    if (m_arrows[0] != nullptr && m_arrows[1] != nullptr) m_arrows[1]->Hide();
}

void TCSprSet::HideChildren() {
    if (m_arrows[0] == nullptr || m_arrows[1] == nullptr) return;
    m_arrows[0]->Hide();
    m_arrows[1]->Hide();
}
