// Texts never cover texts on the result screens, in display modes 1 and 7
// (the ScreenText check of the flow's screens, here over the result
// screens' fixture): the stage result counting to its banner and the name
// entry taking a name, every frame's glyphs recorded where they are drawn.
#include <gtest/gtest.h>

#include <cstdlib>
#include <map>
#include <vector>
#include <memory>
#include <string>

#include "game/flow/app/app_task_system.h"
#include "game/flow/game_timer/game_timer.h"
#include "game/result/name_entry/name_entry_flow.h"
#include "game/result/name_entry/name_entry_panel.h"
#include "game/result/resource/result_resource.h"
#include "game/result/tally/result_tally.h"
#include "tests/game/result/picture/result_picture_fixture.h"
#include "tests/support/png_picture.h"
#include "tests/support/screen_text_recorder.h"
#include "tools/formats/name_entry_banks.h"

namespace {

class ScreenText : public ResultPicture {
protected:
    // SCREEN_TEXT_PICTURES=<folder>: a picture of each case's last frame
    // there (shaded then), for a person to look at.
    ScreenText() { m_unshaded = std::getenv("SCREEN_TEXT_PICTURES") == nullptr; }
    void SetUp() override {
        ResultPicture::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        // The game's own root (its warning screen) stays out of the frames.
        m_previous = AppGetTaskSystem(0);
        AppSetTaskSystem(0, &m_empty);
        m_recorder = std::make_unique<ScreenTextRecorder>(m_width, m_height);
    }
    void TearDown() override {
        m_recorder.reset();
        if (m_previous != nullptr) AppSetTaskSystem(0, m_previous);
        ResultPicture::TearDown();
    }
    // A frame with the test's tasks drawn; its texts checked.
    void DrawnStep(const char* screen) {
        m_recorder->NewFrame();
        m_system->RunPrepare();
        m_system->RunMain();
        m_system->RunDraw();
        Frame();
        EndFrame();
        // Faults that differ only in the countdown's digits are one.
        for (const std::string& f : m_recorder->Faults()) {
            std::string key = f;
            for (char& c : key)
                if (c >= '0' && c <= '9') c = '#';
            m_faults.emplace(key, std::string(screen) + ": " + f);
        }
        m_read += " / " + m_recorder->Reading();
    }
    void KeepPicture(const char* name) {
        const char* folder = std::getenv("SCREEN_TEXT_PICTURES");
        if (folder == nullptr) return;
        m_system->RunDraw();
        Frame();
        const std::vector<uint8_t> rgba = ReadBack(0, 0, m_width, m_height);
        EndFrame();
        std::vector<uint8_t> rgb(size_t(m_width) * size_t(m_height) * 3);
        for (int y = 0; y < m_height; ++y)
            for (int x = 0; x < m_width; ++x)
                for (int c = 0; c < 3; ++c)
                    rgb[(size_t(y) * size_t(m_width) + size_t(x)) * 3 + size_t(c)] =
                        rgba[(size_t(m_height - 1 - y) * size_t(m_width) + size_t(x)) * 4 + size_t(c)];
        WritePngPicture(std::string(folder) + "/" + std::to_string(m_mode) + "-" + name + ".png", rgb, m_width, m_height);
    }
    void ExpectNoFault() {
        for (const auto& [key, fault] : m_faults) ADD_FAILURE() << fault;
    }
    CAppTaskSystem m_empty;
    CAppTaskSystem* m_previous = nullptr;
    std::unique_ptr<ScreenTextRecorder> m_recorder;
    std::map<std::string, std::string> m_faults;
    std::string m_read;
};

TEST_P(ScreenText, TheStageResultAndItsBanner) {
    ScoreState& s = ScoreStateGet();
    for (SStageScore& r : s.records) r = {-1, -1, 0, 0, 0, 0, 0, 0, 0};
    s.records[0] = {10, 1, 300, 200, 1, 500, 1, 10000, 11000};
    s.special = {-1, -1, -1, 1, 0, 0, 0, 0};
    s.recordIndex = 0;
    s.missionSlot = 2;
    s.results[2] = {1, 54321};
    PowerOn();
    if (HasFatalFailure()) return;
    MlTask* root = Root();
    ASSERT_NE(Result::CreateResource(root), nullptr);
    Result::TStageTally* tally = Result::CreateStageTally(root, nullptr);
    for (int i = 0; i < 2000 && tally->GetBanner() == nullptr; ++i) DrawnStep("stage result");
    ASSERT_NE(tally->GetBanner(), nullptr);
    for (int i = 0; i < 120; ++i) DrawnStep("stage result's banner");
    KeepPicture("stage-result");
    ExpectNoFault();
}

TEST_P(ScreenText, TheNameEntry) {
    PowerOn();
    if (HasFatalFailure()) return;
    const uint8_t timeMode = 1, chara = 2;
    PlayerSync::WriteStatus(&timeMode, 1, 1, 0);
    PlayerSync::WriteStatus(&chara, 9, 1, 0);
    for (int32_t s = 0; s < 9; ++s) ScoreStateGet().slotValues[s] = 7000;
    MlTask* root = Root();
    TGameTimer::Create(root);
    TNameEntryFlow* flow = NameEntryCreateFlow(root);
    ASSERT_NE(flow, nullptr);
    for (int i = 0; i < 3000 && flow->GetState() < 7; ++i) DrawnStep("name entry");
    ASSERT_EQ(flow->GetState(), 7);
    for (int button : {0, 1, 2, NameEntry::END_BUTTON})
        ShootNameEntryButton(button, [this] { DrawnStep("name entry, a letter shot"); });
    for (int i = 0; i < 120; ++i) DrawnStep("name entry, the name stored");
    KeepPicture("name-entry");
    ExpectNoFault();
}

SCREEN_PICTURE_MODES(ScreenText);

}  // namespace
