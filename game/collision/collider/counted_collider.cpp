// Reference counting of shared colliders.
#include "game/collision/collider/counted_collider.h"

#include "game/flow/app/app_main.h"

// Starts a collider with a fresh owner id and deletes it when its last reference is dropped.
CCountedCollider::CCountedCollider() : m_OwnerId(AppNewObjectId()) {}

int CCountedCollider::OnUnregister() {
    if (m_RefCount-- <= 1) {
        delete this;
        return 0;
    }
    return m_RefCount;
}
