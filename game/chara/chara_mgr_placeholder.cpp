// Placeholder for the character manager.
#include "game/chara/chara_mgr_placeholder.h"

#include <algorithm>
#include <vector>

#include "game/fighter/zp_placeholder.h"

namespace {

std::vector<CZp*>& Live() {
    static std::vector<CZp*> live;
    return live;
}

}  // namespace

CZp* CCharaMgr::FindChara(int32_t key) {
    for (CZp* chara : Live()) {
        if (chara != nullptr && chara->GetHandle() == key) return chara;
    }
    return nullptr;
}

void CCharaMgr::Enter(CZp* chara) { Live().push_back(chara); }

void CCharaMgr::Leave(CZp* chara) {
    std::vector<CZp*>& live = Live();
    live.erase(std::remove(live.begin(), live.end(), chara), live.end());
}
