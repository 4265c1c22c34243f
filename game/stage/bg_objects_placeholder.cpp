// Placeholder for the background objects.
#include "game/stage/bg_objects_placeholder.h"

// Defines the same TBGObjSet functions as bg_obj_set.cpp, so a program can link only one of the
// two.
TBGObjSet* TBGObjSet::Create(MlTask* parent, int32_t stageKind) {
    return new TBGObjSet(parent, stageKind);
}

// Only counts the call; a null set is ignored.
void TBGObjSet::Reseed(TBGObjSet* set) {
    if (set != nullptr) ++set->m_reseeds;
}

TBGHitMarks* TBGHitMarks::Create(MlTask* parent, CHitCollider* collider) {
    return new TBGHitMarks(parent, collider);
}
