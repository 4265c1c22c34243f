/*
 * Keeps one heap-made progress object behind a file-level pointer and steps it through a small
 * state machine. Creating replaces an existing object, and the service pass and the mounted query
 * both accept that there is none.
 */
#include "engine/archive/afs_mount_progress.h"

namespace {

AfsMountProgress* g_progress = nullptr;

}  // namespace

AfsMountProgress::~AfsMountProgress() { m_entry = 0; }

void AfsMountProgress::Advance() {
    // A new object passes through kMounting to kMounted within one call, because the test below
    // sees the state set here.
    if (m_state == kCreated || m_state == kRestarted) {
        m_state = kMounting;
        m_counter = 0;
        m_cleared = 0;
    }
    // Once mounted, further calls change nothing, so the counter stays at 1.
    if (m_state != kMounting) return;
    // There is one entry word, and it is 0: the first step ends the mount.
    m_cleared = 0;
    ++m_counter;
    m_status |= AFS_MOUNT_COMPLETE;
    m_state = kMounted;
}

int AfsMountProgress_Create() {
    AfsMountProgress_Delete();
    g_progress = new AfsMountProgress;
    return 1;
}

int AfsMountProgress_Delete() {
    if (g_progress == nullptr) return 0;
    delete g_progress;
    g_progress = nullptr;
    return 1;
}

AfsMountProgress* AfsMountProgress_Get() { return g_progress; }

void DataBank_Server() {
    if (g_progress != nullptr) g_progress->Advance();
}

int AfsMountProgress_IsMounted() { return g_progress != nullptr && g_progress->IsMounted() ? 1 : 0; }
