// A scene with the player that plays it, as sprite lists keep them.
#pragma once

class CSprPlayer;
class HySprScene;

struct SSprPair {
    HySprScene* scene;
    CSprPlayer* player;
};

// Deletes both and clears the pair.
void SprPairDelete(SSprPair* pair);
