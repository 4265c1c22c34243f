// Puts a cabinet's network-mode settings into the state directory
// ($GAME_STATE_DIR, default ./state), as the test menu's NETWORK ASSIGNMENTS
// page leaves them: communication mode NETWORK and the cabinet id, optionally
// the match count. With "standalone" for the id it leaves the cabinet
// standalone (communication mode 0) with the match count it is given, the
// setting of the game against the computer player too. The board starts as the game starts it and the backup
// manager loads the records (their defaults in fresh backup memory), changes
// the settings and writes them, CRC, identification and mirror.
//
//   make_link_state <cabinet id 0|1 | standalone> [match count 1-4]
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "board/backup/backup_mgr.h"
#include "board/io/board.h"
#include "framework/core/debug.h"
#include "platform/jvs_sim_cabinet.h"
#include "platform/state_check.h"

namespace {

constexpr const char* kUsage = "usage: make_link_state <cabinet id 0|1 | standalone> [match count 1-4]\n";

bool ParseNumber(const char* text, int low, int high, int* out) {
    char* end = nullptr;
    const long v = std::strtol(text, &end, 10);
    if (end == text || *end != '\0' || v < low || v > high) return false;
    *out = int(v);
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    int cabinet = 0, matchCount = 0;
    const bool standalone = argc >= 2 && std::strcmp(argv[1], "standalone") == 0;
    if (argc < 2 || argc > 3 || (!standalone && !ParseNumber(argv[1], 0, 1, &cabinet)) ||
        (argc == 3 && !ParseNumber(argv[2], 1, 4, &matchCount))) {
        std::fputs(kUsage, stderr);
        return 2;
    }
    PlDebugInit();
    if (!PlatformStateDirReady("make_link_state")) return 1;
    SetBoardPolling(0);
    SetBoardEnabled(1);
    JvsSimCabinetInstall();
    CBoard::Create();
    CBoard::StartIo();
    int result = CBoard::InitDevices();
    if (result != 0) {
        std::fprintf(stderr, "make_link_state: the board did not start (%d)\n", result);
    } else {
        CBackupMgr::Create(1280, 768);
        CBackupMgr::Load();
        GameSettingsRecord* settings = CBackupMgr::GetSettings();
        settings->communicationMode = standalone ? 0 : 1;
        if (!standalone) settings->cabinetId = uint8_t(cabinet);
        if (matchCount != 0) settings->matchCount = uint8_t(matchCount);
        CBackupMgr::MarkSettingsDirty();
        result = CBackupMgr::Save();
        if (result != 0)
            std::fprintf(stderr, "make_link_state: writing the settings failed (%d)\n", result);
        else
            std::printf("make_link_state: cabinet id %d, %s, match count %d\n", int(settings->cabinetId),
                        standalone ? "standalone" : "network", int(settings->matchCount));
        CBackupMgr::Destroy();
    }
    CBoard::Finalize();
    JvsSimCabinetRemove();
    return result == 0 ? 0 : 1;
}
