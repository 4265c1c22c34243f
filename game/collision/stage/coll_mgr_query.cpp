// Query functions on stage colliders.
#include "game/collision/stage/coll_mgr.h"

namespace CollQuery {

namespace {

// Reads and writes single values of a collider through its numbered Get and Set calls, answering 0
// for a null collider. The getters differ only in the code they hand to GetValue, which writes the
// output only when Get succeeds, so a failed read leaves the caller's variable unchanged.
int GetValue(CCollMgr::Collider* collider, int32_t code, int32_t* value) {
    SCollExchange e{};
    if (collider == nullptr || collider->Get(code, &e) == 0) return 0;
    *value = e.value;
    return 1;
}

}  // namespace

int SetUserValue(CCollMgr::Collider* collider, int32_t value) {
    SCollExchange e{};
    e.value = value;
    // Writing goes through Set code 0, while GetUserValue reads through Get code 7.
    return collider != nullptr ? collider->Set(0, &e) : 0;
}

int GetUserValue(CCollMgr::Collider* c, int32_t* value) { return GetValue(c, 7, value); }
int GetLastAttribute(CCollMgr::Collider* c, int32_t* attribute) { return GetValue(c, 2, attribute); }
int GetCollCode3(CCollMgr::Collider* c, int32_t* value) { return GetValue(c, 3, value); }
int GetMeshElementCount(CCollMgr::Collider* c, int32_t* count) { return GetValue(c, 4, count); }
int GetMeshTriangleCount(CCollMgr::Collider* c, int32_t* count) { return GetValue(c, 5, count); }
int GetCollCode6(CCollMgr::Collider* c, int32_t* value) { return GetValue(c, 6, value); }

}  // namespace CollQuery
