// A story game on a damaged copy of the sample data set, run in process
// through the game's own frame and root: the sequence goes from the mode
// select to the first mission (the selects are finished by the test, as a
// player's choice would), and one bank of the mission's load list is
// missing, truncated or garbage. The game names the file and the reason,
// ends as after a game over (the game-over screen, the play closed in the
// bookkeeping) and the root goes on to the attract cycle.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <vector>

#include "board/backup/backup_mgr.h"
#include "board/io/board.h"
#include "engine/data_bank/data_bank.h"
#include "engine/job_queue/data_bank_request.h"
#include "engine/job_queue/job_que.h"
#include "framework/core/frame_timer.h"
#include "game/fighter/csd/csd_table.h"
#include "game/flow/chara_select/player_select_ctrl.h"
#include "game/flow/ctrlgenerate/ctrl_generate.h"
#include "game/flow/game_data/game_data.h"
#include "game/flow/game_data/game_data_ctrl.h"
#include "game/flow/game_main/game_main.h"
#include "game/flow/game_sequence/game_sequence.h"
#include "game/flow/mode_select/mode_select_ctrl.h"
#include "game/flow/power_on/power_on_init.h"
#include "game/flow/root/system_root.h"
#include "graphics/objects/system/hy_system.h"
#include "tests/game/flow/whole_game/powered_on_frame.h"
#include "tests/support/debug_capture.h"
#include "tests/support/screen_text_recorder.h"

namespace {

constexpr int32_t kStoryCharacter = 0;
constexpr int32_t kGameSequenceMode = 4;
constexpr int32_t kAttractAfterGameMode = 5;
// Frames a damaged game may take from the sequence's start to the attract
// cycle (the outline, the game-over screen's 240 frames and the fades).
constexpr int kFrameLimit = 3000;
constexpr uintmax_t kSectorBytes = 2048;

enum class Damage { kMissing, kTruncated, kGarbage };
// Which bank of the set-up's sorted load list is damaged.
enum class Pick { kMissionBank, kFirst, kLast };

struct DamageCase {
    const char* name;
    Damage damage;
    Pick pick;
};

std::string FindBankFile(const std::string& fs, const std::string& stem) {
    for (const auto& entry : std::filesystem::recursive_directory_iterator(fs)) {
        if (entry.is_regular_file() && entry.path().filename() == stem + ".bnk")
            return entry.path().string();
    }
    return {};
}

void DamageFile(const std::string& path, Damage damage) {
    switch (damage) {
        case Damage::kMissing:
            std::filesystem::remove(path);
            break;
        case Damage::kTruncated: {
            const auto size = std::filesystem::file_size(path);
            std::filesystem::resize_file(path, std::max<uintmax_t>(size / 3, 1));
            break;
        }
        case Damage::kGarbage: {
            const auto size = std::filesystem::file_size(path);
            std::ofstream out(path, std::ios::binary | std::ios::trunc);
            for (uintmax_t i = 0; i < size; ++i) out.put(char((i * 131 + 7) & 0xFF));
            break;
        }
    }
}

class WholeGameBadData : public PoweredOnFrameTest {
protected:
    WholeGameBadData() { m_unshaded = true; }
    static void Step() {
        AppFrame();
        HyFrameEnd();
    }
    static void Finish(MlTask* task) {
        if (task != nullptr) task->SetStatusWord(task->GetStatusWord() | ML_TASK_STATUS_FINISHED);
    }
    // The bank of the set-up's load list the case damages, or -1: among the
    // banks the list will read (nobody holds them yet), the mission's own,
    // the first with data past its first sectors (the file kit reads whole
    // 2048-byte sectors, so a cut inside the last one reads as zeros; later
    // banks of the list load after it) or the last.
    int32_t PickBank(Pick pick) const {
        const CGameDataCtrl* c = GameDataCtrlGet();
        if (c == nullptr) return -1;
        std::vector<int32_t> list;
        for (const int32_t* b = c->current.loadList; *b != -1; ++b)
            if (DataBank_GetRefCount(*b) == 0) list.push_back(*b);
        if (list.empty()) return -1;
        if (pick == Pick::kFirst) {
            for (size_t i = 0; i + 1 < list.size(); ++i) {
                const std::string path = FindBankFile(m_dir.File("fs"), DataBank_GetName(list[i]));
                if (!path.empty() && std::filesystem::file_size(path) >= 3 * kSectorBytes)
                    return list[i];
            }
            return -1;
        }
        if (pick == Pick::kLast) return list.back();
        for (int32_t bank : list) {
            if (std::strstr(DataBank_GetName(bank), "mission") != nullptr) return bank;
        }
        return -1;
    }

    // From the sequence's start to the attract cycle with the case's damage.
    void PlayDamagedGame(const DamageCase& c) {
        DebugCapture log;
        TSystemRoot* root = AppGetRootTask();
        ASSERT_NE(root, nullptr);
        root->RequestMode(kGameSequenceMode);
        std::vector<int32_t> mainStates;
        int32_t damaged = -1;
        bool setUpStopped = false;
        int frame = 0;
        for (; frame < kFrameLimit &&
               !(root->GetMode() == kAttractAfterGameMode && root->GetModeTask() != nullptr);
             ++frame) {
            if (m_text != nullptr) m_text->NewFrame();
            Step();
            if (m_text != nullptr) {
                for (const std::string& f : m_text->Faults()) m_textFaults.insert(f);
                m_textRead += " / " + m_text->Reading();
            }
            TGameSequence* sequence = TGameSequence::Get();
            if (sequence == nullptr) continue;
            switch (sequence->GetStateValue()) {
                case 1:  // the first game: not played here
                    Finish(sequence->GetGameMain());
                    break;
                case 3:  // the mode select: story
                    GameDataSetStatus(GAME_STATUS_VERSUS, 0);
                    GameDataSetStatus(GAME_STATUS_PLAY_MODE, 0);
                    Finish(sequence->GetModeSelect());
                    break;
                case 6:  // the character select: the sample story character
                    GameDataSetStatus(GAME_STATUS_CHARACTER, kStoryCharacter);
                    GameDataSetStatus(GAME_STATUS_COSTUME, 0);
                    Finish(sequence->GetCharacterSelect());
                    break;
                default:
                    break;
            }
            if (TGameMain::Get() != nullptr && TGameMain::GetMode() == GAME_MAIN_NORMAL &&
                (mainStates.empty() || mainStates.back() != TGameMain::GetState()))
                mainStates.push_back(TGameMain::GetState());
            // The mission's list is set in the set-up's second frame; its banks are
            // asked for five frames later: damage one of them now.
            if (damaged < 0 && g_CtrlGenerate != nullptr &&
                TGameMain::GetMode() == GAME_MAIN_NORMAL && g_CtrlGenerate->GetState() == 2) {
                damaged = PickBank(c.pick);
                ASSERT_GE(damaged, 0) << "no bank to damage in the mission's load list";
                const std::string path = FindBankFile(m_dir.File("fs"), DataBank_GetName(damaged));
                ASSERT_FALSE(path.empty()) << DataBank_GetName(damaged);
                DamageFile(path, c.damage);
            }
            if (g_CtrlGenerate != nullptr && g_CtrlGenerate->GetUnreadableBank() >= 0) {
                setUpStopped = true;
                EXPECT_EQ(g_CtrlGenerate->GetUnreadableBank(), damaged);
                EXPECT_EQ(g_CtrlGenerate->GetStatusWord() & ML_TASK_STATUS_READY, 0u);
            }
        }
        ASSERT_GE(damaged, 0) << "the mission's set-up never ran";
        const std::string stem = DataBank_GetName(damaged);
        EXPECT_TRUE(setUpStopped);
        // The file and the reason are named.
        const std::string text = log.Text();
        EXPECT_NE(text.find("\"" + stem + ".bnk\""), std::string::npos) << text;
        EXPECT_NE(text.find("[CtrlGenerate] bank " + std::to_string(damaged)), std::string::npos)
            << text;
        EXPECT_NE(text.find("the stage cannot be set up"), std::string::npos) << text;
        // The game over ran (16), then the game main left (24) and finished (25).
        for (int32_t s : {16, 24, 25})
            EXPECT_NE(std::find(mainStates.begin(), mainStates.end(), s), mainStates.end())
                << "state " << s;
        EXPECT_EQ(std::find(mainStates.begin(), mainStates.end(), GAME_MAIN_STATE_PLAY),
                  mainStates.end());
        // The attract cycle after a game followed within the bound.
        EXPECT_EQ(root->GetMode(), kAttractAfterGameMode)
            << "after " << frame
            << " frames, game main states seen: " << ::testing::PrintToString(mainStates);
        EXPECT_EQ(TGameSequence::Get(), nullptr);
    }

    // Where the texts are drawn, when a test records them.
    ScreenTextRecorder* m_text = nullptr;
    std::set<std::string> m_textFaults;
    std::string m_textRead;
};

TEST_F(WholeGameBadData, AMissingMissionBankEndsTheGameAndTheAttractCycleFollows) {
    PlayDamagedGame({"missing mission bank", Damage::kMissing, Pick::kMissionBank});
}

TEST_F(WholeGameBadData, ATruncatedBankThatIsNotTheLastOfTheListEndsTheGameAndTheAttractCycleFollows) {
    PlayDamagedGame({"truncated bank before the last", Damage::kTruncated, Pick::kFirst});
}

TEST_F(WholeGameBadData, AGarbageLastBankOfTheListEndsTheGameAndTheAttractCycleFollows) {
    PlayDamagedGame({"garbage last bank", Damage::kGarbage, Pick::kLast});
}

// The game-over screen of a game ended on unreadable data waits until the
// story outline in front of the stage has gone: it stood over the outline's
// STORY.
using ScreenTextOnBadData = WholeGameBadData;

TEST_F(ScreenTextOnBadData, TheGameOverWaitsForTheOutlineToEnd) {
    ScreenTextRecorder text(kW, kH);
    m_text = &text;
    PlayDamagedGame({"missing mission bank", Damage::kMissing, Pick::kMissionBank});
    m_text = nullptr;
    for (const std::string& f : m_textFaults) ADD_FAILURE() << f;
    EXPECT_NE(m_textRead.find("STORY"), std::string::npos) << "the outline";
    EXPECT_NE(m_textRead.find("GAME OVER"), std::string::npos) << "the game over";
}

}  // namespace
