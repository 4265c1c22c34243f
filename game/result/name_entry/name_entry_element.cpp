/*
 * Drives each screen element through waiting, set-up, running and finished, one state step per
 * Main call, and gives elements shared helpers for building and playing sprites. The finished
 * status bit is how an owner learns that an element is done, whether its Update ended or its SetUp
 * failed.
 */
#include "game/result/name_entry/name_entry_element.h"

#include "framework/core/frame_timer.h"
#include "game/result/name_entry/name_entry_resource.h"
#include "graphics/lib/math/qv_matrix.h"

TNameEntryElement::TNameEntryElement(MlTask* parent) : ApTask(parent) {}

void TNameEntryElement::Main() {
    switch (m_state) {
        case STATE_WAITING:
            if (NameEntryIsReady() != 0) m_state = STATE_SETTING_UP;
            return;
        case STATE_SETTING_UP:
            if (SetUp() != 0) {
                m_built = true;
                m_state = STATE_RUNNING;
            } else {
                // A failed SetUp also counts as finished, so owners don't wait forever; m_built
                // stays false, which keeps Draw away from unbuilt sprites.
                SetStatusWord(GetStatusWord() | ML_TASK_STATUS_FINISHED);
                m_state = STATE_FINISHED;
            }
            return;
        case STATE_RUNNING:
            if (Update() != 0) {
                SetStatusWord(GetStatusWord() | ML_TASK_STATUS_FINISHED);
                m_state = STATE_FINISHED;
            }
            // Advanced after Update, so the first Update sees 0 and Passed compares the last two
            // values.
            m_prevTimer = m_timer;
            m_timer += NameEntryFrameStep();
            return;
        default:
            return;
    }
}

void TNameEntryElement::Draw() {
    if (m_built && (m_state == STATE_RUNNING || m_state == STATE_FINISHED)) DrawElement();
}

int32_t NameEntryBuildSprite(CSprAnim* sprite, int32_t word, int32_t order) {
    const NameEntry::SInfoSpr* info = NameEntryGetInfo();
    CSprTexList* list = NameEntryGetScene();
    if (info == nullptr || list == nullptr) return 0;
    return sprite->Create(info->Int(NameEntry::INFO_BANK), list, info->Int(word), order);
}

void NameEntryPlay(CSprAnim* sprite, int32_t n, bool loop) {
    sprite->SetLoop(loop ? 1 : 0);
    sprite->Play(n);
}

float NameEntryFrameStep() { return CFrameTimer::GetScaledStep(); }

bool NameEntryFirstElement(const CSprAnim& sprite, QvMatrix* matrix, uint8_t colours[4][4]) {
    if (sprite.GetPartMatrix(0, matrix) == 0) {
        *matrix = kQvMtxIdentity;
        return false;
    }
    // A false here still leaves the sprite's own matrix in place.
    return sprite.GetPartColors(0, colours) != 0;
}
