// The motion streamer: prepared entries, their hand-over on track 0, and the
// debug lines.
#include "game/chara/motion_streamer/motion_streamer.h"

#include "game/chara/motion/motion_player.h"
#include "graphics/lib/debug/qv_debug_text.h"

// Feeds prepared motions to track 0 one at a time. Append has the player prepare each entry ahead
// of time, while Start, Next and SkipToLast just set the index and raise the play flag. Update
// does the actual start, either for a raised flag or when track 0's speed has dropped to 0.
CMotionStreamer::CMotionStreamer(CMotionPlayer* player) : m_player(player) {
    for (MotionPlayParam& entry : m_entries) entry.Init();
    Clear();
}

void CMotionStreamer::Clear() {
    m_Count = 0;
    m_PlayFlag = 0;
    m_speed = 0.0f;
    m_entryCount = 0;
    for (MotionPlayParam& entry : m_entries) entry = MotionPlayParam{};
}

void CMotionStreamer::Append(const MotionRequest* request) {
    if (request == nullptr || m_entryCount >= kCapacity || m_player == nullptr) return;
    MotionPlayParam& entry = m_entries[m_entryCount];
    entry.Init();
    m_player->MakeParam(&entry, request);
    ++m_entryCount;
}

void CMotionStreamer::AppendList(const MotionRequestList* list) {
    if (list == nullptr || list->requests == nullptr) return;
    for (int32_t i = 0; i < list->count; ++i) Append(&list->requests[i]);
}

void CMotionStreamer::Start() {
    m_PlayFlag = 1;
    m_Count = 0;
    m_speed = 1.0f;
}

void CMotionStreamer::Next() {
    m_PlayFlag = 1;
    // The index may pass the last entry; StartEntry then does nothing and Update still clears the
    // flag.
    ++m_Count;
}

int32_t CMotionStreamer::SkipToLast() {
    // With 4 entries and index 1 this jumps to 3. At the last entry nothing restarts, and an empty
    // list answers -1.
    if (m_Count < m_entryCount - 1) {
        m_PlayFlag = 1;
        m_Count = m_entryCount - 1;
    }
    return m_entryCount - 1;
}

const MotionPlayParam* CMotionStreamer::GetEntry(int32_t index) const {
    // The bound is the capacity and not the entry count, so a free slot is returned as its cleared
    // record.
    return index >= 0 && index < kCapacity ? &m_entries[index] : nullptr;
}

int CMotionStreamer::IsFinished() const {
    return m_Count >= m_entryCount - 1 && m_player != nullptr && m_player->IsTrackIdle(0) ? 1 : 0;
}

void CMotionStreamer::StartEntry(int32_t index, float speed) {
    // Never an entry at or past the count.
    if (index < 0 || index >= m_entryCount) return;
    m_player->PlayParam(&m_entries[index], 0);
    m_player->SetTrackPlaySpeed(speed, 0);
}

void CMotionStreamer::Update() {
    if (m_player == nullptr) return;
    // A raised flag starts its entry at m_speed without waiting for track 0 to stop; entries that
    // follow by themselves start at 1.0.
    if (m_PlayFlag) {
        StartEntry(m_Count, m_speed);
        m_PlayFlag = 0;
    } else if (m_Count + 1 < m_entryCount) {
        if (m_player->GetTrackPlaySpeed(0) != 0.0f) return;
        ++m_Count;
        StartEntry(m_Count, 1.0f);
    }
}

void CMotionStreamer::DebugPrint(int32_t& x, int32_t& y) const {
    // y is the caller's variable and ends on the last printed line, 48 further down with two
    // entries.
    y += 8;
    qvDebugPrintAt(x, y, "%s", "");
    y += 8;
    qvDebugPrintAt(x, y, "CMotionStreamer");
    y += 8;
    qvDebugPrintAt(x, y, "m_Count(%d)", m_Count);
    y += 8;
    qvDebugPrintAt(x, y, "m_PlayFlag(%d)", m_PlayFlag);
    for (int32_t i = 0; i < m_entryCount; ++i) {
        y += 8;
        qvDebugPrintAt(x, y, "m_Bank,m_No(%d,%d)", m_entries[i].bank, m_entries[i].number);
    }
}
