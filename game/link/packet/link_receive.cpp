// Sending records and receiving packets: the framing checks and what each
// received record does.
#include <cstring>

#include "board/backup/backup_mgr.h"
#include "game/flow/credit/credit_ctrl.h"
#include "framework/core/debug.h"
#include "game/flow/attract/advts_link.h"
#include "game/flow/game_data/game_data_task.h"
#include "game/flow/root/system_root.h"
#include "game/link/manager/private_network_mgr.h"
#include "game/link/transport/link_transport.h"

namespace {

constexpr int32_t kAttractMode = 3;
constexpr int32_t kNetCheckMode = 1;

// Ranges of the seven assignment bytes: difficulties, match count, initial
// and maximum mission points, attract sound, operation mode.
constexpr uint8_t kAssignmentMin[LINK_ASSIGNMENT_BYTES] = {0, 0, 1, 1, 1, 0, 0};
// Both bounds are allowed values: the third byte passes with 1 to 4, while 0 or 5 refuses the
// block.
constexpr uint8_t kAssignmentMax[LINK_ASSIGNMENT_BYTES] = {4, 4, 4, 6, 6, 4, 1};

// One byte out of range refuses the whole block, so settings are not taken over in part.
bool AssignmentsInRange(const uint8_t* block) {
    for (int32_t i = 0; i < LINK_ASSIGNMENT_BYTES; ++i)
        if (block[i] < kAssignmentMin[i] || block[i] > kAssignmentMax[i]) return false;
    return true;
}

}  // namespace

// Wraps one record into a packet with header and check bytes and writes it to the link. Returns 0
// when there is no manager or link, the link is not open or the record is unusable, otherwise what
// Write returns.
int32_t CPrivateNetworkMgr::SendRecord(const void* record, int32_t length) {
    CPrivateNetworkMgr* m = s_instance;
    if (m == nullptr || m->m_open == 0 || record == nullptr || length < 0 ||
        length > LINK_RECORD_MAX_BYTES)
        return 0;
    uint8_t packet[LINK_HEADER_BYTES + LINK_RECORD_MAX_BYTES + LINK_CHECK_BYTES];
    const int32_t n = LinkMakePacket(packet, m->m_sendSequence, record, length);
    // The number is used up even when there is no link or Write fails.
    ++m->m_sendSequence;
    return m->m_link != nullptr ? m->m_link->Write(packet, n) : 0;
}

void CPrivateNetworkMgr::Send(int32_t type, const int32_t* words, int32_t wordCount,
                              const void* payload, int32_t bytes) {
    uint8_t record[LINK_RECORD_MAX_BYTES];
    const int32_t size = LinkBuildRecord(record, type, words, wordCount, payload, bytes);
    // SendRecord refuses a negative or too large size, and its result is not passed on to the
    // caller.
    SendRecord(record, size);
}

bool CPrivateNetworkMgr::MayAnswer() const {
    // In these two states Handle leaves probes, screen classes and assignment requests unanswered.
    return m_current->number != STATE_WAIT_CHECK && m_current->number != STATE_ERROR;
}

int32_t CPrivateNetworkMgr::CheckHeader(int32_t type, int32_t sequence, int32_t length) {
    CPrivateNetworkMgr* m = s_instance;
    if (m == nullptr) return 0;
    // Worked out before the call because LinkCheckHeader gets a pointer to m_lastSequence and may
    // change it; the message needs the number expected until then.
    const int32_t expected = m->m_lastSequence + 1;
    switch (LinkCheckHeader(&m->m_lastSequence, type, sequence, length)) {
        case LINK_HEADER_OK:
            return 1;
        case LINK_HEADER_LOST:
            PlDebugPrintf("PACKET LOST!! %d,%d", expected, sequence);
            break;
        case LINK_HEADER_SIZE:
            PlDebugPrintf("INVALID SIZE");
            break;
    }
    if (m->m_trace) PlPrintf("link: refused type %d sequence %d length %d\n", type, sequence, length);
    return 0;
}

int32_t CPrivateNetworkMgr::Receive() {
    // The result is the type of the last packet with a known type, even if its header was then
    // refused. 0 also means that nothing came in.
    if (s_instance == nullptr || s_instance->m_open == 0) return 0;
    s_instance->ReceiveAll();
    return s_instance->m_lastType;
}

void CPrivateNetworkMgr::ReceiveAll() {
    m_lastType = 0;
    if (m_link == nullptr) return;
    uint8_t packet[LINK_PACKET_MAX_BYTES];
    // Reads until the link has nothing more, so one call can handle several records in order of
    // arrival.
    for (;;) {
        const int32_t n = m_link->Read(packet, int32_t(sizeof packet));
        if (n <= 0) break;
        // Sizes come from outside: the datagram must hold a header, a type
        // word and the CRC, and exactly the record its header announces.
        if (n < LINK_HEADER_BYTES + 4 + LINK_CHECK_BYTES || n > LINK_PACKET_MAX_BYTES ||
            int64_t(LinkReadWord(packet + 4)) + LINK_HEADER_BYTES + LINK_CHECK_BYTES != n) {
            // The sum in the test is made in 64 bits, so a huge announced length cannot wrap round
            // and match n.
            ++m_drops.badSize;
            PlDebugPrintf("INVALID SIZE");
            if (m_trace) PlPrintf("link: refused a datagram of %d bytes\n", n);
            // RaiseError turns the link off, yet the loop goes on and empties the link; while the
            // first error is pending, further ones do not replace it.
            RaiseError(NET_ERROR_PACKETLOST, __LINE__);
            continue;
        }
        // Bytes changed on the way: nothing of it is trusted, it counts as lost.
        if (!LinkPacketIntact(packet, n)) {
            ++m_drops.corrupt;
            PlDebugPrintf("PACKET CORRUPTED");
            if (m_trace) PlPrintf("link: refused a corrupted datagram of %d bytes\n", n);
            RaiseError(NET_ERROR_PACKETLOST, __LINE__);
            continue;
        }
        const int32_t sequence = int32_t(LinkReadWord(packet));
        const int32_t length = int32_t(LinkReadWord(packet + 4));
        const uint8_t* record = packet + LINK_HEADER_BYTES;
        const uint32_t type = LinkReadWord(record);
        // Compared unsigned, so a word with its top bit set is refused too and not taken for a
        // negative type. This comes before CheckHeader and raises no error, so m_lastSequence
        // stays unchanged.
        if (type >= uint32_t(LINK_RECORD_TYPES)) {
            ++m_drops.unknownType;
            if (m_trace) PlPrintf("link: refused type %u\n", type);
            continue;
        }
        m_lastType = int32_t(type);
        if (CheckHeader(int32_t(type), sequence, length) == 0) {
            // A wrong size in the header is reported as PACKETLOST just like a gap in the
            // sequence.
            RaiseError(NET_ERROR_PACKETLOST, __LINE__);
            continue;
        }
        Handle(record, int32_t(type));
    }
    m_drops.foreign = m_link->ForeignDropped();
}

void CPrivateNetworkMgr::HandleAssignments(const uint8_t* record) {
    // The record is kept in any role and mode; the tests below decide only about writing it to the
    // backup settings.
    std::memcpy(m_assignments, record, sizeof m_assignments);
    const int32_t mode = AppGetMode();
    // Role 1 takes over the other cabinet's settings, and only in attract or network check mode,
    // so they do not change under a running game. The + 4 skips the type word.
    if (m_role == 1 && (mode == kAttractMode || mode == kNetCheckMode) &&
        AssignmentsInRange(record + 4))
        CBackupMgr::SetGameAssignments(record + 4);
}

void CPrivateNetworkMgr::Handle(const uint8_t* record, int32_t type) {
    // Read once, before the record has any effect; input and shared records are dropped when it is
    // false.
    const bool synchronous = Synchronous();
    switch (type) {
        case LINK_RECORD_INPUT:
            if (synchronous) {
                for (InputEntry& e : m_rows[1]) {
                    // A value of 0 marks a free slot. The first free one is filled, and with none
                    // free the input is lost without a message. A received value of 0 leaves its
                    // slot free.
                    if (e.value != 0) continue;
                    e.type = LINK_RECORD_INPUT;
                    e.value = int32_t(LinkReadWord(record + 4));
                    std::memcpy(&e.frame, record + 8, sizeof e.frame);
                    break;
                }
            }
            break;
        case LINK_RECORD_SHARED:
            if (synchronous) {
                for (SharedEntry& e : m_shared) {
                    // Same rule as for inputs: the first slot with value 0 is taken, and a full
                    // table drops the record.
                    if (e.value != 0) continue;
                    e.type = LINK_RECORD_SHARED;
                    e.value = int32_t(LinkReadWord(record + 4));
                    std::memcpy(e.block, record + 8, LINK_SHARED_BYTES);
                    break;
                }
            }
            break;
        case LINK_RECORD_LEFT_SYNCH:
            m_peerLeftSynchOn = 1;
            break;
        case LINK_RECORD_SYNCH_WAIT:
            m_peerInSynchWait = 1;
            break;
        case LINK_RECORD_SYNCH:
            m_peerSynchValue = int32_t(LinkReadWord(record + 4));
            break;
        case LINK_RECORD_STATUS:
            // Copied with its type word, which TakeStatus skips. A newer status overwrites one not
            // yet taken.
            std::memcpy(m_inStatus, record, sizeof m_inStatus);
            m_statusReceived = 1;
            break;
        case LINK_RECORD_REQUEST:
            m_requested = 1;
            break;
        case LINK_RECORD_ACKNOWLEDGE:
            m_acknowledged = 1;
            break;
        case LINK_RECORD_WITHDRAW:
            // Takes back an earlier request; if the game has already seen and cleared it, this
            // changes nothing.
            m_requested = 0;
            break;
        case LINK_RECORD_AI:
            // When the ring is full the new record is dropped and the older ones stay.
            if (!m_aiQueue.Put(record)) PlDebugPrintf("PUT QUEUE ERROR");
            break;
        case LINK_RECORD_PROBE:
            if (MayAnswer()) {
                // Sends the probe's own number back, so that the sender can find gaps, together
                // with this cabinet's id.
                const int32_t words[2] = {int32_t(LinkReadWord(record + 4)),
                                          CBackupMgr::GetCabinetId()};
                Send(LINK_RECORD_PROBE_ANSWER, words, 2, nullptr, 0);
            }
            break;
        case LINK_RECORD_PROBE_ANSWER:
            if (m_check.phase == 1) {
                const int32_t echoed = int32_t(LinkReadWord(record + 4));
                ++m_check.received;
                // -1 means no number is expected yet. If 5 is expected and 7 comes back, lost
                // rises by 1, not 2, and 8 is expected next.
                if (m_expectedProbe != -1 && m_expectedProbe != echoed) ++m_check.lost;
                m_expectedProbe = echoed + 1;
            }
            break;
        case LINK_RECORD_SCREEN_CLASS: {
            // A different class is an error, while an equal one makes a cabinet that is off start
            // its own check.
            const int32_t own = GetScreenClass();
            if (int32_t(LinkReadWord(record + 4)) != own)
                RaiseError(NET_ERROR_DIFFERENT_RESOLUTION, __LINE__);
            else if (m_current->number == STATE_OFF)
                SetCheck();
            // Tested after the branches above, which may have changed the state. A mismatch is
            // answered too if the state allows it, so the other cabinet can compare the classes
            // itself.
            if (MayAnswer()) Send(LINK_RECORD_SCREEN_ANSWER, &own, 1, nullptr, 0);
            break;
        }
        case LINK_RECORD_SCREEN_ANSWER:
            if (int32_t(LinkReadWord(record + 4)) != GetScreenClass()) {
                RaiseError(NET_ERROR_DIFFERENT_RESOLUTION, __LINE__);
            } else if (m_check.phase == 0) {
                m_check.phase = 1;
                m_check.sent = 0;
            }
            break;
        case LINK_RECORD_KEEP_ALIVE:
            // A sign of life from the other cabinet sets the receive counter back to 0.
            m_keepAliveReceive = 0;
            break;
        case LINK_RECORD_ASSIGN_REQUEST:
            if (MayAnswer()) {
                // Seven assignment bytes and one zero byte make 8, two whole words.
                uint8_t block[LINK_ASSIGNMENT_BYTES + 1] = {};
                CBackupMgr::GetGameAssignments(block);
                Send(LINK_RECORD_ASSIGNMENTS, nullptr, 0, block, int32_t(sizeof block));
            }
            break;
        case LINK_RECORD_ASSIGNMENTS:
            HandleAssignments(record);
            break;
        case LINK_RECORD_ATTRACT_RESTART:
            if (AppGetMode() == kAttractMode) {
                int32_t credits = 0, numerator = 0, denominator = 1;
                CCreditCtrl::GetCreditCount(&credits, &numerator, &denominator);
                // A restart needs neither a whole credit nor a part of one: 0 credits and 1/2 have
                // numerator 1 and block it. Free play restarts whatever the count.
                if ((credits == 0 && numerator == 0) || CCreditCtrl::IsFreePlay() == 1)
                    AppRequestMode(kAttractMode);
            }
            break;
        case LINK_RECORD_GAME_DATA: {
            // The whole record is kept, then its four words after the type word are read in order
            // and applied to the attract sequence.
            std::memcpy(m_gameData, record, sizeof m_gameData);
            AdvtsLinkRecord words;
            words.active = int32_t(LinkReadWord(record + 4));
            words.state = int32_t(LinkReadWord(record + 8));
            words.rankingTurn = int32_t(LinkReadWord(record + 12));
            words.demoTurn = int32_t(LinkReadWord(record + 16));
            AdvtsApplyLinkRecord(words);
            break;
        }
        case LINK_RECORD_GAME_DATA_READY:
            GameDataTaskSetPartnerReady();
            break;
        case LINK_RECORD_SORRY_OK:
            // Null while no sorry screen is registered; the record then has no effect.
            if (s_sorryOk != nullptr) *s_sorryOk = 1;
            break;
        default:  // 0, 18, 19: nothing
            break;
    }
}

NetDropCounters CPrivateNetworkMgr::GetDropCounters() {
    return s_instance != nullptr ? s_instance->m_drops : NetDropCounters{};
}

// Keeps the caller's pointer, so the flag must stay alive until UnregisterSorryScreen; a SORRY_OK
// record writes through it. A second registration replaces the first.
void CPrivateNetworkMgr::RegisterSorryScreen(int32_t* okFlag) { s_sorryOk = okFlag; }

void CPrivateNetworkMgr::UnregisterSorryScreen(int32_t* okFlag) {
    // Compared first, so an old screen that unregisters late does not remove the flag of a newer
    // one.
    if (s_sorryOk == okFlag) s_sorryOk = nullptr;
}
