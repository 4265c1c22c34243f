// Placeholder for the motion player.
#include "game/chara/motion_player_placeholder.h"

void CMotionPlayer::SetNodeMatrices(const QvMatrix* matrices, int32_t count) {
    m_model.nodeMatrices = matrices;
    m_model.nodeCount = matrices != nullptr && count > 0 ? count : 0;
}
