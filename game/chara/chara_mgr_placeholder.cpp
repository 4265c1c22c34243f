// Placeholder for the character manager.
#include "game/chara/chara_mgr_placeholder.h"

#include <algorithm>
#include <vector>

#include "game/fighter/zp/zp.h"

namespace {

// Built on first use, so a character registered during static start-up finds the list ready
// whatever the order of the files.
std::vector<CZp*>& Live() {
    static std::vector<CZp*> live;
    return live;
}

struct Frames {
    QvMatrix m[4];
    // All four frames start as the identity, so a frame that was not set can still be used.
    Frames() {
        for (QvMatrix& f : m) qvMtxIdentity(&f);
    }
};

Frames& CharaFrames() {
    static Frames frames;
    return frames;
}

uint32_t g_frameCount = 0;

}  // namespace

CZp* CCharaMgr::FindChara(int32_t key) {
    for (CZp* chara : Live()) {
        if (chara != nullptr && chara->GetHandle() == key) return chara;
    }
    return nullptr;
}

// The character registered first wins when two share a slot, and null means that none has it.
CZp* CCharaMgr::GetPlayerChara(int32_t n) {
    for (CZp* chara : Live()) {
        if (chara != nullptr && chara->GetCharaSlot() == n) return chara;
    }
    return nullptr;
}

void CCharaMgr::Register(CZp* chara) { Live().push_back(chara); }

void CCharaMgr::Unregister(CZp* chara) {
    std::vector<CZp*>& live = Live();
    // Removes every entry of the character, since Register does not look for duplicates.
    live.erase(std::remove(live.begin(), live.end(), chara), live.end());
}

const QvMatrix* CCharaMgr::GetCharaMatrix(int32_t n) {
    // Any n outside 1 to 3 gives frame 0. The setter below refuses that index, so through these
    // two methods frame 0 stays the identity.
    return &CharaFrames().m[n >= 1 && n <= 3 ? n : 0];
}

void CCharaMgr::SetPlaceholderCharaMatrix(int32_t n, const QvMatrix& m) {
    if (n >= 1 && n <= 3) CharaFrames().m[n] = m;
}

uint32_t CCharaMgr::GetFrameCount() { return g_frameCount; }

void CCharaMgr::CountFrame() { ++g_frameCount; }
