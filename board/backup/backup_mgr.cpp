// Game backup manager: creation, load, save and the resets.
#include "board/backup/backup_mgr.h"

#include <cstdlib>
#include <cstring>

#include "board/credit/am_credit.h"
#include "board/credit/credit_cost.h"
#include "board/io/board.h"
#include "board/io/board_io.h"
#include "framework/core/clock.h"
#include "framework/core/debug.h"

// Keeps the game's settings, bookkeeping and rankings in memory in one shared instance and moves
// them to and from mirrored backup memory. Create has to come first, because loading, saving and
// the resets do nothing without the instance. Load fills the records, puts defaults in place of
// what cannot be read and passes the coin costs on. Callers then change the records through the
// returned pointers and mark them, and Save writes those that are due. A failed write keeps its
// mark, so a later Save tries again. The coin block lives in the board I/O state instead.
CBackupMgr* CBackupMgr::s_instance = nullptr;

namespace {

// These numbers index the descriptors, names, failure state and the local buffer and flag arrays,
// so all of them must keep the same order.
enum : int { kSettingsRecord = 0, kBookkeepingRecord = 1, kRankingRecord = 2 };

const char* const kRecordNames[3] = {"settings", "bookkeeping", "rankings"};

uint64_t NowMs() { return uint64_t(PlClockNowUsec() / 1000); }

// Both the CRC and the identification are switched on, so the first 12 bytes of each record belong
// to the backup header. The game id may fill at most the 8 bytes of idText; a shorter one stays
// zero-padded.
void Describe(BackupRecordDesc (&pair)[2], const BackupDevice* device, uint32_t primary,
              uint32_t mirror, uint32_t size) {
    for (int i = 0; i < 2; ++i) {
        pair[i] = BackupRecordDesc{device, i == 0 ? primary : mirror, size, 1, 1, {}};
        std::memcpy(pair[i].idText, BACKUP_GAME_ID, std::strlen(BACKUP_GAME_ID));
    }
}

// Exact comparison works because equal fractions of small whole numbers round to the same float:
// 1280x768 and 800x480 both match 5/3 and give 2. A size that is merely close, such as 1366x768,
// gives -1.
int AspectClass(uint32_t width, uint32_t height) {
    if (height == 0) return -1;
    const float ratio = float(width) / float(height);
    const float kRatios[6] = {5.0f / 4.0f,      4.0f / 3.0f,      5.0f / 3.0f,
                              1024.0f / 600.0f, 1360.0f / 768.0f, 16.0f / 9.0f};
    for (int i = 0; i < 6; ++i) {
        if (ratio == kRatios[i]) return i;
    }
    return -1;
}

}  // namespace

CBackupMgr::CBackupMgr(uint32_t width, uint32_t height)
    : m_width(width), m_height(height), m_aspectClass(AspectClass(width, height)) {
    std::memset(&m_settings, 0, sizeof m_settings);
    std::memset(&m_bookkeeping, 0, sizeof m_bookkeeping);
    std::memset(&m_ranking, 0, sizeof m_ranking);
    // The distance between the two addresses limits how far a record can grow before it overlaps
    // its mirror: 128 bytes for the settings, 1024 for the bookkeeping and 768 for the rankings.
    // The SRAM records also need sizes that are multiples of 4.
    Describe(m_desc[kSettingsRecord], &AmBackupEepromDevice, 0x1000, 0x1080, sizeof m_settings);
    Describe(m_desc[kBookkeepingRecord], &AmBackupSramDevice, 0xC000, 0xC400, sizeof m_bookkeeping);
    Describe(m_desc[kRankingRecord], &AmBackupSramDevice, 0xC800, 0xCB00, sizeof m_ranking);
}

// Once an instance exists, later calls return it and ignore their width and height.
CBackupMgr* CBackupMgr::Create(uint32_t width, uint32_t height) {
    if (s_instance == nullptr) s_instance = new CBackupMgr(width, height);
    return s_instance;
}

void CBackupMgr::Destroy() {
    delete s_instance;
    s_instance = nullptr;
}

CBackupMgr* CBackupMgr::Get() { return s_instance; }

// While a hold is set, the frozen value is returned and time does not count.
uint64_t CBackupMgr::Uptime(uint64_t now) const {
    return m_uptimeHold != 0 ? m_frozenUptime : now - m_uptimeBase;
}

void CBackupMgr::InstallDefaults() {
    m_settings = BackupDefaultSettings();
    m_bookkeeping = BackupDefaultBookkeeping();
    m_ranking = BackupDefaultRanking();
}

// Writes one record. The record's flag is cleared only when the write
// succeeded; otherwise it is set, so the next save tries again, and the
// failure is reported (once for a run of failures).
int CBackupMgr::WriteRecord(int record, const char* caller) {
    void* buffers[3] = {&m_settings, &m_bookkeeping, &m_ranking};
    int32_t* flags[3] = {&m_settingsDirty, &m_bookkeepingRequest, &m_rankingDirty};
    // The write fills the CRC and identification into the member record itself, so the copy in
    // memory changes too.
    const int result = amBackupRecordWrite(buffers[record], m_desc[record]);
    if (result == 0) {
        *flags[record] = 0;
        m_failing[record] = 0;
        // Only bookkeeping moves this time, since it paces the periodic bookkeeping write in Save.
        if (record == kBookkeepingRecord) m_lastSave = NowMs();
        return 0;
    }
    *flags[record] = 1;
    m_failedAt[record] = NowMs();
    if (m_failing[record] == 0) {
        PlErrorPrintf("%s: writing the %s record failed (%d); tried again at the next save", caller,
                      kRecordNames[record], result);
    }
    m_failing[record] = 1;
    return result;
}

int CBackupMgr::WriteCoinRecord(const char* caller) {
    BoardIoState* state = BoardIoGetBlock();
    // The buffer is the whole coin record, not just the CoinConfig inside it, because the write
    // puts the CRC into the first four bytes.
    const int result = amBackupRecordWrite(&state->coin, AmSystemRecordTable[AM_SYSREC_COIN]);
    if (result != 0) PlErrorPrintf("%s: writing the coin record failed (%d)", caller, result);
    return result;
}

void CBackupMgr::ApplyRegionCoinBlock(CoinConfig* block) {
    block->maxCredits = BackupMaxCredit(GetRegion());
    block->players = 1;
    block->serviceLimit = 9;
}

// The difference of the story and versus game costs (COST3, COST1) is kept in
// COST8, the price of choosing the dearer mode after the start.
void CBackupMgr::KeepDerivedCost() {
    CoinConfig& block = BoardIoGetBlock()->coin.coin;
    // The costs are widened to int before subtracting, so the order does not matter: costs of 1
    // and 3 give 2 either way.
    const int difference = std::abs(int(block.cost[2]) - int(block.cost[0]));
    // With equal costs the stored COST8 is left as it is. A value that already matches needs
    // neither a restart of the credit code nor a write.
    if (difference == 0 || block.cost[7] == difference) return;
    block.cost[7] = uint8_t(difference);
    ApplyRegionCoinBlock(&block);
    CreditPlayerRecord players[4] = {};
    CoinBookkeeping bookkeeping = {};
    // Players and bookkeeping are fetched before amCreditInit, which is then given them back with
    // the changed block, so the current credits are carried over.
    amCreditGetPlayerRecords(players);
    amCreditGetBookkeeping(&bookkeeping);
    if (amCreditInit(&block, players, &bookkeeping) != 0) {
        // When the credit code refuses the block, everything returns to defaults. That reset
        // writes the coin record itself, hence the return.
        ResetToDefaults();
        return;
    }
    amCreditSetNodeLayout(32, 0);
    amCreditTestAndClearChange(AM_CREDIT_CHANGE_CONFIG);
    WriteCoinRecord("CBackupMgr::Load");
}

void CBackupMgr::Load() {
    CBackupMgr* m = s_instance;
    if (m == nullptr) return;
    // Without a board the defaults are used in memory only. m_loaded is not set on this path, and
    // Save writes nothing while it is 0.
    if (IsBoardEnabled() == 0) {
        m->InstallDefaults();
        m->m_ready = 1;
        m->m_lastSave = NowMs();
        return;
    }

    void* buffers[3] = {&m->m_settings, &m->m_bookkeeping, &m->m_ranking};
    int results[3];
    int repairs[3] = {0, 0, 0};
    // The settings use the stricter read: an intact primary with another identification fails at
    // once with -15. The other two records go on to try the mirror in that case.
    results[kSettingsRecord] = amBackupRecordRead(m->m_desc[kSettingsRecord], buffers[kSettingsRecord], &repairs[0]);
    results[kBookkeepingRecord] =
        amBackupRecordReadRepair(m->m_desc[kBookkeepingRecord], buffers[kBookkeepingRecord], &repairs[1]);
    results[kRankingRecord] =
        amBackupRecordReadRepair(m->m_desc[kRankingRecord], buffers[kRankingRecord], &repairs[2]);
    // Read from the mirror but the primary could not be repaired: both
    // copies are written again at the next save.
    if (results[kSettingsRecord] == 0 && repairs[kSettingsRecord] != 0) m->m_settingsDirty = 1;
    if (results[kBookkeepingRecord] == 0 && repairs[kBookkeepingRecord] != 0) m->m_bookkeepingRequest = 1;
    if (results[kRankingRecord] == 0 && repairs[kRankingRecord] != 0) m->m_rankingDirty = 1;

    const int region = GetRegion();
    const bool noneRead = results[0] != 0 && results[1] != 0 && results[2] != 0;
    // The region is compared only after a successful read, since otherwise the buffer need not
    // hold valid settings.
    const bool otherRegion = results[kSettingsRecord] == 0 && m->m_settings.region != region;
    if (noneRead || otherRegion) {
        // Fresh backup memory or a cabinet moved to another region.
        ResetToDefaults();
    } else {
        // A record that fails its check gets its defaults alone; the others keep their data.
        for (int record = 0; record < 3; ++record) {
            if (results[record] == 0) continue;
            PlErrorPrintf(
                "CBackupMgr::Load: the %s record could not be read (%d); defaults installed",
                kRecordNames[record], results[record]);
            if (record == kSettingsRecord) {
                m->m_settings = BackupDefaultSettings();
                // Must come before the write below, because the default region 0xFF would look
                // like another region at the next load and reset all records.
                m->m_settings.region = uint8_t(region);
            } else if (record == kBookkeepingRecord) {
                m->m_bookkeeping = BackupDefaultBookkeeping();
            } else {
                m->m_ranking = BackupDefaultRanking();
            }
            m->WriteRecord(record, "CBackupMgr::Load");
        }
    }

    CoinConfig& block = BoardIoGetBlock()->coin.coin;
    // The costs come from the configuration the credit code holds now, which also covers a reset
    // made just above. KeepDerivedCost works on this same block, so it has to run after this call.
    amCreditGetConfig(&block);
    const bool freePlay = block.freePlay != 0;
    SetCost1(freePlay ? 0 : block.cost[0]);
    SetCost2(freePlay ? 0 : block.cost[1]);
    SetCost3(freePlay ? 0 : block.cost[2]);
    SetCost4(freePlay ? 0 : block.cost[3]);
    m->KeepDerivedCost();

    const uint64_t now = NowMs();
    // Chosen so that counting continues from the stored uptime: with 5000 stored and a clock of
    // 20000 the base is 15000, and at 23000 the uptime is 8000. If the stored value exceeds the
    // clock, the unsigned base wraps and the later subtraction wraps back.
    m->m_uptimeBase = now - m->m_bookkeeping.uptime;
    m->m_loaded = 1;
    m->m_uptimeHold = 0;
    m->m_ready = 1;
    m->m_lastSave = now;
}

int CBackupMgr::Save() {
    CBackupMgr* m = s_instance;
    if (m == nullptr || m->m_loaded == 0) return 0;
    const uint64_t now = NowMs();
    // Refreshed on every call, so whichever bookkeeping write comes next carries the current
    // uptime.
    m->m_bookkeeping.uptime = m->Uptime(now);
    int first = 0;
    struct Due {
        int record;
        bool due;
    };
    // Bookkeeping is due without any request once more than 2000 ms have passed since its last
    // good write; at exactly 2000 it still waits. The other two are written only when marked.
    const Due dues[3] = {
        {kBookkeepingRecord, now - m->m_lastSave > 2000 || m->m_bookkeepingRequest != 0},
        {kSettingsRecord, m->m_settingsDirty != 0},
        {kRankingRecord, m->m_rankingDirty != 0},
    };
    for (const Due& d : dues) {
        if (!d.due) continue;
        // A record whose last write failed waits before the next try.
        if (m->m_failing[d.record] != 0 && now - m->m_failedAt[d.record] <= 2000) continue;
        const int result = m->WriteRecord(d.record, "CBackupMgr::Save");
        // The first failure is returned, but the remaining records are still tried.
        if (result != 0 && first == 0) first = result;
    }
    return first;
}

void CBackupMgr::ResetToDefaults() {
    CBackupMgr* m = s_instance;
    if (m == nullptr) return;
    m->InstallDefaults();
    // Has to precede the writes, so that the stored settings carry this cabinet's region.
    m->m_settings.region = uint8_t(GetRegion());
    for (int record = 0; record < 3; ++record)
        m->WriteRecord(record, "CBackupMgr::ResetToDefaults");

    BoardIoState* state = BoardIoGetBlock();
    state->coin.coin = BackupDefaultCoinConfig();
    m->ApplyRegionCoinBlock(&state->coin.coin);
    amCreditInit(&state->coin.coin, state->credit.players, &state->credit.bookkeeping);
    amCreditSetNodeLayout(32, 0);
    amCreditTestAndClearChange(AM_CREDIT_CHANGE_CONFIG);
    // Reads the configuration back, so the record written next holds what the credit code actually
    // uses.
    amCreditGetConfig(&state->coin.coin);
    m->WriteCoinRecord("CBackupMgr::ResetToDefaults");
}

// Writes nothing itself: both records are marked and go out with a following Save. Settings and
// coin data stay untouched.
void CBackupMgr::ResetBookkeeping() {
    CBackupMgr* m = s_instance;
    if (m == nullptr) return;
    m->m_bookkeeping = BackupDefaultBookkeeping();
    m->m_ranking = BackupDefaultRanking();
    const uint64_t now = NowMs();
    m->m_uptimeBase = now - m->m_bookkeeping.uptime;
    // Equals the uptime of the fresh defaults, which is 0. Saves keep storing that value until
    // Load releases the hold.
    m->m_frozenUptime = now - m->m_uptimeBase;
    // The clock value doubles as the hold flag, and 0 means no hold, so a clock of 0 is replaced
    // by 1.
    m->m_uptimeHold = now != 0 ? now : 1;
    m->m_bookkeepingRequest = 1;
    m->m_rankingDirty = 1;
}

int CBackupMgr::IsReady() { return s_instance != nullptr ? s_instance->m_ready : 0; }

// Points at the live record, valid until Destroy. A change made through it reaches backup memory
// only after MarkSettingsDirty and a Save.
GameSettingsRecord* CBackupMgr::GetSettings() {
    return s_instance != nullptr ? &s_instance->m_settings : nullptr;
}

BookkeepingRecord* CBackupMgr::GetBookkeeping() {
    return s_instance != nullptr ? &s_instance->m_bookkeeping : nullptr;
}

RankingRecord* CBackupMgr::GetRanking() {
    return s_instance != nullptr ? &s_instance->m_ranking : nullptr;
}

// Points into the live settings at a byte offset, so later changes show through it; it ends with
// the instance.
const uint8_t* CBackupMgr::GetGunCalibration() {
    if (s_instance == nullptr) return nullptr;
    return reinterpret_cast<const uint8_t*>(&s_instance->m_settings) + BACKUP_CALIBRATION_OFFSET;
}

// Without an instance both outputs keep their old values, so callers should set them beforehand.
void CBackupMgr::GetScreenSize(uint32_t* width, uint32_t* height) {
    if (s_instance == nullptr) return;
    if (width != nullptr) *width = s_instance->m_width;
    if (height != nullptr) *height = s_instance->m_height;
}

void CBackupMgr::MarkSettingsDirty() {
    if (s_instance != nullptr) s_instance->m_settingsDirty = 1;
}

void CBackupMgr::MarkBookkeeping() {
    if (s_instance != nullptr) s_instance->m_bookkeepingRequest = 1;
}

void CBackupMgr::MarkRankingDirty() {
    if (s_instance != nullptr) s_instance->m_rankingDirty = 1;
}

int CBackupMgr::GetAspectClass() {
    if (s_instance == nullptr) return -1;
    const int c = s_instance->m_aspectClass;
    return c >= 0 && c <= 5 ? c : -1;
}

// Gives 1 for every class except 2 (5:3), which includes the wide 16:9 class, an unknown ratio and
// a missing instance.
int CBackupMgr::IsNarrowScreen() { return GetAspectClass() != 2 ? 1 : 0; }
