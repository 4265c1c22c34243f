// ADX streams read from files by the middleware's stream player, from
// arbitrary bytes: the first byte gives the number of files (bits 0-1, one to
// three: more than one play as a seamless list), the stream's loop flag
// (bit 2), the list's loop (bit 3) and a 3-D player (bit 4); the second the
// sectors per read. Then each file but the last has a two-byte length before
// its bytes; the last takes the rest. No sound device is opened, so each
// serve pass decodes one buffer. The player ends in an error, its end, or
// plays on for the passes given (each a pass of the file kit's reads and of
// the players); without loops it never hands out more frames than the
// files' headers hold.
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "framework/core/debug.h"
#include "framework/file/afs_reader.h"
#include "platform/sound_formats/adx_header.h"
#include "platform/sound_middleware/adx_stream_player.h"
#include "platform/sound_middleware/adx_stream_system.h"
#include "tests/fuzz/fuzz_file_list.h"
#include "tests/fuzz/fuzz_state_dir.h"

namespace {

constexpr int32_t kWork = 256 * 1024;
constexpr int kPasses = 300;

void Require(bool ok) {
    if (!ok) __builtin_trap();
}

struct Players {
    std::vector<uint8_t> work = std::vector<uint8_t>(kWork);
    std::vector<uint8_t> work3D = std::vector<uint8_t>(kWork);
    ADXT stereo = nullptr;
    ADXT positioned = nullptr;
};

Players& ThePlayers() {
    static Players* players = [] {
        auto* p = new Players;
        AdxStreamSystemInit();
        p->stereo = adxt_Create(2, p->work.data(), kWork);
        p->positioned = adxt_Create3D(p->work3D.data(), kWork);
        Require(p->stereo != nullptr && p->positioned != nullptr);
        return p;
    }();
    return *players;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    PlDebugSetLevel(0);
    // No device: the stream thread and the passes below decode without
    // waiting for a source to play.
    setenv("ALSOFT_DRIVERS", "no-device-while-fuzzing", 1);
    std::filesystem::create_directories(FuzzStateDir() + "/adx");
    ThePlayers();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 2 || size > (1u << 20)) return 0;
    const uint8_t mode = data[0];
    const int files = std::max(1, mode & 3);
    const bool loop = (mode & 4) != 0, listLoop = (mode & 8) != 0;
    ADXT player = (mode & 16) != 0 ? ThePlayers().positioned : ThePlayers().stereo;

    std::vector<std::string> paths;
    uint64_t frames = 0;  // what the accepted headers hold
    for (const FuzzFilePiece& file : FuzzFileList(data + 2, size - 2, files)) {
        const std::string path = FuzzStateDir() + "/adx/" + std::to_string(paths.size()) + ".adx";
        std::ofstream(path, std::ios::binary | std::ios::trunc)
            .write(reinterpret_cast<const char*>(file.data), std::streamsize(file.size));
        AdxHeader header;
        if (AdxReadHeader(file.data, file.size, &header)) frames += header.totalSamples;
        paths.push_back(path);
    }
    if (paths.empty()) return 0;

    adxt_SetLpFlg(player, loop ? 1 : 0);
    adxt_SetReloadSct(player, data[1]);
    adxt_ResetEntry(player);
    if (paths.size() == 1) {
        adxt_StartFname(player, paths[0].c_str());
    } else {
        for (const std::string& path : paths) adxt_EntryFname(player, path.c_str());
        Require(adxt_GetNumFiles(player) == int32_t(paths.size()));
        adxt_SetSeamlessLp(player, listLoop ? 1 : 0);
        adxt_StartSeamless(player);
    }
    int32_t status = adxt_GetStat(player);
    for (int pass = 0; pass < kPasses; ++pass) {
        status = adxt_GetStat(player);
        if (status == ADXT_STAT_PLAYEND || status == ADXT_STAT_ERROR) break;
        Require(status >= ADXT_STAT_DECINFO && status <= ADXT_STAT_DECEND);
        AfsServerExecute();
        AdxStreamServeAll();
    }
    if (status == ADXT_STAT_ERROR) {
        const int32_t code = adxt_GetErrCode(player);
        Require(code == ADXT_ERR_FILE || code == ADXT_ERR_FORMAT);
    }
    if (!loop && !(listLoop && paths.size() > 1)) Require(uint64_t(adxt_GetDecSmpl(player)) <= frames);
    adxt_Stop(player);
    Require(adxt_GetStat(player) == ADXT_STAT_STOP);
    adxt_SetSeamlessLp(player, 0);
    adxt_ResetEntry(player);
    return 0;
}
