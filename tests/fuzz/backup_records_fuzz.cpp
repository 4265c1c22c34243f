// Saved records in the SRAM and EEPROM images from arbitrary bytes: the
// system records and the game's settings, bookkeeping and rankings records
// are written over their primary and mirror places from the input, each copy
// as it came or with its check values made (the record's byte in the input's
// first part says which), then read back through the record loaders and the
// game's backup manager. Every read either succeeds or reports an error, and
// a success always gives a copy whose check values hold.
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "board/backup/am_backup.h"
#include "board/backup/backup_mgr.h"
#include "board/backup/backup_records.h"
#include "board/baseboard/base_board.h"
#include "board/device/am_eeprom.h"
#include "board/io/board.h"
#include "framework/core/debug.h"
#include "tests/fuzz/fuzz_state_dir.h"

namespace {

void Require(bool ok) {
    if (!ok) std::abort();
}

struct Pair {
    BackupRecordDesc desc[2];
};

std::vector<Pair> Records() {
    std::vector<Pair> pairs;
    for (int r = 0; r < AM_SYSREC_COUNT; ++r) {
        pairs.push_back({{AmSystemRecordTable[r][0], AmSystemRecordTable[r][1]}});
    }
    struct Game {
        const BackupDevice* device;
        uint32_t primary, mirror, size;
    };
    const Game games[] = {
        {&AmBackupEepromDevice, 0x1000, 0x1080, sizeof(GameSettingsRecord)},
        {&AmBackupSramDevice, 0xC000, 0xC400, sizeof(BookkeepingRecord)},
        {&AmBackupSramDevice, 0xC800, 0xCB00, sizeof(RankingRecord)},
    };
    for (const Game& g : games) {
        Pair p;
        for (int i = 0; i < 2; ++i) {
            p.desc[i] = BackupRecordDesc{g.device, i == 0 ? g.primary : g.mirror, g.size, 1, 1, {}};
            std::memcpy(p.desc[i].idText, BACKUP_GAME_ID, std::strlen(BACKUP_GAME_ID));
        }
        pairs.push_back(p);
    }
    return pairs;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    PlDebugSetLevel(0);
    FuzzStateDir();
    bcLibInit();
    amEepromInit();
    amBackupInit();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const std::vector<Pair> pairs = Records();
    if (size < pairs.size()) return 0;
    const uint8_t* modes = data;
    const uint8_t* bytes = data + pairs.size();
    size_t left = size - pairs.size();

    // Bits 0 and 1: make the primary's and the mirror's check values; bit 2:
    // the mirror is a copy of the primary's bytes rather than the next ones.
    for (size_t r = 0; r < pairs.size(); ++r) {
        const uint32_t n = pairs[r].desc[0].size;
        std::vector<uint8_t> copy(n, 0);
        for (int i = 0; i < 2; ++i) {
            if (i == 0 || !(modes[r] & 4)) {
                std::fill(copy.begin(), copy.end(), 0);
                const size_t take = std::min<size_t>(left, n);
                std::memcpy(copy.data(), bytes, take);
                bytes += take;
                left -= take;
            }
            const BackupRecordDesc* d = &pairs[r].desc[i];
            if (modes[r] & (1 << i)) {
                amBackupRecordWriteOne(copy.data(), d);
            } else {
                amBackupWrite(d->device, copy.data(), d->address, n);
            }
        }
    }

    for (const Pair& p : pairs) {
        std::vector<uint8_t> buffer(p.desc[0].size);
        int repair = 0;
        if (amBackupRecordRead(p.desc, buffer.data(), &repair) == 0) {
            Require(amBackupRecordCheckValid(&p.desc[0], buffer.data()) == 0);
        }
        if (amBackupRecordReadRepair(p.desc, buffer.data(), &repair) == 0) {
            Require(amBackupRecordCheckValid(&p.desc[0], buffer.data()) == 0);
        }
    }

    SetBoardEnabled(1);
    CBackupMgr::Create(640, 480);
    CBackupMgr::Load();
    CBackupMgr::GetVersusDifficulty();
    CBackupMgr::GetStoryDifficulty();
    CBackupMgr::GetMatchCount();
    CBackupMgr::GetInitialMissionPoint();
    CBackupMgr::GetMaxMissionPoint();
    CBackupMgr::GetAdvertiseSound();
    CBackupMgr::GetCabinetId();
    uint8_t assignments[7];
    CBackupMgr::GetGameAssignments(assignments);
    uint32_t width = 0, height = 0;
    CBackupMgr::GetScreenSize(&width, &height);
    CBackupMgr::Destroy();
    SetBoardEnabled(0);
    return 0;
}
