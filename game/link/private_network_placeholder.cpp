// Placeholder: the link manager's tables and exchange without a transport.
#include "game/link/private_network_placeholder.h"

#include <cstring>

#include "game/flow/attract/advts_link.h"

namespace {

constexpr int32_t kEntries = 3;
constexpr int32_t kSynchOn = 6;
// Indexed by record type; each size counts the type word. Type 1 is 28: 4 for the type, 4 for the
// value and 20 for the frame.
constexpr int32_t kRecordSizes[LINK_RECORD_TYPES] = {4,  28, 24, 4, 4, 8,  44, 4,   4, 4,  44, 8,
                                                     40, 8,  8,  4, 4, 12, 4,  384, 4, 20, 4,  4};

struct InputEntry {
    int32_t value;  // 0: free
    InputFrame frame;
};
struct SharedEntry {
    int32_t value;  // 0: free
    uint8_t block[LINK_SHARED_BYTES];
};

// The whole state of the link, one per process. Local sends and the peer's played records fill the
// same tables, and the getters empty them. The default values describe a link without a manager,
// which is why assigning a fresh object is a full reset.
struct PlaceholderLink {
    int32_t state = 0;  // 0: no manager
    int32_t role = 0;
    int32_t synchValue = 0;
    int32_t peerSynchValue = 0;
    // Row 0 holds local frames, row 1 the peer's. Three entries let frames for later values wait
    // until synchValue reaches them.
    InputEntry rows[2][kEntries] = {};
    SharedEntry shared[kEntries] = {};
    uint8_t outStatus[LINK_STATUS_BYTES] = {};
    int32_t statusPending = 0;
    uint8_t inStatus[LINK_STATUS_BYTES] = {};
    int32_t statusReceived = 0;
    // One image per type, so a second send of a type overwrites the first even if it was not
    // taken.
    uint8_t sent[LINK_RECORD_TYPES][LINK_RECORD_MAX_BYTES] = {};
    int32_t sentMark[LINK_RECORD_TYPES] = {};
    int32_t gameDataReadyCount = 0;
    int32_t errorCode = 0;  // 0: none
    const char* errorFile = nullptr;
    int32_t errorLine = 0;
    int32_t checkCount = 0;
    int32_t errorFlag = 0;
};
PlaceholderLink g_link;

bool Exists() { return g_link.state != 0; }
bool Synchronous() { return g_link.state >= 5 && g_link.state <= 7; }

uint32_t ReadWordLe(const uint8_t* p) {
    return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
}
void WriteWordLe(uint8_t* p, uint32_t v) {
    for (int32_t i = 0; i < 4; ++i) p[i] = uint8_t(v >> (8 * i));
}

// A record image {type, value, payload} kept as the last one sent of its type.
void Send(int32_t type, const int32_t* value, const void* payload, int32_t bytes) {
    uint8_t* record = g_link.sent[type];
    std::memset(record, 0, LINK_RECORD_MAX_BYTES);
    WriteWordLe(record, uint32_t(type));
    int32_t at = 4;
    if (value != nullptr) {
        WriteWordLe(record + at, uint32_t(*value));
        at += 4;
    }
    std::memcpy(record + at, payload, size_t(bytes));
    g_link.sentMark[type] = 1;
}

// Taking the table by reference keeps its length in the type, so one body serves the input rows
// and the shared table.
template <typename Entry>
Entry* FreeEntry(Entry (&table)[kEntries]) {
    for (Entry& e : table)
        if (e.value == 0) return &e;
    return nullptr;
}

// Nothing is handed out, not even a local frame, until a SYNCH record has set the peer's value
// above 0. The match is exact: with synchValue 5 an entry stored under 4 is no longer found and
// one under 6 waits. If two entries carry the same value, the first in table order is returned.
template <typename Entry>
Entry* CurrentEntry(Entry (&table)[kEntries]) {
    if (g_link.peerSynchValue <= 0) return nullptr;
    for (Entry& e : table)
        if (e.value == g_link.synchValue) return &e;
    return nullptr;
}

// Into the first free entry; false when none is free.
bool StoreInput(int32_t row, int32_t value, const InputFrame& frame) {
    InputEntry* e = FreeEntry(g_link.rows[row]);
    if (e == nullptr) return false;
    e->value = value;
    e->frame = frame;
    return true;
}

// A full table refuses the new block and keeps the old ones.
bool StoreShared(int32_t value, const uint8_t* block) {
    SharedEntry* e = FreeEntry(g_link.shared);
    if (e == nullptr) return false;
    e->value = value;
    std::memcpy(e->block, block, LINK_SHARED_BYTES);
    return true;
}

}  // namespace

// The range test comes first, so a type read from a received record can be passed in directly.
int32_t LinkRecordSize(int32_t type) {
    return type >= 0 && type < LINK_RECORD_TYPES ? kRecordSizes[type] : 0;
}

int32_t CPrivateNetworkMgr::IsSynchronous() { return Synchronous() ? 1 : 0; }
int32_t CPrivateNetworkMgr::IsState6() { return g_link.state == kSynchOn ? 1 : 0; }
int32_t CPrivateNetworkMgr::GetRole() { return Exists() ? g_link.role : -1; }
int32_t CPrivateNetworkMgr::IsMaster() { return Exists() && g_link.role == 0 ? 1 : 0; }

// Input and shared blocks for the current value must be fetched before this step. In state 6 the
// value moves on here, and an entry left behind no longer matches but still holds its slot. Three
// such entries fill a row, and StoreInput then refuses further frames until the state is set anew.
void CPrivateNetworkMgr::Exec() {
    if (!Exists()) return;
    if (g_link.state == kSynchOn) ++g_link.synchValue;
    if (Synchronous() && g_link.statusPending != 0) {
        Send(LINK_RECORD_STATUS, nullptr, g_link.outStatus, LINK_STATUS_BYTES);
        g_link.statusPending = 0;
    }
}

// The frame is stored before it is sent, under the same value, so both cabinets can pair it with
// the same step. When the row is full it is neither stored nor sent. Row 1 is filled without a
// send.
void CPrivateNetworkMgr::SendInput(int32_t row, const InputFrame* frame) {
    if (!Synchronous() || frame == nullptr || row < 0 || row > 1) return;
    if (!StoreInput(row, g_link.synchValue, *frame)) return;
    if (row == 0) Send(LINK_RECORD_INPUT, &g_link.synchValue, frame, int32_t(sizeof *frame));
}

// Copies the frame out, then resets the entry, whose value of 0 makes it free again. A frame can
// therefore be taken once; on 0 the output is untouched.
int32_t CPrivateNetworkMgr::GetInput(int32_t row, InputFrame* out) {
    if (!Exists() || out == nullptr || row < 0 || row > 1) return 0;
    InputEntry* e = CurrentEntry(g_link.rows[row]);
    if (e == nullptr) return 0;
    *out = e->frame;
    *e = InputEntry{};
    return 1;
}

void CPrivateNetworkMgr::SendShared(const uint8_t block[LINK_SHARED_BYTES]) {
    if (!Synchronous() || block == nullptr) return;
    if (!StoreShared(g_link.synchValue, block)) return;
    // A slave's block stays in its own table; only role 0 sends.
    if (g_link.role == 0) Send(LINK_RECORD_SHARED, &g_link.synchValue, block, LINK_SHARED_BYTES);
}

int32_t CPrivateNetworkMgr::GetShared(uint8_t out[LINK_SHARED_BYTES]) {
    if (!Exists() || out == nullptr) return 0;
    SharedEntry* e = CurrentEntry(g_link.shared);
    if (e == nullptr) return 0;
    std::memcpy(out, e->block, LINK_SHARED_BYTES);
    *e = SharedEntry{};
    return 1;
}

// Accepted in any state with a manager, unlike the input. The area waits in outStatus until Exec
// runs in states 5 to 7, and a newer one replaces it meanwhile.
void CPrivateNetworkMgr::SendStatus(const uint8_t status[LINK_STATUS_BYTES]) {
    if (!Exists() || status == nullptr) return;
    std::memcpy(g_link.outStatus, status, LINK_STATUS_BYTES);
    g_link.statusPending = 1;
}

int32_t CPrivateNetworkMgr::TakeStatus(uint8_t out[LINK_STATUS_BYTES]) {
    if (!Exists() || out == nullptr || g_link.statusReceived == 0) return 0;
    std::memcpy(out, g_link.inStatus, LINK_STATUS_BYTES);
    g_link.statusReceived = 0;
    return 1;
}

void CPrivateNetworkMgr::SendGameDataReady() {
    if (!Synchronous()) return;
    // memcpy wants a valid pointer even for zero bytes, so a dummy byte stands as the payload.
    const uint8_t none = 0;
    Send(LINK_RECORD_GAME_DATA_READY, nullptr, &none, 0);
    ++g_link.gameDataReadyCount;
}

void CPrivateNetworkMgr::SendGameData(const int32_t words[4]) {
    // The four words make 16 bytes, which with the type word give the 20 of this record type.
    if (Synchronous()) Send(LINK_RECORD_GAME_DATA, nullptr, words, 16);
}

void CPrivateNetworkMgr::SendAttractRestart() {
    const uint8_t none = 0;
    if (Exists()) Send(LINK_RECORD_ATTRACT_RESTART, nullptr, &none, 0);
}

int32_t CPrivateNetworkMgr::ReadAiRecord(uint8_t*) { return 0; }

// Replacing the whole object also drops a recorded error and untaken records. State 6 starts
// counting at 1 because 0 marks a free entry, so the first frame stored under the value can be
// found.
void CPrivateNetworkMgr::SetPlaceholderState(int32_t state, int32_t role) {
    g_link = PlaceholderLink{};
    g_link.state = state;
    g_link.role = role;
    if (state == kSynchOn) g_link.synchValue = 1;
}

// The size must match the type exactly, which keeps the fixed offsets below inside the record: a
// type 6 record of 40 bytes is refused, one of 44 is taken. The result tells that the record was
// well formed, not that it was used: types without a case, input outside states 5 to 7 and input
// for a full row also give 1.
int32_t CPrivateNetworkMgr::PlaceholderReceive(const void* record, int32_t size) {
    if (!Exists() || record == nullptr || size < 4) return 0;
    const uint8_t* bytes = static_cast<const uint8_t*>(record);
    const int32_t type = int32_t(ReadWordLe(bytes));
    if (LinkRecordSize(type) == 0 || size != LinkRecordSize(type)) return 0;
    switch (type) {
        case LINK_RECORD_INPUT:
            if (Synchronous()) {
                InputFrame frame;
                // Copied rather than cast, since the record's bytes need not be aligned for an
                // InputFrame.
                std::memcpy(&frame, bytes + 8, sizeof frame);
                StoreInput(1, int32_t(ReadWordLe(bytes + 4)), frame);
            }
            break;
        case LINK_RECORD_SHARED:
            if (Synchronous()) StoreShared(int32_t(ReadWordLe(bytes + 4)), bytes + 8);
            break;
        case LINK_RECORD_SYNCH:
            // This opens CurrentEntry: a value above 0 lets the getters hand out entries.
            g_link.peerSynchValue = int32_t(ReadWordLe(bytes + 4));
            break;
        case LINK_RECORD_STATUS:
            std::memcpy(g_link.inStatus, bytes + 4, LINK_STATUS_BYTES);
            g_link.statusReceived = 1;
            break;
        case LINK_RECORD_GAME_DATA: {
            AdvtsLinkRecord r;
            std::memcpy(&r, bytes + 4, sizeof r);
            AdvtsApplyLinkRecord(r);
            break;
        }
        default:
            break;
    }
    return 1;
}

// The size test also guards the index into sentMark. A null output still clears the mark, which
// discards the record. The copy is the smaller of the two sizes: a 384-byte buffer receives 4
// bytes for type 22.
int32_t CPrivateNetworkMgr::PlaceholderTakeSent(int32_t type, void* out, int32_t size) {
    if (LinkRecordSize(type) == 0 || g_link.sentMark[type] == 0) return 0;
    if (out != nullptr && size > 0) {
        const int32_t n = size < LinkRecordSize(type) ? size : LinkRecordSize(type);
        std::memcpy(out, g_link.sent[type], size_t(n));
    }
    g_link.sentMark[type] = 0;
    return 1;
}

int32_t CPrivateNetworkMgr::GetSynchValue() { return g_link.synchValue; }

int32_t CPrivateNetworkMgr::PlaceholderGameDataReadyCount() { return g_link.gameDataReadyCount; }

// ---- Background control: link errors and the check state ------------------------

namespace {
// Off still counts as an existing manager, since only state 0 means none; the role stays readable
// and SetCheck can leave this state.
constexpr int32_t kStateOff = 2;
constexpr int32_t kStateCheck = 4;
}  // namespace

// Later errors keep the first one's details but still turn the link off and raise the flag again.
// The file pointer is kept, not the text, so the string must outlive the link; a literal does.
void CPrivateNetworkMgr::FatalError(int32_t code, const char* file, int32_t line) {
    if (!Exists()) return;
    if (g_link.errorCode == 0) {
        g_link.errorCode = code;
        g_link.errorFile = file;
        g_link.errorLine = line;
    }
    g_link.state = kStateOff;
    g_link.errorFlag = 1;
}

int32_t CPrivateNetworkMgr::IsOpen() { return Exists() && g_link.state != kStateOff ? 1 : 0; }

int32_t CPrivateNetworkMgr::IsState9() { return g_link.state == 9 ? 1 : 0; }

// Clears the flag alone; the recorded code, file and line stay until the state is set anew.
int32_t CPrivateNetworkMgr::TakeErrorFlag() {
    const int32_t flag = g_link.errorFlag;
    g_link.errorFlag = 0;
    return flag;
}

int32_t CPrivateNetworkMgr::IsState4() { return g_link.state == kStateCheck ? 1 : 0; }

// Does nothing in states 5 to 7, so a running synchronous link is not thrown back to the check,
// and such calls are not counted. From Off it reopens the link without erasing the recorded error.
void CPrivateNetworkMgr::SetCheck() {
    if (!Exists() || Synchronous()) return;
    g_link.state = kStateCheck;
    ++g_link.checkCount;
}

// Each output may be null when the caller does not need it. Reading does not clear the error.
int32_t CPrivateNetworkMgr::PlaceholderGetFatalError(int32_t* code, const char** file, int32_t* line) {
    if (g_link.errorCode == 0) return 0;
    if (code != nullptr) *code = g_link.errorCode;
    if (file != nullptr) *file = g_link.errorFile;
    if (line != nullptr) *line = g_link.errorLine;
    return 1;
}

int32_t CPrivateNetworkMgr::PlaceholderCheckCount() { return g_link.checkCount; }
