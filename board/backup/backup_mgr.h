// The game's backup manager: keeps the game settings (EEPROM), the play
// bookkeeping and the rankings (SRAM) in memory and in backup memory, answers
// the range-checked settings queries, runs the play clocks that fill the
// bookkeeping, saves from the frame loop and keeps the derived game cost of
// the coin settings. One instance, reached through the class's operations.
//
// Saving: the bookkeeping is written when more than 2000 ms have passed since
// its last write or when a write was requested; the settings and rankings
// only when marked dirty. A flag is cleared only once its record has been
// written; a failed write is reported and tried again at a save more than
// 2000 ms later (a failing EEPROM write busy-waits 10 ms, too long for every
// frame).
#pragma once

#include <cstdint>

#include "board/backup/am_backup.h"
#include "board/backup/backup_records.h"

class CBackupMgr {
public:
    // Creates the instance when missing (not ready) and initialises it.
    static CBackupMgr* Create(uint32_t width, uint32_t height);
    static void Destroy();
    // The instance, or null.
    static CBackupMgr* Get();

    // Loads the records, or installs their defaults (board disabled, or a
    // record that fails its check); keeps the derived cost. Once, at power-on.
    static void Load();
    // Per frame: writes what is due. 0, or the first failed write's result.
    static int Save();

    static int IsReady();
    static GameSettingsRecord* GetSettings();
    static BookkeepingRecord* GetBookkeeping();
    static RankingRecord* GetRanking();
    // The settings record's 14 calibration bytes.
    static const uint8_t* GetGunCalibration();
    static void GetScreenSize(uint32_t* width, uint32_t* height);

    static void MarkSettingsDirty();
    static void MarkBookkeeping();
    static void MarkRankingDirty();
    // All three records and the coin block to the region's defaults, written.
    static void ResetToDefaults();
    // Bookkeeping and rankings to their defaults; the uptime stays 0 until
    // the next load.
    static void ResetBookkeeping();

    // ---- Settings queries -------------------------------------------------------
    static int GetVersusDifficulty();
    static int GetStoryDifficulty();
    static int GetMatchCount();
    static int GetInitialMissionPoint();
    static int GetMaxMissionPoint();
    static int GetAdvertiseSound();     // 1 when not ready
    static int GetOperationMode();      // 0 when not ready
    static int GetCommunicationMode();  // -1 when not ready
    static int GetCabinetId();          // -1 when not ready
    static void GetGameAssignments(uint8_t out[7]);
    static void SetGameAssignments(const uint8_t block[7]);
    static int IsSameGameAssignments(const uint8_t block[7]);

    // 0 5:4, 1 4:3, 2 5:3, 3 1024:600, 4 1360:768, 5 16:9, -1 any other.
    static int GetAspectClass();
    // 1 unless the aspect class is 2 (5:3).
    static int IsNarrowScreen();

    // ---- Play clocks --------------------------------------------------------------
    static void ResetPlayClock();
    static void BeginPlay(int32_t kind);  // 0 story, other values versus
    static void AccumulatePlayTime();     // a continue
    static void EndPlay();
    static void ClearPlayState();
    static uint32_t GetPlaySeconds();
    static void GetBookkeepingSummary(BookkeepingSummary* out);
    static void CountTriggerPull();
    static void CountGunKnock();
    static void CountPedalPressB();
    static void CountPedalPressA();
    // The per-play counters: trigger pulls, gun knockings, pedal B and pedal A
    // presses; zeros without a manager.
    static void GetPlayCounts(uint32_t out[4]);

private:
    CBackupMgr(uint32_t width, uint32_t height);

    void InstallDefaults();
    int WriteRecord(int record, const char* caller);
    int WriteCoinRecord(const char* caller);
    void KeepDerivedCost();
    void ApplyRegionCoinBlock(CoinConfig* block);
    uint64_t Uptime(uint64_t now) const;

    static CBackupMgr* s_instance;

    uint32_t m_width, m_height;
    int32_t m_aspectClass;
    alignas(4) GameSettingsRecord m_settings;
    alignas(4) BookkeepingRecord m_bookkeeping;
    alignas(4) RankingRecord m_ranking;
    BackupRecordDesc m_desc[3][2];  // settings, bookkeeping, rankings
    int32_t m_loaded = 0, m_ready = 0;
    int32_t m_settingsDirty = 0, m_bookkeepingRequest = 0, m_rankingDirty = 0;
    int32_t m_failing[3] = {0, 0, 0};  // a write of that record failed last time
    uint64_t m_failedAt[3] = {0, 0, 0};  // ms of that failure; the retry waits 2000 ms
    uint64_t m_uptimeBase = 0;
    uint64_t m_uptimeHold = 0, m_frozenUptime = 0;
    uint64_t m_playStamp = 0, m_playStart = 0;
    int32_t m_continued = 0;
    uint64_t m_lastSave = 0;
    int32_t m_playKind = -1;
    int32_t m_playStarted = 0, m_pendingGame = 0, m_pendingContinuedGame = 0, m_pendingContinue = 0;
    uint32_t m_triggerPulls = 0, m_gunKnocks = 0, m_pedalB = 0, m_pedalA = 0;
};

// 1 when the board is disabled; else the main-board record's region when it
// is 1 or 2, otherwise 0.
int GetRegion();
int IsOverseasRegion();
// Splits a number of seconds.
void FormatDaysHours(uint32_t* days, uint32_t* hours, uint32_t* minutes, uint32_t* seconds,
                     uint32_t total);
void FormatMinutesSeconds(uint32_t* minutes, uint32_t* seconds, uint32_t total);
// Asks the application to end after the current frame.
void RequestQuit();
