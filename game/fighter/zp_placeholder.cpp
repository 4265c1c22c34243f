// Placeholder for the fighting character.
#include "game/fighter/zp_placeholder.h"

#include "game/chara/chara_mgr_placeholder.h"
#include "game/flow/app_main_placeholder.h"

CZp::CZp() : m_handle(AppNewObjectId()) { CCharaMgr::Enter(this); }

CZp::~CZp() { CCharaMgr::Leave(this); }

bool CZp::IsSideValid(int32_t value) { return value == 1 || value == 2; }

bool CZp::IsAttackType(int32_t value) {
    switch (value) {
        case 3: case 4: case 6: case 7: case 10: case 11: case 12: case 13: case 14: case 16:
            return true;
        default:
            return false;
    }
}
