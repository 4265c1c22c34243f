// The ship's rocking deck.
#include "game/gimmick/deck/gim_deck.h"

#include "game/collision/angle/game_angle.h"
#include "game/stage/bg_ctrl/bg_ctrl.h"

// Gives gimmicks the deck's matrix, its tilt and two small helpers for sliding and swinging;
// without a deck matrix the identity makes the deck level.
const QvMatrix* GimDeckMatrix() {
    const QvMatrix* deck = TBGCtrl::GetMatrix(1);
    return deck != nullptr ? deck : &kQvMtxIdentity;
}

void GimDeckTilt(QvAngle* pitch, QvAngle* roll) {
    QvAngle yaw = 0;
    Math::MatrixToAnglesYXZ(GimDeckMatrix(), pitch, &yaw, roll);
}

double GimDeckSlopeExcess(QvAngle angle, float bias) {
    // A level deck with no bias gives about 0. A cosine of 0.98 gives 2, and a bias of 200 lowers
    // that to 1.
    return 1.0 - (double(qvCos(angle)) - 0.99) * 100.0 - double(bias) / 200.0;
}

int32_t GimSwingAngle(int32_t angle, int32_t delta, int32_t* dir, int32_t amplitude) {
    angle += delta;
    if (angle >= amplitude) {
        angle = amplitude;
        *dir = -*dir;
    } else if (angle <= -amplitude) {
        angle = -amplitude;
        *dir = -*dir;
    }
    return angle;
}
