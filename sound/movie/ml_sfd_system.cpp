/*
 * Keeps the single system object behind a file-level pointer, which layer objects reach through
 * MlSfdSystemGet. MlSfdSystemCreate starts the middleware before it marks the system ready and
 * publishes it; registering and serving do nothing until that mark is set. A server pass has the
 * object in each occupied slot count its TTL, then deletes or serves it. Teardown deletes the
 * objects first, then ends the middleware, then clears the pointer.
 */
#include "sound/movie/ml_sfd_system.h"

#include "framework/core/debug.h"
#include "platform/movie_middleware/mw_sfd.h"
#include "sound/movie/ml_sfd_base.h"

namespace {

MlSfdSystem* g_mlSfdSystem = nullptr;

constexpr int32_t kRenderLatency = 2;

}  // namespace

MlSfdSystem::MlSfdSystem() { m_tag = MLSFD_TAG_SYSTEM; }

MlSfdSystem::~MlSfdSystem() = default;

int MlSfdSystem::Regist(MlSfdBase* object) {
    if (!IsUsable() || object == nullptr) return 0;
    // Looks for the object itself before looking for a free slot, so a second registration cannot
    // give it two slots or a new ID.
    for (MlSfdBase* slot : m_slots) {
        if (slot == object) {
            PlWarningPrintf("[mlsfd]war: registered twice.\n");
            return 1;
        }
    }
    for (MlSfdBase*& slot : m_slots) {
        if (slot == nullptr) {
            slot = object;
            object->SetId(m_nextId++);
            return 1;
        }
    }
    PlWarningPrintf("[mlsfd]err: cannot registe.\n");
    return 0;
}

void MlSfdSystem::Unregist(MlSfdBase* object) {
    if (!IsUsable()) return;
    for (MlSfdBase*& slot : m_slots) {
        if (slot == object) {
            slot = nullptr;
            return;
        }
    }
}

int MlSfdSystem::IsRegistered(int32_t id) const {
    if (!IsUsable()) return 0;
    for (const MlSfdBase* slot : m_slots)
        if (slot != nullptr && slot->GetId() == id) return 1;
    return 0;
}

int MlSfdSystem::HasObjects() const {
    if (!IsUsable()) return 0;
    for (const MlSfdBase* slot : m_slots)
        if (slot != nullptr) return 1;
    return 0;
}

void MlSfdSystem::Server() {
    if (!IsUsable()) return;
    for (MlSfdBase*& slot : m_slots) {
        MlSfdBase* object = slot;
        if (object == nullptr) continue;
        // PassTtl comes before the error test, so a released object in error is no longer served
        // but still counts down and is deleted.
        if (object->PassTtl() == 1) {
            delete object;  // its destructor frees the slot
        } else if (!object->IsError()) {
            object->Server();
        }
    }
}

void MlSfdSystem::DeleteObjects() {
    for (MlSfdBase*& slot : m_slots) {
        // slot refers to the table entry itself, so the Unregist in the base destructor nulls it
        // and ends the loop. An object that goes into error while being served also leaves the
        // loop, and is left to the second pass.
        while (slot != nullptr && slot->IsReleased() && !slot->IsError()) {
            if (slot->PassTtl() == 1) {
                delete slot;
            } else {
                slot->Server();
            }
        }
    }
    for (MlSfdBase*& slot : m_slots) {
        if (slot == nullptr) continue;
        PlWarningPrintf("[mlsfd]err: MlSfdBase has not been deleted.\n");
        MlSfdBase* object = slot;
        delete object;
        slot = nullptr;
    }
}

int MlSfdSystemCreate(float vsyncHz, int32_t vsyncCycle) {
    if (g_mlSfdSystem != nullptr) return 0;
    MlSfdSystem* system = new MlSfdSystem();
    MlSfdInitParam param = {};
    param.vsyncHz = vsyncHz;
    param.vsyncCycle = vsyncCycle;
    param.renderLatency = kRenderLatency;
    param.one = 1;
    mwPlySfdInit(&param);
    mwPlySetTimerCh(1);
    PlDebugPrintf("\n[mlsfd]-- system.");
    PlDebugPrintf("\tV-Sync Hz       ... %.3f", double(vsyncHz));
    PlDebugPrintf("\tV-Sync Cycle    ... %d", vsyncCycle);
    PlDebugPrintf("\trender laytency ... %d", kRenderLatency);
    PlDebugPrintf("\ttimer channel   ... %d", mwPlyGetTimerCh());
    PlDebugPrintf("--\n");
    system->SetReady();
    g_mlSfdSystem = system;
    return 1;
}

void MlSfdSystemDestroy() {
    MlSfdSystem* system = g_mlSfdSystem;
    if (system == nullptr) return;
    // The objects go while the pointer is still set, because their destructors find the table
    // through MlSfdSystemGet.
    system->DeleteObjects();
    mwPlySfdFinish();
    g_mlSfdSystem = nullptr;
    delete system;
}

void MlSfdSystemServer() {
    if (g_mlSfdSystem != nullptr) g_mlSfdSystem->Server();
}

MlSfdSystem* MlSfdSystemGet() { return g_mlSfdSystem; }
